#include "analysis/ReportCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "document/SectorTexts.h"
#include "model/SectorFingerprint.h"
#include "platform/Chunks.h"

namespace pravix {

namespace {

// The first of equal extremes is kept, as the graphs keep it.
void Include(TExtremes& e, bool first, long double v, long double x) {
    // `first` overrides the initial zeros; without it, values from 5 to 8 would report a minimum
    // of 0.
    if (first || v > e.Maximum) {
        e.Maximum = v;
        e.MaximumAt = x;
    }
    if (first || v < e.Minimum) {
        e.Minimum = v;
        e.MinimumAt = x;
    }
}

void IncludeExtremes(TExtremes& into, const TExtremes& e, bool first) {
    if (first || e.Maximum > into.Maximum) {
        into.Maximum = e.Maximum;
        into.MaximumAt = e.MaximumAt;
        into.MaximumSector = e.MaximumSector;
    }
    if (first || e.Minimum < into.Minimum) {
        into.Minimum = e.Minimum;
        into.MinimumAt = e.MinimumAt;
        into.MinimumSector = e.MinimumSector;
    }
}

void MarkJumps(TJointJump& j, const long double (&tolerance)[DerivativeOrders]) {
    // The comparison is strict, so an order that is zero everywhere has tolerance 0 and its zero
    // jumps stay unmarked.
    for (int k = 0; k < DerivativeOrders; ++k) j.Marked[k] = std::fabs(j.Jump[k]) > tolerance[k];
}

// Equal to the last bit, the sign of zero included.
bool SameStart(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

std::size_t TReportCache::THash::operator()(const TKey& k) const {
    TFingerprint f;
    f.Add(k.Print);
    // The law's address is part of the key, so equal sectors under different curve objects hash,
    // and are kept, apart.
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.Law)));
    return static_cast<std::size_t>(f.Value());
}

void TReportCache::TRecords::Add(long double v, long double x) {
    // A ring: the seventeenth record overwrites slot 0, while Count goes on growing and so tells
    // how many were dropped.
    Value[Count % Size] = v;
    X[Count % Size] = x;
    ++Count;
}

bool TReportCache::TRecords::Shifted(long double start, long double& value, long double& at) const {
    const int oldest = Count > Size ? Count - Size : 0;
    // Walks back from the last record while the sums stay equal. If a large start rounds the last
    // two records together, the earlier one's x is where a full sweep would first have met the
    // extreme. Needs at least one record.
    int r = Count - 1;
    const long double extreme = Value[r % Size] + start;
    while (r > oldest && Value[(r - 1) % Size] + start == extreme) --r;
    // With 20 records the oldest kept is index 4; stopping there leaves open whether record 3
    // rounds to the same value.
    if (r == oldest && oldest > 0) return false;
    value = Value[r % Size] + start;
    at = X[r % Size];
    return true;
}

void TReportCache::TRecords::Join(const TRecords& later, bool highs) {
    // Highs 1, 3 joined with a later run's 2, 4 become 1, 3, 4. Records that `later` dropped
    // matter only if all its 16 kept ones are added; on top of at least one here, Count then
    // passes Size and Shifted knows some are gone.
    for (int r = later.Count > Size ? later.Count - Size : 0; r < later.Count; ++r) {
        const long double v = later.Value[r % Size];
        if (Count == 0 || (highs ? v > Last() : v < Last())) Add(v, later.X[r % Size]);
    }
}

void TReportCache::SweepPoints(const TSectorDerivatives& d, long double start, int begin, int end,
                               TSweep& s) {
    TSectorCharacteristics& c = s.Values;
    for (int i = begin; i < end; ++i) {
        TExactDerivatives v = d.AtTablePoint(i);
        const long double x = d.UnitX(i);
        // Taken before the start is added: the records must stay unshifted to serve any later
        // start, while the extremes below include it.
        const long double p = v.D[0];
        if (i == begin) s.First = v;
        if (i == end - 1) s.Last = v;
        if (!std::isfinite(p)) s.Shiftable = false;
        if (i == begin || p > s.Highs.Last()) s.Highs.Add(p, x);
        if (i == begin || p < s.Lows.Last()) s.Lows.Add(p, x);
        v.D[0] += start;
        for (int k = 0; k < DerivativeOrders; ++k) {
            Include(c.Extremes[k], i == begin, v.D[k], x);
            s.Largest[k] = std::fmax(s.Largest[k], std::fabs(v.D[k]));
        }
    }
}

// `later` must follow `s` directly and hold at least one point, since its extremes are compared
// and its Last is taken over unconditionally.
void TReportCache::Join(TSweep& s, const TSweep& later) {
    for (int k = 0; k < DerivativeOrders; ++k) {
        IncludeExtremes(s.Values.Extremes[k], later.Values.Extremes[k], false);
        s.Largest[k] = std::fmax(s.Largest[k], later.Largest[k]);
    }
    s.Highs.Join(later.Highs, true);
    s.Lows.Join(later.Lows, false);
    s.Last = later.Last;
    s.Shiftable = s.Shiftable && later.Shiftable;
}

TReportCache::TSweep TReportCache::Sweep(const TCurveSet& laws, const TSector& sector,
                                         long double start, const TDerivativeShelf::TValues* swept) {
    return Sweep(TSectorDerivatives(laws, sector, swept), laws, sector, start);
}

TReportCache::TSweep TReportCache::Sweep(const TSectorDerivatives& d, const TCurveSet& laws,
                                         const TSector& sector, long double start) {
    // Runs of table points swept on several threads, then joined in their order:
    // the first of equal extremes stays the first and a run's records count only
    // beyond the ones before it, so the join is the sweep of all points at once.
    // (The values are numbers, so any two compare: the derivatives are finite and
    // a start is a sum of them, at worst an infinity.)
    std::vector<TSweep> runs = d.MapTablePoints<TSweep>([&](int begin, int end) {
        TSweep run;
        SweepPoints(d, start, begin, end, run);
        return run;
    });
    TSweep s = std::move(runs.front());
    for (std::size_t r = 1; r < runs.size(); ++r) Join(s, runs[r]);
    s.Start = start;
    TSectorCharacteristics& c = s.Values;
    c.ProfileClass = laws.Of(sector).ClassIndex();
    c.Unit = d.Unit();
    // Counted in the unit the values are per: n table points span n - 1 of them.
    c.Span = d.Unit().Length;
    c.StartPosition = s.First.D[0] + start;
    c.EndPosition = s.Last.D[0] + start;
    // Only the extremes widen: the largest magnitudes that scale the jump
    // tolerances stay those of the table points, which the joints are read at.
    s.Peaks = FindCurvePeaks(d, sector);
    IncludeCurvePeaks(c.Extremes[0], s.Peaks, TDerivative::Position, start);
    for (int k = 1; k < DerivativeOrders; ++k) IncludeCurvePeaks(c.Extremes[k], s.Peaks, DerivativeAt(k));
    c.Segments = FindSegmentValues(d, s.Peaks);
    for (const auto& inner : d.SegmentJoints()) {
        TJointJump j;
        j.Point = inner.Point;
        j.X = inner.X;
        for (int k = 0; k < DerivativeOrders; ++k) j.Jump[k] = inner.Right.D[k] - inner.Left.D[k];
        s.Inner.push_back(j);
    }
    return s;
}

bool TReportCache::Shift(TSweep& s, long double start) {
    if (!s.Shiftable || !std::isfinite(start)) return false;
    TExtremes& e = s.Values.Extremes[0];
    if (!s.Highs.Shifted(start, e.Maximum, e.MaximumAt) || !s.Lows.Shifted(start, e.Minimum, e.MinimumAt))
        return false;
    // Adding the start keeps the order, so the largest magnitude is at an extreme.
    s.Largest[0] = std::fmax(std::fabs(e.Maximum), std::fabs(e.Minimum));
    IncludeCurvePeaks(e, s.Peaks, TDerivative::Position, start);
    s.Values.StartPosition = s.First.D[0] + start;
    s.Values.EndPosition = s.Last.D[0] + start;
    s.Start = start;
    return true;
}

bool TReportCache::KeptAt(const TCurveSet& laws, const TSector& sector, long double start, TSweep& s) {
    auto it = Kept.find(TKey{SectorFingerprint(sector), &laws.Of(sector)});
    if (it == Kept.end()) return false;
    TSweep& kept = it->second;
    kept.Used = true;
    if (SameStart(kept.Start, start)) {
        s = kept;
        return true;
    }
    TSweep shifted = kept;
    if (!Shift(shifted, start)) return false;
    s = kept = shifted;
    return true;
}

TReportCache::TSweep TReportCache::SweepAt(const TCurveSet& laws, const TSector& sector,
                                           long double start) {
    TSweep s;
    if (KeptAt(laws, sector, start, s)) return s;
    const TKey key{SectorFingerprint(sector), &laws.Of(sector)};
    ++Swept;
    const auto swept = Derivatives ? Derivatives->Find(key.Print, key.Law) : nullptr;
    TSweep fresh = Sweep(laws, sector, start, swept.get());
    Kept.insert_or_assign(key, fresh);
    return fresh;
}

namespace {

// A sweep in the sector's own unit, told per unit of its axis: the sweeps stay
// kept in their own units, so a change of the units sweeps nothing again.
void ToAxisUnits(const TSectorScale& scale, TSectorCharacteristics& c, TExactDerivatives& first,
                 TExactDerivatives& last, long double (&largest)[DerivativeOrders],
                 std::vector<TJointJump>& inner) {
    c.Scale = scale;
    if (scale.OwnPerAxis == 1) return;
    for (int k = 0; k < DerivativeOrders; ++k) {
        TExtremes& e = c.Extremes[k];
        e.Minimum = scale.Figure(DerivativeAt(k), e.Minimum);
        e.Maximum = scale.Figure(DerivativeAt(k), e.Maximum);
        e.MinimumAt = scale.AxisLength(e.MinimumAt);
        e.MaximumAt = scale.AxisLength(e.MaximumAt);
        first.D[k] = scale.Figure(DerivativeAt(k), first.D[k]);
        last.D[k] = scale.Figure(DerivativeAt(k), last.D[k]);
        largest[k] = scale.Figure(DerivativeAt(k), largest[k]);
        for (TJointJump& j : inner) j.Jump[k] = scale.Figure(DerivativeAt(k), j.Jump[k]);
        for (TSegmentCharacteristics& g : c.Segments) {
            g.Largest[k] = scale.Figure(DerivativeAt(k), g.Largest[k]);
            g.LargestAt[k] = scale.AxisLength(g.LargestAt[k]);
        }
    }
    for (TJointJump& j : inner) j.X = scale.AxisLength(j.X);
}

}  // namespace

TProfileReport TReportCache::Report(const TCurveSet& laws, const TSectors& sectors,
                                    long double relativeTolerance, const TProfileUnits* units) {
    TProfileReport report;
    report.RelativeTolerance = relativeTolerance;
    const TUnitRule rule = units ? TUnitRule(*units, sectors) : TUnitRule();
    // The chained starts first, in order: a sector's start is where the one before
    // it ended, its last table point, which costs one evaluation. Then the sectors
    // that must be swept are swept on several threads, each with laws of its own;
    // a law that cannot be evaluated from several threads sweeps here, in order.
    struct TPlanned {
        const TSectorList* Node;
        long double Start;
        TSweep Sweep;
        std::shared_ptr<const TDerivativeShelf::TValues> Swept;
        std::shared_ptr<const TSectorDerivatives> Prepared;
    };
    std::vector<TPlanned> plan;
    std::vector<std::size_t> pooled;
    long double start = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        plan.push_back({node, start, {}, nullptr, nullptr});
        TPlanned& p = plan.back();
        if (KeptAt(laws, *node, start, p.Sweep)) {
            start = p.Sweep.Values.EndPosition;
            continue;
        }
        const TCurveClass& law = laws.Of(*node);
        if (!law.EvaluatesConcurrently()) {
            p.Sweep = SweepAt(laws, *node, start);
            start = p.Sweep.Values.EndPosition;
            continue;
        }
        ++Swept;
        if (Derivatives) p.Swept = Derivatives->Find(SectorFingerprint(*node), &law);
        auto d = std::make_shared<const TSectorDerivatives>(laws, *node, p.Swept.get());
        start = d->AtTablePoint(d->TablePoints() - 1).D[0] + start;
        // A solve made here serves the sweep too; derivatives that ask the law are
        // prepared again on the sweeping thread, through its own laws.
        if (d->OwnsItsValues()) p.Prepared = std::move(d);
        pooled.push_back(plan.size() - 1);
    }
    ForEachItem(pooled.size(), [&](std::size_t k) {
        TPlanned& p = plan[pooled[k]];
        p.Sweep = p.Prepared ? Sweep(*p.Prepared, laws, *p.Node, p.Start)
                             : Sweep(ThreadLaws(laws), *p.Node, p.Start, p.Swept.get());
    });
    for (std::size_t k : pooled)
        Kept.insert_or_assign(TKey{SectorFingerprint(*plan[k].Node), &laws.Of(*plan[k].Node)}, plan[k].Sweep);

    TExactDerivatives previousEnd, profileStart;
    int number = 0;
    for (const TPlanned& p : plan) {
        ++number;
        const TSweep& s = p.Sweep;
        TSectorCharacteristics c = s.Values;
        c.Number = number;
        for (TExtremes& e : c.Extremes) e.MinimumSector = e.MaximumSector = number;
        TExactDerivatives first = s.First, last = s.Last;
        long double largest[DerivativeOrders];
        std::copy(std::begin(s.Largest), std::end(s.Largest), largest);
        std::vector<TJointJump> inner = s.Inner;
        if (rule.Named()) {
            ToAxisUnits(rule.Of(*p.Node), c, first, last, largest, inner);
            if (c.Scale.Master) c.Span = c.Scale.AxisLength(HorizontalUnit(*p.Node).Length);
        }
        for (int k = 0; k < DerivativeOrders; ++k) report.Largest[k] = std::fmax(report.Largest[k], largest[k]);
        first.D[0] = c.StartPosition;
        last.D[0] = c.EndPosition;
        if (number == 1) profileStart = first;

        if (number > 1) {
            TJointJump j;
            j.LeftSector = number - 1;
            j.RightSector = number;
            for (int k = 0; k < DerivativeOrders; ++k) j.Jump[k] = first.D[k] - previousEnd.D[k];
            report.Joints.push_back(j);
        }
        for (TJointJump j : inner) {
            j.LeftSector = j.RightSector = number;
            report.Joints.push_back(j);
        }
        previousEnd = last;

        TSectorCharacteristics& whole = report.Whole;
        if (number == 1) whole.StartPosition = c.StartPosition;
        whole.EndPosition = c.EndPosition;
        whole.Span += c.Span;
        for (int k = 0; k < DerivativeOrders; ++k) IncludeExtremes(whole.Extremes[k], c.Extremes[k], number == 1);
        report.Sectors.push_back(c);
    }
    ForgetUnused(Kept);
    if (units && units->Cyclic && number > 0) {
        // The next cycle starts where this one began, moved on by the offset.
        TJointJump j;
        j.LeftSector = number;
        j.RightSector = 1;
        j.Cycle = true;
        j.Jump[0] = (profileStart.D[0] + units->OffsetPerCycle) - previousEnd.D[0];
        for (int k = 1; k < DerivativeOrders; ++k) j.Jump[k] = profileStart.D[k] - previousEnd.D[k];
        report.Joints.push_back(j);
    }
    // The whole profile has one unit only when all its sectors share it.
    report.Whole.Unit = report.Sectors.empty() ? THorizontalUnit{} : report.Sectors.front().Unit;
    report.Whole.Scale = report.Sectors.empty() ? TSectorScale{} : report.Sectors.front().Scale;
    for (const auto& c : report.Sectors) {
        if (c.Unit.Kind != report.Whole.Unit.Kind) report.Whole.Unit.Name = "";
        if (!(c.Scale == report.Whole.Scale)) {
            // Tell the mix rather than name one sector's unit for all.
            const bool named = report.Whole.Scale.Named;
            report.Whole.Scale = TSectorScale{};
            report.Whole.Scale.Named = named;
            for (int k = 1; k < DerivativeOrders; ++k) report.Whole.Scale.Unit[k] = "mixed axes";
            report.Whole.Scale.Unit[0] = c.Scale.Unit[0];
            break;
        }
    }

    for (int k = 0; k < DerivativeOrders; ++k)
        report.Tolerance[k] = relativeTolerance * report.Largest[k];
    for (auto& j : report.Joints) MarkJumps(j, report.Tolerance);
    return report;
}

TProfileReport ReportProfile(const TCurveSet& laws, const TSectors& sectors,
                             long double relativeTolerance, const TProfileUnits* units) {
    return TReportCache().Report(laws, sectors, relativeTolerance, units);
}

}  // namespace pravix
