// Spline runs of the keyboard's 49 points and of a 2,000-point file.
#include <benchmark/benchmark.h>

#include "piecewise/PiecewiseCurve.h"

using namespace pravix;

namespace {

TSector SplineSector(int points) {
    TSector s;
    s.ProfileClass = pcPiecewise;
    for (int i = 0; i < points; ++i) {
        TPointNode p;
        p.Index = i;
        p.X = i * 7.0L / 3;
        p.Y = (i * i * 7 + i * 3) % 23;
        p.SegmentKind = 2;
        s.AppendPoint(p);
    }
    return s;
}

// The equations of one run: every segment a spline, all four boundary boxes set.
void BM_SplineSolve(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<long double> h(points - 1, 7.0L / 3), y(points);
    for (int i = 0; i < points; ++i) y[i] = (i * i * 7 + i * 3) % 23;
    const std::vector<TBoundaryCondition> conditions{{1, false, 0}, {2, false, 0}, {1, true, 0},
                                                     {2, true, 0},  {3, false, 0}, {3, true, 0}};
    for (auto _ : state) benchmark::DoNotOptimize(SolveSplineSystem(h, y, conditions));
    state.SetComplexityN(points);
}
BENCHMARK(BM_SplineSolve)->Arg(49)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// A whole Update of a sector from its own points: point list, both passes with
// one solve each, 101 samples, write-back.
void BM_SplineSectorUpdate(benchmark::State& state) {
    TSector s = SplineSector(static_cast<int>(state.range(0)));
    TPiecewiseCurve law;
    for (auto _ : state) law.SolveOwnPoints(s);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplineSectorUpdate)->Arg(49)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
