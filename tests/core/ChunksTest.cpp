#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

}  // namespace
}  // namespace pravix
