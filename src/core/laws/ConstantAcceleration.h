// The constant acceleration (parabola) law: full acceleration over the first half,
// full deceleration over the second: the least peak acceleration of any
// rest-to-rest law, at the price of its jumps.
#pragma once

#include "laws/MotionLaw.h"

namespace pravix {

class TConstantAccelerationLaw : public TMotionLaw {
public:
    std::string Name() const override { return "constant acceleration"; }
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override;
    std::vector<long double> PieceBoundaries() const override { return {0.5L}; }
    bool IsSymmetric() const override { return true; }
};

}  // namespace pravix
