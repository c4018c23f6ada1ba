#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Chunks.h"
#include "support/Chunking.h"

namespace pravix {
namespace {

struct TChunkCase {
    std::size_t Items;
    TChunking Chunking;
};

class ChunksTest : public ::testing::TestWithParam<TChunkCase> {};

// Every item is handed to exactly one range, whatever the split.
TEST_P(ChunksTest, RangesCoverEveryItemOnce) {
    const testing::TScopedChunking split(GetParam().Chunking);
    std::vector<std::atomic<int>> seen(GetParam().Items);
    ForEachChunk(seen.size(), [&](std::size_t begin, std::size_t end) {
        ASSERT_LT(begin, end);
        for (std::size_t i = begin; i < end; ++i) ++seen[i];
    });
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i].load(), 1) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Splits, ChunksTest,
                         ::testing::Values(TChunkCase{0, {1, 5}}, TChunkCase{1, {1, 5}},
                                           TChunkCase{7, {1, 5}}, TChunkCase{100003, {1, 5}},
                                           TChunkCase{100003, {4096, 8}}, TChunkCase{100003, {1, 0}},
                                           TChunkCase{100003, {1, 1}}, TChunkCase{5, {1, 64}}));

// A failing range leaves the others to end, and its exception reaches the caller.
TEST(ChunksFailureTest, TheFirstFailureIsThrownOnceEveryRangeHasEnded) {
    const testing::TScopedChunking split({1, 4});
    std::atomic<std::size_t> done{0};
    EXPECT_THROW(ForEachChunk(4000,
                              [&](std::size_t begin, std::size_t end) {
                                  if (begin == 0) throw std::runtime_error("range failed");
                                  done += end - begin;
                              }),
                 std::runtime_error);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(done.load(), 0u);
    }
}

// A range that splits again, and a child process that has none of its parent's
// threads, run their work where they are instead of waiting for ever.
TEST(ChunksFailureTest, SplitsInsideARangeAndInAForkedChildRunWhereTheyAre) {
    const testing::TScopedChunking split({1, 4});
    std::atomic<std::size_t> inner{0};
    ForEachChunk(400, [&](std::size_t begin, std::size_t end) {
        ForEachChunk(end - begin, [&](std::size_t b, std::size_t e) { inner += e - b; });
    });
    EXPECT_EQ(inner.load(), 400u);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        std::atomic<std::size_t> seen{0};
        ForEachChunk(400, [&](std::size_t b, std::size_t e) { seen += e - b; });
        _exit(seen == 400 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Items a lead hands out one by one, taken by helpers and by the lead itself.
class THandedOut {
public:
    explicit THandedOut(std::size_t n) : Done(n) {}

    void Help() {
        std::unique_lock<std::mutex> lock(M_);
        for (;;) {
            Cv_.wait(lock, [&] { return Taken_ < Given_ || Ended_; });
            if (Taken_ == Given_) return;
            TakeOne(lock);
        }
    }

    // Hands out every item, or up to `failAt`, where it throws; it tells the
    // helpers to stop either way.
    void Lead(std::size_t failAt) {
        struct TEnd {
            THandedOut& Items;
            ~TEnd() {
                const std::lock_guard<std::mutex> lock(Items.M_);
                Items.Ended_ = true;
                Items.Cv_.notify_all();
            }
        } end{*this};
        std::unique_lock<std::mutex> lock(M_);
        for (std::size_t i = 0; i < Done.size(); ++i) {
            if (i == failAt) throw std::runtime_error("lead failed");
            ++Given_;
            Cv_.notify_one();
            if (i % 3 == 0) TakeOne(lock);
        }
        while (Taken_ < Given_) TakeOne(lock);
    }

    std::vector<std::atomic<int>> Done;
    std::size_t Taken() const { return Taken_; }

private:
    void TakeOne(std::unique_lock<std::mutex>& lock) {
        const std::size_t k = Taken_++;
        lock.unlock();
        ++Done[k];
        lock.lock();
    }

    std::mutex M_;
    std::condition_variable Cv_;
    std::size_t Given_ = 0, Taken_ = 0;
    bool Ended_ = false;
};

// Every item is done once whether helpers came or not (one job, or inside a
// range, where none can), and what the lead throws reaches the caller only once
// the helpers it stopped have done all they had taken.
TEST(LeadWithHelpersTest, EveryItemIsDoneOnceAndTheLeadsFailureWaitsForTheHelpers) {
    const auto run = [](unsigned jobs, bool nested, std::size_t failAt) {
        const unsigned old = SetJobs(jobs);
        THandedOut items(20000);
        std::string error;
        const auto lead = [&] {
            try {
                LeadWithHelpers(7, [&] { items.Help(); }, [&] { items.Lead(failAt); });
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
        };
        if (nested) {
            const testing::TScopedChunking split({1, 2});
            ForEachChunk(2, [&](std::size_t begin, std::size_t) {
                if (begin == 0) lead();
            });
        } else {
            lead();
        }
        SetJobs(old);
        // Items are taken in their order: those taken are done, once.
        for (std::size_t i = 0; i < items.Done.size(); ++i)
            if (items.Done[i].load() != (i < items.Taken() ? 1 : 0))
                return "item " + std::to_string(i) + " done " + std::to_string(items.Done[i].load());
        return error + (items.Taken() == std::min(failAt, items.Done.size()) || !error.empty() ? "" : " not all taken");
    };
    for (const unsigned jobs : {1u, 8u})
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(std::to_string(jobs) + (nested ? " nested" : ""));
            EXPECT_EQ(run(jobs, nested, 20000), "");
            EXPECT_EQ(run(jobs, nested, 12345), "lead failed");
        }
    const unsigned old = SetJobs(8);
    if (Jobs() > 1) {
        EXPECT_THROW(LeadWithHelpers(3, [] { throw std::logic_error("helper failed"); }, [] {}), std::logic_error);
    }
    SetJobs(old);
}

// A child forked before its parent ever started the pool starts no threads of
// its own either: its sweeps run where they are called, as in a child forked
// later. The parent here is a process of its own that has not started the pool.
// The pool starts a thread only when a sweep first asks for that many helpers: a
// sweep of two items on a machine of many cores starts one, not one per core.
TEST(ChunksFailureTest, ASweepStartsOnlyTheHelpersItAsksFor) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread checker starts threads of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto tasks = [] {
                return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                     std::filesystem::directory_iterator());
            };
            SetJobs(8);
            const auto before = tasks();
            ForEachItem(2, [](std::size_t) {});
            const auto afterTwo = tasks();
            ForEachItem(64, [](std::size_t) {});
            const auto afterMany = tasks();
            const auto most = static_cast<long>(std::min(Jobs(), 8u));
            _exit(afterTwo - before <= 1 && afterMany - before <= most - 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ChunksFailureTest, AChildForkedBeforeThePoolStartedRunsWhereItIsCalled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const pid_t child = fork();
            if (child == 0) {
                alarm(10);
                std::mutex lock;
                std::set<std::thread::id> threads;
                ForEachItem(64, [&](std::size_t) {
                    const std::lock_guard<std::mutex> hold(lock);
                    threads.insert(std::this_thread::get_id());
                });
                _exit(threads.size() == 1 && !SweepsSpread() ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pravix
