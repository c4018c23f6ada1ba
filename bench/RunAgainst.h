// Runs a piece of work and its reference in turn in every iteration of a
// benchmark and reports the ratio of their times as the counter "ratio": on a
// shared machine absolute times swing, a ratio of runs side by side does not.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace pravix::bench {

template <class TWork, class TReference>
void RunAgainst(benchmark::State& state, TWork work, TReference reference) {
    using TClock = std::chrono::steady_clock;
    double workSeconds = 0, referenceSeconds = 0;
    bool workFirst = true;
    for (auto _ : state) {
        // Alternating the order keeps caches and clock drift from favouring one.
        for (int k = 0; k < 2; ++k) {
            const bool runWork = (k == 0) == workFirst;
            const auto t0 = TClock::now();
            if (runWork) work(); else reference();
            const double seconds = std::chrono::duration<double>(TClock::now() - t0).count();
            (runWork ? workSeconds : referenceSeconds) += seconds;
        }
        workFirst = !workFirst;
    }
    state.counters["ratio"] = workSeconds / referenceSeconds;
}

}  // namespace pravix::bench
