// Speed of the work a user waits for: one large table, a large section, opening it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "curves/SinCurve.h"
#include "document/Profile.h"

namespace {

using namespace pravix;

void BM_FixedTableOfOneSector(benchmark::State& state) {
    TSinCurve sine;
    TSector sector;
    sector.TableLength = 1000001;
    TListing listing;
    for (auto _ : state) {
        listing.Clear();
        sine.WriteTablePoints(sector, listing, 0);
        benchmark::DoNotOptimize(listing.Lines().data());
    }
}
BENCHMARK(BM_FixedTableOfOneSector)->Unit(benchmark::kMillisecond);

// 100 sine sectors of 10,001 points, the list's limit at a fine resolution.
void FillLargeProfile(TProfile& profile) {
    profile.New();
    profile.Sectors.Current->TableLength = 10001;
    for (int i = 1; i < MaxSectors; ++i) {
        profile.Sectors.InsertSectorAfter();
        profile.Sectors.Current->TableLength = 10001;
        profile.Sectors.Current->MoveType = i % 3;
    }
}

void BM_SectionOfHundredSectors(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillLargeProfile(profile);
    for (auto _ : state) {
        std::string text = profile.SectionText();
        benchmark::DoNotOptimize(text.data());
        state.counters["bytes"] = static_cast<double>(text.size());
    }
}
BENCHMARK(BM_SectionOfHundredSectors)->Unit(benchmark::kMillisecond);

void BM_OpenHundredSectors(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillLargeProfile(profile);
    std::string pattern = (std::filesystem::temp_directory_path() / "pravix-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string name = pattern + "/large.BAS";
    profile.SaveToFile(name);
    TProfile loaded(prompts);
    for (auto _ : state) {
        loaded.Open(name);
        benchmark::DoNotOptimize(loaded.Sectors.SectorCount);
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_OpenHundredSectors)->Unit(benchmark::kMillisecond);

}  // namespace
