// The emulator against the writer: running the loops of a profile of 100 formula
// sectors as the controller would, against writing the same sectors' fixed tables,
// which evaluates the laws at as many points.
#include <benchmark/benchmark.h>

#include "RunAgainst.h"
#include "controller/Evaluator.h"
#include "document/Profile.h"

namespace {

using namespace pravix;

// 100 sectors of 10,001 points of the six closed-form classes in turn, each
// written as a loop: the emulator's busiest case.
void FillFormulaProfile(TProfile& profile, int outputType) {
    const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst};
    profile.New();
    for (int i = 0; i < MaxSectors; ++i) {
        if (i > 0) profile.Sectors.InsertSectorAfter();
        TSector& s = *profile.Sectors.Current;
        s.TableLength = 10001;
        s.ProfileClass = classes[i % 6];
        s.OutputType = outputType;
    }
}

void BM_RunFormulaLoopsAgainstWritingTables(benchmark::State& state) {
    TSilentPrompts prompts;
    TProfile profile(prompts), tables(prompts);
    FillFormulaProfile(profile, otFormulae);
    FillFormulaProfile(tables, otPoints);
    const std::string text = profile.SectionText();
    pravix::bench::RunAgainst(
        state,
        [&] {
            TControllerRun run = RunControllerText(text, false, {});
            benchmark::DoNotOptimize(run.Sectors.data());
        },
        [&] {
            std::string again = tables.SectionText();
            benchmark::DoNotOptimize(again.data());
        });
}
BENCHMARK(BM_RunFormulaLoopsAgainstWritingTables)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
