#include "curves/OffsetSinSpeedConstCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "curves/SmallSystem.h"

namespace pravix {

namespace {

void SetBoundaries(const TSector& s, TExcitationShape& b) {
    b.X1 = s.IdleInPercent / 100;
    b.X4 = 1 - s.IdleOutPercent / 100;
    b.Span = b.X4 - b.X1;
    b.X2 = (b.Span * s.LeadInPercent) / 100 + b.X1;
    b.X3 = b.X4 - (b.Span * s.LeadOutPercent) / 100;
}

void SetCoefficients(TExcitationShape& b, long double c1, long double c2, long double c3, long double k2,
                     long double k3) {
    b.C1 = c1, b.C2 = c2, b.C3 = c3, b.K2 = k2, b.K3 = k3;
}

void SolveCoefficients(const TSector& s, TExcitationShape& b) {
    const long double e = s.ExcitationDistance;
    const long double scale =
        std::max({std::fabs(b.X1), std::fabs(b.X2), std::fabs(b.X3), std::fabs(b.X4)});
    // The idle parts leave no excitation span (idle sum 100): there is nothing to
    // excite, and the law steps from 0 to the excitation distance where the idle
    // parts meet.
    if (IsNegligible(b.Span, scale)) return SetCoefficients(b, 0, 0, 0, 0, 0);

    // The determinant vanishes with x3 + x4 - x1 - x2, which is the span times
    // 2 - (lead sum)/100: both leads at 100 % leave it as rounding noise rather
    // than an exact zero, so the case is recognised before solving.
    if (!IsNegligible((b.X3 - b.X1) + (b.X4 - b.X2), scale)) {
        TSmallSystem<5> system;
        system.SetRow(0, {0, 0, 2 * (b.X4 - b.X3), 0, 1}, e);
        system.SetRow(1, {b.X2 - b.X1, -b.X2, 0, -1, 0}, 0);
        system.SetRow(2, {0, b.X3, -(b.X4 - b.X3), 1, -1}, 0);
        system.SetRow(3, {2, -1, 0, 0, 0}, 0);
        system.SetRow(4, {0, 1, -2, 0, 0}, 0);
        std::array<long double, 5> c{};
        if (system.Solve(c, b.Fault)) return SetCoefficients(b, c[0], c[1], c[2], c[3], c[4]);
    }
    // No unique solution: the lead-in takes the whole excitation span and ends at
    // the excitation distance, so the sector still ends at base plus excitation
    // with its position continuous. The offsets keep the rows that still hold:
    // continuity at x2, and a lead-out (reached at most within rounding of x4)
    // that ends at the excitation distance.
    const long double c1 = e / b.Span;
    SetCoefficients(b, c1, 2 * c1, c1, -c1 * (b.X1 + b.X2), e - 2 * (b.X4 - b.X3) * c1);
}

enum class TPhase { IdleIn, LeadIn, Constant, LeadOut, IdleOut };

// A point on a boundary belongs to the phase that starts there. The sector's end
// is the exception when no idle-out follows: a phase without width owns no point,
// so x = 1 ends the last phase that has one, as its neighbours' table points see it.
TPhase ChoosePhase(const TExcitationShape& b, long double x) {
    if (x < b.X1) return TPhase::IdleIn;
    if (x < b.X2) return TPhase::LeadIn;
    if (x < b.X3) return TPhase::Constant;
    if (x < b.X4) return TPhase::LeadOut;
    if (x > b.X4 || b.X4 < 1) return TPhase::IdleOut;
    if (b.X3 < b.X4) return TPhase::LeadOut;
    if (b.X2 < b.X3) return TPhase::Constant;
    if (b.X1 < b.X2) return TPhase::LeadIn;
    return TPhase::IdleOut;
}

// The excitation's position in each moving phase, for the long double law and
// its bounded double twin: each lead turns through half a period at rate f, and
// the ...Of forms take the sine of its angle.
template <class T>
[[gnu::always_inline]] inline T HalfTurnRate(T x1, T x2) {
    return T(Pi) / (x2 - x1);
}

template <class T>
[[gnu::always_inline]] inline T LeadInAngle(T x, T x1, T f) {
    return (x - x1) * f;
}

template <class T>
[[gnu::always_inline]] inline T LeadInPositionOf(T x, T x1, T x2, T c1, T sine) {
    const T f = HalfTurnRate(x1, x2);
    return (LeadInAngle(x, x1, f) - sine) * (c1 / f);
}

template <class T>
[[gnu::always_inline]] inline T LeadInPosition(T x, T x1, T x2, T c1) {
    using std::sin;
    return LeadInPositionOf(x, x1, x2, c1, sin(LeadInAngle(x, x1, HalfTurnRate(x1, x2))));
}

template <class T>
[[gnu::always_inline]] inline T ConstantPosition(T x, T c2, T k2) {
    return c2 * x + k2;
}

template <class T>
[[gnu::always_inline]] inline T LeadOutAngle(T x, T x3, T f) {
    return T(Pi) + (x - x3) * f;
}

template <class T>
[[gnu::always_inline]] inline T LeadOutPositionOf(T x, T x3, T x4, T c3, T k3, T sine) {
    const T f = HalfTurnRate(x3, x4);
    return (LeadOutAngle(x, x3, f) - sine) * (c3 / f) + k3;
}

template <class T>
[[gnu::always_inline]] inline T LeadOutPosition(T x, T x3, T x4, T c3, T k3) {
    using std::sin;
    return LeadOutPositionOf(x, x3, x4, c3, k3, sin(LeadOutAngle(x, x3, HalfTurnRate(x3, x4))));
}

// Speed, acceleration and jerk of a lead turning at rate f whose speed is
// c (1 - cos), from the sine and cosine of its angle.
void SetLeadRates(long double (&e)[4], TSineCosine t, long double c, long double f) {
    e[1] = (1 - t.Cos) * c;
    e[2] = t.Sin * (c * f);
    e[3] = t.Cos * (c * f) * f;
}

long double Excitation(const TExcitationShape& k, long double distance, TDerivative order, long double x) {
    switch (ChoosePhase(k, x)) {
        case TPhase::IdleIn: return 0;
        case TPhase::LeadIn: {
            const long double f = HalfTurnRate(k.X1, k.X2);
            const long double theta = LeadInAngle(x, k.X1, f);
            if (order == TDerivative::Position) return LeadInPosition(x, k.X1, k.X2, k.C1);
            if (order == TDerivative::Speed) return (1 - std::cos(theta)) * k.C1;
            return std::sin(theta) * (k.C1 * f);
        }
        case TPhase::Constant:
            if (order == TDerivative::Position) return ConstantPosition(x, k.C2, k.K2);
            if (order == TDerivative::Speed) return k.C2;
            return 0;
        case TPhase::LeadOut: {
            const long double f = HalfTurnRate(k.X3, k.X4);
            const long double theta = LeadOutAngle(x, k.X3, f);
            if (order == TDerivative::Position) return LeadOutPosition(x, k.X3, k.X4, k.C3, k.K3);
            if (order == TDerivative::Speed) return (1 - std::cos(theta)) * k.C3;
            return std::sin(theta) * (k.C3 * f);
        }
        case TPhase::IdleOut: break;
    }
    return order == TDerivative::Position ? distance : 0;
}

}  // namespace

TExcitationShape TOffsetSinSpeedConst::SolveShape(const TSector& s) {
    TExcitationShape k;
    SetBoundaries(s, k);
    SolveCoefficients(s, k);
    return k;
}

long double TOffsetSinSpeedConst::EvaluateWithFault(const TSector& s, TDerivative order, long double x, TSectorFault& fault) {
    long double base = 0;
    switch (order) {
        case TDerivative::Position: base = x * s.MoveDistance; break;
        case TDerivative::Speed: base = s.MoveDistance; break;
        case TDerivative::Acceleration: base = 0; break;
        default: return 0;
    }
    return FiniteOrZero(base + Excitation(ShapeOf(s, fault), s.ExcitationDistance, order, x), fault);
}

namespace {

// The shape's values and the sector's distances in double, converted once for a
// table.
struct TFastExcitationShape {
    TBoundedDouble X1, X2, X3, X4, C1, C2, C3, K2, K3, Excitation, Move;

    TFastExcitationShape(const TExcitationShape& k, const TSector& s)
        : X1(k.X1), X2(k.X2), X3(k.X3), X4(k.X4), C1(k.C1), C2(k.C2), C3(k.C3), K2(k.K2), K3(k.K3),
          Excitation(s.ExcitationDistance), Move(s.MoveDistance) {}
};

// ChoosePhase's answer for the long double x that `x` stands for, boundary by
// boundary in its order; false when x lies too near one to tell.
[[gnu::always_inline]] inline bool FastExcitedPosition(const TFastExcitationShape& f, TBoundedDouble x,
                                                       TBoundedDouble& position) {
    using B = TBoundedDouble;
    B excitation;
    int side = SideOf(x, f.X1);
    if (side == 0) return false;
    if (side < 0) {
        excitation = B(0, 0);
    } else if ((side = SideOf(x, f.X2)) < 0) {
        excitation = LeadInPosition(x, f.X1, f.X2, f.C1);
    } else if (side == 0) {
        return false;
    } else if ((side = SideOf(x, f.X3)) < 0) {
        excitation = ConstantPosition(x, f.C2, f.K2);
    } else if (side == 0) {
        return false;
    } else if ((side = SideOf(x, f.X4)) < 0) {
        excitation = LeadOutPosition(x, f.X3, f.X4, f.C3, f.K3);
    } else if (side == 0) {
        return false;
    } else {
        excitation = f.Excitation;
    }
    position = x * f.Move + excitation;
    return true;
}

}  // namespace

bool TOffsetSinSpeedConst::FastPosition(const TSector& s, TBoundedDouble x, TBoundedDouble& position) {
    return FastExcitedPosition(TFastExcitationShape(ShapeOf(s), s), x, position);
}

TSectorFault TOffsetSinSpeedConst::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    const TFastExcitationShape f(ShapeOf(s), s);
    return WriteFixedTableWith(*this, s, listing, start, [&f](TBoundedDouble x, TBoundedDouble& position) __attribute__((always_inline)) {
        return FastExcitedPosition(f, x, position);
    });
}

TSectorFault TOffsetSinSpeedConst::WriteFormula(const TSector& s, TListing& listing, long double start) {
    TProgramValues value;
    const TExcitationShape& k = ShapeOf(s, value.Fault);
    const std::string n = FormatInteger(static_cast<long long>(s.TableLength) - 1);
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("start_y = " + value(start));
    listing.Add("x1 = " + value(k.X1));
    listing.Add("x2 = " + value(k.X2));
    listing.Add("x3 = " + value(k.X3));
    listing.Add("x4 = " + value(k.X4));
    listing.Add("basedist = " + value(s.MoveDistance));
    listing.Add("excitedist = " + value(s.ExcitationDistance));
    listing.Add("c1 = " + value(k.C1));
    listing.Add("c2 = " + value(k.C2));
    listing.Add("c3 = " + value(k.C3));
    listing.Add("k2 = " + value(k.K2));
    listing.Add("k3 = " + value(k.K3));
    listing.Add("' create the table points");
    listing.Add("FOR i = 0 TO " + n);
    listing.Add(" x = i / " + n);
    listing.Add(" IF x < x1 THEN");
    listing.Add("  y = 0");
    listing.Add(" ELSE");
    listing.Add("  IF x < x2 THEN");
    listing.Add("   factor = PI / (x2 - x1)");
    listing.Add("   theta = (x - x1) * factor");
    listing.Add("   y = c1 / factor * (theta - sin(theta))");
    listing.Add("  ELSE");
    listing.Add("   IF x < x3 THEN");
    listing.Add("    y = c2 * x + k2");
    listing.Add("   ELSE");
    listing.Add("    IF x < x4 THEN");
    listing.Add("     factor = PI / (x4 - x3)");
    listing.Add("     theta = PI + (x - x3) * factor");
    listing.Add("     y = c3 / factor * (theta - sin(theta)) + k3");
    listing.Add("    ELSE");
    listing.Add("     y = excitedist");
    listing.Add("    ENDIF");
    listing.Add("   ENDIF");
    listing.Add("  ENDIF");
    listing.Add(" ENDIF");
    listing.Add(" TABLE(tablestart + i,start_y + x * basedist + y)");
    listing.Add("NEXT i");
    listing.Add("");
    return value.Fault;
}

// Exact derivatives from the cached shape; orders 0 to 2 are Evaluate's own
// expressions, so they agree with it to the last bit.
TExactDerivatives TOffsetSinSpeedConst::ExactDerivatives(const TSector& s, long double x) {
    const TExcitationShape& k = ShapeOf(s);
    long double e[4] = {0, 0, 0, 0};  // the excitation's
    switch (ChoosePhase(k, x)) {
        case TPhase::IdleIn: break;
        case TPhase::LeadIn: {
            const long double f = HalfTurnRate(k.X1, k.X2);
            const TSineCosine t = SinCos(LeadInAngle(x, k.X1, f));
            e[0] = LeadInPositionOf(x, k.X1, k.X2, k.C1, t.Sin);
            SetLeadRates(e, t, k.C1, f);
            break;
        }
        case TPhase::Constant:
            e[0] = ConstantPosition(x, k.C2, k.K2);
            e[1] = k.C2;
            break;
        case TPhase::LeadOut: {
            const long double f = HalfTurnRate(k.X3, k.X4);
            const TSineCosine t = SinCos(LeadOutAngle(x, k.X3, f));
            e[0] = LeadOutPositionOf(x, k.X3, k.X4, k.C3, k.K3, t.Sin);
            SetLeadRates(e, t, k.C3, f);
            break;
        }
        case TPhase::IdleOut: e[0] = s.ExcitationDistance; break;
    }
    TExactDerivatives r;
    r.D[0] = Finite(x * s.MoveDistance + e[0]);
    r.D[1] = Finite(s.MoveDistance + e[1]);
    r.D[2] = Finite(0 + e[2]);
    r.D[3] = Finite(e[3]);
    return r;
}

}  // namespace pravix
