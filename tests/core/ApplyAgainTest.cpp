// Apply of what is already in the listing writes nothing again; anything that
// could change the text, or the listing itself, lists anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "support/RecordingPrompts.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;

namespace {

// Counts the lines written into it.
class TCountingListing : public TListing {
public:
    // Only lines that pass through this override are counted, and the count never goes down.
    // Clearing the listing empties it but leaves Adds as it was, so tests compare counts taken
    // before and after an Apply.
    void Add(std::string line) override {
        ++Adds;
        TListing::Add(std::move(line));
    }
    int Adds = 0;
};

struct TApplyCase {
    const char* Name;
    std::function<void(TProfile&, TCountingListing&)> Change;
    bool ListsAgain;
};

// Three sine sectors, the second current.
void FillProfile(TProfile& p) {
    // Current is moved by hand at the end, so CurrentNumber has to be set with it: First->Next is
    // sector 2. One without the other would describe a state with two current sectors.
    p.New();
    p.Sectors.Current->TableLength = 201;
    p.Sectors.InsertSectorAfter();
    p.Sectors.Current->TableLength = 301;
    p.Sectors.InsertSectorAfter();
    p.Sectors.Current->TableLength = 11;
    p.Sectors.Current = p.Sectors.First->Next;
    p.Sectors.CurrentNumber = 2;
}

TEST(ApplyAgain, ListsNothingAgainUntilTheTextOrTheListingCouldDiffer) {
    const std::vector<TApplyCase> cases = {
        {"nothing changed", [](TProfile&, TCountingListing&) {}, false},
        {"unchanged, applied without update", [](TProfile& p, TCountingListing& l) { p.Apply(l, false); }, false},
        {"a value of the sector", [](TProfile& p, TCountingListing&) { p.Sectors.Current->MoveDistance = 7; }, true},
        {"its table length", [](TProfile& p, TCountingListing&) { p.Sectors.Current->TableLength = 12; }, true},
        {"the sector before it, so its start",
         [](TProfile& p, TCountingListing&) { p.Sectors.First->MoveDistance = 3; }, true},
        {"the current sector",
         [](TProfile& p, TCountingListing&) {
             p.Sectors.Current = p.Sectors.First;
             p.Sectors.CurrentNumber = 1;
         },
         true},
        {"the complete list", [](TProfile& p, TCountingListing&) { p.CompleteList = true; }, true},
        {"the class, to the piecewise law",
         [](TProfile& p, TCountingListing&) { p.Sectors.Current->ProfileClass = pcPiecewise; }, true},
        {"the listing cleared", [](TProfile&, TCountingListing& l) { l.Clear(); }, true},
        {"a line added to the listing", [](TProfile&, TCountingListing& l) { l.Add("' mine"); }, true},
    };
    for (const TApplyCase& c : cases) {
        TRecordingPrompts prompts;
        TProfile profile(prompts);
        FillProfile(profile);
        TCountingListing listing;
        profile.Apply(listing);
        // Without this guard, an Apply that never wrote a line would pass all the cases that
        // expect no new listing.
        ASSERT_GT(listing.Adds, 0);
        c.Change(profile, listing);
        // The count is read after Change, because a change may write lines itself: adding "' mine"
        // raises Adds by one before the Apply under test has run.
        const int before = listing.Adds;
        profile.Apply(listing);
        EXPECT_EQ(listing.Adds > before, c.ListsAgain) << c.Name;

        // A listing that has never been written shows what the text must be now. This catches a
        // skipped Apply that leaves old text standing, and a renewed one that keeps the foreign
        // line or appends to the old lines.
        TListing fresh;
        profile.Apply(fresh);
        EXPECT_EQ(listing.Lines(), fresh.Lines()) << c.Name;
    }
}

// A refused sector is listed, and told of, at every Apply.
TEST(ApplyAgain, TellsOfARefusalEveryTime) {
    TRecordingPrompts prompts;
    TProfile profile(prompts);
    FillProfile(profile);
    profile.Sectors.Current->MoveDistance = 0;
    TCountingListing listing;
    profile.Apply(listing);
    const int first = listing.Adds;
    ASSERT_EQ(prompts.Messages.size(), 1u);
    profile.Apply(listing);
    // Exactly twice the first count means that the second Apply wrote as many lines as the first,
    // neither skipping nor shortening the listing.
    EXPECT_EQ(listing.Adds, 2 * first);
    EXPECT_EQ(prompts.Messages.size(), 2u);
}

// Another listing made where the first one was has nothing in it yet.
TEST(ApplyAgain, AListingInThePlaceOfAnotherIsWritten) {
    TRecordingPrompts prompts;
    TProfile profile(prompts);
    FillProfile(profile);
    std::vector<std::string> lines;
    for (int round = 0; round < 2; ++round) {
        // The listing dies at the end of each round, so the second one probably gets the same
        // address. An Apply that knew its listing by address alone would take it for already
        // written and leave it empty. Round 0 only records the lines; the comparison means
        // something in round 1.
        TListing listing;
        profile.Apply(listing);
        if (round == 0) lines = listing.Lines();
        EXPECT_EQ(listing.Lines(), lines) << round;
    }
}

}  // namespace
