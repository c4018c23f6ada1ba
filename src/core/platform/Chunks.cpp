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
// Set on the threads whose sweeps may wait (MarkBackgroundThread).
thread_local bool InBackground = false;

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

// Threads kept waiting, so that a sweep pays for waking them rather than for
// starting them. Each is started when a sweep first asks for that many helpers:
// a process that never sweeps much (a command on a small file) starts none.
// One sweep at a time has them; its chunks are taken in turn by whoever is free,
// the calling thread among them.
class TPool {
public:
    static TPool& Shared() {
        static TPool pool;
        return pool;
    }

    // False where the pool cannot serve this thread: it is one of the pool's own,
    // or a child process forked from the process the library was loaded in,
    // which has none of the pool's threads.
    bool Serves() const {
        return !InChunk && getpid() == Owner_ && Owner_ == LoadedIn() && !NoThreads_.load();
    }

    // Runs chunk(k) for k in [0, chunks) on the calling thread and at most
    // `helpers` of the pool's threads. False, having run nothing, when the pool is
    // busy with a background thread's sweep and the caller is not one: the caller
    // then runs its work itself.
    bool Run(std::size_t chunks, std::size_t helpers, const std::function<void(std::size_t)>& chunk) {
        std::unique_lock<std::mutex> one(Sweep_, std::defer_lock);
        const TBackgroundRun background(InBackground ? &BackgroundRuns_ : nullptr);
        if (!Acquire(one)) return false;
        Grow(helpers);
        Start(chunks, helpers, chunk);
        {
            const TInChunk here;
            TakeChunks();
        }
        Wait();
        one.unlock();  // before the background run stops being counted
        return true;
    }

    // Runs chunk(k) on each of at most `helpers` of the pool's threads, k counting
    // the threads that take part (at least one), and lead() on the calling thread
    // meanwhile. False, as Run, having run nothing; also where no thread could be
    // started.
    bool Lead(std::size_t helpers, const std::function<void(std::size_t)>& chunk, const std::function<void()>& lead) {
        std::unique_lock<std::mutex> one(Sweep_, std::defer_lock);
        const TBackgroundRun background(InBackground ? &BackgroundRuns_ : nullptr);
        if (!Acquire(one)) return false;
        Grow(helpers);
        // Every chunk must find a thread of its own: the lead takes none.
        helpers = std::min(helpers, Workers_.size());
        if (helpers == 0) return false;
        Start(helpers, helpers, chunk);
        std::exception_ptr failure;
        try {
            const TInChunk here;
            lead();
        } catch (...) {
            failure = std::current_exception();
        }
        Wait();
        one.unlock();
        if (failure) std::rethrow_exception(failure);
        return true;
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
    // Background sweeps holding Sweep_ or waiting for it: whoever else finds it
    // taken then never queues behind one.
    std::atomic<int> BackgroundRuns_{0};
    struct TBackgroundRun {
        std::atomic<int>* Count;
        explicit TBackgroundRun(std::atomic<int>* count) : Count(count) {
            if (Count) ++*Count;
        }
        ~TBackgroundRun() {
            if (Count) --*Count;
        }
        TBackgroundRun(const TBackgroundRun&) = delete;
        TBackgroundRun& operator=(const TBackgroundRun&) = delete;
    };
    // Takes Sweep_ into `one`; false without it where a background sweep has it
    // or waits for it and the caller is not one.
    bool Acquire(std::unique_lock<std::mutex>& one) {
        if (InBackground || one.try_lock()) {
            if (!one.owns_lock()) one.lock();
            return true;
        }
        if (BackgroundRuns_.load() > 0) return false;
        one.lock();
        return true;
    }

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

    TPool() : Owner_(getpid()) {}

    // Up to `helpers` threads, at most one fewer than the machine's cores. Called
    // with Sweep_ held, before Start: a thread started here takes part in the run
    // that is about to start, since it begins with the generation before it.
    void Grow(std::size_t helpers) {
        const std::size_t most = std::min<std::size_t>(helpers, Cores() > 0 ? Cores() - 1 : 0);
        if (Workers_.size() >= most || NoThreads_.load()) return;
        std::uint64_t generation;
        {
            const std::lock_guard<std::mutex> lock(M_);
            generation = Generation_;
        }
        while (Workers_.size() < most) {
            try {
                Workers_.emplace_back([this, generation] { Work(generation); });
            } catch (const std::system_error&) {
                // Fewer threads, or none: sweeps then run on their caller.
                if (Workers_.empty()) NoThreads_ = true;
                return;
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

    void Work(std::uint64_t seen) {
        InChunk = true;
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
    std::vector<std::thread> Workers_;  // grown with Sweep_ held
    std::atomic<bool> NoThreads_{false};  // not even one thread could be started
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

void MarkBackgroundThread() { InBackground = true; }

bool SweepsSpread() { return Jobs() >= 2 && TPool::Shared().Serves(); }

void ForEachItem(std::size_t n, const std::function<void(std::size_t)>& work) {
    const std::size_t threads = std::min<std::size_t>(n, Jobs());
    if (threads < 2 || !TPool::Shared().Serves()) {
        for (std::size_t i = 0; i < n; ++i) work(i);
        return;
    }
    std::mutex failureLock;
    std::exception_ptr failure;
    const bool pooled = TPool::Shared().Run(n, threads - 1, [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    });
    if (!pooled) {
        for (std::size_t i = 0; i < n; ++i) work(i);
        return;
    }
    if (failure) std::rethrow_exception(failure);
}

void LeadWithHelpers(std::size_t helpers, const std::function<void()>& help, const std::function<void()>& lead) {
    helpers = std::min<std::size_t>(helpers, Jobs() - 1);
    TPool& pool = TPool::Shared();
    if (helpers == 0 || !pool.Serves()) {
        lead();
        return;
    }
    std::mutex failureLock;
    std::exception_ptr failure;
    const bool pooled = pool.Lead(helpers, [&](std::size_t) {
        try {
            help();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    }, lead);
    if (!pooled) {
        lead();
        return;
    }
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
    const bool pooled = TPool::Shared().Run(chunks, chunks - 1, [&](std::size_t k) {
        try {
            work(n * k / chunks, n * (k + 1) / chunks);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    });
    if (!pooled) {
        work(0, n);
        return;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace pravix
