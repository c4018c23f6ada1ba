// The section text of large sine profiles against the least a writer of the same
// values can do, and Apply on the last of many long sectors against generating
// that sector alone. Each benchmark runs its work and its reference in turn in
// every iteration and reports the ratio of their times ("ratio").
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "curves/SinCurve.h"
#include "curves/TableWriter.h"
#include "document/Profile.h"
#include "RunAgainst.h"

namespace {

using namespace pravix;
using pravix::bench::RunAgainst;

// The floor of a sine table: the same long double values, rounded to four
// decimals, written with std::to_chars into one buffer in TABLE lines of the
// same layout, CR LF after each.
void FloorTable(TSinCurve& law, const TSector& s, long double start, std::string& out) {
    const int n = s.TableLength;
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(n) * 24 + 64);
    char* p = out.data() + base;
    char* lineStart = p;
    auto put = [&p](std::string_view t) { p = std::copy(t.begin(), t.end(), p); };
    put("TABLE(tablestart");
    for (int i = 0; i < n; ++i) {
        const long double x = static_cast<long double>(i) / (n - 1);
        const long double q = TenThousandthsOf(start + law.Evaluate(s, TDerivative::Position, x));
        char text[32];
        const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(q) / 10000);
        const std::string_view t(text, static_cast<std::size_t>(r.ptr - text));
        if (static_cast<std::size_t>(p - lineStart) + t.size() > 75) {
            put(")\r\n");
            lineStart = p;
            put("TABLE(tablestart + ");
            p = std::to_chars(p, p + 16, i).ptr;
        }
        *p++ = ',';
        put(t);
    }
    put(")\r\n");
    out.resize(static_cast<std::size_t>(p - out.data()));
}

void FillSineProfile(TProfile& profile, int sectors, int tableLength) {
    profile.New();
    profile.Sectors.Current->TableLength = tableLength;
    for (int i = 1; i < sectors; ++i) {
        profile.Sectors.InsertSectorAfter();
        profile.Sectors.Current->TableLength = tableLength;
    }
}

void SectionAgainstFloor(benchmark::State& state, int sectors, int tableLength) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillSineProfile(profile, sectors, tableLength);
    TSinCurve law;
    TListing work;
    std::string floor;
    RunAgainst(
        state,
        [&] {
            std::string text = profile.SectionText(work);
            benchmark::DoNotOptimize(text.data());
        },
        [&] {
            floor.clear();
            long double start = 0;
            for (const TSectorList* s = profile.Sectors.First; s; s = s->Next) {
                FloorTable(law, *s, start, floor);
                start += law.Evaluate(*s, TDerivative::Position, 1);
            }
            benchmark::DoNotOptimize(floor.data());
        });
}

void BM_SectionOfOneSineSectorVsFloor(benchmark::State& state) {
    SectionAgainstFloor(state, 1, 1000001);
}
BENCHMARK(BM_SectionOfOneSineSectorVsFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SectionOfHundredSineSectorsVsFloor(benchmark::State& state) {
    SectionAgainstFloor(state, MaxSectors, 10001);
}
BENCHMARK(BM_SectionOfHundredSineSectorsVsFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// Apply with the last of 100 sectors of 100,000 points current, against
// generating that sector alone from its known start value.
void BM_ApplyOfSectorHundredVsItsGeneration(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillSineProfile(profile, MaxSectors, 100000);
    TSectorList& last = *profile.Sectors.Current;
    const long double start = profile.StartValueOf(&last);
    TListing applied, alone;
    RunAgainst(
        state, [&] { profile.Apply(applied); },
        [&] {
            alone.Clear();
            profile.Laws.Of(last).GenerateSector(last, alone, MaxSectors, start);
        });
    if (applied.Lines() != alone.Lines()) state.SkipWithError("Apply listed something else");
}
BENCHMARK(BM_ApplyOfSectorHundredVsItsGeneration)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
