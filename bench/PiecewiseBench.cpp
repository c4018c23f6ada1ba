// Spline runs of the keyboard's 49 points and of a 2,000-point file, and files of
// many points against files of fewer: their cost must grow with the points, no
// faster.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "RunAgainst.h"
#include "text/FormatGeneral.h"
#include "document/FileAccess.h"
#include "document/Profile.h"
#include "piecewise/PiecewiseCurve.h"
#include "piecewise/PolySolver.h"

using namespace pravix;
using pravix::bench::RunAgainst;

namespace {

TSector SplineSector(int points) {
    TSector s;
    s.ProfileClass = pcPiecewise;
    for (int i = 0; i < points; ++i) {
        TPointNode p;
        p.Index = i;
        p.X = i * 7.0L / 3;
        p.Y = (i * i * 7 + i * 3) % 23;
        p.SegmentKind = 2;
        s.AppendPoint(p);
    }
    return s;
}

// The equations of one run: every segment a spline, all four boundary boxes set.
void BM_SplineSolve(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<long double> h(points - 1, 7.0L / 3), y(points);
    for (int i = 0; i < points; ++i) y[i] = (i * i * 7 + i * 3) % 23;
    const std::vector<TBoundaryCondition> conditions{{1, false, 0}, {2, false, 0}, {1, true, 0},
                                                     {2, true, 0},  {3, false, 0}, {3, true, 0}};
    TSectorFault fault = TSectorFault::None;
    for (auto _ : state) benchmark::DoNotOptimize(SolveSplineSystem(h, y, conditions, fault));
    state.SetComplexityN(points);
}
BENCHMARK(BM_SplineSolve)->Arg(49)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// A whole Update of a sector from its own points: point list, one solve for
// both passes, 101 samples, write-back.
void BM_SplineSectorUpdate(benchmark::State& state) {
    TSector s = SplineSector(static_cast<int>(state.range(0)));
    TPiecewiseCurve law;
    for (auto _ : state) law.PrepareToDraw(s, nullptr);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplineSectorUpdate)->Arg(49)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// A program file of one piecewise sector of `points` points in a folder of its
// own: Linear, Continuous and Spline segments in turn, every eleventh point with a
// forced speed, its curve written as MOVEPOLY lines.
class TPiecewiseFile {
public:
    explicit TPiecewiseFile(int points) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pravix-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        Folder = pattern;
        Name = Folder + "/piecewise.BAS";
        std::string text = "'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n"
                           "'->ProfileClass=PiecewiseCurve\r\n'->OutputType=Points\r\n";
        for (long long i = 0; i < points; ++i) {
            text += "'->Segment=" + FormatInteger(i) + ";" + FormatInteger(i * 10) + ";" +
                    FormatInteger((i * i * 7 + i * 3) % 23) + ";";
            if (i % 11 == 3) text += FormatInteger(i % 5 - 2);
            text += ";";
            if (i + 1 < points) text += "LCS"[(i * 7 / 3) % 3];
            text += "\r\n";
        }
        text += "'->TableLength=101\r\n'->MoveType=MOVEPOLY\r\n'-->MoveAxis=1\r\n"
                "'Stop Pravix Sector1\r\ntablestart=tablestart+100\r\n'Stop Pravix Section\r\n";
        TFileSave save(Name);
        save.Write([&](TByteSink& out) { out.Write(text); });
    }
    ~TPiecewiseFile() {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    TPiecewiseFile(const TPiecewiseFile&) = delete;
    TPiecewiseFile& operator=(const TPiecewiseFile&) = delete;

    std::string Folder, Name;
};

void Open(const TPiecewiseFile& file) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    profile.Open(file.Name);
    benchmark::DoNotOptimize(profile.Sectors.First);
}

// What `pravix-cli section` does: open the file, write the section.
void Section(const TPiecewiseFile& file) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    profile.Open(file.Name);
    std::string text = profile.SectionText();
    benchmark::DoNotOptimize(text.data());
}

// The section of a 20,000-point sector against that of a 1,000-point one: 20 when
// linear in the points, at most 25 allowed.
void BM_SectionOf20000PointsVs1000(benchmark::State& state) {
    const TPiecewiseFile large(20000), small(1000);
    RunAgainst(state, [&] { Section(large); }, [&] { Section(small); });
}
BENCHMARK(BM_SectionOf20000PointsVs1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading 100,000 points against reading 10,000: about 10 when linear.
void BM_Open100000PointsVs10000(benchmark::State& state) {
    const TPiecewiseFile large(100000), small(10000);
    RunAgainst(state, [&] { Open(large); }, [&] { Open(small); });
}
BENCHMARK(BM_Open100000PointsVs10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
