// The check of a profile against the section it writes: both pass once over every
// table point, so the check should cost at most 1.5 times the section.
#include <benchmark/benchmark.h>

#include <chrono>

#include "analysis/ProfileReport.h"
#include "document/Profile.h"

namespace {

using namespace pravix;

// 100 sectors of 10,001 points, of every class in turn, with every move type.
void FillMixedProfile(TProfile& profile) {
    profile.New();
    for (int i = 0; i < MaxSectors; ++i) {
        if (i > 0) profile.Sectors.InsertSectorAfter();
        TSector& s = *profile.Sectors.Current;
        s.TableLength = 10001;
        s.ProfileClass = i % ProfileClassCount;
        s.MoveType = i % 3;
        if (s.ProfileClass == pcPiecewise) {
            s.ClearPoints();
            const char kinds[] = {0, 1, 2, 2, 0};
            for (int p = 0; p < 5; ++p) s.AppendPoint({p, p * 30.0L, (p % 2) * 40.0L, 0, false, kinds[p]});
        }
    }
}

// Both in every iteration, so that the ratio compares runs on the same load.
void BM_CheckAgainstSectionOfHundredSectors(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillMixedProfile(profile);
    using TClock = std::chrono::steady_clock;
    double section = 0, check = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        std::string text = profile.SectionText();
        const auto t1 = TClock::now();
        TProfileReport report = ReportProfile(profile.Laws, profile.Sectors);
        const auto t2 = TClock::now();
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(report.Joints.data());
        section += std::chrono::duration<double>(t1 - t0).count();
        check += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["check_per_section"] = check / section;
}
BENCHMARK(BM_CheckAgainstSectionOfHundredSectors)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
