// What the laws written as closed formulas have in common, so that each law only
// supplies its formulas: its evaluation, the bounded double position its tables
// come from, its exact derivatives and its FOR loop.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "curves/CurveClass.h"
#include "curves/SmallSystem.h"
#include "text/FormatGeneral.h"

namespace pravix {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double TwoPi = 6.283185307179586477L;

// The sine and cosine of one angle from a single argument reduction, which is most
// of what either costs in long double; the C library's sincosl returns exactly what
// its sinl and cosl return (the compiler already merges such pairs this way).
struct TSineCosine {
    long double Sin = 0;
    long double Cos = 1;
};

inline TSineCosine SinCos(long double angle) {
    TSineCosine r;
    ::sincosl(angle, &r.Sin, &r.Cos);
    return r;
}

// The values of a FOR loop's variables as program text. A value that is no number
// is written as 0 and raises Overflow in Fault, which the formula returns: its
// lines are then refused.
struct TProgramValues {
    TSectorFault Fault = TSectorFault::None;
    std::string operator()(long double v) { return FormatGeneral(v, ProgramValueDigits, 3, Fault); }
};

// Whether a CAM move runs the law against time (its span is the link distance
// over the link speed) or along the link distance itself.
enum class TCamSpan { AgainstTime, AlongDistance };

// The span every closed-form law shares: table points, CAM time or CAMBOX travel.
// A CAM sector with no link speed has no time; its span is then the link distance.
long double ClosedFormSpan(const TSector& sector, TCamSpan cam);

class TClosedFormCurve : public TCurveClass {
public:
    int ClassIndex() const final { return ClassIndex_; }
    const char* ChooserCaption() const final { return Caption_; }
    long double XSpan(const TSector& sector) final { return ClosedFormSpan(sector, CamSpan_); }
    // The fixed values of the table, from FastPosition wherever its bound decides
    // the digits and from Evaluate elsewhere. Each law overrides it with the same
    // loop over its own double formulas inlined (WriteFixedTableWith); FastPosition
    // answers for one point what that loop computes.
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    // Each law's formulas, with the faults a writer hears of; the graphs and the
    // analysis take them without (TClosedForm).
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override = 0;
    // A closed form keeps only what it solved from the sector's parameters.
    bool EvaluatesConcurrently() const final { return true; }
    bool WritesOnAnyLawObject() const final { return true; }

protected:
    TClosedFormCurve(int classIndex, const char* caption, TCamSpan cam);

private:
    int ClassIndex_;
    const char* Caption_;
    TCamSpan CamSpan_;
};

// The closed-form law TLaw, drawn and measured by its own EvaluateWithFault
// without the fault. The call is made straight, with no second dispatch: the
// sweeps evaluate every sample, and a second one cost them a tenth. So the law
// must be final, or a law derived from it would be drawn by TLaw's formulas.
template <class TLaw>
class TClosedForm : public TClosedFormCurve {
public:
    [[gnu::flatten]] long double Evaluate(const TSector& sector, TDerivative order, long double x) final {
        static_assert(std::is_final_v<TLaw>, "a closed-form law is drawn by its own formulas");
        TSectorFault drawn = TSectorFault::None;
        return static_cast<TLaw&>(*this).TLaw::EvaluateWithFault(sector, order, x, drawn);
    }

protected:
    using TClosedFormCurve::TClosedFormCurve;
};

// A closed form whose phase boundaries and coefficients follow from a few of the
// sector's parameters by a small solve. One law object serves every sector, so
// the law keeps the last few shapes by those parameters. TLaw supplies
//   static std::array<long double, Keys> ShapeKey(const TSector&)
//   static TShape SolveShape(const TSector&)
// which are called without a virtual dispatch: ShapeOf runs at every table point.
template <class TLaw, class TShape, std::size_t Keys>
class TShapedClosedForm : public TClosedForm<TLaw> {
public:
    // Solved once per parameter set, not at every evaluation. A shape keeps the
    // fault its solve met (Fault), and every writer reports it: a shape taken from
    // the cache must refuse the sector just as the solve that first made it did.
    const TShape& ShapeOf(const TSector& sector) {
        return Shapes_.Get(TLaw::ShapeKey(sector), [&sector] { return TLaw::SolveShape(sector); });
    }
    // The shape for a writer, its fault raised in `fault`.
    const TShape& ShapeOf(const TSector& sector, TSectorFault& fault) {
        const TShape& shape = ShapeOf(sector);
        RaiseFault(fault, shape.Fault);
        return shape;
    }

protected:
    using TClosedForm<TLaw>::TClosedForm;

private:
    TSolutionCache<Keys, TShape> Shapes_;
};

}  // namespace pravix
