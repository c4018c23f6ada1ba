#include "curves/SinSpeedCurve.h"

#include <cmath>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/SinCurve.h"
#include "curves/SmallSystem.h"

namespace pravix {

namespace {

// Takes the sine ready-made so that ExactDerivatives can reuse the one it already has.
template <class T>
[[gnu::always_inline]] inline T SinSpeedPositionOf(T e, T b, T x, T sineOfTurn) {
    return CycloidPositionOf(e, x, sineOfTurn) + x * b;
}

template <class T>
[[gnu::always_inline]] inline T SinSpeedPosition(T e, T b, T x) {
    using std::sin;
    return SinSpeedPositionOf(e, b, x, sin(x * T(TwoPi)));
}

}  // namespace

long double TSinSpeedCurve::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    const long double b = s.MoveDistance;
    const long double e = s.ExcitationDistance;
    const long double a = x * TwoPi;
    switch (order) {
        case TDerivative::Position: return FiniteOrZero(SinSpeedPosition(e, b, x), fault);
        case TDerivative::Speed: return FiniteOrZero(e * (1 - std::cos(a)) + b, fault);
        // The acceleration shape, scaled like the sine law's.
        case TDerivative::Acceleration: return FiniteOrZero(e * std::sin(a), fault);
        default: return 0;
    }
}

bool TSinSpeedCurve::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    position = SinSpeedPosition(TBoundedDouble(s.ExcitationDistance), TBoundedDouble(s.MoveDistance), x);
    return true;
}

TSectorFault TSinSpeedCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TBoundedDouble e(s.ExcitationDistance), b(s.MoveDistance);
    return WriteFixedTableWith(*this, s, listing, start, [e, b](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        position = SinSpeedPosition(e, b, x);
        return true;
    });
}

TSectorFault TSinSpeedCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    TProgramValues value;
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("base_dist = " + value(s.MoveDistance));
    listing.Add("excite_dist = " + value(s.ExcitationDistance));
    listing.Add("start_y = " + value(start));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO (points - 1)");
    listing.Add(" x = i / (points - 1)");
    listing.Add(" TABLE(tablestart+i,start_y + base_dist*x+excite_dist*(x-SIN(2*PI*x)/2/PI))");
    listing.Add("NEXT i");
    listing.Add("");
    return value.Fault;
}

// Orders 0 and 1 are Evaluate's expressions over the same sine and cosine; the
// base speed adds nothing beyond the speed.
TExactDerivatives TSinSpeedCurve::ExactDerivatives(const TSector& s, long double x) {
    const long double b = s.MoveDistance;
    const long double e = s.ExcitationDistance;
    const TSineCosine turn = SinCos(x * TwoPi);
    TExactDerivatives r;
    r.D[0] = Finite(SinSpeedPositionOf(e, b, x, turn.Sin));
    r.D[1] = Finite(e * (1 - turn.Cos) + b);
    SetSineExcitationDerivatives(e, turn, r);
    return r;
}

}  // namespace pravix
