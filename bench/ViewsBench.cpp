// The paint work of both views without a screen: a canvas that only counts, so
// the figures are the graph's own computation (sampling, scales, rounding).
#include <benchmark/benchmark.h>

#include "views/CompleteProfile.h"

namespace {

using namespace pravix;

// Stands in for the screen: drawing calls only raise a counter, and text is measured as 6 pixels a
// character and 13 high, so layout needs no font and "100.5" is 30 wide on any machine.
class TCountingCanvas : public TCanvas {
public:
    // Runs on over all iterations, so it is a total and not the calls of one paint; the measuring
    // calls are left out.
    long long Calls = 0;
    void SetPenColor(TColor) override { ++Calls; }
    void SetPenWidth(int) override { ++Calls; }
    void SetBrushColor(TColor) override { ++Calls; }
    void SetFont(const TFont&) override { ++Calls; }
    void FillRect(const TRect&) override { ++Calls; }
    void MoveTo(int, int) override { ++Calls; }
    void LineTo(int, int) override { ++Calls; }
    void TextOut(int, int, const std::string&) override { ++Calls; }
    int TextWidth(const std::string& t) override { return 6 * static_cast<int>(t.size()); }
    int TextHeight(const std::string&) override { return 13; }
};

// Items are table points here, so the rates at 101 and 10001 points show how the cost of a paint
// grows with the table.
void BM_SectorView(benchmark::State& state) {
    TCurveSet laws;
    laws[pcSin].Shown = true;
    TSectorList sector;
    sector.TableLength = static_cast<int>(state.range(0));
    TCountingCanvas canvas;
    for (auto _ : state) DrawSectorView(laws, canvas, {0, 0, 345, 293}, sector, TDerivative::Position, {}, 1);
    benchmark::DoNotOptimize(canvas.Calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SectorView)->Arg(101)->Arg(10001);

// The largest profile: 100 sectors of every closed-form class.
void BM_CompleteProfile(benchmark::State& state) {
    TSilentPrompts prompts;
    TSectors sectors(prompts);
    TCurveSet laws;
    const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                           pcOffsetSinSpeedConst};
    for (int c = 0; c < ProfileClassCount; ++c) laws[c].Shown = true;
    for (int i = 0; i < MaxSectors; ++i) {
        sectors.InsertSectorAfter();
        // Relies on the insert leaving the new sector current. The classes take turns: sector 6 is
        // pcSin again, and of 100 sectors the first four classes get 17 each, the last two 16.
        sectors.Current->ProfileClass = classes[i % 6];
        sectors.Current->TableLength = static_cast<int>(state.range(0));
    }
    TCountingCanvas canvas;
    for (auto _ : state)
        DrawCompleteProfile(laws, canvas, {0, 0, 1900, 300}, sectors, TDerivative::Speed, {-40, 0}, 1.5L);
    benchmark::DoNotOptimize(canvas.Calls);
    // Items are sectors here, not points, so this rate does not compare with the sector view's.
    state.SetItemsProcessed(state.iterations() * MaxSectors);
}
BENCHMARK(BM_CompleteProfile)->Arg(101)->Arg(1001);

void BM_ProfileClick(benchmark::State& state) {
    TSilentPrompts prompts;
    TSectors sectors(prompts);
    TCurveSet laws;
    for (int i = 0; i < MaxSectors; ++i) sectors.InsertSectorAfter();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SectorAtX(laws, sectors, TDerivative::Position, {0, 0, 1900, 300}, x, {}, 1));
        // 37 and 1900 share no factor, so x visits every column from 0 to 1899 before it repeats:
        // 1887 is followed by 24.
        x = (x + 37) % 1900;
    }
}
BENCHMARK(BM_ProfileClick);

}  // namespace
