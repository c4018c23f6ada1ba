// Saving a large profile: the section streamed into the file, merge included,
// against building the same section as one text in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/Profile.h"

namespace {

using namespace pravix;
using Clock = std::chrono::steady_clock;

// "ratio": one save into an existing file with text around its old section (the
// file the window's Save as writes, and its saved-state mark) over one section text.
void BM_SaveHundredSectors(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    profile.New();
    profile.Sectors.Current->TableLength = 10001;
    for (int i = 1; i < MaxSectors; ++i) {
        profile.Sectors.InsertSectorAfter();
        profile.Sectors.Current->TableLength = 10001;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "pravix-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string name = folder + "/large.BAS";
    profile.SaveToFile(name);
    Clock::duration work{}, reference{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(profile.SaveToFile(name));
        const auto t1 = Clock::now();
        std::string text = profile.SectionText();
        benchmark::DoNotOptimize(text.data());
        work += t1 - t0;
        reference += Clock::now() - t1;
    }
    std::filesystem::remove_all(folder);
    state.counters["ratio"] = std::chrono::duration<double>(work) / std::chrono::duration<double>(reference);
}
BENCHMARK(BM_SaveHundredSectors)->Unit(benchmark::kMillisecond);

}  // namespace
