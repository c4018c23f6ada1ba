/*
 * Drives the sector list through inserts, deletes, moves and duplicates, then checks how a
 * sector's own point list copies. The fixture wires the list's change callback to a set of laws,
 * so a test sees both the links and where the editors point. Sectors are told apart by
 * MoveDistance: Fill marks them, Marks reads the marks back in list order, and ExpectConsistent
 * walks the links after an operation. The copy tests at the end need no list and build their
 * sectors by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/CurveClasses.h"
#include "model/SectorList.h"
#include "support/RecordingPrompts.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;

namespace {

// A list whose editors are the seven laws, as in the window.
class SectorListTest : public ::testing::Test {
protected:
    SectorListTest() {
        // Nothing else in the fixture points the laws, so ExpectConsistent fails if an operation
        // changes Current without calling this.
        List.OnCurrentChanged = [this](TSector* s) { Laws.PointAt(s); };
    }
    // Inserts `count` sectors after the current one, each marked by its MoveDistance.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(List.InsertSectorAfter());
            // The count after the insert is the mark, so filling an empty list gives 1, 2, 3 and
            // mark equals position.
            List.Current->MoveDistance = List.SectorCount;
        }
    }
    std::vector<long double> Marks() const {
        std::vector<long double> out;
        for (auto* n = List.First; n; n = n->Next) out.push_back(n->MoveDistance);
        return out;
    }
    // The invariants every operation keeps.
    void ExpectConsistent() const {
        // currentAt stays 0 when no node is current, so an emptied list must report CurrentNumber
        // 0 as well as SectorCount 0.
        int count = 0, currentAt = 0;
        const TSectorList* previous = nullptr;
        for (auto* n = List.First; n; n = n->Next) {
            ++count;
            EXPECT_EQ(n->Previous, previous);
            previous = n;
            if (n == List.Current) currentAt = count;
        }
        EXPECT_EQ(count, List.SectorCount);
        EXPECT_EQ(currentAt, List.CurrentNumber);
        for (int k = 0; k < ProfileClassCount; ++k) EXPECT_EQ(Laws[k].Sector, List.Current);
    }

    // Members are built in this order, and List takes Prompts in its constructor, so Prompts has
    // to come first.
    TRecordingPrompts Prompts;
    TCurveSet Laws;
    TSectors List{Prompts};
};

}  // namespace

TEST_F(SectorListTest, InsertAfterAndBeforeKeepOrderAndNumbers) {
    Fill(3);  // 1 2 3, current 3
    ASSERT_TRUE(List.MoveTo(2));
    ASSERT_TRUE(List.InsertSectorAfter());
    List.Current->MoveDistance = 10;
    EXPECT_EQ(List.CurrentNumber, 3);
    ExpectConsistent();
    ASSERT_TRUE(List.MoveTo(1));
    ASSERT_TRUE(List.InsertSectorBefore());
    List.Current->MoveDistance = 20;
    EXPECT_EQ(List.First, List.Current);
    EXPECT_EQ(List.CurrentNumber, 1);
    EXPECT_EQ(Marks(), (std::vector<long double>{20, 1, 2, 10, 3}));
    ExpectConsistent();
}

TEST_F(SectorListTest, InsertBeforeOnAnEmptyListMakesTheFirstSector) {
    // There is no current sector to stand before, so this has to act as a first insert.
    ASSERT_TRUE(List.InsertSectorBefore());
    EXPECT_EQ(List.CurrentNumber, 1);
    EXPECT_EQ(List.First, List.Current);
    ExpectConsistent();
}

TEST_F(SectorListTest, DeleteChoosesPredecessorElseSuccessor) {
    Fill(4);
    ASSERT_TRUE(List.MoveTo(3));
    List.DeleteCurrentSector();  // middle: predecessor 2 current
    EXPECT_EQ(List.CurrentNumber, 2);
    EXPECT_EQ(List.Current->MoveDistance, 2);
    ExpectConsistent();
    // 1 2 4 are left; the first has no predecessor, which forces the other choice.
    ASSERT_TRUE(List.MoveTo(1));
    List.DeleteCurrentSector();  // first: successor becomes first and current, number 1
    EXPECT_EQ(List.CurrentNumber, 1);
    EXPECT_EQ(List.First, List.Current);
    EXPECT_EQ(Marks(), (std::vector<long double>{2, 4}));
    ExpectConsistent();
    ASSERT_TRUE(List.MoveTo(2));
    List.DeleteCurrentSector();  // last
    EXPECT_EQ(List.CurrentNumber, 1);
    List.DeleteCurrentSector();  // only
    EXPECT_EQ(List.Current, nullptr);
    EXPECT_EQ(List.First, nullptr);
    ExpectConsistent();
}

TEST_F(SectorListTest, HundredthSectorIsTheLast) {
    Fill(99);
    ASSERT_TRUE(List.InsertSectorAfter());
    EXPECT_TRUE(Prompts.Messages.empty());
    TSectorList* current = List.Current;
    // Both directions are refused with one message each, which makes the two counted below; a
    // refused insert must not touch count, current or number.
    for (bool before : {false, true}) {
        EXPECT_FALSE(before ? List.InsertSectorBefore() : List.InsertSectorAfter());
        EXPECT_EQ(List.SectorCount, 100);
        EXPECT_EQ(List.Current, current);
        EXPECT_EQ(List.CurrentNumber, 100);
    }
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[0].Text, "Cannot create sector");
    EXPECT_EQ(Prompts.Messages[0].Caption, "Create sector");
    ExpectConsistent();
}

TEST_F(SectorListTest, NewSectorHasTheDefaultsWhateverCameBefore) {
    Fill(1);
    TSector& old = *List.Current;
    old.ProfileClass = pcPiecewise;
    old.MoveType = 3;
    old.LeadInSpeedSet = false;
    old.AppendPoint(TPointNode{});
    ASSERT_TRUE(List.InsertSectorAfter());
    const TSector& s = *List.Current;
    EXPECT_EQ(s.ProfileClass, 0);
    EXPECT_EQ(s.MoveType, 0);
    EXPECT_EQ(s.TableLength, 101);
    EXPECT_EQ(s.LinkAxis, 1);
    EXPECT_EQ(s.MoveAxis, 0);
    EXPECT_EQ(s.LinkDistance, 500);
    EXPECT_EQ(s.LinkSpeed, 1000);
    // Fill marked the old sector 1; the new one is unmarked and shows the default.
    EXPECT_EQ(s.MoveDistance, 100);
    EXPECT_EQ(s.ExcitationDistance, 50);
    EXPECT_EQ(s.LeadInPercent, 30);
    EXPECT_EQ(s.IdleOutPercent, 30);
    EXPECT_TRUE(s.LeadInSpeedSet && s.LeadInAccelSet && s.LeadOutSpeedSet && s.LeadOutAccelSet);
    EXPECT_EQ(s.Points, nullptr);
    EXPECT_TRUE(s.Samples[0].empty());
}

TEST_F(SectorListTest, MovesStopAtTheEnds) {
    Fill(2);
    EXPECT_FALSE(List.MoveNext());
    EXPECT_TRUE(List.MovePrevious());
    EXPECT_EQ(List.CurrentNumber, 1);
    EXPECT_FALSE(List.MovePrevious());
    EXPECT_FALSE(List.MoveTo(3));
    EXPECT_FALSE(List.MoveTo(0));
    ExpectConsistent();
}

TEST_F(SectorListTest, DuplicateAndMovesCarryTheWholeSectorAndKeepItCurrent) {
    Fill(3);  // 1 2 3
    ASSERT_TRUE(List.MoveTo(2));
    List.Current->ProfileClass = pcPiecewise;
    List.Current->AppendPoint(TPointNode{});
    ASSERT_TRUE(List.DuplicateCurrentSector());
    EXPECT_EQ(List.CurrentNumber, 3);
    EXPECT_EQ(Marks(), (std::vector<long double>{1, 2, 2, 3}));
    EXPECT_EQ(List.Current->ProfileClass, pcPiecewise);
    ASSERT_EQ(List.Current->PointCount(), 1);
    // The casts turn both list heads into plain node pointers, so addresses are compared: equal
    // ones would mean shared nodes.
    EXPECT_NE(static_cast<TPointNode*>(List.Current->Points),
              static_cast<TPointNode*>(List.Current->Previous->Points))
        << "the copy owns its points";
    ExpectConsistent();

    // Copy and original both read 2, so a new mark lets the moves be followed: 1 2 20 3, then 1 2
    // 3 20 after the move down.
    List.Current->MoveDistance = 20;
    ASSERT_TRUE(List.MoveCurrentDown());
    EXPECT_EQ(List.CurrentNumber, 4);
    EXPECT_EQ(List.Current->MoveDistance, 20);
    EXPECT_FALSE(List.MoveCurrentDown());
    ExpectConsistent();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(List.MoveCurrentUp());
    EXPECT_FALSE(List.MoveCurrentUp());
    EXPECT_EQ(List.CurrentNumber, 1);
    EXPECT_EQ(Marks(), (std::vector<long double>{20, 1, 2, 3}));
    EXPECT_EQ(List.Current->PointCount(), 1);
    ExpectConsistent();
}

TEST_F(SectorListTest, DuplicateOfTheHundredthIsRefused) {
    Fill(100);
    EXPECT_FALSE(List.DuplicateCurrentSector());
    EXPECT_EQ(List.SectorCount, 100);
    // Fill's hundred inserts raise no message, so the single one comes from the refused duplicate.
    EXPECT_EQ(Prompts.Messages.size(), 1u);
    ExpectConsistent();
}

TEST(SectorCopyTest, CopyOwnsItsOwnPoints) {
    TSector a;
    a.AppendPoint(TPointNode{0, 0, 0, 0, false, 2, nullptr, nullptr});
    a.AppendPoint(TPointNode{1, 10, 5, 0, false, 0, nullptr, nullptr});
    TSector b = a;
    a.ClearPoints();
    ASSERT_EQ(b.PointCount(), 2);
    EXPECT_EQ(b.Points->Next->Previous, b.Points);
    EXPECT_EQ(b.LastPoint()->X, 10);
}

namespace {

// The X of every point, checking each link both ways and the list's last node.
std::vector<long double> CheckedXs(const TSector& s) {
    std::vector<long double> xs;
    const TPointNode* previous = nullptr;
    // previous is set before p steps on, so after the loop it holds the last node, or null for an
    // empty list, which is what LastPoint has to return.
    for (const TPointNode* p = s.Points; p; previous = p, p = p->Next) {
        EXPECT_EQ(p->Previous, previous);
        xs.push_back(p->X);
    }
    EXPECT_EQ(s.LastPoint(), previous);
    return xs;
}

TSector WithPoints(std::initializer_list<long double> xs) {
    TSector s;
    for (long double x : xs) s.AppendPoint(TPointNode{0, x, 0, 0, false, 0, nullptr, nullptr});
    return s;
}

}  // namespace

TEST(SectorCopyTest, PointListsKeepTheirLinksThroughCopiesMovesAndCuts) {
    TSector a = WithPoints({1, 2, 3});
    TSector longer = WithPoints({7, 8, 9, 10});
    longer = a;  // over a longer list
    // Extending the source after the copy shows that longer neither shares its nodes nor keeps its
    // old fourth one.
    a.AppendPoint(TPointNode{0, 4, 0, 0, false, 0, nullptr, nullptr});
    EXPECT_EQ(CheckedXs(longer), (std::vector<long double>{1, 2, 3}));
    EXPECT_EQ(CheckedXs(a), (std::vector<long double>{1, 2, 3, 4}));

    const TSector& same = a;
    // Self-assignment through a second name: an assignment that cleared the target before copying
    // would lose all four points.
    a = same;
    EXPECT_EQ(CheckedXs(a), (std::vector<long double>{1, 2, 3, 4}));

    TSector moved = std::move(a);
    // A moved-from sector must be empty with no last node, or the append below would link onto a
    // node that now belongs to moved.
    EXPECT_EQ(a.Points, nullptr);
    EXPECT_EQ(a.LastPoint(), nullptr);
    a.AppendPoint(TPointNode{0, 5, 0, 0, false, 0, nullptr, nullptr});
    EXPECT_EQ(CheckedXs(a), (std::vector<long double>{5}));

    // Cuts after the second node, so 3 and 4 go; the last node must fall back to 2 for the next
    // append to follow it.
    moved.Points.CutAfter(moved.Points->Next);
    moved.AppendPoint(TPointNode{0, 6, 0, 0, false, 0, nullptr, nullptr});
    EXPECT_EQ(CheckedXs(moved), (std::vector<long double>{1, 2, 6}));
    // Null as the node to cut after drops the whole list.
    moved.Points.CutAfter(nullptr);
    EXPECT_EQ(CheckedXs(moved), (std::vector<long double>{}));
    moved.AppendPoint(TPointNode{0, 7, 0, 0, false, 0, nullptr, nullptr});
    EXPECT_EQ(CheckedXs(moved), (std::vector<long double>{7}));
}
