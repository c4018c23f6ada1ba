/*
 * Evaluates a sector's position, speed, acceleration and jerk and rescales them by the chain rule
 * to the sector's own horizontal unit. HorizontalUnit picks that unit and its length L first; the
 * TSectorDerivatives constructor turns L into factor tables and, for a piecewise sector, also
 * solves the segments. Later calls only read this state: they fetch a set of orders 0 to 3 from
 * the closed-form law, the swept values or the solved segments, and multiply order k by the k-th
 * factor.
 */
#include "analysis/SectorDerivatives.h"

#include <algorithm>
#include <cmath>

#include "model/SectorFault.h"
#include "piecewise/PiecewiseSolution.h"
#include "piecewise/PointGrid.h"

namespace pravix {

namespace {

// 1, f, f², f³; false when a power leaves the number range or vanishes.
bool Powers(long double f, long double (&p)[4]) {
    p[0] = 1;
    for (int k = 1; k < 4; ++k) p[k] = p[k - 1] * f;
    for (long double v : p)
        if (!std::isfinite(v) || v == 0) return false;
    return true;
}

long double PointSpan(const TSector& s) {
    if (!s.Points) return 0;
    return Finite(s.LastPoint()->X - s.Points->X);
}

}  // namespace

// The order of the tests matters: a piecewise sector without a move is caught by the first one and
// counts in table points, not in X. With a TableLength of 101, L is 100.
THorizontalUnit HorizontalUnit(const TSector& s) {
    THorizontalUnit u;
    if (s.MoveType <= mtNone) {
        u = {TUnitKind::TablePoint, static_cast<long double>(s.TableLength) - 1, "per table point", false};
    } else if (s.MoveType == mtCam) {
        // A link speed of 0 leaves the quotient infinite or not a number, which
        // the check below turns into a degenerate unit.
        u = {TUnitKind::Second, s.LinkSpeed != 0 ? s.LinkDistance / s.LinkSpeed : 0.0L, "per s", false};
    } else if (s.ProfileClass == pcPiecewise && s.MoveType >= mtMovePoly) {
        // MOVEPOLY runs the segments' polynomials over the X of the points.
        u = {TUnitKind::PointX, PointSpan(s), "per X unit", false};
    } else {
        // Every other move is written as CAMBOX.
        u = {TUnitKind::LinkUnit, s.LinkDistance, "per link unit", false};
    }
    long double inverse[4];
    // Zero is tested before the division, and the powers are taken of 1 / L because those are the
    // factors used later. With L reset to 1 they all become 1, so values per unit equal values per
    // normalised x.
    if (u.Length == 0 || !std::isfinite(u.Length) || !Powers(1 / u.Length, inverse)) {
        u.Kind = TUnitKind::Sector;
        u.Length = 1;
        u.Name = "per sector";
        u.Degenerate = true;
    }
    return u;
}

// Both keys must match, as the same sector gives other values under another law. The shared
// pointer keeps the values alive for its holder after Put has replaced them.
std::shared_ptr<const TDerivativeShelf::TValues> TDerivativeShelf::Find(std::uint64_t print,
                                                                        const TCurveClass* law) const {
    return Values_ && print == Print_ && law == Law_ ? Values_ : nullptr;
}

void TDerivativeShelf::Put(std::uint64_t print, const TCurveClass* law, std::shared_ptr<const TValues> values) {
    Print_ = print;
    Law_ = law;
    Values_ = std::move(values);
}

// The law, the sector and the swept values are held by reference or pointer, not copied, so they
// must outlive this object.
TSectorDerivatives::TSectorDerivatives(const TCurveSet& laws, const TSector& sector,
                                       const TDerivativeShelf::TValues* swept)
    : Law_(laws.Of(sector)), Sector_(sector), Unit_(HorizontalUnit(sector)) {
    Points_ = sector.TableLength > 1 ? sector.TableLength : 1;
    // The result needs no check: HorizontalUnit has already tried these powers and fallen back to
    // L = 1 where they failed.
    Powers(1 / Unit_.Length, PerUnit_);
    if (sector.ProfileClass != pcPiecewise) {
        // Values swept for another number of points are ignored, since AtTablePoint indexes them
        // without a check of its own.
        if (swept && static_cast<int>(swept->size()) == Points_) Swept_ = swept;
        return;
    }

    Piecewise_ = true;
    TPiecewiseSolution solution = SolvePiecewise(GridFromSector(sector), sector);
    // Every value here comes from the segments; the table's samples would only
    // hold memory while a report keeps the derivatives of many long sectors.
    for (TVector& samples : solution.Samples) TVector().swap(samples);
    Solution_ = std::make_shared<const TPiecewiseSolution>(std::move(solution));
    const std::vector<long double>& xs = Solution_->X;
    PointSpan_ = xs.empty() ? 0.0L : Finite(xs.back() - xs.front());
    // Per X unit to per sector unit: (X span / L)^k; a span of 0 makes every
    // sample the same point and every derivative 0.
    for (int k = 1; k < 4; ++k) FromX_[k] = Finite(FromX_[k - 1] * (PointSpan_ / Unit_.Length));
}

// Every factor table passed here starts with 1, so the position only goes through Finite.
TExactDerivatives TSectorDerivatives::Scaled(TExactDerivatives d, const long double (&factor)[4]) const {
    for (int k = 0; k < 4; ++k) d.D[k] = Finite(d.D[k] * factor[k]);
    return d;
}

long double TSectorDerivatives::FirstX() const { return Solution_->X.empty() ? 0.0L : Solution_->X.front(); }

TExactDerivatives TSectorDerivatives::Normalised(long double x) const {
    if (!Piecewise_) return Law_.ExactDerivatives(Sector_, x);
    const long double span[4] = {1, PointSpan_, PointSpan_ * PointSpan_,
                                 PointSpan_ * PointSpan_ * PointSpan_};
    // Maps x from 0..1 to the points' X: with X from 10 to 50, x = 0.25 gives 40 * 0.25 + 10 = 20,
    // and order 2 is multiplied by 40² = 1600.
    return Scaled(Solution_->At(PointSpan_ * x + FirstX()), span);
}

TExactDerivatives TSectorDerivatives::InUnits(long double x) const {
    if (!Piecewise_) return Scaled(Law_.ExactDerivatives(Sector_, x), PerUnit_);
    return Scaled(Solution_->At(PointSpan_ * x + FirstX()), FromX_);
}

TExactDerivatives TSectorDerivatives::AtTablePoint(int i) const {
    // Swept values are per normalised x, like the law's own, and so take the same factors.
    if (Swept_) return Scaled((*Swept_)[static_cast<std::size_t>(i)], PerUnit_);
    if (!Piecewise_) return InUnits(TableX(i));
    return Scaled(Solution_->At(Solution_->TableX(i)), FromX_);
}

bool TSectorDerivatives::ReadyForThreads() const {
    if (Piecewise_ || Swept_) return true;
    if (!Law_.EvaluatesConcurrently()) return false;
    // Called for its effect on the law alone; the result is dropped.
    Law_.ExactDerivatives(Sector_, 0);
    return true;
}

// Ranges are half-open. The work may run on several threads at once, so it must write only to what
// belongs to its own range.
void TSectorDerivatives::ForTablePoints(const std::function<void(int, int)>& work) const {
    if (!ReadyForThreads()) return work(0, Points_);
    ForEachChunk(static_cast<std::size_t>(Points_), [&](std::size_t begin, std::size_t end) {
        work(static_cast<int>(begin), static_cast<int>(end));
    });
}

long double TSectorDerivatives::GraphJerk(long double x) const {
    if (!Piecewise_) return Normalised(x).D[3];
    return Solution_->At(PointSpan_ * x + FirstX()).D[3];
}

long double TSectorDerivatives::GraphJerkAtTablePoint(int i) const {
    if (!Piecewise_) return Normalised(TableX(i)).D[3];
    return Solution_->At(Solution_->TableX(i)).D[3];
}

std::vector<TSectorDerivatives::TSegmentJoint> TSectorDerivatives::SegmentJoints() const {
    std::vector<TSegmentJoint> joints;
    if (!Piecewise_) return joints;
    const std::vector<long double>& xs = Solution_->X;
    // Only inner points are joints: 4 points make 3 segments and joints at points 1 and 2. Adding
    // 2 on the signed side keeps fewer than 2 points from wrapping round.
    for (int s = 0; s + 2 < static_cast<int>(xs.size()); ++s) {
        TSegmentJoint j;
        j.Point = s + 1;
        const long double u = PointSpan_ != 0 ? (xs[s + 1] - xs.front()) / PointSpan_ : 0.0L;
        j.X = Finite(u * Unit_.Length);
        // InSegment takes X relative to the segment's start, so the left side is read at the
        // segment's full length and the right side at 0, both for the same point.
        j.Left = Scaled(Solution_->InSegment(s, xs[s + 1] - xs[s]), FromX_);
        j.Right = Scaled(Solution_->InSegment(s + 1, 0), FromX_);
        joints.push_back(j);
    }
    return joints;
}

// Prepares the whole sector on each call, which for a piecewise one means a solve; code that needs
// many x should keep a TSectorDerivatives instead.
long double SectorDerivative(const TCurveSet& laws, const TSector& sector, TDerivative order, long double x) {
    if (Index(order) < 0 || Index(order) > 3) return 0;
    return TSectorDerivatives(laws, sector).InUnits(x).D[Index(order)];
}

TVector JerkShape(const TCurveSet& laws, const TSector& sector) {
    const TSectorDerivatives d(laws, sector);
    // Sized before the sweep, so that the ranges can fill their own elements without a lock.
    TVector jerk(d.TablePoints());
    d.ForTablePoints([&](int begin, int end) {
        for (int i = begin; i < end; ++i) jerk[i] = d.GraphJerkAtTablePoint(i);
    });
    return jerk;
}

}  // namespace pravix
