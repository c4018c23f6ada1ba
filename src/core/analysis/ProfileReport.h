// What a profile is like in numbers: each sector's and the whole profile's
// characteristic values, and the jump of every derivative at every joint, between
// sectors and between the segments of a piecewise sector.
#pragma once

#include <string>
#include <vector>

#include "analysis/SectorDerivatives.h"
#include "analysis/UnitRule.h"
#include "fileformat/ByteSink.h"
#include "model/SectorList.h"

namespace pravix {

// A jump is marked when it exceeds this fraction of the profile's largest value
// of the same order.
constexpr long double DefaultJumpTolerance = 1e-6L;

constexpr int DerivativeOrders = 4;  // position, speed, acceleration, jerk

// The smallest and largest value of one order and where each was first reached:
// x in the sector's unit, and for the whole profile the 1-based sector.
struct TExtremes {
    long double Minimum = 0;
    long double Maximum = 0;
    long double MinimumAt = 0;
    long double MaximumAt = 0;
    int MinimumSector = 0;
    int MaximumSector = 0;
};

// One segment of a piecewise sector: its law, its characteristic values Cv, Ca
// and Cj (normalised to the segment, as C[1] to C[3]; 0 where it does not rise)
// and its largest magnitudes of speed, acceleration and jerk, each with the x
// where it is first reached, in the sector's unit.
struct TSegmentCharacteristics {
    int Point = 0;  // the segment's first point, 0-based
    int Kind = 0;   // a TSegmentKind
    std::string Law;
    long double C[DerivativeOrders] = {0, 0, 0, 0};
    // The acceleration jumps at an end or inside the law: its jerk there has no
    // bound, and C[3] is the largest jerk between the jumps.
    bool JerkUnbounded = false;
    long double Largest[DerivativeOrders] = {0, 0, 0, 0};
    long double LargestAt[DerivativeOrders] = {0, 0, 0, 0};
};

struct TSectorCharacteristics {
    int Number = 0;  // 1-based; 0 for the whole profile
    int ProfileClass = 0;
    THorizontalUnit Unit;
    long double StartPosition = 0;  // chained: the table value at its first point
    long double EndPosition = 0;
    TExtremes Extremes[DerivativeOrders];  // by order; [0] the chained position
    long double Span = 0;  // XSpan; for the whole profile the sum of the spans
    // With the profile's units: the values above are per the scale's axis unit
    // (x and the span in axis units too) and the scale names them. The whole
    // profile's scale is unnamed where its sectors run against different axes.
    TSectorScale Scale;
    // Piecewise sectors only, segment by segment.
    std::vector<TSegmentCharacteristics> Segments;
};

// One joint: between sector LeftSector and the next (Point -1), or at point
// Point (0-based) between two segments of piecewise sector LeftSector.
struct TJointJump {
    int LeftSector = 0;
    int RightSector = 0;
    int Point = -1;
    bool Cycle = false;  // from the last sector back into the first of the next cycle
    long double X = 0;  // inside a sector: the point's x in the sector's unit
    // Value just after the joint minus value just before it, each per the unit of
    // the sector it belongs to.
    long double Jump[DerivativeOrders] = {0, 0, 0, 0};
    bool Marked[DerivativeOrders] = {false, false, false, false};
};

struct TProfileReport {
    std::vector<TSectorCharacteristics> Sectors;
    TSectorCharacteristics Whole;
    std::vector<TJointJump> Joints;
    long double RelativeTolerance = DefaultJumpTolerance;
    long double Largest[DerivativeOrders] = {0, 0, 0, 0};    // largest |value|
    long double Tolerance[DerivativeOrders] = {0, 0, 0, 0};  // RelativeTolerance x Largest
    struct TFailure {
        const TJointJump* Joint;
        TDerivative Order;
    };
    // Every marked jump in position, speed or acceleration, and with `withJerk`
    // in jerk as well, joint by joint; empty when the profile joins within the
    // tolerance.
    std::vector<TFailure> Failures(bool withJerk) const;
};

// One pass over every sector's table points. With `units`, the figures are those
// of the unit rule, and a cyclic profile has its closing joint last.
TProfileReport ReportProfile(const TCurveSet& laws, const TSectors& sectors,
                             long double relativeTolerance = DefaultJumpTolerance,
                             const TProfileUnits* units = nullptr);

// One row per table point: sector, class word, index, x in the sector's unit,
// chained position, speed, acceleration, jerk; a header row first. `onlySector`
// 0 writes every sector. Numbers in the shortest text that reads back exactly.
// With units that are set, x is in the sector's axis unit, every header names its
// unit, and sectors with a machine speed get the per-second columns as well.
std::string SamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector = 0,
                       const TProfileUnits* units = nullptr);
// The same streamed into `out`, its rows formatted in blocks on several threads and
// written in order: memory holds a few blocks, never the whole text.
void WriteSamplesCsv(const TCurveSet& laws, const TSectors& sectors, int onlySector, TByteSink& out,
                     const TProfileUnits* units = nullptr);

// The shortest text that reads back to exactly v, with "." as separator; -0 as 0.
std::string RoundTripText(long double v);

// The report as people read it, in `check`'s table and on the Characteristics page:
// six significant digits (0 for zero and for what is no number); where an extreme
// was first reached, with its sector in the row of the whole profile; a joint's
// name ("1|2" between sectors, "3 point 2" inside one); and the unit its jumps are
// read in, each side's own where two sectors differ.
std::string FigureText(long double v);
std::string ExtremeAtText(const TSectorCharacteristics& c, long double x, int sector);
std::string JointName(const TJointJump& j);
std::string JointUnitText(const TProfileReport& r, const TJointJump& j);
// The unit of order k in a sector's row (its own unit's name without units).
std::string OrderUnitText(const TSectorCharacteristics& c, TDerivative order);
// A segment as the reports name it: its letter and its points ("M 1-2"), and its
// Cv, Ca or Cj (order 1 to 3) in six digits, the jerk of a law whose acceleration
// jumps as "∞ (Cj)".
std::string SegmentNameText(const TSegmentCharacteristics& s);
std::string SegmentCharacteristicText(const TSegmentCharacteristics& s, TDerivative order);
// A joint's unit of order k: each side's own where the two differ.
std::string JointOrderUnitText(const TProfileReport& r, const TJointJump& j, TDerivative order);

}  // namespace pravix
