#include "platform/Chunks.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace pravix {

namespace {

std::atomic<std::size_t> MinimumChunk{TChunking{}.MinimumChunk};
std::atomic<unsigned> MaximumThreads{TChunking{}.MaximumThreads};
std::atomic<unsigned> JobLimit{0};  // 0: the machine's cores

// The cores this process may run on: a process pinned to a few (taskset, a
// container's quota of cores) gains nothing from more threads than those.
unsigned Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Set while a thread runs a chunk: work in a chunk that splits again runs where
// it is.
thread_local bool InChunk = false;

// The process this library was loaded in. A child forked from it has none of the
// pool's threads, and starts none of its own even when the pool had not started
// before the fork: its sweeps run where they are called, as they would in a child
// forked later.
pid_t LoadedIn() {
    static const pid_t pid = getpid();
    return pid;
}
const pid_t LoadedInProcess = LoadedIn();

// Marks the calling thread as running a chunk, up to the end of the scope.
class TInChunk {
public:
    TInChunk() : Was_(InChunk) { InChunk = true; }
    ~TInChunk() { InChunk = Was_; }
    TInChunk(const TInChunk&) = delete;
    TInChunk& operator=(const TInChunk&) = delete;

private:
    bool Was_;
};

// Threads started once and kept waiting, so that a sweep pays for waking them
// rather than for starting them. One sweep at a time has them; its chunks are
// taken in turn by whoever is free, the calling thread among them.
class TPool {
public:
    static TPool& Shared() {
        static TPool pool;
        return pool;
    }

    // False where the pool cannot serve this thread: it is one of the pool's own,
    // or a child process forked from the process the library was loaded in,
    // which has none of the pool's threads.
    bool Serves() const { return !InChunk && !Workers_.empty() && getpid() == Owner_; }
    std::size_t Workers() const { return Workers_.size(); }

    // Runs chunk(k) for k in [0, chunks) on the calling thread and at most
    // `helpers` of the pool's threads.
    void Run(std::size_t chunks, std::size_t helpers, const std::function<void(std::size_t)>& chunk) {
        const std::lock_guard<std::mutex> one(Sweep_);
        Start(chunks, helpers, chunk);
        {
            const TInChunk here;
            TakeChunks();
        }
        Wait();
    }

    // Runs chunk(k) for k in [0, chunks) on at most `helpers` of the pool's
    // threads (at least one) and lead() on the calling thread meanwhile.
    void Lead(std::size_t chunks, std::size_t helpers, const std::function<void(std::size_t)>& chunk,
              const std::function<void()>& lead) {
        const std::lock_guard<std::mutex> one(Sweep_);
        Start(chunks, helpers, chunk);
        std::exception_ptr failure;
        try {
            const TInChunk here;
            lead();
        } catch (...) {
            failure = std::current_exception();
        }
        Wait();
        if (failure) std::rethrow_exception(failure);
    }

    ~TPool() {
        {
            const std::lock_guard<std::mutex> lock(M_);
            Stop_ = true;
        }
        Wake_.notify_all();
        for (std::thread& t : Workers_) t.join();
    }

private:
    void Start(std::size_t chunks, std::size_t helpers, const std::function<void(std::size_t)>& chunk) {
        {
            const std::lock_guard<std::mutex> lock(M_);
            Chunk_ = &chunk;
            Chunks_ = chunks;
            Next_ = 0;
            Finished_ = 0;
            Helpers_ = helpers;
            ++Generation_;
        }
        Wake_.notify_all();
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(M_);
        Done_.wait(lock, [&] { return Finished_ == Chunks_; });
        Chunk_ = nullptr;
    }

    TPool() : Owner_(getpid()) {
        // Sized to the machine: the sectors of a profile keep every core busy; the
        // sweeps and the job limit decide how many take part in each run.
        for (unsigned i = 1; i < Cores() && Owner_ == LoadedIn(); ++i) {
            try {
                Workers_.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // fewer threads, or none: sweeps then run on their caller
            }
        }
    }

    // Chunks of the current sweep until none is left.
    void TakeChunks() {
        for (;;) {
            const std::function<void(std::size_t)>* chunk;
            std::size_t k;
            {
                const std::lock_guard<std::mutex> lock(M_);
                if (!Chunk_ || Next_ >= Chunks_) return;
                chunk = Chunk_;
                k = Next_++;
            }
            (*chunk)(k);
            bool last;
            {
                const std::lock_guard<std::mutex> lock(M_);
                last = ++Finished_ == Chunks_;
            }
            if (last) Done_.notify_all();
        }
    }

    void Work() {
        InChunk = true;
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(M_);
                Wake_.wait(lock, [&] { return Stop_ || Generation_ != seen; });
                if (Stop_) return;
                seen = Generation_;
                if (Helpers_ == 0) continue;  // this run has the helpers it may have
                --Helpers_;
            }
            TakeChunks();
        }
    }

    const pid_t Owner_;
    std::vector<std::thread> Workers_;
    std::mutex Sweep_;  // one sweep at a time
    std::mutex M_;
    std::condition_variable Wake_, Done_;
    const std::function<void(std::size_t)>* Chunk_ = nullptr;
    std::size_t Chunks_ = 0, Next_ = 0, Finished_ = 0, Helpers_ = 0;
    std::uint64_t Generation_ = 0;
    bool Stop_ = false;
};

}  // namespace

TChunking SetChunking(TChunking c) {
    const TChunking old = CurrentChunking();
    MinimumChunk = std::max<std::size_t>(c.MinimumChunk, 1);
    MaximumThreads = c.MaximumThreads;
    return old;
}

TChunking CurrentChunking() { return {MinimumChunk.load(), MaximumThreads.load()}; }

unsigned Jobs() {
    const unsigned limit = JobLimit.load();
    return limit == 0 ? Cores() : std::min(limit, Cores());
}

unsigned SetJobs(unsigned jobs) { return JobLimit.exchange(jobs); }

bool SweepsSpread() { return Jobs() >= 2 && TPool::Shared().Serves(); }

void ForEachItem(std::size_t n, const std::function<void(std::size_t)>& work) {
    const std::size_t threads = std::min<std::size_t>(n, Jobs());
    if (threads < 2 || !TPool::Shared().Serves()) {
        for (std::size_t i = 0; i < n; ++i) work(i);
        return;
    }
    std::mutex failureLock;
    std::exception_ptr failure;
    TPool::Shared().Run(n, threads - 1, [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void LeadWithHelpers(std::size_t helpers, const std::function<void()>& help, const std::function<void()>& lead) {
    helpers = std::min<std::size_t>(helpers, Jobs() - 1);
    TPool& pool = TPool::Shared();
    if (helpers == 0 || !pool.Serves()) {
        lead();
        return;
    }
    helpers = std::min(helpers, pool.Workers());
    std::mutex failureLock;
    std::exception_ptr failure;
    pool.Lead(helpers, helpers, [&](std::size_t) {
        try {
            help();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    }, lead);
    if (failure) std::rethrow_exception(failure);
}

void ForEachChunk(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work) {
    const TChunking c = CurrentChunking();
    const std::size_t chunks =
        std::min({n / c.MinimumChunk, std::size_t{Jobs()}, std::size_t{c.MaximumThreads}});
    if (chunks < 2 || !TPool::Shared().Serves()) {
        if (n > 0) work(0, n);
        return;
    }
    std::mutex failureLock;
    std::exception_ptr failure;
    TPool::Shared().Run(chunks, chunks - 1, [&](std::size_t k) {
        try {
            work(n * k / chunks, n * (k + 1) / chunks);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

}  // namespace pravix
