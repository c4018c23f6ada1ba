// The figures the views draw, swept ahead of their paints on a thread of this
// object's own (and the pool's threads), so that a window never waits long for a
// profile of many long sectors: it asks for every sector after an Apply, and a
// paint takes what has come and waits only a little for the rest. Each job works
// on a copy of its sector with laws of its own, so the profile may be edited
// while it runs; results are found by their key, which names the sector's
// fingerprint, and a result for a sector since edited is simply never asked for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/SectorList.h"
#include "views/SampledCurve.h"

namespace pravix {

class TFigureSweeps {
public:
    using TClock = std::chrono::steady_clock;
    struct TJob {
        TSweepKey Key;
        TSector Sector;  // what is swept, without the table's samples for figures
        TSectorScale Scale;
        // Swept alone, its points spread over the pool, before any other: the
        // sector a view shows (or a paint asked for).
        bool Urgent = false;
    };
    // The job for the sector's figures under `key` (a FiguresKey).
    static TJob JobOf(const TSweepKey& key, const TSector& sector, const TSectorScale& scale);

    // A paint waits for as long as it takes while the jobs queued and running
    // hold at most `smallWork` table points (they are swept in a blink, and a
    // picture that came a blink later would only flicker); up to four times that
    // (an Apply of a long sector or two) it waits a little at most, and beyond
    // not at all.
    static constexpr long long SmallWork = 1 << 16;
    explicit TFigureSweeps(long long smallWork = SmallWork);
    // Close()s.
    ~TFigureSweeps();
    // Waits for the jobs being swept, drops the others and sweeps nothing more:
    // after it `delivered` is never called again.
    void Close();
    TFigureSweeps(const TFigureSweeps&) = delete;
    TFigureSweeps& operator=(const TFigureSweeps&) = delete;

    // These jobs, in this order, in place of every job not yet started; what was
    // swept for keys among them stays, every other result is let go (a cache that
    // still draws one keeps it).
    void Submit(std::vector<TJob> jobs);

    struct TFind {
        std::shared_ptr<const TKeptFigures> Figures;  // null: not (yet) there
        bool Failed = false;  // the sweep threw: the caller sweeps it itself
    };
    // What was swept for `key`. When it is not there, the job `job` makes goes
    // first unless it is queued or running, and the call waits until it arrives:
    // for small work as long as it takes, for more not past `deadline`, and not
    // at all for much or once a call gave up waiting: from then on calls return
    // at once until every job has been swept, `delivered` telling of each run.
    TFind Find(const TSweepKey& key, const std::function<TJob()>& job, TClock::time_point deadline);

    // Called on the sweeping thread after each run of jobs once a Find gave up
    // waiting, the last time when every job is swept (Finds wait again from then
    // on); the window repaints from it. Set before the first Submit.
    void OnDelivered(std::function<void()> delivered) { Delivered = std::move(delivered); }

    // Whether a Find gave up waiting and jobs are left: a paint then waits for
    // nothing else the sweeps' end would bring either.
    bool Behind() const;
    // Until no job is queued or running and `delivered` has returned (the tests).
    void WaitUntilIdle();
    // While held no job starts (the tests see a paint find its figures missing).
    void Hold(bool held);
    // The results kept and the sweeps run so far (the tests).
    std::size_t Kept() const;
    long long Swept() const;

private:
    void Work();
    // One job; null when its sweep threw.
    std::shared_ptr<const TKeptFigures> Sweep(const TJob& job) const;

    TCurveSet Laws;  // only ever read: each thread sweeps with laws of its own set as these
    std::function<void()> Delivered;
    mutable std::mutex M;
    std::condition_variable Wake, Arrived;
    std::deque<TJob> Queue;
    std::unordered_set<TSweepKey, TSweepKeyHash> Running;
    std::unordered_set<TSweepKey, TSweepKeyHash> Wanted;  // the last Submit's keys and those found since
    std::unordered_map<TSweepKey, std::shared_ptr<const TKeptFigures>, TSweepKeyHash> Results;
    std::unordered_set<TSweepKey, TSweepKeyHash> Failures;
    long long Points(const TJob& job) const;
    const long long Small;
    long long RunningPoints = 0;
    bool GaveUp = false;
    bool Delivering = false;
    bool Held = false;
    bool Stop = false;
    long long Sweeps = 0;
    std::thread Worker;  // last: started once everything above is
};

// The jobs for what the views draw of every sector at `order` (the figures, or the
// law's own values for the position) that a cache taking them from a
// TFigureSweeps leaves to it, `first` (when given and in the list) before the
// others, then in list order.
std::vector<TFigureSweeps::TJob> FigureJobs(const TCurveSet& laws, const TSectors& sectors, TDerivative order,
                                            const TUnitRule& rule, const TSectorList* first = nullptr);

}  // namespace pravix
