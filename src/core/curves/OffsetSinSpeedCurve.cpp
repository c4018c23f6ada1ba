/*
 * Computes a move that is the offset-sine excitation of ExcitationDistance laid over a straight
 * line rising by MoveDistance across the sector. The sine part comes from shared helpers, and each
 * method here adds the line to it. The same sum exists in long double, in bounded double for
 * tables and as program text for the controller, so a change to the law has to reach all three.
 */
#include "curves/OffsetSinSpeedCurve.h"

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/OffsetSinCurve.h"
#include "curves/SmallSystem.h"

namespace pravix {

// The base adds its own derivative at each order: x * b, then b, then 0. Orders beyond
// acceleration return 0 before the sine is evaluated, leaving fault untouched.
long double TOffsetSinSpeedCurve::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    const long double b = s.MoveDistance;
    long double base = 0;
    switch (order) {
        case TDerivative::Position: base = x * b; break;
        case TDerivative::Speed: base = b; break;
        case TDerivative::Acceleration: base = 0; break;
        default: return 0;
    }
    // The check takes the sum, because two finite terms can still overflow when added.
    return FiniteOrZero(OffsetSineMove(s, s.ExcitationDistance, order, x, fault) + base, fault);
}

namespace {

[[gnu::always_inline]] inline bool FastOffsetSineSpeedPosition(const TFastOffsetSine& f, TBoundedDouble base,
                                                               TBoundedDouble x, TBoundedDouble& position) {
    // A false is passed on before the base is added, so position must not be used then.
    if (!FastOffsetSinePosition(f, x, position)) return false;
    position = position + x * base;
    return true;
}

}  // namespace

bool TOffsetSinSpeedCurve::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    return FastOffsetSineSpeedPosition(TFastOffsetSine(s, s.ExcitationDistance), TBoundedDouble(s.MoveDistance),
                                       x, position);
}

TSectorFault TOffsetSinSpeedCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    // Built once for the whole table; the lambda holds references to f and base, which outlive the
    // call.
    const TFastOffsetSine f(s, s.ExcitationDistance);
    const TBoundedDouble base(s.MoveDistance);
    return WriteFixedTableWith(*this, s, listing, start, [&f, base](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        return FastOffsetSineSpeedPosition(f, base, x, position);
    });
}

TSectorFault TOffsetSinSpeedCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    // Index of the last point: 5 points give 4, so x = i / 4 runs from 0 to 1. Fewer than 2 points
    // would leave no interval to divide by.
    const std::string n = FormatInteger(static_cast<long long>(s.TableLength) - 1);
    TProgramValues value;
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + value(s.LeadInPercent / 100));
    listing.Add("x2 = " + value(1 - s.LeadOutPercent / 100));
    listing.Add("basedist = " + value(s.MoveDistance));
    listing.Add("excitedist = " + value(s.ExcitationDistance));
    // Must follow the assignment of excitedist, whose name it is given, and precede the loop,
    // which reads a and c.
    WriteOffsetSineFactors(s, listing, "excitedist");
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO " + n);
    listing.Add(" x = i / " + n);
    // Leads of 20 and 30 percent give x1 = 0.2 and x2 = 0.7. The middle branch runs only when x1
    // <= x < x2, so its division by x2 - x1 is never by 0.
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
    return value.Fault;
}

// Orders 0 and 1 add the base as Evaluate does.
TExactDerivatives TOffsetSinSpeedCurve::ExactDerivatives(const TSector& s, long double x) {
    // Acceleration and jerk stay as the sine gives them, since a straight line has no second
    // derivative.
    TExactDerivatives r = OffsetSineDerivatives(s, s.ExcitationDistance, x);
    r.D[0] = Finite(r.D[0] + x * s.MoveDistance);
    r.D[1] = Finite(r.D[1] + s.MoveDistance);
    return r;
}

}  // namespace pravix
