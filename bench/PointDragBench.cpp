// One step of dragging a point of a 49-point piecewise sector on its graph: the
// dragged cells for the pointer, written into the grid, then Apply as the button
// runs it. Measured against one Apply of the same sector in the same run, so the
// figure to read is the counter step/apply (near 1: the drag adds nothing to speak of).
#include <benchmark/benchmark.h>

#include <chrono>

#include "views/CompleteProfile.h"
#include "document/Profile.h"
#include "piecewise/PiecewiseCurve.h"
#include "piecewise/PointDrag.h"

namespace {

using namespace pravix;
using TClock = std::chrono::steady_clock;

// The keyboard's limit of points, all splines, shown on the piecewise page.
struct TDragBench {
    TSilentPrompts Prompts;
    TProfile Profile{Prompts};
    TListing Listing;
    TPiecewiseCurve* Law = nullptr;
    TPointDrag Drag;

    explicit TDragBench(int tableLength) {
        Profile.New();
        TSectorList& sector = *Profile.Sectors.Current;
        sector.ProfileClass = pcPiecewise;
        sector.TableLength = tableLength;
        for (int i = 0; i < 49; ++i) {
            TPointNode p;
            p.Index = i;
            p.X = i * 10;
            p.Y = (i * 37) % 50;
            p.SegmentKind = 2;
            sector.AppendPoint(p);
        }
        Profile.Laws.PointAt(&sector);
        Law = &static_cast<TPiecewiseCurve&>(Profile.Laws[pcPiecewise]);
        Law->Grid = GridFromSector(sector);
        Law->Shown = true;
        Profile.Apply(Listing);
        const TRect client{0, 0, 345, 293};
        const TGraphScale scale = SectorViewScale(Profile.Laws, client, sector, TDerivative::Position, {}, 1);
        const auto markers = SectorViewMarkers(Profile.Laws, client, sector, TDerivative::Position, {}, 1);
        Drag.Begin(Law->Grid, 25, TDerivative::Position, markers[24].Centre, scale, markers[24].Value);
    }

    void Step(int i) {
        const TPoint at{150 + i % 7, 120 - i % 11};
        for (const TCellText& c : Drag.CellsAt(at)) Law->Grid.SetCell(c.Column, c.Row, c.Text);
        Profile.Apply(Listing);
    }
};

void BM_PointDragStep(benchmark::State& state) {
    TDragBench bench(static_cast<int>(state.range(0)));
    if (!bench.Drag.Active()) state.SkipWithError("the drag did not begin");
    double step = 0, apply = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        bench.Step(i++);
        const auto t1 = TClock::now();
        bench.Profile.Apply(bench.Listing);
        const auto t2 = TClock::now();
        step += std::chrono::duration<double>(t1 - t0).count();
        apply += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["step/apply"] = apply > 0 ? step / apply : 0;
    state.counters["step_ms"] = benchmark::Counter(step * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointDragStep)->Arg(101)->Arg(1001)->Unit(benchmark::kMillisecond);

}  // namespace
