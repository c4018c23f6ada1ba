#include "curves/OffsetSinSpeedCurve.h"

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/OffsetSinCurve.h"
#include "curves/SmallSystem.h"

namespace pravix {

long double TOffsetSinSpeedCurve::Evaluate(const TSector& s, TDerivative order, long double x) {
    const long double b = s.MoveDistance;
    long double base = 0;
    switch (order) {
        case TDerivative::Position: base = x * b; break;
        case TDerivative::Speed: base = b; break;
        case TDerivative::Acceleration: base = 0; break;
        default: return 0;
    }
    return FiniteOrZero(OffsetSineMove(s, s.ExcitationDistance, order, x) + base);
}

namespace {

[[gnu::always_inline]] inline bool FastOffsetSineSpeedPosition(const TFastOffsetSine& f, TBoundedDouble base,
                                                               TBoundedDouble x, TBoundedDouble& position) {
    if (!FastOffsetSinePosition(f, x, position)) return false;
    position = position + x * base;
    return true;
}

}  // namespace

bool TOffsetSinSpeedCurve::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    return FastOffsetSineSpeedPosition(TFastOffsetSine(s, s.ExcitationDistance), TBoundedDouble(s.MoveDistance),
                                       x, position);
}

void TOffsetSinSpeedCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TFastOffsetSine f(s, s.ExcitationDistance);
    const TBoundedDouble base(s.MoveDistance);
    WriteFixedTableWith(*this, s, listing, start, [&f, base](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        return FastOffsetSineSpeedPosition(f, base, x, position);
    });
}

void TOffsetSinSpeedCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    const std::string n = FormatInteger(static_cast<long long>(s.TableLength) - 1);
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + FormatGeneral(start, ProgramValueDigits, 3));
    listing.Add("x1 = " + FormatGeneral(s.LeadInPercent / 100, ProgramValueDigits, 3));
    listing.Add("x2 = " + FormatGeneral(1 - s.LeadOutPercent / 100, ProgramValueDigits, 3));
    listing.Add("basedist = " + FormatGeneral(s.MoveDistance, ProgramValueDigits, 3));
    listing.Add("excitedist = " + FormatGeneral(s.ExcitationDistance, ProgramValueDigits, 3));
    WriteOffsetSineFactors(s, listing, "excitedist");
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO " + n);
    listing.Add(" x = i / " + n);
    listing.Add(" IF x < x1 THEN");
    listing.Add("  TABLE(tablestart + i,start_y + x * basedist)");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   alpha = (x - x1) / (x2 - x1)");
    listing.Add("   y = (x - (x2 - x1) * SIN(2 * PI * alpha) / 2 / PI) * a + c");
    listing.Add("   TABLE(tablestart + i,start_y + y + x * basedist)");
    listing.Add("  ELSE");
    listing.Add("   TABLE(tablestart + i,start_y + excitedist + x * basedist)");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add("NEXT i");
    listing.Add("");
}

// Orders 0 and 1 add the base as Evaluate does.
TExactDerivatives TOffsetSinSpeedCurve::ExactDerivatives(const TSector& s, long double x) {
    TExactDerivatives r = OffsetSineDerivatives(s, s.ExcitationDistance, x);
    r.D[0] = FiniteOrZero(r.D[0] + x * s.MoveDistance);
    r.D[1] = FiniteOrZero(r.D[1] + s.MoveDistance);
    return r;
}

}  // namespace pravix
