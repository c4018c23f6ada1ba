#include "curves/OffsetSinCurve.h"

#include <cmath>
#include <string>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/SmallSystem.h"

namespace pravix {

namespace {

std::string MoveStartText(const TSector& s) { return FormatGeneral(s.LeadInPercent / 100, ProgramValueDigits, 3); }
std::string MoveEndText(const TSector& s) { return FormatGeneral(1 - s.LeadOutPercent / 100, ProgramValueDigits, 3); }

}  // namespace

namespace {

enum class TOffsetSinePhase { Start, Move, End };

// Where x lies on the dwell-move-dwell shape, and the move's start and length.
struct TOffsetSinePoint {
    TOffsetSinePhase Phase;
    long double X1, Length;
};

TOffsetSinePoint LocateOffsetSine(const TSector& s, long double x) {
    const long double x1 = s.LeadInPercent / 100;
    // A lead-in of exactly 100 % would hold the sector's last point at the start
    // too, so the sector would never make its distance (while the generated loop,
    // testing x < x1, ends at it). The dwell keeps the last point only when it
    // reaches beyond the sector.
    const bool dwellTakesEnd = x1 > 1;
    if (s.LeadInPercent > 0 && x <= x1 && (x < 1 || dwellTakesEnd)) return {TOffsetSinePhase::Start, 0, 0};
    if (x > 1 - s.LeadOutPercent / 100) return {TOffsetSinePhase::End, 0, 0};

    const long double x2 = (100 - s.LeadOutPercent) / 100;
    const long double len = x2 - x1;
    // A move without length (lead-in 0 with lead-out 100, or boundaries that meet
    // up to rounding) is a step: the point where it starts still holds the start
    // value and everything after it the full distance, as with a lead-in that
    // meets the lead-out anywhere else.
    if (len <= 0 || IsNegligible(len, std::fmax(std::fabs(x1), std::fabs(x2)))) {
        const bool past = x > x1 || x >= 1;
        return {past ? TOffsetSinePhase::End : TOffsetSinePhase::Start, 0, 0};
    }
    return {TOffsetSinePhase::Move, x1, len};
}

}  // namespace

long double OffsetSineMove(const TSector& s, long double distance, TDerivative order, long double x,
                           TSectorFault& fault) {
    if (Index(order) < 0 || Index(order) > 2) return 0;
    const TOffsetSinePoint p = LocateOffsetSine(s, x);
    if (p.Phase == TOffsetSinePhase::Start) return 0;
    if (p.Phase == TOffsetSinePhase::End) return order == TDerivative::Position ? distance : 0;

    const long double x1 = p.X1;
    const long double len = p.Length;
    const long double a = distance / len;
    const long double c = -distance * x1 / len;
    const long double theta = OffsetSineAngle(x, x1, len);
    long double v = 0;
    if (order == TDerivative::Position) v = OffsetSinePosition(a, c, x1, len, x);
    else if (order == TDerivative::Speed) v = a * (1 - std::cos(theta));
    else v = std::sin(theta) * (a * TwoPi) / len;
    return FiniteOrZero(v, fault);
}

// LocateOffsetSine's tests, with what does not depend on x worked out once.
TFastOffsetSine::TFastOffsetSine(const TSector& s, long double distance) {
    const long double x1 = s.LeadInPercent / 100;
    const long double x2 = (100 - s.LeadOutPercent) / 100;
    const long double len = x2 - x1;
    Dwell = s.LeadInPercent > 0;
    DwellTakesEnd = x1 > 1;
    Step = len <= 0 || IsNegligible(len, std::fmax(std::fabs(x1), std::fabs(x2)));
    X1 = TBoundedDouble(x1);
    MoveEnd = TBoundedDouble(1 - s.LeadOutPercent / 100);
    if (!Step) {
        A = TBoundedDouble(distance / len);
        C = TBoundedDouble(-distance * x1 / len);
        Length = TBoundedDouble(len);
    }
    Distance = TBoundedDouble(distance);
}

void WriteOffsetSineFactors(const TSector& s, TListing& listing, const char* distanceName) {
    const std::string name = distanceName;
    if (MoveStartText(s) == MoveEndText(s)) {
        listing.Add("a = 0");
        listing.Add("c = 0");
        return;
    }
    listing.Add("a = " + name + " / (x2 - x1)");
    listing.Add("c = -" + name + " * x1 / (x2 - x1)");
}

long double TOffsetSinCurvePages::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    return OffsetSineMove(s, s.MoveDistance, order, x, fault);
}

bool TOffsetSinCurvePages::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    return FastOffsetSinePosition(TFastOffsetSine(s, s.MoveDistance), x, position);
}

TSectorFault TOffsetSinCurvePages::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TFastOffsetSine f(s, s.MoveDistance);
    return WriteFixedTableWith(*this, s, listing, start, [&f](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        return FastOffsetSinePosition(f, x, position);
    });
}

TSectorFault TOffsetSinCurvePages::WriteFormula(const TSector& s, TListing& listing, long double start) {
    TProgramValues value;
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + MoveStartText(s));
    listing.Add("x2 = " + MoveEndText(s));
    listing.Add("distance = " + value(s.MoveDistance));
    WriteOffsetSineFactors(s, listing, "distance");
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO points - 1");
    listing.Add(" x = i / (points - 1)");
    listing.Add(" IF x < x1 THEN");
    listing.Add("  TABLE(tablestart + i,start_y)");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   alpha = (x - x1) / (x2 - x1)");
    listing.Add("   y = (x - (x2 - x1) * SIN(2 * PI * alpha) / 2 / PI) * a + c");
    listing.Add("   TABLE(tablestart + i,y + start_y)");
    listing.Add("  ELSE");
    listing.Add("   TABLE(tablestart + i,start_y + distance)");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add("NEXT i");
    listing.Add("");
    return value.Fault;
}

// Orders 0 to 2 are OffsetSineMove's expressions over the same sine and cosine;
// the jerk is non-zero only where the move runs.
TExactDerivatives OffsetSineDerivatives(const TSector& s, long double distance, long double x) {
    TExactDerivatives r;
    const TOffsetSinePoint p = LocateOffsetSine(s, x);
    if (p.Phase == TOffsetSinePhase::End) r.D[0] = distance;
    if (p.Phase != TOffsetSinePhase::Move) return r;
    const long double x1 = p.X1;
    const long double len = p.Length;
    const long double a = distance / len;
    const long double c = -distance * x1 / len;
    const TSineCosine t = SinCos(OffsetSineAngle(x, x1, len));
    r.D[0] = Finite(OffsetSinePositionOf(a, c, len, x, t.Sin));
    r.D[1] = Finite(a * (1 - t.Cos));
    r.D[2] = Finite(t.Sin * (a * TwoPi) / len);
    r.D[3] = Finite(t.Cos * (a * TwoPi) / len * (TwoPi / len));
    return r;
}

TExactDerivatives TOffsetSinCurvePages::ExactDerivatives(const TSector& s, long double x) {
    return OffsetSineDerivatives(s, s.MoveDistance, x);
}

}  // namespace pravix
