#include "platform/Chunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace pravix {

namespace {

std::atomic<std::size_t> MinimumChunk{TChunking{}.MinimumChunk};
std::atomic<unsigned> MaximumThreads{TChunking{}.MaximumThreads};

}  // namespace

TChunking SetChunking(TChunking c) {
    const TChunking old = CurrentChunking();
    MinimumChunk = std::max<std::size_t>(c.MinimumChunk, 1);
    MaximumThreads = c.MaximumThreads;
    return old;
}

TChunking CurrentChunking() { return {MinimumChunk.load(), MaximumThreads.load()}; }

void ForEachChunk(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work) {
    const TChunking c = CurrentChunking();
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t chunks = std::min({n / c.MinimumChunk, cores, std::size_t{c.MaximumThreads}});
    if (chunks < 2) {
        if (n > 0) work(0, n);
        return;
    }
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto run = [&](std::size_t k) {
        try {
            work(n * k / chunks, n * (k + 1) / chunks);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    std::size_t k = 1;
    for (; k < chunks; ++k) {
        try {
            threads.emplace_back(run, k);
        } catch (const std::system_error&) {
            break;  // no more threads: what is left runs here
        }
    }
    for (std::size_t rest = k; rest < chunks; ++rest) run(rest);
    run(0);
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace pravix
