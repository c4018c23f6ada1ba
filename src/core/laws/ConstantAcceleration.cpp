/*
 * Evaluates the parabola law in closed form, clamping z and mirroring the second half about the
 * middle.
 */
#include "laws/ConstantAcceleration.h"

namespace pravix {

TConstantAccelerationLaw::TConstantAccelerationLaw()
    : TFixedLaw("constant acceleration", {.Cv = 2, .Ca = 4, .Cj = 0, .JerkUnbounded = true}, {0.5L}) {}

TLawValues TConstantAccelerationLaw::At(long double z) const {
    const long double u = UnitZ(z);
    if (u <= 0.5L) return {{2 * u * u, 4 * u, 4, 0}};
    const long double w = 1 - u;
    // At u = 0.75, w is 0.25, so f = 0.875 and f' = 1.
    return {{1 - 2 * w * w, 4 * w, -4, 0}};
}

}  // namespace pravix
