// A sine move on top of a constant-speed base motion.
#pragma once

#include "curves/ClosedFormCurve.h"

namespace pravix {

// A CAM move runs this law against time, like the plain sine law.
class TSinSpeedCurve : public TClosedFormCurve {
public:
    TSinSpeedCurve() : TClosedFormCurve(pcSinSpeed, "sin+speed curve", TCamSpan::AgainstTime) {}
    long double Evaluate(const TSector& sector, TDerivative order, long double x) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
