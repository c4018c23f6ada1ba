// The sine (cycloid) law: the whole distance with zero speed and acceleration at
// both ends.
#pragma once

#include <cmath>

#include "curves/ClosedFormCurve.h"

namespace pravix {

// The cycloid's position, written once for the long double law and its bounded
// double twin so that both evaluate the very same expression.
// The ...Of forms of every law take the sine of the angle. These forms and the
// ones that take x are forced inline: the table loop calls them at every point,
// and an optimising build left them out of line, which cost a sine table 5 %.
template <class T>
[[gnu::always_inline]] inline T CycloidPositionOf(T d, T x, T sineOfTurn) {
    return d * (x - sineOfTurn / T(2) / T(Pi));
}

template <class T>
[[gnu::always_inline]] inline T CycloidPosition(T d, T x) {
    using std::sin;
    return CycloidPositionOf(d, x, sin(x * T(TwoPi)));
}

// The exact acceleration and jerk of a sine move of `distance` into r: the plotted
// acceleration shape with its factor 2π, and one more turn of the cosine.
// `turn` is the sine and cosine of 2πx.
void SetSineExcitationDerivatives(long double distance, TSineCosine turn, TExactDerivatives& r);

class TSinCurve final : public TClosedForm<TSinCurve> {
public:
    TSinCurve() : TClosedForm(pcSin, "sin curve", TCamSpan::AgainstTime) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
