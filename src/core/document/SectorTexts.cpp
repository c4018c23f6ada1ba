#include "document/SectorTexts.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Chunks.h"

namespace pravix {

namespace {

struct TJob {
    TSectorList* Sector;
    int Number;
    long double Start;
    TSectorText Text;
    bool Done = false;  // its text is made, or nothing is to be made of it
};

void Make(TCurveClass& law, TJob& job) {
    try {
        job.Text.Fault = law.GenerateSector(*job.Sector, *job.Text.Text, job.Number, job.Start);
    } catch (...) {
        job.Text.Error = std::current_exception();
    }
}

// The sectors in list order, one at a time, as on a machine of one core.
void MakeOneByOne(const TCurveSet& laws, TSectorList* first, const TSectorTextSteps& steps) {
    long double start = 0;
    int number = 1;
    for (TSectorList* node = first; node; node = node->Next, ++number) {
        TCurveClass& law = laws.Of(*node);
        const TSectorFault before = steps.FaultBefore ? steps.FaultBefore(*node) : TSectorFault::None;
        TJob job{node, number, start, {steps.MakeText(), before, nullptr}};
        if (before == TSectorFault::None) {
            if (steps.Prepare) steps.Prepare(*node);
            Make(law.WritesOnAnyLawObject() ? ThreadLaws(laws).Of(*node) : law, job);
        }
        start += law.EndValue(*node);
        steps.Take(*job.Sector, job.Number, job.Text);
    }
}

// A pipeline: the calling thread (the lead) takes the sectors in list order,
// prepares them and queues the tables that any law object may make; helpers make
// the queued ones, the lead hands each on as soon as it and all before it are
// made, and a text handed on is released (its temporary file given back) by
// whoever is free. Making, handing on and releasing overlap, and at most `held`
// texts exist at once. The lead makes queued tables itself while the one it
// waits for is not made yet, so the walk ends whether or not helpers came.
class TPipeline {
public:
    TPipeline(const TCurveSet& laws, TSectorList* first, const TSectorTextSteps& steps, std::size_t held)
        : Laws_(laws), Steps_(steps), Node_(first), Held_(held) {}

    void Help() {
        std::unique_lock<std::mutex> lock(M_);
        for (;;) {
            Work_.wait(lock, [&] { return !Queue_.empty() || !Released_.empty() || Ended_; });
            if (!Ended_ && !Queue_.empty()) {
                MakeQueued(lock);
            } else if (!Released_.empty()) {
                Release(lock);
            } else {
                return;
            }
        }
    }

    void Lead() {
        try {
            Walk();
        } catch (...) {
            End();
            throw;
        }
        End();
    }

private:
    void Walk() {
        Admit();
        while (!Window_.empty()) {
            TJob& front = Window_.front();
            {
                std::unique_lock<std::mutex> lock(M_);
                while (!front.Done) {
                    if (!Queue_.empty())
                        MakeQueued(lock);
                    else if (!Released_.empty())
                        Release(lock);
                    else
                        Ready_.wait(lock);
                }
            }
            Steps_.Take(*front.Sector, front.Number, front.Text);
            {
                const std::lock_guard<std::mutex> lock(M_);
                Released_.push_back(std::move(front.Text.Text));
                Window_.pop_front();
            }
            Work_.notify_one();
            Admit();
        }
    }

    // Prepares the next sectors in list order while fewer than Held_ texts exist.
    // A law that keeps what it solved makes its sector's text here, in order, on
    // the shared law and right after its preparation, as one job would.
    void Admit() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(M_);
                if (!Node_) return;
                // With nothing left to hand on, the lead frees the room it needs
                // itself, or waits for a helper to free it.
                while (Texts_ >= Held_ && Window_.empty()) {
                    if (!Released_.empty())
                        Release(lock);
                    else
                        Ready_.wait(lock);
                }
                if (Texts_ >= Held_) return;
                ++Texts_;
            }
            TSectorList* node = Node_;
            Node_ = node->Next;
            TCurveClass& law = Laws_.Of(*node);
            const TSectorFault before = Steps_.FaultBefore ? Steps_.FaultBefore(*node) : TSectorFault::None;
            TJob& job = Window_.emplace_back(TJob{node, Number_++, Start_, {nullptr, before, nullptr}});
            job.Text.Text = Steps_.MakeText();
            bool queued = false;
            if (before == TSectorFault::None) {
                if (Steps_.Prepare) Steps_.Prepare(*node);
                if (law.WritesOnAnyLawObject())
                    queued = true;
                else
                    Make(law, job);
            }
            Start_ += law.EndValue(*node);
            {
                const std::lock_guard<std::mutex> lock(M_);
                if (queued)
                    Queue_.push_back(&job);
                else
                    job.Done = true;
            }
            if (queued) Work_.notify_one();
        }
    }

    // Makes the first queued text, on the laws of the calling thread.
    void MakeQueued(std::unique_lock<std::mutex>& lock) {
        TJob* job = Queue_.front();
        Queue_.pop_front();
        lock.unlock();
        Make(ThreadLaws(Laws_).Of(*job->Sector), *job);
        lock.lock();
        job->Done = true;
        Ready_.notify_one();
    }

    void Release(std::unique_lock<std::mutex>& lock) {
        std::unique_ptr<TListing> text = std::move(Released_.back());
        Released_.pop_back();
        lock.unlock();
        text.reset();
        lock.lock();
        --Texts_;
        Ready_.notify_one();
    }

    // Helpers stop taking tables; the texts handed on are still released, by
    // them and by the lead, before the walk returns.
    void End() {
        std::unique_lock<std::mutex> lock(M_);
        Ended_ = true;
        Work_.notify_all();
        while (!Released_.empty()) Release(lock);
        // What a helper still makes belongs to a job of the window: the lead's
        // caller waits for the helpers before the window goes.
    }

    const TCurveSet& Laws_;
    const TSectorTextSteps& Steps_;
    TSectorList* Node_;
    const std::size_t Held_;
    long double Start_ = 0;
    int Number_ = 1;

    std::mutex M_;
    std::condition_variable Work_, Ready_;
    // Admitted and not yet handed on; a deque keeps the helpers' references valid
    // as it grows at the back and shrinks at the front.
    std::deque<TJob> Window_;
    std::deque<TJob*> Queue_;                           // to be made, in list order
    std::vector<std::unique_ptr<TListing>> Released_;  // handed on, to be released
    std::size_t Texts_ = 0;                            // texts that exist
    bool Ended_ = false;
};

}  // namespace

const TCurveSet& ThreadLaws(const TCurveSet& shared) {
    thread_local TCurveSet own;
    for (int c = 0; c < ProfileClassCount; ++c) own[c].DoubleTables = shared[c].DoubleTables;
    return own;
}

void MakeSectorTexts(const TCurveSet& laws, TSectorList* first, const TSectorTextSteps& steps) {
    // A lone table that any law object may make is better made on this thread
    // outside the pipeline, where its points can spread over the threads. Tables
    // of a few thousand points in all take less time than starting the pool's
    // threads, which a first sweep of the process would do.
    int pooled = 0;
    std::size_t pooledPoints = 0;
    for (const TSectorList* node = first; node; node = node->Next)
        if (laws.Of(*node).WritesOnAnyLawObject()) {
            ++pooled;
            pooledPoints += node->TableLength > 0 ? static_cast<std::size_t>(node->TableLength) : 0;
        }
    if (pooled < 2 || pooledPoints < 4 * CurrentChunking().MinimumChunk) {
        MakeOneByOne(laws, first, steps);
        return;
    }
    // The threads that can really serve here: inside another sweep, or in a
    // child process, there is only this one.
    const std::size_t threads = SweepsSpread() ? Jobs() : 1;
    if (threads < 2) {
        MakeOneByOne(laws, first, steps);
        return;
    }
    // Two texts per thread keep every thread busy while sectors of very different
    // lengths finish.
    TPipeline pipeline(laws, first, steps, 2 * threads);
    LeadWithHelpers(threads - 1, [&] { pipeline.Help(); }, [&] { pipeline.Lead(); });
}

}  // namespace pravix
