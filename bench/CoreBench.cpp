// Speed of the work a user waits for: one large table, a large section, opening it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "curves/SinCurve.h"
#include "document/FileAccess.h"
#include "document/Profile.h"

namespace {

using namespace pravix;
using Clock = std::chrono::steady_clock;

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

std::size_t CountLines(const std::string& bytes) {
    std::size_t lines = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (const void* lf = std::memchr(p, '\n', end - p)) {
        ++lines;
        p = static_cast<const char*>(lf) + 1;
    }
    return lines;
}

// Opening the file the program wrote for the large profile, and in the same
// iteration the least any reader must do: read the file and find its line ends.
// "ratio" is the open's time over that reference's.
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
    Clock::duration work{}, reference{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        loaded.Open(name);
        benchmark::DoNotOptimize(loaded.Sectors.SectorCount);
        const auto t1 = Clock::now();
        std::string bytes;
        ReadWholeFile(name, bytes);
        benchmark::DoNotOptimize(CountLines(bytes));
        work += t1 - t0;
        reference += Clock::now() - t1;
    }
    std::filesystem::remove_all(pattern);
    if (loaded.Sectors.SectorCount != MaxSectors) state.SkipWithError("the file did not read back");
    state.counters["ratio"] = std::chrono::duration<double>(work) / std::chrono::duration<double>(reference);
}
BENCHMARK(BM_OpenHundredSectors)->Unit(benchmark::kMillisecond);

}  // namespace
