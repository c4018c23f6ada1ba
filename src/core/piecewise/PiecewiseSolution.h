// A piecewise curve solved from a point grid, as a value: SolvePiecewise reads the
// grid and the sector and changes neither; what it returns answers at any X, in
// any order and from any number of threads, and carries the fault that kept it
// from being solved.
#pragma once

#include <string>
#include <vector>

#include "curves/CurveClass.h"
#include "laws/MotionLaw.h"
#include "model/SectorFault.h"
#include "piecewise/PointGrid.h"

namespace pravix {

// A MOVEPOLY row: the term count, then up to eight coefficients.
constexpr int CoefficientRowSize = 9;

// Which segment a point's own X belongs to where two segments meet.
enum class TPointSide {
    StartsSegment,  // the one starting there (the curve is solved and sampled so)
    EndsSegment,    // the one ending there (the editor colours the segments so)
};

// The segment of the points at rising `xs` that holds x: from 0 up to
// xs.size() - 2, x beyond the last point in the last segment; -1 for fewer than two
// points and for x before the first point (or at it, where a point's X belongs to
// the segment ending there). Only the first two points may share their X.
int SegmentHolding(const std::vector<long double>& xs, long double x, TPointSide side);

// Whether the X of point i (from 1 on) keeps the order the solve needs after the
// X of the point before it: only the first two points may share their X, as the
// default sector has both at 0.
inline bool FollowsInXOrder(int i, long double previous, long double x) {
    return i == 1 ? !(x < previous) : x > previous;
}

class TPiecewiseSolve;

class TPiecewiseSolution {
public:
    // Per point, in grid order (all of them, also when the order stopped the solve).
    std::vector<long double> X;
    // Per segment: its kind and its MOVEPOLY row (all zeros where nothing moves, and
    // for every segment of a curve that could not be solved).
    std::vector<int> Kinds;
    TMatrix Rows;
    // Per point and one more: element n holds the lead-out values. Y relative to the
    // first point's.
    TVector PointPositions, PointSpeeds, PointAccels;
    // What the editor shows per point once the curve is solved (empty when it was
    // not): the Speed cell, and the Y cell of a point whose speed is forced, which
    // holds the position the curve reaches there.
    std::vector<std::string> SpeedTexts;
    std::vector<std::string> ForcedYTexts;  // empty for a point without forced speed
    // The Y cell as MOVEPOLY passes it on: the forced text where there is one.
    std::vector<std::string> YTexts;
    TSectorFault Fault = TSectorFault::None;
    // Why a segment's law cannot meet its points (fault Segment), for "Sector N
    // cannot be written: ..."; empty otherwise.
    std::string SegmentMessage;
    // Position, speed and acceleration at the sector's table points, none when not
    // solved; the law moves them into the sector it applies the solution to.
    TVector Samples[3];

    bool Solved() const { return Fault != TSectorFault::XOrder; }
    int PointCount() const { return static_cast<int>(X.size()); }
    int TablePoints() const { return TablePoints_; }

    int SegmentAt(long double x) const { return SegmentHolding(X, x, TPointSide::StartsSegment); }
    // Orders 0 to 3 per X unit at x, from the segment that holds it: zeros before the
    // first point, on a segment where nothing moves, and for a curve not solved.
    TExactDerivatives At(long double x) const;
    // The same at t past the start of segment s.
    TExactDerivatives InSegment(int s, long double t) const;
    // X of table point i: the table points split the points' span evenly.
    long double TableX(int i) const;

private:
    friend TPiecewiseSolution SolvePiecewise(const TPointGrid& grid, const TSector& sector);
    friend class TPiecewiseSolve;
    // The polynomial of one segment: Linear segments keep their acceleration, the
    // others point into the coefficients of the run solved with them. A segment of
    // a rest-to-rest law g runs y = y0 + v·t + Rise·g(t/DX), with Rise = Δy − v·Δx:
    // the law between two equal speeds v, which needs no division by Δy.
    struct TPiece {
        int Terms = 0;  // 0: not solved, nothing moves (unless Law is set)
        int Run = -1;
        int Offset = 0;
        long double Accel = 0;
        const TMotionLaw* Law = nullptr;
        long double Speed = 0;
        long double DX = 0;
        long double Rise = 0;
    };
    // Without the number-range guard: the solve notes what overflows.
    TExactDerivatives Raw(int s, long double t) const;

    int TablePoints_ = 0;
    std::vector<TPiece> Pieces_;
    std::vector<TVector> Runs_;
};

// The curve the grid's points and segment letters describe, with the sector's lead
// check boxes and table length. Points out of X order give a value with fault XOrder
// and nothing solved; values that leave the number range give fault Overflow.
TPiecewiseSolution SolvePiecewise(const TPointGrid& grid, const TSector& sector);

}  // namespace pravix
