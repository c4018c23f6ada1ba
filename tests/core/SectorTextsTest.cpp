#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "document/SectorTexts.h"
#include "platform/Chunks.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

// A sector text that counts the texts alive, and fails at its first table line
// when told to, as a write that runs out of memory would.
class TCountedText : public TListing {
public:
    TCountedText(std::atomic<int>& alive, std::atomic<int>& most, bool fails) : Alive_(alive), Fails_(fails) {
        const int now = ++Alive_;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
    }
    ~TCountedText() override { --Alive_; }
    void AddText(std::string_view line) override {
        if (Fails_ && line.rfind("TABLE(", 0) == 0) throw std::runtime_error("text failed");
        TListing::AddText(line);
    }

private:
    std::atomic<int>& Alive_;
    bool Fails_;
};

class SectorTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile.New();
        for (int i = 0; i < 40; ++i) {
            if (i > 0) Profile.Sectors.InsertSectorAfter();
            TSector& s = *Profile.Sectors.Current;
            s.ProfileClass = i % 5 == 3 ? pcPiecewise : pcSin;
            // Lengths far apart, so that sectors finish out of their order.
            s.TableLength = i % 7 == 0 ? 60001 : 300 + 41 * i;
            s.MoveDistance = 10 + i;
        }
    }

    // The numbers handed on, and the error the walk ended with ("" for none),
    // with the texts of `failing` sectors failing.
    std::pair<std::vector<int>, std::string> Walk(unsigned jobs, const std::vector<int>& failing) {
        const unsigned old = SetJobs(jobs);
        std::vector<int> taken;
        std::string error;
        int made = 0;
        TSectorTextSteps steps;
        steps.MakeText = [&] {
            ++made;
            return std::make_unique<TCountedText>(Alive, Most,
                                                  std::find(failing.begin(), failing.end(), made) != failing.end());
        };
        steps.Take = [&](TSectorList&, int number, TSectorText& text) {
            taken.push_back(number);
            if (text.Error) std::rethrow_exception(text.Error);
        };
        try {
            MakeSectorTexts(Profile.Laws, Profile.Sectors.First, steps);
        } catch (const std::exception& e) {
            error = e.what();
        }
        SetJobs(old);
        return {taken, error};
    }

    pravix::testing::TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
    std::atomic<int> Alive{0}, Most{0};
};

// However many threads make the texts, they are handed on in list order, a
// failed text ends the walk at its own turn (the failures of later texts, made
// meanwhile, are never heard of), no text outlives the walk, and only a few exist
// at once.
TEST_F(SectorTextsTest, TextsAreHandedOnInOrderAndTheFirstFailureInThatOrderEndsTheWalk) {
    std::vector<int> all(40);
    for (int i = 0; i < 40; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    for (const unsigned jobs : {1u, 3u, 8u}) {
        SCOPED_TRACE(jobs);
        Most = 0;
        EXPECT_EQ(Walk(jobs, {}), std::make_pair(all, std::string()));
        const auto [taken, error] = Walk(jobs, {29, 23});
        EXPECT_EQ(taken, std::vector<int>(all.begin(), all.begin() + 23));
        EXPECT_EQ(error, "text failed");
        EXPECT_EQ(Alive.load(), 0);
        EXPECT_LE(Most.load(), static_cast<int>(2 * std::max(1u, std::min(jobs, Jobs()))));
    }
}

// The section a save writes and the listing of the whole profile are the same for
// one thread and for several, and so is the digest of the section, which is made
// of the sectors' own digests.
TEST_F(SectorTextsTest, TheSectionItsDigestAndTheCompleteListingDoNotDependOnTheThreads) {
    const auto make = [&](unsigned jobs) {
        const unsigned old = SetJobs(jobs);
        TStringSink file;
        TListing work;
        const std::uint64_t digest = Profile.WriteSection(file, work);
        Profile.CompleteList = true;
        TListing listing;
        Profile.Apply(listing);
        Profile.CompleteList = false;
        SetJobs(old);
        return std::make_tuple(file.Text, digest, listing.Lines());
    };
    const auto one = make(1);
    EXPECT_GT(std::get<0>(one).size(), 6 * 60001u * 8);
    EXPECT_EQ(std::get<1>(one), Profile.SectionDigest());
    for (const unsigned jobs : {2u, 8u}) EXPECT_TRUE(make(jobs) == one) << jobs;
}

// A profile of short tables is written before a pool's threads could even start:
// a process that writes one (a command on a small file) starts none.
TEST(SectorTextsStartTest, ShortTablesStartNoThreads) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread checker starts threads of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pravix::testing::TRecordingPrompts prompts;
            TProfile profile(prompts);
            profile.New();
            for (int i = 0; i < 3; ++i) {
                if (i > 0) profile.Sectors.InsertSectorAfter();
                profile.Sectors.Current->TableLength = 2001;
            }
            SetJobs(8);
            profile.SectionText();
            const auto tasks = std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator());
            _exit(tasks == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pravix
