// Pasting and inserting many point rows: the editor's clipboard path must stay
// quick for lists of hundreds or thousands of points.
#include <benchmark/benchmark.h>

#include <string>

#include "piecewise/PointGridEdit.h"

namespace {

// Five tab-separated cells per row, the third and fourth empty: i = 3 gives 30, then 111 % 100 =
// 11, then S.
std::string RowsText(int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i * 10) + "\t" + std::to_string((i * 37) % 100) + "\t\t\tS\n";
    return text;
}

// The line breaks are converted once, outside the loop. Each iteration pastes into a new grid, so
// rows from an earlier paste cannot add to the cost.
void BM_CheckAndPasteRows(benchmark::State& state) {
    const std::string text = pravix::WithGridLineBreaks(RowsText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        pravix::TPointGrid grid;
        benchmark::DoNotOptimize(pravix::CheckPaste(text, pravix::gcX));
        benchmark::DoNotOptimize(pravix::PasteText(grid, text, 1, pravix::gcX));
        benchmark::DoNotOptimize(grid.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckAndPasteRows)->Arg(500)->Arg(5000);

void BM_InsertAtFirstRow(benchmark::State& state) {
    pravix::TPointGrid base;
    pravix::PasteText(base, pravix::WithGridLineBreaks(RowsText(static_cast<int>(state.range(0)))), 1,
                      pravix::gcX);
    for (auto _ : state) {
        // Insertion changes the grid, so it works on a copy of base, made with the clock stopped;
        // otherwise the list would grow with each iteration. The copy's release at the end of the
        // iteration is still timed.
        state.PauseTiming();
        pravix::TPointGrid grid = base;
        state.ResumeTiming();
        pravix::InsertPointRow(grid, 1);
        benchmark::DoNotOptimize(grid.Rows.data());
    }
}
BENCHMARK(BM_InsertAtFirstRow)->Arg(5000);

}  // namespace
