// Opening a large file against the least any reader must do: read the file and
// find its line ends.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "document/FileAccess.h"
#include "document/Profile.h"

namespace {

using namespace pravix;
using Clock = std::chrono::steady_clock;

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

// Open of 100 sine sectors of 10,001 points (a file the program wrote), and in
// the same iteration the reference; "ratio" is the open's time over the reference's.
void BM_OpenAgainstLineCount(benchmark::State& state) {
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
    TProfile loaded(prompts);
    Clock::duration work{}, reference{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        loaded.Open(name);
        benchmark::DoNotOptimize(loaded.Sectors.SectorCount);
        const auto t1 = Clock::now();
        std::string text;
        ReadWholeFile(name, text);
        benchmark::DoNotOptimize(CountLines(text));
        const auto t2 = Clock::now();
        work += t1 - t0;
        reference += t2 - t1;
        bytes = text.size();
    }
    std::filesystem::remove_all(folder);
    if (loaded.Sectors.SectorCount != MaxSectors) state.SkipWithError("the file did not read back");
    state.counters["ratio"] = std::chrono::duration<double>(work) / std::chrono::duration<double>(reference);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_OpenAgainstLineCount)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
