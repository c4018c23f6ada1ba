// pravix-cli as a script meets it, and the section, save and csv of large profiles
// on every core: process start against the start of the smallest program, the
// tables on eight threads against one, the csv against the least a writer of its
// values can do, and the peak memory of a command beyond what opening its profile
// takes. Each runs its work and its reference in turn in every iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/ProfileReport.h"
#include "document/Profile.h"
#include "platform/Chunks.h"
#include "RunAgainst.h"

extern char** environ;

namespace {

using namespace pravix;
using pravix::bench::RunAgainst;

// Counts what it is given and keeps nothing, as a fast pipe would.
class TCountingSink : public TByteSink {
public:
    void Write(std::string_view bytes) override { Bytes += bytes.size(); }
    std::size_t Bytes = 0;
};

// A folder of this run's own for the profiles the commands read.
class TScratch {
public:
    TScratch() {
        Path = (std::filesystem::temp_directory_path() / "pravix-bench-XXXXXX").string();
        if (!::mkdtemp(Path.data())) Path.clear();
    }
    ~TScratch() {
        if (!Path.empty()) std::filesystem::remove_all(Path);
    }
    std::string Path;
};

// A section of sine sectors of these table lengths, as saving writes it.
std::string WriteProfile(const std::string& name, const std::vector<int>& lengths) {
    std::ofstream out(name, std::ios::binary);
    out << "'Start Pravix Section\r\ntablestart=1000\r\n";
    for (std::size_t i = 0; i < lengths.size(); ++i)
        out << "'Start Pravix Sector" << i + 1 << "\r\n'->ProfileClass=SinCurve\r\n'->TableLength="
            << lengths[i] << "\r\n'->MoveDistance=" << 100 + i << "\r\n'Stop Pravix Sector" << i + 1
            << "\r\n";
    out << "'Stop Pravix Section\r\n";
    return name;
}

// `sectors` sine sectors of `length` table points, each moving a little further.
void FillProfile(TProfile& profile, int sectors, int length) {
    profile.New();
    for (int i = 0; i < sectors; ++i) {
        if (i > 0) profile.Sectors.InsertSectorAfter();
        profile.Sectors.Current->TableLength = length;
        profile.Sectors.Current->MoveDistance = 100 + i;
    }
}

struct TProcessRun {
    double Seconds = 0;
    long PeakKilobytes = 0;
};

// The high-water mark of the process's resident memory, in kilobytes, or 0 once
// it has gone. It belongs to the program the process runs now, so it says nothing
// of the benchmark that started it (a child's own account of its peak would).
long HighWaterKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Runs the program with standard output to /dev/null and waits for it, watching
// its peak memory every millisecond while it runs (with `watch`).
TProcessRun Spawn(const std::vector<std::string>& args, bool watch = false) {
    std::vector<char*> argv;
    std::vector<std::string> copy(args);
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    TProcessRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (watch) {
            // Reading it before the program's first exec would give this
            // benchmark's own memory; the path of the program shows it has begun.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                std::error_code error;
                if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == args[0])
                    run.PeakKilobytes = std::max(run.PeakKilobytes, HighWaterKilobytes(pid));
                ::usleep(1000);
            }
        } else {
            waitpid(pid, &status, 0);
        }
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// "ratio": pravix-cli section of a three-point profile (and --version) over the
// start of /bin/true, the least any program takes to start and end.
void ProcessStart(benchmark::State& state, bool version) {
    TScratch scratch;
    const std::string file = WriteProfile(scratch.Path + "/three.BAS", {3});
    std::vector<std::string> cli = {PRAVIX_CLI, "section", file};
    if (version) cli = {PRAVIX_CLI, "--version"};
    RunAgainst(state, [&] { Spawn(cli); }, [&] { Spawn({"/bin/true"}); });
}
void BM_ProcessStartOfSectionVsTrue(benchmark::State& state) { ProcessStart(state, false); }
void BM_ProcessStartOfVersionVsTrue(benchmark::State& state) { ProcessStart(state, true); }
BENCHMARK(BM_ProcessStartOfSectionVsTrue)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ProcessStartOfVersionVsTrue)->Unit(benchmark::kMillisecond)->Iterations(200);

// "speedup": 8 sectors of 1,000,000 points, section (or save) on one thread over
// the same on eight.
void EightSectorsOnEightJobs(benchmark::State& state, bool save) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillProfile(profile, 8, 1000000);
    TScratch scratch;
    const std::string target = scratch.Path + "/eight.BAS";
    const auto run = [&](unsigned jobs) {
        const unsigned old = SetJobs(jobs);
        if (save) {
            benchmark::DoNotOptimize(profile.SaveToFile(target));
        } else {
            TCountingSink sink;
            TListing work;
            profile.WriteSection(sink, work);
            benchmark::DoNotOptimize(sink.Bytes);
        }
        SetJobs(old);
    };
    RunAgainst(state, [&] { run(1); }, [&] { run(8); });
    state.counters["speedup"] = state.counters["ratio"];
    state.counters.erase("ratio");
}
void BM_SectionOfEightMillionPointsOneJobVsEight(benchmark::State& state) { EightSectorsOnEightJobs(state, false); }
void BM_SaveOfEightMillionPointsOneJobVsEight(benchmark::State& state) { EightSectorsOnEightJobs(state, true); }
BENCHMARK(BM_SectionOfEightMillionPointsOneJobVsEight)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveOfEightMillionPointsOneJobVsEight)->Unit(benchmark::kMillisecond)->Iterations(3);

// "ratio": the csv of 10 sectors of 100,000 points on the machine's cores over its
// floor, one thread writing as many long doubles in their shortest text with
// std::to_chars (five a row, the index and the commas aside).
void BM_CsvOfMillionRowsVsFloor(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    FillProfile(profile, 10, 100000);
    std::string floor;
    RunAgainst(
        state,
        [&] {
            TCountingSink sink;
            WriteSamplesCsv(profile.Laws, profile.Sectors, 0, sink);
            benchmark::DoNotOptimize(sink.Bytes);
        },
        [&] {
            floor.resize(1 << 16);
            std::size_t at = 0, bytes = 0;
            for (int row = 0; row < 1000000; ++row)
                for (int k = 0; k < 5; ++k) {
                    if (at + 64 > floor.size()) {
                        bytes += at;
                        at = 0;
                    }
                    const long double v = 3.14159265358979323846L * row + k * 0.1L;
                    at = static_cast<std::size_t>(std::to_chars(floor.data() + at, floor.data() + floor.size(), v).ptr -
                                                  floor.data());
                    floor[at++] = ',';
                }
            benchmark::DoNotOptimize(bytes + at);
        });
}
BENCHMARK(BM_CsvOfMillionRowsVsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// "extraMB": the peak memory of a command over the peak of listing the profile's
// three-point first sector alone, which opens the same profile: what the command
// holds beyond the profile's own data.
void PeakMemory(benchmark::State& state, const std::vector<int>& lengths, std::vector<std::string> command) {
    TScratch scratch;
    std::vector<int> withFirst = {3};
    withFirst.insert(withFirst.end(), lengths.begin(), lengths.end());
    const std::string file = WriteProfile(scratch.Path + "/large.BAS", withFirst);
    command.insert(command.begin() + 2, file);
    const std::vector<std::string> reference = {PRAVIX_CLI, "listing", file, "--sector", "1"};
    long extra = 0;
    for (auto _ : state) {
        const TProcessRun w = Spawn(command, true), r = Spawn(reference, true);
        extra = std::max(extra, w.PeakKilobytes - r.PeakKilobytes);
    }
    state.counters["extraMB"] = static_cast<double>(extra) / 1024;
}
void BM_PeakMemoryOfSectionOfTwoTimesFiveMillion(benchmark::State& state) {
    PeakMemory(state, {5000000, 5000000}, {PRAVIX_CLI, "section"});
}
void BM_PeakMemoryOfCsvOfHundredTimesHundredThousand(benchmark::State& state) {
    PeakMemory(state, std::vector<int>(99, 100000), {PRAVIX_CLI, "csv"});
}
void BM_PeakMemoryOfCompleteListingOfTwoTimesFiveMillion(benchmark::State& state) {
    PeakMemory(state, {5000000, 5000000}, {PRAVIX_CLI, "listing", "--complete"});
}
// "extraMB": opening a file of 256 MB, program text of the user's around a small
// section, over opening that section alone: reading in blocks keeps the file's
// size out of memory.
void BM_PeakMemoryOfOpeningQuarterGigabyte(benchmark::State& state) {
    TScratch scratch;
    const std::string small = WriteProfile(scratch.Path + "/small.BAS", {3, 101});
    const std::string large = scratch.Path + "/large.BAS";
    {
        std::ofstream out(large, std::ios::binary);
        const std::string line = "x = x + 1 ' a line of the program around the section, as users write them\r\n";
        for (std::size_t written = 0; written < (std::size_t{256} << 20); written += line.size()) out << line;
        std::ifstream section(small, std::ios::binary);
        out << section.rdbuf();
    }
    long extra = 0;
    for (auto _ : state) {
        const TProcessRun w = Spawn({PRAVIX_CLI, "listing", large, "--sector", "1"}, true);
        const TProcessRun r = Spawn({PRAVIX_CLI, "listing", small, "--sector", "1"}, true);
        extra = std::max(extra, w.PeakKilobytes - r.PeakKilobytes);
    }
    state.counters["extraMB"] = static_cast<double>(extra) / 1024;
}
BENCHMARK(BM_PeakMemoryOfOpeningQuarterGigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOfSectionOfTwoTimesFiveMillion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOfCsvOfHundredTimesHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryOfCompleteListingOfTwoTimesFiveMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
