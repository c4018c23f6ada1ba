// Long sweeps of independent items split into contiguous chunks that run on
// several threads at once. Each item is computed exactly as it would be alone, so
// what a sweep gives does not depend on how it was split; the caller combines the
// items in their order afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace pravix {

struct TChunking {
    std::size_t MinimumChunk = 4096;  // fewer items than two chunks run on the caller's thread
    unsigned MaximumThreads = 8;       // the caller's included; 0 or 1 runs everything there
};

// The chunking of every sweep from now on, and the one it replaces (the tests
// split small sweeps to run the threaded path; the benchmarks compare one thread).
TChunking SetChunking(TChunking c);
TChunking CurrentChunking();

// The most threads any work of the process runs on at once, the caller's
// included: the machine's cores unless limited (a command line's --jobs). 1 runs
// everything on the calling thread, as a machine of one core would.
unsigned Jobs();
// Sets the limit (0 gives the machine's cores back) and returns the one it replaces.
unsigned SetJobs(unsigned jobs);

// Calls work(i) once for every i in [0, n), each on whichever of at most Jobs()
// threads is free, and returns when all have returned. The items may take very
// different times (the sectors of a profile); each must touch only what no other
// item touches. The first exception an item throws is thrown here once all have
// ended; work that would need exceptions of its own in their order catches them
// itself. Nested, forked or threadless cases run on the calling thread, in order.
void ForEachItem(std::size_t n, const std::function<void(std::size_t i)>& work);

// Runs lead() on the calling thread while at most helpers of the pool's threads
// run help() each, and returns once all have returned. A helper waits for what
// lead() hands out and returns once lead() has said it is done, which lead() must
// say even when it throws. Fewer helpers may come, or none (nested, forked or
// threadless cases, one job): lead() never waits for a helper to start and does
// itself what none has taken. What lead() throws is thrown here once every helper
// has returned, else the first exception a helper throws.
void LeadWithHelpers(std::size_t helpers, const std::function<void()>& help, const std::function<void()>& lead);

// Calls work(begin, end) for contiguous ranges that cover [0, n) once, on the
// calling thread and on threads kept waiting for such work, and returns when all
// have returned. A range's work must touch only what no other range touches, and
// what it met (a fault) comes back in what it gives, not in state of its thread.
// The first exception a range throws is thrown here once every range has ended.
// Work that splits again inside a range, work in a process forked from this one,
// and work where no thread could be started run on the calling thread.
void ForEachChunk(std::size_t n, const std::function<void(std::size_t begin, std::size_t end)>& work);

// Whether a sweep started on this thread could run on other threads: false inside
// a chunk or an item, in a forked process, with one job or where no thread could
// be started. Work that would split only to run its parts here one by one takes
// its plain path instead.
bool SweepsSpread();

// ForEachChunk with work(begin, end) returning what its range gave; the results
// come in the order of their ranges.
template <class TResult, class TWork>
std::vector<TResult> MapChunks(std::size_t n, TWork work) {
    std::mutex lock;
    std::vector<std::pair<std::size_t, TResult>> found;
    ForEachChunk(n, [&](std::size_t begin, std::size_t end) {
        TResult r = work(begin, end);
        const std::lock_guard<std::mutex> hold(lock);
        found.emplace_back(begin, std::move(r));
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TResult> results;
    results.reserve(found.size());
    for (auto& f : found) results.push_back(std::move(f.second));
    return results;
}

}  // namespace pravix
