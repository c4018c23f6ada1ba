// A sector's exact position, speed, acceleration and jerk, per the unit of its own
// horizontal axis, so that sectors of different classes and moves compare.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/CurveClasses.h"
#include "piecewise/PiecewiseSolution.h"
#include "platform/Chunks.h"

namespace pravix {

enum class TUnitKind { TablePoint, Second, LinkUnit, PointX, Sector };

// One unit of a sector's horizontal axis and the sector's length L in it.
struct THorizontalUnit {
    TUnitKind Kind = TUnitKind::TablePoint;
    long double Length = 1;  // L
    const char* Name = "per table point";
    // L was 0, not a number, or its powers leave the number range (a CAM move
    // without link speed among them): the values stay per normalised x, that is
    // per sector, rather than divided by nothing.
    bool Degenerate = false;
};

// Table points for a sector without a move (L = TableLength - 1), seconds for CAM
// (LinkDistance / LinkSpeed), the link axis for CAMBOX (LinkDistance) and the X
// of the points for a piecewise MOVEPOLY sector (last X - first X).
THorizontalUnit HorizontalUnit(const TSector& sector);

// A closed form's exact derivatives per normalised x at every table point of the
// sector swept for them last, kept by the sector's fingerprint and law: the views
// sweep a sector for its position or speed through them, and the report that
// follows takes them instead of evaluating the law a second time.
class TDerivativeShelf {
public:
    using TValues = std::vector<TExactDerivatives>;
    // Sectors longer than this are not kept (a table point takes 64 bytes here).
    static constexpr int MaxPoints = 1 << 20;
    std::shared_ptr<const TValues> Find(std::uint64_t print, const TCurveClass* law) const;
    void Put(std::uint64_t print, const TCurveClass* law, std::shared_ptr<const TValues> values);

private:
    std::uint64_t Print_ = 0;
    const TCurveClass* Law_ = nullptr;
    std::shared_ptr<const TValues> Values_;
};

// The derivatives of one sector, prepared once: the piecewise law is solved from
// the sector's own points, which hold what was last applied, so that a sector is
// never judged by grid edits not yet applied nor by another sector's solve.
class TSectorDerivatives {
public:
    // `swept`, when given, holds the law's ExactDerivatives at every table point
    // (a shelf's), which AtTablePoint then takes in place of the law's.
    TSectorDerivatives(const TCurveSet& laws, const TSector& sector, const TDerivativeShelf::TValues* swept = nullptr);

    const THorizontalUnit& Unit() const { return Unit_; }
    // The number of table points sampled (at least 1) and the normalised x of one.
    int TablePoints() const { return Points_; }
    long double TableX(int i) const { return TablePointX(i, Points_); }
    // x of table point i in the sector's unit: the index itself for table points.
    long double UnitX(int i) const { return Points_ > 1 ? Unit_.Length * i / (Points_ - 1) : 0.0L; }

    // Orders 0 to 3 with respect to normalised x.
    TExactDerivatives Normalised(long double x) const;
    // Orders 0 to 3 per the sector's unit: order k divided by L^k.
    TExactDerivatives InUnits(long double x) const;
    // The same at table point i, where the piecewise law is taken at exactly the X
    // its samples were taken at.
    TExactDerivatives AtTablePoint(int i) const;
    // The jerk in the scale the graph draws the law's other orders in: per
    // normalised x for the closed-form laws, per X unit of the points for the
    // piecewise law.
    long double GraphJerk(long double x) const;
    long double GraphJerkAtTablePoint(int i) const;

    // Calls work(begin, end) over ranges that cover the table points, on several
    // threads where the sector allows it; MapTablePoints returns what each range
    // gave, in their order.
    void ForTablePoints(const std::function<void(int begin, int end)>& work) const;
    template <class TResult, class TWork>
    std::vector<TResult> MapTablePoints(TWork work) const {
        if (!ReadyForThreads()) return {work(0, Points_)};
        return MapChunks<TResult>(static_cast<std::size_t>(Points_), [&](std::size_t begin, std::size_t end) {
            return work(static_cast<int>(begin), static_cast<int>(end));
        });
    }

    // Where two segments of a piecewise sector meet: the point's index, its x in
    // the sector's unit, and the values per unit of the segment ending there and
    // of the one starting there.
    struct TSegmentJoint {
        int Point = 0;
        long double X = 0;
        TExactDerivatives Left, Right;
    };
    std::vector<TSegmentJoint> SegmentJoints() const;

    // Whether the table points may be swept on several threads. The piecewise
    // law's segments are this object's own; a closed form that allows it is asked
    // once here, so that what it solves from the sector is kept before threads
    // share it.
    bool ReadyForThreads() const;
    // True when every value comes from this object's own solve and never from the
    // law (the piecewise law), so that any thread may read it as it is.
    bool OwnsItsValues() const { return Piecewise_; }
    // The piecewise sector's solution; null for a closed form.
    const TPiecewiseSolution* Solution() const { return Solution_.get(); }

private:
    long double FirstX() const;  // piecewise: the first point's X
    TExactDerivatives Scaled(TExactDerivatives d, const long double (&factor)[4]) const;

    TCurveClass& Law_;
    const TSector& Sector_;
    THorizontalUnit Unit_;
    int Points_ = 1;
    long double PerUnit_[4] = {1, 1, 1, 1};  // 1 / L^k

    bool Piecewise_ = false;
    const TDerivativeShelf::TValues* Swept_ = nullptr;
    std::shared_ptr<const TPiecewiseSolution> Solution_;
    long double PointSpan_ = 0;      // last X - first X
    long double FromX_[4] = {1, 1, 1, 1};  // per X unit -> per sector unit
};

// Sector's exact derivative of order 0 to 3 at normalised x, per its unit; any
// other order gives 0.
long double SectorDerivative(const TCurveSet& laws, const TSector& sector, TDerivative order, long double x);

// The jerk at each of the sector's table points, as the graph draws it.
TVector JerkShape(const TCurveSet& laws, const TSector& sector);

}  // namespace pravix
