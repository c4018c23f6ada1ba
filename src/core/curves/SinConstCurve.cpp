#include "curves/SinConstCurve.h"

#include <array>
#include <cmath>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/SmallSystem.h"

namespace pravix {

namespace {

long double LeadInEnd(const TSector& s) { return s.LeadInPercent / 100; }
long double LeadOutStart(const TSector& s) { return (100 - s.LeadOutPercent) / 100; }

}  // namespace

TSinConstShape TSinConstCurve::SolveShape(const TSector& s) {
    TSinConstShape k;
    const long double d = s.MoveDistance;
    const long double x1 = LeadInEnd(s);
    const long double x2 = LeadOutStart(s);
    k.X1 = x1;
    k.X2 = x2;
    k.LeadOutFrom = 1 - s.LeadOutPercent / 100;
    // The leads are only chosen when they have a width to divide by; a lead-in
    // percentage too small to survive the division by 100 is none.
    k.HasLeadIn = s.LeadInPercent > 0 && x1 > 0;
    k.HasLeadOut = 1 - x2 > 0;
    // The determinant vanishes with 1 + x2 - x1, i.e. when the two leads together
    // cover the sector twice (both at 100 %). Rounding leaves a tiny pivot there
    // rather than an exact zero, so the case is recognised before solving.
    if (!IsNegligible(1 + x2 - x1, std::fmax(std::fabs(x1), std::fabs(x2)))) {
        TSmallSystem<6> system;
        system.SetRow(0, {0, 0, 1, 0, 0, 1}, d);
        system.SetRow(1, {-x1, x1, 0, -1, 1, 0}, 0);
        system.SetRow(2, {0, -x2, x2, 0, -1, 1}, 0);
        system.SetRow(3, {0, 0, 0, 1, 0, 0}, 0);
        system.SetRow(4, {2, -1, 0, 0, 0, 0}, 0);
        system.SetRow(5, {0, -1, 2, 0, 0, 0}, 0);
        std::array<long double, 6> c{};
        if (system.Solve(c, k.Fault)) {
            k.C0 = c[0], k.C1 = c[1], k.C2 = c[2], k.K0 = c[3], k.K1 = c[4], k.K2 = c[5];
            return k;
        }
    }
    // No unique solution: the lead-in takes the whole sector and still ends at the
    // distance, which is what the closed form gives when its denominator is the
    // sector's length. With both leads at 100 % every point is lead-in, and the
    // loop on the controller, whose last point falls to the lead-out branch, gives
    // the same curve and the same end.
    k.C0 = d, k.C1 = 2 * d, k.C2 = d, k.K0 = 0, k.K1 = -x1 * d, k.K2 = 0;
    return k;
}

namespace {

enum class TPhase { LeadIn, Constant, LeadOut };

TPhase ChoosePhase(const TSinConstShape& k, long double x) {
    if (k.HasLeadIn && x <= k.X1) return TPhase::LeadIn;
    if (x > k.LeadOutFrom && k.HasLeadOut) return TPhase::LeadOut;
    return TPhase::Constant;
}

// The position of each phase, for the long double law and its bounded double twin;
// the ...Of forms take the sine of the phase's angle.
template <class T>
[[gnu::always_inline]] inline T LeadInAngle(T x, T x1) {
    return T(Pi) * x / x1;
}

template <class T>
[[gnu::always_inline]] inline T LeadInPositionOf(T x, T x1, T c0, T k0, T sine) {
    return (x - sine * (x1 / T(Pi))) * c0 + k0;
}

template <class T>
[[gnu::always_inline]] inline T LeadInPosition(T x, T x1, T c0, T k0) {
    using std::sin;
    return LeadInPositionOf(x, x1, c0, k0, sin(LeadInAngle(x, x1)));
}

template <class T>
[[gnu::always_inline]] inline T ConstantPosition(T x, T c1, T k1) {
    return c1 * x + k1;
}

// Speed, acceleration and jerk of a lead of `width` whose speed is c (1 - cos),
// from the sine and cosine of its angle.
void SetLeadRates(TExactDerivatives& r, TSineCosine t, long double c, long double width) {
    r.D[1] = (1 - t.Cos) * c;
    r.D[2] = t.Sin * (c * Pi / width);
    r.D[3] = t.Cos * (c * Pi / width) * (Pi / width);
}

template <class T>
[[gnu::always_inline]] inline T LeadOutAngle(T x, T x2) {
    return (x - x2) * T(Pi) / (T(1) - x2) + T(Pi);
}

template <class T>
[[gnu::always_inline]] inline T LeadOutPositionOf(T x, T x2, T c2, T k2, T sine) {
    return (x - sine * ((T(1) - x2) / T(Pi))) * c2 + k2;
}

template <class T>
[[gnu::always_inline]] inline T LeadOutPosition(T x, T x2, T c2, T k2) {
    using std::sin;
    return LeadOutPositionOf(x, x2, c2, k2, sin(LeadOutAngle(x, x2)));
}

}  // namespace

long double TSinConstCurve::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    if (Index(order) < 0 || Index(order) > 2) return 0;
    const TSinConstShape& k = ShapeOf(s, fault);
    const long double x1 = k.X1;
    const long double x2 = k.X2;
    long double v = 0;
    switch (ChoosePhase(k, x)) {
        case TPhase::LeadIn: {
            const long double theta = LeadInAngle(x, x1);
            if (order == TDerivative::Position) v = LeadInPosition(x, x1, k.C0, k.K0);
            else if (order == TDerivative::Speed) v = (1 - std::cos(theta)) * k.C0;
            else v = std::sin(theta) * (k.C0 * Pi / x1);
            break;
        }
        case TPhase::Constant:
            if (order == TDerivative::Position) v = ConstantPosition(x, k.C1, k.K1);
            else if (order == TDerivative::Speed) v = k.C1;
            else v = 0;
            break;
        case TPhase::LeadOut: {
            const long double w = 1 - x2;
            const long double theta = LeadOutAngle(x, x2);
            if (order == TDerivative::Position) v = LeadOutPosition(x, x2, k.C2, k.K2);
            else if (order == TDerivative::Speed) v = (1 - std::cos(theta)) * k.C2;
            else v = std::sin(theta) * (k.C2 * Pi / w);
            break;
        }
    }
    return FiniteOrZero(v, fault);
}

namespace {

// The shape's values in double, converted once for a table.
struct TFastSinConstShape {
    bool HasLeadIn, HasLeadOut;
    TBoundedDouble X1, X2, LeadOutFrom, C0, C1, C2, K0, K1, K2;

    explicit TFastSinConstShape(const TSinConstShape& k)
        : HasLeadIn(k.HasLeadIn), HasLeadOut(k.HasLeadOut), X1(k.X1), X2(k.X2), LeadOutFrom(k.LeadOutFrom),
          C0(k.C0), C1(k.C1), C2(k.C2), K0(k.K0), K1(k.K1), K2(k.K2) {}
};

// ChoosePhase's answer for the long double x that `x` stands for; false when x
// lies too near a boundary to tell.
[[gnu::always_inline]] inline bool FastSinConstPosition(const TFastSinConstShape& f, TBoundedDouble x,
                                                        TBoundedDouble& position) {
    if (f.HasLeadIn) {
        const int side = SideOf(x, f.X1);
        if (side == 0) return false;
        if (side < 0) {
            position = LeadInPosition(x, f.X1, f.C0, f.K0);
            return true;
        }
    }
    if (f.HasLeadOut) {
        const int side = SideOf(x, f.LeadOutFrom);
        if (side == 0) return false;
        if (side > 0) {
            position = LeadOutPosition(x, f.X2, f.C2, f.K2);
            return true;
        }
    }
    position = ConstantPosition(x, f.C1, f.K1);
    return true;
}

}  // namespace

bool TSinConstCurve::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    return FastSinConstPosition(TFastSinConstShape(ShapeOf(s)), x, position);
}

TSectorFault TSinConstCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TFastSinConstShape f(ShapeOf(s));
    return WriteFixedTableWith(*this, s, listing, start, [&f](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        return FastSinConstPosition(f, x, position);
    });
}

TSectorFault TSinConstCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    TProgramValues value;
    const TSinConstShape& k = ShapeOf(s, value.Fault);
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + value(LeadInEnd(s)));
    const std::string x2Text = value(LeadOutStart(s));
    listing.Add("x2 = " + x2Text);
    listing.Add("c0 = " + value(k.C0));
    listing.Add("c1 = " + value(k.C1));
    listing.Add("c2 = " + value(k.C2));
    listing.Add("k0 = " + value(k.K0));
    listing.Add("k1 = " + value(k.K1));
    listing.Add("k2 = " + value(k.K2));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO (points - 1)");
    listing.Add(" x = i / (points - 1)");
    listing.Add(" IF x < x1 THEN");
    listing.Add("  TABLE(tablestart + i,start_y + (x - x1 / PI * SIN(PI * x / x1)) * c0 + k0)");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   TABLE(tablestart + i,start_y + c1 * x + k1)");
    listing.Add("  ELSE");
    // With no lead-out the controller reads x2 as 1 and reaches this branch at the
    // last point only, where 1 - x2 is 0; the lead-out's sine term is 0 there, and
    // writing it so spares the controller a division of 0 by 0.
    if (x2Text == "1")
        listing.Add("   y = 0");
    else
        listing.Add("   y = (1 - x2) / PI * SIN(PI + PI * (x - x2) / (1 - x2))");
    listing.Add("   TABLE(tablestart + i,(x  - y )* c2 + k2 + start_y)");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add("NEXT i");
    listing.Add("");
    return value.Fault;
}

// Exact derivatives from the cached shape; orders 0 to 2 are Evaluate's own
// expressions, so they agree with it to the last bit.
TExactDerivatives TSinConstCurve::ExactDerivatives(const TSector& s, long double x) {
    const TSinConstShape& k = ShapeOf(s);
    const long double x1 = k.X1;
    const long double x2 = k.X2;
    TExactDerivatives r;
    switch (ChoosePhase(k, x)) {
        case TPhase::LeadIn: {
            const TSineCosine t = SinCos(LeadInAngle(x, x1));
            r.D[0] = LeadInPositionOf(x, x1, k.C0, k.K0, t.Sin);
            SetLeadRates(r, t, k.C0, x1);
            break;
        }
        case TPhase::Constant:
            r.D[0] = ConstantPosition(x, k.C1, k.K1);
            r.D[1] = k.C1;
            break;
        case TPhase::LeadOut: {
            const TSineCosine t = SinCos(LeadOutAngle(x, x2));
            r.D[0] = LeadOutPositionOf(x, x2, k.C2, k.K2, t.Sin);
            SetLeadRates(r, t, k.C2, 1 - x2);
            break;
        }
    }
    for (long double& v : r.D) v = Finite(v);
    return r;
}

}  // namespace pravix
