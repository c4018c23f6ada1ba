// A sine move on top of a constant-speed base motion.
#pragma once

#include "curves/ClosedFormCurve.h"

namespace pravix {

// A CAM move runs this law against time, like the plain sine law.
class TSinSpeedCurve final : public TClosedForm<TSinSpeedCurve> {
public:
    TSinSpeedCurve() : TClosedForm(pcSinSpeed, "sin+speed curve", TCamSpan::AgainstTime) {}
    long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                  TSectorFault& fault) override;
    bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TExactDerivatives ExactDerivatives(const TSector& sector, long double x) override;
};

}  // namespace pravix
