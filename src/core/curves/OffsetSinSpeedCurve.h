// Dwells around a sine excitation on a constant-speed base.
#pragma once

#include "curves/ClosedFormCurve.h"

namespace pravix {

// Adds x times MoveDistance to an offset-sine move of ExcitationDistance, so the dwells of the
// sine become stretches of constant speed; it declares no fields of its own, and its methods work
// from the sector passed to each call.
class TOffsetSinSpeedCurve final : public TClosedForm<TOffsetSinSpeedCurve> {
public:
    TOffsetSinSpeedCurve()
        : TClosedForm(pcOffsetSinSpeed, "offset+sin+speed curve", TCamSpan::AlongDistance) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
