// The constant acceleration (parabola) law: full acceleration over the first half,
// full deceleration over the second: the least peak acceleration of any
// rest-to-rest law, at the price of its jumps.
#pragma once

#include "laws/MotionLaw.h"

namespace pravix {

class TConstantAccelerationLaw : public TFixedLaw {
public:
    TConstantAccelerationLaw();
    TLawValues At(long double z) const override;
};

}  // namespace pravix
