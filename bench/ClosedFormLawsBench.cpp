// The laws with coefficient systems solve them at every evaluation; these show
// what a full table and a range analysis cost for each closed-form law.
#include <benchmark/benchmark.h>

#include "document/CurveClasses.h"
#include "text/Listing.h"
#include "model/Sector.h"

namespace {

// Only the class and the length vary between runs; every other field keeps the default a new
// TSector has.
pravix::TSector BenchSector(int classIndex, int tableLength) {
    pravix::TSector s;
    s.ProfileClass = classIndex;
    s.TableLength = tableLength;
    return s;
}

void BM_FixedTable(benchmark::State& state) {
    // Static, so one set is built on the first call and shared by all later runs of this
    // benchmark, outside the timed loop.
    static pravix::TCurveSet laws;
    const pravix::TSector s = BenchSector(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // A fresh listing each iteration keeps the points from piling up across iterations;
        // building and destroying it is therefore part of the measured time.
        pravix::TListing listing;
        laws.Of(s).WriteTablePoints(s, listing, 0);
        benchmark::DoNotOptimize(listing.Lines().data());
    }
    // Counts table points, so 1,000 iterations at length 101 give 101,000 items and the rates of
    // both lengths compare per point.
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_AnalyseRange(benchmark::State& state) {
    static pravix::TCurveSet laws;
    const pravix::TSector s = BenchSector(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(laws.Of(s).AnalyseRange(s, pravix::TDerivative::Position));
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The order of each pair matters: the benchmarks read the class as range(0) and the length as
// range(1). Six classes by two lengths give 12 runs per benchmark.
void LawsAndLengths(benchmark::internal::Benchmark* b) {
    for (int cls : {pravix::pcSin, pravix::pcSinSpeed, pravix::pcSinConst, pravix::pcOffsetSin,
                    pravix::pcOffsetSinSpeed, pravix::pcOffsetSinSpeedConst})
        for (int n : {101, 10001}) b->Args({cls, n});
}

BENCHMARK(BM_FixedTable)->Apply(LawsAndLengths);
BENCHMARK(BM_AnalyseRange)->Apply(LawsAndLengths);

}  // namespace
