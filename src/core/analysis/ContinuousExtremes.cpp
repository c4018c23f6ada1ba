#include "analysis/ContinuousExtremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "piecewise/SegmentLaws.h"

namespace pravix {

namespace {

// Intervals the search cuts [0, 1] into before it refines. Each closed-form
// phase (a lead or an idle) longer than one of them is found whatever the table
// points; a shorter one still counts at its table points.
constexpr int SearchIntervals = 1024;
// Intervals at least in each segment of a piecewise sector.
constexpr int MinSegmentIntervals = 64;

// Golden-section steps: the bracket shrinks below a long double's resolution of x
// long before, and the value at an extreme changes only in the square of x.
constexpr int GoldenSteps = 96;

// A value `v` reached on the curve at x (in the sector's unit): kept where it
// goes beyond the extreme, and with `earlierCounts` also where it equals it
// before the x where it was found, so that the first of equal extremes is kept
// (a constant speed where it starts, not at the first table point after). Any
// other peak is flat to the last bit over a short stretch around it, and a
// search may end anywhere on that stretch: it counts only where it goes beyond.
void Include(TExtremes& e, long double v, long double x, bool earlierCounts) {
    if (!std::isfinite(v)) return;
    if (v > e.Maximum || (earlierCounts && v == e.Maximum && x < e.MaximumAt)) {
        e.Maximum = v;
        e.MaximumAt = x;
    }
    if (v < e.Minimum || (earlierCounts && v == e.Minimum && x < e.MinimumAt)) {
        e.Minimum = v;
        e.MinimumAt = x;
    }
}

// The first x in [lo, hi] where `order`, of one sign at lo, is 0 or of the other
// sign, by halving down to the last bit of x: a root, or the start of a phase
// where the order is 0 throughout (a constant speed reached there first).
long double Bisect(const TSectorDerivatives& d, TDerivative order, long double lo, long double hi) {
    const int k = Index(order);
    const bool lowNegative = d.InUnits(lo).D[k] < 0;
    for (;;) {
        const long double mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) return hi;
        const long double v = d.InUnits(mid).D[k];
        if (v != 0 && (v < 0) == lowNegative)
            lo = mid;
        else
            hi = mid;
    }
}

// The x in [lo, hi] where `sign` × jerk is largest.
long double GoldenSearch(const TSectorDerivatives& d, long double sign, long double lo, long double hi) {
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    auto value = [&](long double x) { return sign * d.InUnits(x).D[Index(TDerivative::Jerk)]; };
    long double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    long double va = value(a), vb = value(b);
    for (int i = 0; i < GoldenSteps && b > a; ++i) {
        if (va >= vb) {
            hi = b;
            b = a;
            vb = va;
            a = hi - ratio * (hi - lo);
            va = value(a);
        } else {
            lo = a;
            a = b;
            va = vb;
            b = lo + ratio * (hi - lo);
            vb = value(b);
        }
    }
    return va >= vb ? a : b;
}

// Where the search looks first, in normalised x: evenly over the sector, or for a
// piecewise sector evenly over each segment, so that no interval holds a joint
// inside, where a law hands over to the next one.
std::vector<long double> SearchGrid(const TSector& sector) {
    std::vector<long double> xs;
    if (sector.ProfileClass != pcPiecewise) {
        xs.resize(SearchIntervals + 1);
        for (int i = 0; i <= SearchIntervals; ++i) xs[i] = static_cast<long double>(i) / SearchIntervals;
        return xs;
    }
    std::vector<long double> points;
    for (const TPointNode* p = sector.Points; p; p = p->Next) points.push_back(p->X);
    if (points.size() < 2) return xs;
    const long double first = points.front(), span = points.back() - first;
    if (!(span > 0) || !std::isfinite(span)) return xs;
    const int segments = static_cast<int>(points.size()) - 1;
    const int each = std::max(MinSegmentIntervals, SearchIntervals / segments);
    for (int s = 0; s < segments; ++s) {
        const long double lo = (points[s] - first) / span, hi = (points[s + 1] - first) / span;
        for (int j = 0; j < each; ++j) xs.push_back(lo + (hi - lo) * j / each);
    }
    xs.push_back(1);
    return xs;
}

}  // namespace

TCurvePeaks FindCurvePeaks(const TSectorDerivatives& d, const TSector& sector) {
    TCurvePeaks peaks;
    if (d.TablePoints() < 2) return peaks;
    const long double length = d.Unit().Length;
    auto add = [&](TDerivative order, long double x, bool startsPlateau = false) {
        peaks.Order[Index(order)].push_back({d.InUnits(x).D[Index(order)], length * x, startsPlateau});
    };
    const std::vector<long double> xs = SearchGrid(sector);
    if (xs.size() < 2) return peaks;
    const int intervals = static_cast<int>(xs.size()) - 1;
    std::vector<TExactDerivatives> grid(xs.size());
    for (int i = 0; i <= intervals; ++i) grid[i] = d.InUnits(xs[i]);
    auto gridX = [&](int i) { return xs[static_cast<std::size_t>(i)]; };

    // Position, speed and acceleration: an extreme inside lies where the next
    // order changes sign, or where it jumps across 0 at the seam of two phases.
    for (const TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
        const TDerivative above = DerivativeAbove(order);
        const int k = Index(above);
        for (int i = 0; i < intervals; ++i) {
            const long double lo = grid[i].D[k], hi = grid[i + 1].D[k];
            if (lo == 0) {
                // Inside a run of zeros the value is the run's first one, which
                // is kept already; only a root that falls on the grid is new.
                if (i == 0 || grid[i - 1].D[k] != 0) add(order, gridX(i));
            } else if (hi == 0 || (lo < 0) != (hi < 0)) {
                // Two grid points in a row where the order above is 0 are a
                // phase of its own; one alone is where it only touches 0.
                const bool plateau = hi == 0 && i + 2 <= intervals && grid[i + 2].D[k] == 0;
                add(order, Bisect(d, above, gridX(i), gridX(i + 1)), plateau);
            }
        }
    }
    // The jerk has no further derivative here: its peaks are searched for around
    // each grid point that rises above its left neighbour and holds against its
    // right one (a flat run is searched once, where it starts).
    constexpr int jerk = Index(TDerivative::Jerk);
    for (long double sign : {1.0L, -1.0L}) {
        for (int i = 1; i < intervals; ++i) {
            const long double left = sign * grid[i - 1].D[jerk], here = sign * grid[i].D[jerk],
                              right = sign * grid[i + 1].D[jerk];
            if (here > left && here >= right)
                add(TDerivative::Jerk, GoldenSearch(d, sign, gridX(i - 1), gridX(i + 1)));
        }
    }
    return peaks;
}

void IncludeCurvePeaks(TExtremes& e, const TCurvePeaks& peaks, TDerivative order, long double offset) {
    for (const TCurvePeak& p : peaks.Order[Index(order)]) Include(e, p.Value + offset, p.X, p.StartsPlateau);
}

}  // namespace pravix

namespace pravix {

std::vector<TSegmentCharacteristics> FindSegmentValues(const TSectorDerivatives& d, const TCurvePeaks& peaks) {
    std::vector<TSegmentCharacteristics> segments;
    const TPiecewiseSolution* solution = d.Solution();
    if (solution == nullptr || solution->PointCount() < 2) return segments;
    const std::vector<long double>& xs = solution->X;
    const long double span = xs.back() - xs.front();
    const long double length = d.Unit().Length;
    const auto unitX = [&](int point) {
        return span != 0 ? Finite((xs[static_cast<std::size_t>(point)] - xs.front()) / span * length) : 0.0L;
    };
    const std::vector<TSectorDerivatives::TSegmentJoint> joints = d.SegmentJoints();
    const int count = solution->PointCount() - 1;
    for (int s = 0; s < count; ++s) {
        TSegmentCharacteristics c;
        c.Point = s;
        c.Kind = solution->Kinds[static_cast<std::size_t>(s)];
        const long double v = solution->PointSpeeds[static_cast<std::size_t>(s)];
        const bool onSpeed = IsLawSegment(c.Kind) && c.Kind != skQuintic && c.Kind != skDwell && v != 0;
        c.Law = SegmentKindName(c.Kind);
        if (c.Kind == skQuintic && v == 0 && solution->PointSpeeds[static_cast<std::size_t>(s) + 1] == 0)
            c.Law = "polynomial 3-4-5";
        if (onSpeed) c.Law += " on constant speed";
        if (const TMotionLaw* law = RestToRestLawOf(c.Kind)) c.JerkUnbounded = law->Characteristics().JerkUnbounded;
        const long double lo = unitX(s), hi = unitX(s + 1);
        const TExactDerivatives start = s == 0 ? d.InUnits(0) : joints[static_cast<std::size_t>(s) - 1].Right;
        const TExactDerivatives end = s + 1 == count ? d.InUnits(1) : joints[static_cast<std::size_t>(s)].Left;
        for (int k = 1; k < DerivativeOrders; ++k) {
            c.LargestAt[k] = lo;
            const auto include = [&](long double value, long double x) {
                if (std::isfinite(value) && std::fabs(value) > c.Largest[k]) {
                    c.Largest[k] = std::fabs(value);
                    c.LargestAt[k] = x;
                }
            };
            include(start.D[k], lo);
            for (const TCurvePeak& p : peaks.Order[k])
                if (p.X >= lo && p.X < hi) include(p.Value, p.X);
            include(end.D[k], hi);
        }
        // The normalised values read the same in any unit of x: |y⁽ᵏ⁾|·Δxᵏ/|Δy|.
        const long double rise = std::fabs(end.D[0] - start.D[0]);
        long double power = 1;
        for (int k = 1; k < DerivativeOrders; ++k) {
            power *= hi - lo;
            c.C[k] = rise > 0 ? Finite(c.Largest[k] * power / rise) : 0.0L;
        }
        segments.push_back(std::move(c));
    }
    return segments;
}

}  // namespace pravix
