// The extremes of a sector on the continuous curve, not only at its table
// points: a peak between two points is what the machine meets, and the table
// points would show it too low.
#pragma once

#include <vector>

#include "analysis/ProfileReport.h"

namespace pravix {

// A value the curve reaches at X (in the sector's unit) that may be an extreme.
struct TCurvePeak {
    long double Value = 0;
    long double X = 0;
    // Where a phase of constant value starts (a constant speed, a dwell): the
    // value is reached first here, before any table point of the phase.
    bool StartsPlateau = false;
};

// Where each order of a sector turns between its table points (a piecewise
// sector's searched segment by segment):
// position, speed and acceleration at the roots of the order above (the
// position unshifted by the sector's start), the jerk at its local peaks. Empty
// for a sector of a single table point. `d` is `sector`'s.
struct TCurvePeaks {
    std::vector<TCurvePeak> Order[DerivativeOrders];
};
TCurvePeaks FindCurvePeaks(const TSectorDerivatives& d, const TSector& sector);

// Per segment of a piecewise sector (none for a closed form): its law, its
// characteristic values and its largest magnitudes, from its ends and from the
// curve's peaks inside it.
std::vector<TSegmentCharacteristics> FindSegmentValues(const TSectorDerivatives& d, const TCurvePeaks& peaks);

// Widens `e`, found at the table points, by the peaks of its order, each moved
// by `offset` (a sector's start, for the position).
void IncludeCurvePeaks(TExtremes& e, const TCurvePeaks& peaks, TDerivative order, long double offset = 0);

}  // namespace pravix
