// The copies of a profile that undo and redo move between: what they keep, how
// they put it back, and the names of the changes between two of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "document/ProfileState.h"
#include "piecewise/PiecewiseCurve.h"
#include "support/RecordingPrompts.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;

namespace {

// The members are public because the lambdas in the ChangeNames cases reach Sector and Piecewise
// from outside the class.
class ProfileStateTest : public ::testing::Test {
public:
    // A sine sector, a piecewise one of three points and a sine plus speed one;
    // the second is current.
    void SetUp() override {
        // The first sector keeps the class it is inserted with; only the second and third are
        // given one here.
        Profile.Sectors.InsertSectorAfter();
        Profile.Sectors.InsertSectorAfter();
        TSector& piecewise = *Profile.Sectors.Current;
        piecewise.ProfileClass = pcPiecewise;
        for (long double x : {0.0L, 10.0L, 20.0L}) {
            TPointNode p;
            p.X = x;
            // Gives the points (0, 0), (10, 100) and (20, 400).
            p.Y = x * x;
            p.SegmentKind = 1;
            piecewise.AppendPoint(p);
        }
        Profile.Sectors.InsertSectorAfter();
        Profile.Sectors.Current->ProfileClass = pcSinSpeed;
        // The insert and delete cases below act on the current sector, so they depend on this
        // being the second one.
        Profile.Sectors.MoveTo(2);
    }
    TPiecewiseCurve& Piecewise() { return static_cast<TPiecewiseCurve&>(Profile.Laws[pcPiecewise]); }
    // Numbers count from 1, whereas TProfileState::Sectors is indexed from 0: Sector(2) here is
    // Sectors[1] there.
    TSector& Sector(int number) { return *Profile.Sectors.SectorAt(number); }

    // Must stay declared before Profile, which is constructed with it; members are built in order
    // of declaration and destroyed in reverse.
    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
};

TEST_F(ProfileStateTest, RestoreGivesBackSectorsCurrentSectorTableValueAndTypedPoints) {
    // Points typed into the grid of the sector on screen and not applied.
    Piecewise().Grid = GridFromSector(Sector(2));
    Piecewise().Grid.SetCell(gcY, 2, "55");
    // NaN is unequal to itself, so comparing this field with a plain == would make the last check
    // of this test fail.
    Sector(1).IdleInPercent = std::numeric_limits<long double>::quiet_NaN();  // a sine sector never writes it
    Profile.InitialTableValue = 2000;
    const std::string section = Profile.SectionText();
    const TProfileState state = TProfileState::Of(Profile);
    ASSERT_TRUE(state.Sectors[1]->UnappliedGrid);
    EXPECT_EQ(UnappliedGridOf(*state.Sectors[1])->Cell(gcY, 2), "55");

    // From here to the restore the live profile is damaged on purpose: a sector goes, another
    // loses its points and the table value changes. The state must be unaffected by this to put
    // them back.
    Profile.Sectors.MoveTo(3);
    Profile.Sectors.DeleteCurrentSector();
    Profile.Sectors.Current->ClearPoints();
    Profile.InitialTableValue = 1000;
    state.RestoreTo(Profile);

    EXPECT_EQ(Profile.Sectors.SectorCount, 3);
    EXPECT_EQ(Profile.Sectors.CurrentNumber, 2);
    EXPECT_EQ(Profile.InitialTableValue, 2000);
    EXPECT_EQ(Profile.SectionText(), section);
    ASSERT_TRUE(Sector(2).UnappliedGrid);
    EXPECT_EQ(UnappliedGridOf(Sector(2))->Cell(gcY, 2), "55");
    EXPECT_EQ(Piecewise().Grid.Source, nullptr) << "the grid's sector is gone";
    // A NaN read from a file is the same NaN, not a change recorded forever after.
    EXPECT_TRUE(TProfileState::Of(Profile).SameDocument(state));
}

TEST_F(ProfileStateTest, GridMatchingItsSectorIsNoUnappliedPoints) {
    Piecewise().Grid = GridFromSector(Sector(2));
    // Plants a kept copy on the sector itself. The capture must still find nothing unapplied,
    // since the grid on screen holds just what the sector does.
    Sector(2).UnappliedGrid = std::make_shared<const TPointGrid>(Piecewise().Grid);
    EXPECT_FALSE(TProfileState::Of(Profile).Sectors[1]->UnappliedGrid)
        << "the grid on screen counts, not a copy the page kept earlier";
}

TEST_F(ProfileStateTest, UnchangedSectorsAreSharedAndSamplesNotKept) {
    // Samples are left out of the captured copy, while capturing must not empty those of the live
    // sector.
    Sector(2).Samples[0].assign(1000, 1.0L);
    const TProfileState before = TProfileState::Of(Profile);
    EXPECT_TRUE(before.Sectors[1]->Samples[0].empty());
    EXPECT_EQ(Sector(2).Samples[0].size(), 1000u) << "the profile keeps its own";
    Sector(3).LinkSpeed = 7;
    // Passing the earlier state lets the capture reuse its sector objects. The comparisons below
    // are of pointers: the first two sectors must be the same objects as before, and only the
    // third, whose LinkSpeed changed, a new one.
    const TProfileState after = TProfileState::Of(Profile, &before);
    EXPECT_EQ(after.Sectors[0], before.Sectors[0]);
    EXPECT_EQ(after.Sectors[1], before.Sectors[1]);
    EXPECT_NE(after.Sectors[2], before.Sectors[2]);
}

TEST_F(ProfileStateTest, MovingToAnotherSectorIsNoChange) {
    const TProfileState before = TProfileState::Of(Profile);
    Profile.Sectors.MoveTo(1);
    const TProfileState after = TProfileState::Of(Profile, &before);
    // A state does record the current sector, as the restore test shows, but SameDocument leaves
    // it out, so merely moving about gives no change and an empty name.
    EXPECT_TRUE(after.SameDocument(before));
    EXPECT_EQ(ChangeName(before, after), "");
}

// Name is the exact text ChangeName must return once Change has been run between two captures.
struct TNameCase {
    const char* Name;
    std::function<void(ProfileStateTest&, TProfile&)> Change;
};

// Each case runs on a fresh fixture, so an edit made by one case is not seen by the next.
class ChangeNames : public ProfileStateTest, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(ChangeNames, NameTheChange) {
    const TProfileState before = TProfileState::Of(Profile);
    GetParam().Change(*this, Profile);
    EXPECT_EQ(ChangeName(before, TProfileState::Of(Profile, &before)), GetParam().Name);
}

// The name depends on the sector as well as the field: MoveDistance is "Distance" for the sine
// sector but "Base distance" for the sine plus speed one.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeNames,
    ::testing::Values(
        TNameCase{"Distance", [](auto& t, auto&) { t.Sector(1).MoveDistance = 5; }},
        TNameCase{"Base distance", [](auto& t, auto&) { t.Sector(3).MoveDistance = 5; }},
        TNameCase{"Lead in", [](auto& t, auto&) { t.Sector(1).LeadInPercent = 5; }},
        TNameCase{"Table points", [](auto& t, auto&) { t.Sector(1).TableLength = 5; }},
        TNameCase{"Move type", [](auto& t, auto&) { t.Sector(1).MoveType = 1; }},
        TNameCase{"Link axis", [](auto& t, auto&) { t.Sector(1).LinkAxis = 5; }},
        TNameCase{"Repeat cyclically", [](auto& t, auto&) { t.Sector(1).LinkRepeat = true; }},
        TNameCase{"Fix lead out acceleration",
                  [](auto& t, auto&) { t.Sector(2).LeadOutAccelSet = false; }},
        TNameCase{"Set curve class", [](auto& t, auto&) { t.Sector(1).ProfileClass = pcSinConst; }},
        TNameCase{"Edit sector",
                  [](auto& t, auto&) {
                      // Two fields of one sector have no single name, so the general one is used.
                      t.Sector(1).LinkSpeed = 5;
                      t.Sector(1).LinkDistance = 5;
                  }},
        TNameCase{"Edit sectors",
                  [](auto& t, auto&) {
                      // The same field changes in both, yet two sectors are touched, which gives
                      // the plural name.
                      t.Sector(1).LinkSpeed = 5;
                      t.Sector(3).LinkSpeed = 5;
                  }},
        TNameCase{"Edit points", [](auto& t, auto&) { t.Sector(2).Points->Next->Y = 5; }},
        TNameCase{"Edit points",
                  [](auto& t, auto&) {
                      // The sector's own points stay as they are; only the typed text differs, and
                      // that counts as an edit of the points too. The grid is filled from the
                      // sector first, so the one cell set next is the sole difference.
                      t.Piecewise().Grid = GridFromSector(t.Sector(2));
                      t.Piecewise().Grid.SetCell(gcX, 3, "30");
                  }},
        TNameCase{"Insert sector", [](auto&, auto& p) { p.Sectors.InsertSectorBefore(); }},
        TNameCase{"Delete sector", [](auto&, auto& p) { p.Sectors.DeleteCurrentSector(); }},
        TNameCase{"Initial table value", [](auto&, auto& p) { p.InitialTableValue = 1; }}),
    [](const auto& info) {
        // Test names must be unique and free of spaces. "Edit points" occurs twice, so the index
        // goes in front: 11_Edit_points and 12_Edit_points.
        std::string name = std::to_string(info.index) + "_" + info.param.Name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(ProfileStateTest, TypedPointsBecomingTheSectorsAreApply) {
    Piecewise().Grid = GridFromSector(Sector(2));
    Piecewise().Grid.SetCell(gcY, 2, "55");
    Piecewise().Sector = &Sector(2);
    const TProfileState typed = TProfileState::Of(Profile);
    // Moves the typed 55 into the sector. The state before holds it as unapplied text and the one
    // after as the sector's own points, which is what tells "Apply" from "Edit points".
    Piecewise().Update(Sector(2));
    EXPECT_EQ(ChangeName(typed, TProfileState::Of(Profile, &typed)), "Apply");

    // Typed back to what the sector holds: an edit of the points, nothing applied.
    Piecewise().Grid.SetCell(gcY, 2, "1");
    const TProfileState retyped = TProfileState::Of(Profile);
    Piecewise().Grid.SetCell(gcY, 2, "100");
    // No Update ran between these two states, so the sector's points are the same in both and only
    // the grid's text differs.
    EXPECT_EQ(ChangeName(retyped, TProfileState::Of(Profile)), "Edit points");
}

}  // namespace
