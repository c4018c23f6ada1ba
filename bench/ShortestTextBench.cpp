// The shortest text of a long double: WriteShortest against std::to_chars on the
// same million values, the ones a CSV of sine sectors writes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "RunAgainst.h"
#include "text/ShortestText.h"

namespace {

using namespace pravix;

// Position, speed, acceleration and jerk of a sine of 100 over 100,000 points,
// per table point: the magnitudes of a CSV, from 1e-17 to 1e2.
std::vector<long double> CsvValues() {
    std::vector<long double> values;
    const int n = 200000;
    const long double twoPi = 6.283185307179586476925286766559L, d = 100;
    for (int i = 1; i < n; ++i) {
        const long double x = static_cast<long double>(i) / (n - 1), per = n - 1;
        const long double s = std::sin(twoPi * x), c = std::cos(twoPi * x);
        values.push_back(d * (x - s / twoPi));
        values.push_back(d * (1 - c) / per);
        values.push_back(d * twoPi * s / (per * per));
        values.push_back(d * twoPi * twoPi * c / (per * per * per));
        values.push_back(x * per);
    }
    return values;
}

// "ratio": WriteShortest's time over to_chars's, both writing into one buffer.
void BM_ShortestTextVsToChars(benchmark::State& state) {
    const std::vector<long double> values = CsvValues();
    std::vector<char> text(values.size() * ShortestTextMax);
    bench::RunAgainst(
        state,
        [&] {
            char* p = text.data();
            for (long double v : values) p = WriteShortest(p, v);
            benchmark::DoNotOptimize(p);
        },
        [&] {
            char* p = text.data();
            for (long double v : values) p = std::to_chars(p, p + ShortestTextMax, v).ptr;
            benchmark::DoNotOptimize(p);
        });
    state.counters["values"] = static_cast<double>(values.size());
}
BENCHMARK(BM_ShortestTextVsToChars)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
