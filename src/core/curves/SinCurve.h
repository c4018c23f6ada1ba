// The sine (cycloid) law: the whole distance with zero speed and acceleration at
// both ends.
#pragma once

#include <cmath>

#include "curves/CurveClass.h"

namespace pravix {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double TwoPi = 6.283185307179586477L;

// The cycloid's position, written once for the long double law and its bounded
// double twin so that both evaluate the very same expression.
// The ...Of forms of every law take the sine of the angle. They are forced inline:
// the table's double path calls them at every point, and an optimising build left
// this one out of line, which cost a sine table 5 %.
template <class T>
[[gnu::always_inline]] inline T CycloidPositionOf(T d, T x, T sineOfTurn) {
    return d * (x - sineOfTurn / T(2) / T(Pi));
}

template <class T>
T CycloidPosition(T d, T x) {
    using std::sin;
    return CycloidPositionOf(d, x, sin(x * T(TwoPi)));
}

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

// The span every closed-form law shares: table points, CAM time or CAMBOX travel.
// A CAM sector with no link speed has no time; its span is then the link distance.
long double ClosedFormSpan(const TSector& sector, bool divideBySpeed);

// The exact acceleration and jerk of a sine move of `distance` into r: the plotted
// acceleration shape with its factor 2π, and one more turn of the cosine.
// `turn` is the sine and cosine of 2πx.
void SetSineExcitationDerivatives(long double distance, TSineCosine turn, TExactDerivatives& r);

class TSinCurve : public TCurveClass {
public:
    TSinCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcSin; }
    const char* ChooserCaption() const override { return "sin curve"; }
    long double Evaluate(const TSector& sector, int order, long double x) override;
    bool FastPosition(const TSector& sector, long double x, TBoundedDouble& position) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;

    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
    bool EvaluatesConcurrently() const override { return true; }
};

}  // namespace pravix
