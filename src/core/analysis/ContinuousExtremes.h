// The extremes of a closed-form sector's speed, acceleration and jerk on the
// continuous curve, not only at its table points: a peak between two points is
// what the machine meets, and the table points would show it too low.
#pragma once

#include "analysis/ProfileReport.h"

namespace pravix {

// Widens the extremes of orders 1 to 3 in `c`, found at the table points of `d`'s
// sector, by those between the points: at the roots of the next derivative for
// speed and acceleration, and at the local extremes of the jerk. The position
// stays at the table points, the values the table holds. A piecewise sector is
// left as it is.
void IncludeContinuousExtremes(const TSectorDerivatives& d, TSectorCharacteristics& c);

}  // namespace pravix
