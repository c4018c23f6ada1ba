// Dwells around a sine excitation on a constant-speed base.
#pragma once

#include "curves/ClosedFormCurve.h"

namespace pravix {

class TOffsetSinSpeedCurve : public TClosedFormCurve {
public:
    TOffsetSinSpeedCurve()
        : TClosedFormCurve(pcOffsetSinSpeed, "offset+sin+speed curve", TCamSpan::AlongDistance) {}
    long double Evaluate(const TSector& sector, TDerivative order, long double x) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
