#include "curves/SinCurve.h"

#include <cmath>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/SmallSystem.h"

namespace pravix {

long double TSinCurve::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    const long double d = s.MoveDistance;
    const long double a = x * TwoPi;
    // A distance near the top of the number range (a header may hold one) doubles
    // past it in the speed; the curve must stay a number like every other law's.
    switch (order) {
        case TDerivative::Position: return FiniteOrZero(CycloidPosition(d, x), fault);
        case TDerivative::Speed: return FiniteOrZero(d * (1 - std::cos(a)), fault);
        case TDerivative::Acceleration: return FiniteOrZero(d * std::sin(a), fault);
        default: return 0;
    }
}

bool TSinCurve::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    position = CycloidPosition(TBoundedDouble(s.MoveDistance), x);
    return true;
}

TSectorFault TSinCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TBoundedDouble d(s.MoveDistance);
    return WriteFixedTableWith(*this, s, listing, start, [d](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        position = CycloidPosition(d, x);
        return true;
    });
}

TSectorFault TSinCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    TProgramValues value;
    listing.Add("' set the variables");
    listing.Add("distance = " + value(s.MoveDistance));
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO (points - 1)");
    listing.Add(" x = i / (points - 1)");
    listing.Add(" TABLE(tablestart + i,start_y + distance * (x - SIN(2 * PI * x) / 2 / PI))");
    listing.Add("NEXT i");
    listing.Add("");
    return value.Fault;
}

void SetSineExcitationDerivatives(long double distance, TSineCosine turn, TExactDerivatives& r) {
    r.D[2] = Finite(distance * TwoPi * turn.Sin);
    r.D[3] = Finite(distance * TwoPi * TwoPi * turn.Cos);
}

// Orders 0 and 1 are Evaluate's expressions over the same sine and cosine.
TExactDerivatives TSinCurve::ExactDerivatives(const TSector& s, long double x) {
    const long double d = s.MoveDistance;
    const TSineCosine turn = SinCos(x * TwoPi);
    TExactDerivatives r;
    r.D[0] = Finite(CycloidPositionOf(d, x, turn.Sin));
    r.D[1] = Finite(d * (1 - turn.Cos));
    SetSineExcitationDerivatives(d, turn, r);
    return r;
}

}  // namespace pravix
