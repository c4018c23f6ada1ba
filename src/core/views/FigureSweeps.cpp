#include "views/FigureSweeps.h"

#include <algorithm>
#include <optional>

#include "analysis/ProfileReport.h"
#include "document/SectorTexts.h"
#include "platform/Chunks.h"

namespace pravix {

TFigureSweeps::TJob TFigureSweeps::JobOf(const TSweepKey& key, const TSector& sector, const TSectorScale& scale) {
    TJob job{key, sector, scale};
    // The figures come from the law's parameters or the sector's points; the
    // table's samples would only hold memory while the job waits. The law's own
    // values may be those samples (the piecewise law's).
    if (key.Scale != 0)
        for (TVector& samples : job.Sector.Samples) TVector().swap(samples);
    job.Sector.UnappliedGrid.reset();
    return job;
}

TFigureSweeps::TFigureSweeps(long long smallWork) : Small(smallWork), Worker([this] { Work(); }) {}

long long TFigureSweeps::Points(const TJob& job) const { return std::max(job.Sector.TableLength, 1); }

TFigureSweeps::~TFigureSweeps() { Close(); }

void TFigureSweeps::Close() {
    {
        const std::lock_guard<std::mutex> lock(M);
        Stop = true;
        Queue.clear();
    }
    Wake.notify_all();
    Arrived.notify_all();
    if (Worker.joinable()) Worker.join();
}

void TFigureSweeps::Submit(std::vector<TJob> jobs) {
    {
        const std::lock_guard<std::mutex> lock(M);
        Queue.clear();
        Wanted.clear();
        for (TJob& job : jobs) {
            if (!Wanted.insert(job.Key).second) continue;
            if (!Results.contains(job.Key) && !Running.contains(job.Key)) Queue.push_back(std::move(job));
        }
        std::erase_if(Results, [&](const auto& r) { return !Wanted.contains(r.first); });
        std::erase_if(Failures, [&](const TSweepKey& k) { return !Wanted.contains(k); });
    }
    Wake.notify_all();
    Arrived.notify_all();
}

TFigureSweeps::TFind TFigureSweeps::Find(const TSweepKey& key, const std::function<TJob()>& job,
                                         TClock::time_point deadline) {
    std::unique_lock<std::mutex> lock(M);
    Wanted.insert(key);
    const auto found = [&]() -> std::optional<TFind> {
        if (auto it = Results.find(key); it != Results.end()) return TFind{it->second, false};
        if (Failures.contains(key)) return TFind{nullptr, true};
        return std::nullopt;
    };
    if (auto f = found()) return *f;
    if (!Running.contains(key)) {
        // Asked for by a paint that may still wait: before whatever was asked for
        // ahead of it. Once a paint gave up, the others keep their order and run
        // in batches.
        const bool urgent = !GaveUp;
        auto queued = std::find_if(Queue.begin(), Queue.end(), [&](const TJob& j) { return j.Key == key; });
        if (queued == Queue.end()) {
            if (urgent) Queue.push_front(job());
            else Queue.push_back(job());
        } else if (urgent) {
            TJob first = std::move(*queued);
            Queue.erase(queued);
            Queue.push_front(std::move(first));
        }
        if (urgent) Queue.front().Urgent = true;
        Wake.notify_all();
    }
    long long work = RunningPoints;
    for (const TJob& j : Queue) work += Points(j);
    std::optional<TFind> f;
    const auto arrived = [&] { return Stop || (f = found()).has_value(); };
    if (work <= Small && !Held) {
        Arrived.wait(lock, arrived);
        return f ? *f : TFind{};
    }
    // Work that no short wait would see through (a profile just opened) is not
    // waited for at all.
    if (GaveUp || work > 4 * Small) {
        GaveUp = true;
        return {};
    }
    Arrived.wait_until(lock, deadline, arrived);
    if (f) return *f;
    GaveUp = true;
    return {};
}

std::shared_ptr<const TKeptFigures> TFigureSweeps::Sweep(const TJob& job) const {
    try {
        return SweepFigures(ThreadLaws(Laws), job.Scale, job.Sector, job.Key.Order, job.Key);
    } catch (...) {
        return nullptr;
    }
}

void TFigureSweeps::Work() {
    MarkBackgroundThread();
    for (;;) {
        std::vector<TJob> batch;
        {
            std::unique_lock<std::mutex> lock(M);
            Wake.wait(lock, [&] { return Stop || (!Held && !Queue.empty()); });
            if (Stop) return;
            // A sector per thread, long enough to keep the cores busy and short
            // enough that a paint's request or a new Apply is taken up soon; an
            // urgent one, or the last few, one at a time over all of them.
            const std::size_t threads = std::max(1u, Jobs());
            const std::size_t n = Queue.front().Urgent || Queue.size() < threads ? 1 : threads;
            for (std::size_t i = 0; i < n; ++i) {
                Running.insert(Queue.front().Key);
                RunningPoints += Points(Queue.front());
                batch.push_back(std::move(Queue.front()));
                Queue.pop_front();
            }
        }
        std::vector<std::shared_ptr<const TKeptFigures>> done(batch.size());
        if (batch.size() == 1)
            done[0] = Sweep(batch[0]);  // its table points spread over the pool
        else
            ForEachItem(batch.size(), [&](std::size_t i) { done[i] = Sweep(batch[i]); });
        bool deliver = false;
        {
            const std::lock_guard<std::mutex> lock(M);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const TSweepKey& key = batch[i].Key;
                Running.erase(key);
                RunningPoints -= Points(batch[i]);
                ++Sweeps;
                if (!Wanted.contains(key)) continue;
                if (done[i]) Results.insert_or_assign(key, std::move(done[i]));
                else Failures.insert(key);
            }
            if (GaveUp) {
                deliver = Delivering = true;
                GaveUp = !(Queue.empty() && Running.empty());
            }
        }
        Arrived.notify_all();
        if (!deliver) continue;
        // Never after Close: it joins this thread first.
        if (Delivered) Delivered();
        {
            const std::lock_guard<std::mutex> lock(M);
            Delivering = false;
        }
        Arrived.notify_all();
    }
}

void TFigureSweeps::Hold(bool held) {
    {
        const std::lock_guard<std::mutex> lock(M);
        Held = held;
    }
    Wake.notify_all();
}

void TFigureSweeps::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(M);
    Arrived.wait(lock, [&] { return Stop || (Queue.empty() && Running.empty() && !Delivering); });
}

bool TFigureSweeps::Behind() const {
    const std::lock_guard<std::mutex> lock(M);
    return GaveUp;
}

std::size_t TFigureSweeps::Kept() const {
    const std::lock_guard<std::mutex> lock(M);
    return Results.size();
}

long long TFigureSweeps::Swept() const {
    const std::lock_guard<std::mutex> lock(M);
    return Sweeps;
}

std::vector<TFigureSweeps::TJob> FigureJobs(const TCurveSet& laws, const TSectors& sectors, TDerivative order,
                                            const TUnitRule& rule, const TSectorList* first) {
    std::vector<TFigureSweeps::TJob> jobs;
    if (Index(order) < 0 || Index(order) >= DerivativeOrders) return jobs;
    const auto add = [&](const TSectorList& s) {
        const TCurveClass& law = laws.Of(s);
        if (!TCurveCache::SweepsAhead(law, s)) return;
        // The position is drawn from the law's own values, the other orders from
        // their figures.
        if (order == TDerivative::Position) {
            jobs.push_back(TFigureSweeps::JobOf(LawValuesKey(law, s, order), s, TSectorScale{}));
            return;
        }
        const TSectorScale scale = rule.Of(s);
        jobs.push_back(TFigureSweeps::JobOf(FiguresKey(law, s, order, scale), s, scale));
    };
    bool listed = false;
    for (const TSectorList* s = sectors.First; s; s = s->Next) listed = listed || s == first;
    if (listed) {
        add(*first);
        if (!jobs.empty()) jobs.front().Urgent = true;
    }
    for (const TSectorList* s = sectors.First; s; s = s->Next)
        if (s != first || !listed) add(*s);
    return jobs;
}

}  // namespace pravix
