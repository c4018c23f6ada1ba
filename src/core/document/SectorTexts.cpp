#include "document/SectorTexts.h"

#include <vector>

#include "platform/Chunks.h"

namespace pravix {

namespace {

struct TJob {
    TSectorList* Sector;
    int Number;
    long double Start;
    TSectorText Text;
};

void Make(TCurveClass& law, TJob& job) {
    try {
        job.Text.Fault = law.GenerateSector(*job.Sector, *job.Text.Text, job.Number, job.Start);
    } catch (...) {
        job.Text.Error = std::current_exception();
    }
}

}  // namespace

const TCurveSet& ThreadLaws(const TCurveSet& shared) {
    thread_local TCurveSet own;
    for (int c = 0; c < ProfileClassCount; ++c) own[c].DoubleTables = shared[c].DoubleTables;
    return own;
}

void MakeSectorTexts(const TCurveSet& laws, TSectorList* first, const TSectorTextSteps& steps) {
    const unsigned jobs = Jobs();
    // Two texts per thread keep every thread busy while sectors of very different
    // lengths finish; one job keeps one text, as writing them one by one did.
    const std::size_t batch = jobs == 1 ? 1 : 2 * std::size_t{jobs};
    std::vector<TJob> held;
    std::vector<std::size_t> pooled;
    long double start = 0;
    int number = 1;
    TSectorList* node = first;
    while (node) {
        held.clear();
        pooled.clear();
        for (; node && held.size() < batch; node = node->Next, ++number) {
            TCurveClass& law = laws.Of(*node);
            const TSectorFault before = steps.FaultBefore ? steps.FaultBefore(*node) : TSectorFault::None;
            held.push_back({node, number, start, {steps.MakeText(), before, nullptr}});
            if (before == TSectorFault::None) {
                if (steps.Prepare) steps.Prepare(*node);
                if (law.WritesOnAnyLawObject())
                    pooled.push_back(held.size() - 1);
                else
                    Make(law, held.back());
            }
            start += law.EndValue(*node);
        }
        ForEachItem(pooled.size(), [&](std::size_t k) {
            TJob& job = held[pooled[k]];
            Make(ThreadLaws(laws).Of(*job.Sector), job);
        });
        for (TJob& job : held) {
            steps.Take(*job.Sector, job.Number, job.Text);
            job.Text.Text.reset();  // its memory goes back before the next batch is made
        }
    }
}

}  // namespace pravix
