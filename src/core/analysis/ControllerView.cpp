/*
 * Measures how far the table an emulated program leaves behind strays from the exact positions,
 * with one entry per sector in list order. ControllerStraysOfText runs a program text and hands
 * the result to ControllerStrays, or notes the error in each entry if the run fails. StraysMore
 * then judges a single entry against a tolerance.
 */
#include "analysis/ControllerView.h"

#include <algorithm>
#include <cmath>

namespace pravix {

std::vector<TControllerStray> ControllerStrays(const TCurveSet& laws, const TSectors& sectors,
                                               const TControllerRun& run) {
    std::vector<TControllerStray> out;
    long double start = 0;
    int number = 0;
    for (const TSectorList* node = sectors.First; node; node = node->Next) {
        ++number;
        const TSectorDerivatives d(laws, *node);
        const int points = d.TablePoints();
        std::vector<long double> exact(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i) exact[static_cast<std::size_t>(i)] = start + d.AtTablePoint(i).D[0];
        // Carries the end position into the next sector: after one ending at 10, the next one's
        // values are raised by 10. This stands before the check for missing writes, so a sector
        // without a table still moves the chain on.
        if (points > 0) start = exact.back();

        TControllerStray s;
        s.Number = number;
        const TSectorWrites* w = run.Writes(number);
        if (!w) {
            s.WritesTable = false;
            s.Note = "writes no table";
            out.push_back(std::move(s));
            continue;
        }
        s.Compared = true;
        // A mismatch is only noted, and the comparison goes on. Indices 0 to 4 span 4 - 0 + 1 = 5
        // points.
        if (w->Count != points || w->LastIndex - w->FirstIndex + 1 != points)
            s.Note = "wrote " + std::to_string(w->Count) + " values at indices " + std::to_string(w->FirstIndex) +
                     " to " + std::to_string(w->LastIndex) + ", the sector has " + std::to_string(points) +
                     " table points";
        std::vector<long double> error(static_cast<std::size_t>(points), 0.0L);
        bool first = true;
        for (int i = 0; i < points; ++i) {
            const std::int64_t index = w->FirstIndex + i;
            if (!run.Table.IsWritten(index)) continue;
            const long double emulated = run.Table.Value(index);
            const long double e = emulated - exact[static_cast<std::size_t>(i)];
            error[static_cast<std::size_t>(i)] = e;
            // The first written point is recorded even with an error of 0, so that Emulated and
            // Exact are filled. Of equal errors the earliest point stays.
            if (first || std::fabs(e) > s.Largest) {
                first = false;
                s.Largest = std::fabs(e);
                s.LargestPoint = i;
                s.LargestX = d.TableX(i);
                s.Emulated = emulated;
                s.Exact = exact[static_cast<std::size_t>(i)];
            }
        }
        if (points > 2) {
            std::vector<long double> jumps;
            for (int i = 1; i < points; ++i)
                jumps.push_back(std::fabs(error[static_cast<std::size_t>(i)] - error[static_cast<std::size_t>(i - 1)]));
            std::vector<long double> sorted = jumps;
            // Works on a copy, because nth_element reorders its input while jumps must stay
            // matched to the points. The middle jump serves as the typical one: of 4 jumps, the
            // third smallest.
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
            // A typical jump of 0.00002 gives 0.0002, so the floor of 0.001 holds; one of 0.0005
            // gives 0.005.
            const long double threshold = std::max(StepFloor, StepOverTypical * sorted[sorted.size() / 2]);
            for (int i = 1; i < points; ++i)
                if (jumps[static_cast<std::size_t>(i - 1)] > threshold)
                    s.Steps.push_back({i, d.TableX(i),
                                       error[static_cast<std::size_t>(i)] - error[static_cast<std::size_t>(i - 1)]});
            // Sorted by size to keep the largest ones, then back into point order, as the header
            // promises for Steps.
            if (s.Steps.size() > MostStepsShown) {
                std::sort(s.Steps.begin(), s.Steps.end(),
                          [](const auto& a, const auto& b) { return std::fabs(a.Step) > std::fabs(b.Step); });
                s.Steps.resize(MostStepsShown);
                std::sort(s.Steps.begin(), s.Steps.end(), [](const auto& a, const auto& b) { return a.Point < b.Point; });
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

bool StraysMore(const TControllerStray& stray, long double tolerance) {
    // Without a comparison, WritesTable decides: a sector that writes no table does not count as
    // straying, while one whose program failed to run keeps the default true and does, whatever
    // the tolerance.
    return stray.Compared ? stray.Largest > tolerance : stray.WritesTable;
}

std::vector<TControllerStray> ControllerStraysOfText(const TCurveSet& laws, const TSectors& sectors,
                                                     std::string_view programText) {
    try {
        return ControllerStrays(laws, sectors, RunControllerText(programText, false, TRunOptions{}));
    } catch (const TControllerError& e) {
        std::vector<TControllerStray> out;
        int number = 0;
        for (const TSectorList* node = sectors.First; node; node = node->Next) {
            TControllerStray s;
            s.Number = ++number;
            s.Note = std::string("the program does not run: ") + e.what();
            out.push_back(std::move(s));
        }
        return out;
    }
}

}  // namespace pravix
