/*
 * Pins down how a point grid is edited from the clipboard and the keyboard. A TPointGrid keeps its
 * points in rows below a header row and the letters between them in Segments, one fewer than the
 * points, so pasting, inserting, deleting and appending must keep the two in step. Pasted text
 * goes through WithGridLineBreaks if its lines end in bare line feeds, then CheckPaste, then
 * PasteText. The key functions get only a cursor and the number of points, and answer with the new
 * cursor.
 */
#include "piecewise/PointGridEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pravix {
namespace {

// A grid of points given as {X, Y, Force} text with the segment letters between them.
TPointGrid MakeGrid(const std::vector<std::vector<std::string>>& points,
                    const std::vector<std::string>& segments) {
    TPointGrid grid;
    // Row 0 is the header, so point i sits in row i + 1.
    grid.Rows.resize(1);
    for (const auto& p : points) {
        grid.AppendPointRow();
        grid.Rows.back()[gcX] = p.at(0);
        grid.Rows.back()[gcY] = p.at(1);
        if (p.size() > 2) grid.Rows.back()[gcForce] = p[2];
    }
    // Comes after the rows are appended, so that the given letters replace whatever appending put
    // there.
    grid.Segments = segments;
    return grid;
}

// Starts at row 1 to leave out the header, so the expected lists below hold points only.
std::vector<std::string> Column(const TPointGrid& grid, int column) {
    std::vector<std::string> cells;
    for (int r = 1; r < grid.RowCount(); ++r) cells.push_back(grid.Cell(column, r));
    return cells;
}

std::vector<std::string> Labels(const TPointGrid& grid) { return Column(grid, gcLabel); }

using Strings = std::vector<std::string>;

struct TCheckCase {
    const char* Name;
    std::string Text;
    int Column;
    bool Passes;
};

class CheckPasteTest : public ::testing::TestWithParam<TCheckCase> {};

// CheckPaste sees no grid, just the text and the column it will start in. The same text can
// therefore pass in one column and fail in another.
TEST_P(CheckPasteTest, AcceptsOnlyWellFormedRows) {
    EXPECT_EQ(CheckPaste(GetParam().Text, GetParam().Column), GetParam().Passes);
}

// Fields count from the start column. From X there are four number fields before the segment
// field, so a letter in fifth place passes and a digit there fails. From Speed the segment field
// is already the second, and nothing may follow it, not even a tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPasteTest,
    ::testing::Values(
        TCheckCase{"CopiedRows", "0\t0\r\n10\t100\r\n", gcX, true},
        TCheckCase{"NegativeFirstFields", "-5\t7\r\n-6\t8\r\n", gcX, true},
        TCheckCase{"MinusAfterDigit", "5-\t7\r\n", gcX, false},
        TCheckCase{"MinusAfterTabStartsNewField", "1\t-2\r\n", gcX, true},
        TCheckCase{"CommaSeparates", "1,2,3\r\n", gcX, true},
        TCheckCase{"TwoPointsInField", "1.2.3", gcX, false},
        TCheckCase{"PointPerField", ".5\t1.5\r\n", gcX, true},
        TCheckCase{"Space", "1 2", gcX, false},
        TCheckCase{"Exponent", "1E5", gcX, false},
        TCheckCase{"Plus", "+1", gcX, false},
        TCheckCase{"LabelColumn", "1", gcLabel, false},
        TCheckCase{"PastTheSegmentColumn", "1\t2\t3\t4\t5", gcX, false},
        TCheckCase{"UpToTheSegmentColumn", "1\t2\t3\t4\tC\r\n", gcX, true},
        TCheckCase{"SpeedThenLetter", "1.5\tC\r\n", gcSpeed, true},
        TCheckCase{"TabAfterLetter", "1.5\tC\t\r\n", gcSpeed, false},
        TCheckCase{"LettersOnePerLine", "C\r\nS\r\nL\r\n", gcSegment, true},
        TCheckCase{"TwoLettersInField", "CS\r\n", gcSegment, false},
        TCheckCase{"DigitInSegmentColumn", "1", gcSegment, false},
        TCheckCase{"LowerCaseLetter", "c", gcSegment, false},
        // After a carriage return the next line starts in the first column again, so
        // a number on the second line of a Speed-column paste is fine again.
        TCheckCase{"LineRestartsAtFirstColumn", "1\tC\r\n2\tS\r\n", gcSpeed, true},
        TCheckCase{"FieldAtLimit", std::string(PasteFieldLimit, '1') + "\r\n", gcX, true},
        TCheckCase{"FieldOverLimit", std::string(PasteFieldLimit + 1, '1') + "\r\n", gcX,
                   false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PasteTextTest, CopyThenPasteAtSecondRowAppendsAPoint) {
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100"}}, {"S"});
    // The arguments are the first row and column, then the last row and column, both included.
    // Every copied row ends in a line break, the last one too.
    const std::string copied = CopyText(grid, 1, gcX, 2, gcY);
    EXPECT_EQ(copied, "0\t0\r\n10\t100\r\n");

    ASSERT_TRUE(CheckPaste(copied, gcX));
    // The first line overwrites point 1 and the second falls below the last row, so a point is
    // added. Its segment gets an S like the one before it.
    ASSERT_TRUE(PasteText(grid, copied, 2, gcX));
    EXPECT_EQ(Column(grid, gcX), (Strings{"0", "0", "10"}));
    EXPECT_EQ(Column(grid, gcY), (Strings{"0", "0", "100"}));
    EXPECT_EQ(Labels(grid), (Strings{"Point 0", "Point 1", "Point 2"}));
    EXPECT_EQ(grid.Segments, (Strings{"S", "S"}));
}

TEST(PasteTextTest, SpeedColumnWithLetterWritesSegmentOfThatRow) {
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100"}, {"20", "0"}}, {"C", "C"});
    // The field after Speed is the segment column, and the segment of row 1 is the one that starts
    // at that point, index 0.
    ASSERT_TRUE(PasteText(grid, "1.5\tS\r\n", 1, gcSpeed));
    EXPECT_EQ(grid.Cell(gcSpeed, 1), "1.5");
    EXPECT_EQ(grid.Segments, (Strings{"S", "C"}));
    // Header and three points: the line break at the end of the text adds no row.
    EXPECT_EQ(grid.RowCount(), 4);
}

// Text copied from most editors has no line end after its last field.
TEST(PasteTextTest, LastFieldWithoutLineEndIsWritten) {
    struct TCase {
        std::string Text;
        int Row;
        int Column;
        Strings X, Y, Segments;
    };
    // In the fourth case "3" replaces the X of row 2 and leaves its Y at 100, while "5\t6" falls
    // below the last row and adds a point with a C segment. In the last case the letter alone
    // replaces the segment's letter.
    for (const TCase& c : {
             TCase{"28\t46", 1, gcX, {"28", "10"}, {"46", "100"}, {"C"}},
             TCase{"77", 2, gcY, {"0", "10"}, {"0", "77"}, {"C"}},
             TCase{"3\t4\r\n5\t6", 1, gcX, {"3", "5"}, {"4", "6"}, {"C"}},
             TCase{"3\r\n5\t6", 2, gcX, {"0", "3", "5"}, {"0", "100", "6"}, {"C", "C"}},
             TCase{"S", 1, gcSegment, {"0", "10"}, {"0", "100"}, {"S"}},
         }) {
        SCOPED_TRACE(c.Text);
        TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100"}}, {"C"});
        ASSERT_TRUE(CheckPaste(c.Text, c.Column));
        ASSERT_TRUE(PasteText(grid, c.Text, c.Row, c.Column));
        EXPECT_EQ(Column(grid, gcX), c.X);
        EXPECT_EQ(Column(grid, gcY), c.Y);
        EXPECT_EQ(grid.Segments, c.Segments);
    }
}

TEST(PasteTextTest, EmptyFieldsKeepCellsAndFinalLineFeedAddsNoRow) {
    TPointGrid grid = MakeGrid({{"0", "0", "2"}, {"10", "100"}}, {"C"});
    // The line holds an empty X, a 7 for Y and an empty Force. An empty field moves on to the next
    // column without clearing the cell, so the forced 2 stays.
    ASSERT_TRUE(PasteText(grid, "\t7\t\r\n", 1, gcX));
    EXPECT_EQ(grid.Cell(gcX, 1), "0");
    EXPECT_EQ(grid.Cell(gcY, 1), "7");
    EXPECT_EQ(grid.Cell(gcForce, 1), "2");
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST(PasteTextTest, HundredsOfRowsGrowTheGrid) {
    // Starts without a single point, so each of the 500 lines has to add its own row.
    TPointGrid grid;
    std::string text;
    for (int i = 0; i < 500; ++i) text += std::to_string(i) + "\t" + std::to_string(2 * i) + "\r\n";
    ASSERT_TRUE(CheckPaste(text, gcX));
    ASSERT_TRUE(PasteText(grid, text, 1, gcX));
    ASSERT_EQ(grid.PointCount(), 500);
    // The first point brings no segment and each later one brings one, so 500 points have 499.
    // With no earlier letter to follow, they are C.
    EXPECT_EQ(grid.SegmentCount(), 499);
    EXPECT_EQ(grid.Cell(gcLabel, 500), "Point 499");
    EXPECT_EQ(grid.Cell(gcX, 500), "499");
    EXPECT_EQ(grid.Cell(gcY, 500), "998");
    EXPECT_EQ(grid.Segment(498), "C");
}

TEST(PasteTextTest, OverlongFieldOrBadTargetChangesNothing) {
    const TPointGrid before = MakeGrid({{"0", "0"}, {"10", "100"}}, {"C"});
    // The overlong field stands in the second line, behind a good one. A paste that wrote cells
    // while still checking would already have changed row 1 by then.
    const std::string overlong = "1\r\n" + std::string(PasteFieldLimit + 1, '2') + "\r\n3\r\n";
    // Row 0 is the header and the label column is not for pasting, so both targets are refused.
    // The casts to int give the tuples one common type, which the braced list needs.
    for (auto [text, row, column] :
         {std::tuple{overlong, 1, int(gcX)}, std::tuple{std::string("5\r\n"), 0, int(gcX)},
          std::tuple{std::string("5\r\n"), 1, int(gcLabel)}}) {
        TPointGrid grid = before;
        EXPECT_FALSE(PasteText(grid, text, row, column));
        EXPECT_EQ(grid.Rows, before.Rows);
        EXPECT_EQ(grid.Segments, before.Segments);
    }
}

TEST(PasteTextTest, BareLineFeedsStartEachLineInThePastedColumn) {
    // The return to the first column hangs on the carriage return, so a bare line feed has to be
    // given one before the text is checked and pasted.
    const std::string text = WithGridLineBreaks("1\t2\n3\t4\n5\t6\n7\t8\n");
    EXPECT_EQ(text, "1\t2\r\n3\t4\r\n5\t6\r\n7\t8\r\n");
    // A line feed that already has its carriage return must not get a second one.
    EXPECT_EQ(WithGridLineBreaks("1\r\n2\n"), "1\r\n2\r\n");
    ASSERT_TRUE(CheckPaste(text, gcX));
    TPointGrid grid;
    ASSERT_TRUE(PasteText(grid, text, 1, gcX));
    EXPECT_EQ(Column(grid, gcX), (Strings{"1", "3", "5", "7"}));
    EXPECT_EQ(Column(grid, gcY), (Strings{"2", "4", "6", "8"}));
}

TEST(CopyTextTest, SegmentColumnGivesTheLetterOfTheRowsSegment) {
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100"}, {"20", "50"}}, {"L", "S"});
    grid.SetCell(gcSpeed, 2, "12.5");
    // Row 2 gives its speed and the letter of the segment starting there, S. Row 3 is the last
    // point, which starts no segment and has no speed, so only the tab between two empty fields is
    // left.
    EXPECT_EQ(CopyText(grid, 2, gcSpeed, 3, gcSegment), "12.5\tS\r\n\t\r\n");
}

// The new point goes halfway to its neighbour (after the first point, so that the
// profile's ends stay) and splits that segment into two of its letter.
TEST(InsertDeleteTest, InsertPutsThePointHalfwayAndSplitsItsSegment) {
    struct TCase {
        int Row;
        Strings X, Y, Speed, Segments;
    };
    // The new point takes Y and Speed from the row it is inserted at. At row 1 it comes after that
    // row, with Y 0 and speed 3; at row 2 it comes before, with Y 100 and no speed, although X is
    // 5 both times. At row 3 X is (10 + 30) / 2 = 20 and the S segment is the one split.
    for (const TCase& c : {
             TCase{1, {"0", "5", "10", "30"}, {"0", "0", "100", "0"}, {"3", "3", "", ""},
                   {"L", "L", "S"}},
             TCase{2, {"0", "5", "10", "30"}, {"0", "100", "100", "0"}, {"3", "", "", ""},
                   {"L", "L", "S"}},
             TCase{3, {"0", "10", "20", "30"}, {"0", "100", "0", "0"}, {"3", "", "", ""},
                   {"L", "S", "S"}},
         }) {
        SCOPED_TRACE(c.Row);
        TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100"}, {"30", "0"}}, {"L", "S"});
        grid.SetCell(gcSpeed, 1, "3");
        InsertPointRow(grid, c.Row);
        EXPECT_EQ(Column(grid, gcX), c.X);
        EXPECT_EQ(Column(grid, gcY), c.Y);
        EXPECT_EQ(Column(grid, gcSpeed), c.Speed);
        EXPECT_EQ(grid.Segments, c.Segments);
        EXPECT_EQ(Labels(grid), (Strings{"Point 0", "Point 1", "Point 2", "Point 3"}));
    }
}

// Neither an X that is not a number nor a sum beyond the range gives a made-up X.
TEST(InsertDeleteTest, InsertHalvesOnlyWhatItCan) {
    // Where halving is impossible, because a neighbour is no number or does not exist, the point's
    // own X is repeated. In the last case the sum 2.25e4932 exceeds the long double range while
    // the middle, 1.125e4932, fits, so the two must not be added before halving.
    for (const auto& [points, x] :
         {std::pair{std::vector<std::vector<std::string>>{{"0", "0"}, {"abc", "1"}},
                    Strings{"0", "abc", "abc"}},
          std::pair{std::vector<std::vector<std::string>>{{"7", "0"}}, Strings{"7", "7"}},
          std::pair{std::vector<std::vector<std::string>>{{"1.1e4932", "0"}, {"1.15e4932", "1"}},
                    Strings{"1.1e4932", "1.125E4932", "1.15e4932"}}}) {
        TPointGrid grid = MakeGrid(points, {"C"});
        // PointCount is also the row of the last point, because the header takes row 0.
        InsertPointRow(grid, grid.PointCount());
        EXPECT_EQ(Column(grid, gcX), x);
    }
}

TEST(InsertDeleteTest, DeleteRemovesTheSegmentEndingAtThePoint) {
    // Row r is point r - 1, and the segment ending there has index r - 2. Deleting row 3 thus
    // removes the C at index 1 and joins the points on either side with the S that followed.
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "1"}, {"20", "2"}, {"30", "3"}}, {"L", "C", "S"});
    ASSERT_TRUE(DeletePointRow(grid, 3));  // point 2: segment 1 ends there
    EXPECT_EQ(Column(grid, gcX), (Strings{"0", "10", "30"}));
    EXPECT_EQ(grid.Segments, (Strings{"L", "S"}));
    EXPECT_EQ(Labels(grid), (Strings{"Point 0", "Point 1", "Point 2"}));

    ASSERT_TRUE(DeletePointRow(grid, 1));  // the first point takes the first segment
    EXPECT_EQ(Column(grid, gcX), (Strings{"10", "30"}));
    EXPECT_EQ(grid.Segments, (Strings{"S"}));
    EXPECT_EQ(Labels(grid), (Strings{"Point 0", "Point 1"}));

    EXPECT_FALSE(DeletePointRow(grid, 1));  // never below two points
    EXPECT_EQ(grid.PointCount(), 2);
}

TEST(InsertDeleteTest, DeleteOfLastRowKeepsCurrentRowInside) {
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "1"}, {"20", "2"}}, {"L", "C"});
    // The current row is the one about to go. Without the correction it would point below the last
    // row, which is 2 after the deletion.
    grid.CurrentRow = 3;
    ASSERT_TRUE(DeletePointRow(grid, 3));
    EXPECT_EQ(grid.CurrentRow, 2);
}

TEST(AppendPointTest, DownCopiesLastPointUpToTheRowLimit) {
    TPointGrid grid = MakeGrid({{"0", "0"}, {"10", "100", "4"}}, {"L"});
    grid.SetCell(gcSpeed, 2, "9");
    ASSERT_TRUE(AppendPointFromLast(grid));
    // The label is new and X, Y and Force are copied, but the speed of 9 is not.
    EXPECT_EQ(grid.Rows.back(), (TPointGridRow{"Point 2", "10", "100", "4", "", ""}));
    EXPECT_EQ(grid.Segments, (Strings{"L", "L"}));

    // The body is empty because the call itself adds the point; it returns false once the limit is
    // reached.
    while (AppendPointFromLast(grid)) {
    }
    EXPECT_EQ(grid.RowCount(), PointGridKeyboardRowLimit);
    // The row limit includes the header, so there is one point fewer than rows, and one segment
    // fewer than points.
    EXPECT_EQ(grid.SegmentCount(), PointGridKeyboardRowLimit - 2);
}

// Where the cursor ends after a key in a grid of four points: points grid column and
// row, the segment grid's row and which grid has the focus.
struct TKeyCase {
    const char* Name;
    bool FromSegments;
    int Column, Row, Segment;  // start
    TGridKey Key;
    int EndColumn, EndRow, EndSegment;
    bool EndInSegments;
};

class GridKeyTest : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(GridKeyTest, EndsWhereTheTableSays) {
    const TKeyCase& k = GetParam();
    const TGridCursor from{k.Column, k.Row, k.Segment, k.FromSegments};
    const TGridCursor end{k.EndColumn, k.EndRow, k.EndSegment, k.EndInSegments};
    // The 4 is the number of points. The segment grid answers with a cursor alone, while the
    // points grid can also ask for a new point; no case in the table does, since that is tested
    // separately below.
    if (k.FromSegments) {
        EXPECT_EQ(SegmentGridKey(from, k.Key, 4), end);
    } else {
        const TGridKeyMove move = PointsGridKey(from, k.Key, 4);
        EXPECT_EQ(move.Cursor, end);
        EXPECT_FALSE(move.AppendPoint);
    }
}

using K = TGridKey;

// Each case gives column, row and segment before the key and again after it, with a flag on either
// side for the focus being in the segment grid. Row and segment move together: Down from row 2
// with segment 0 gives row 3 with segment 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridKeyTest,
    ::testing::Values(
        TKeyCase{"RightOnFirstSpeedGoesToSecondX", false, 4, 1, 0, K::Right, 1, 2, 0, false},
        TKeyCase{"RightOnLaterSpeedEntersSegments", false, 4, 3, 1, K::Right, 3, 3, 1, true},
        TKeyCase{"RightInsideRow", false, 2, 2, 0, K::Right, 3, 2, 0, false},
        TKeyCase{"LeftOnXEntersSegmentEndingThere", false, 1, 3, 1, K::Left, 1, 3, 1, true},
        TKeyCase{"LeftOnFirstXStays", false, 1, 1, 0, K::Left, 1, 1, 0, false},
        TKeyCase{"LeftInsideRow", false, 3, 2, 0, K::Left, 2, 2, 0, false},
        TKeyCase{"UpFollowsWithSegment", false, 2, 4, 2, K::Up, 2, 3, 1, false},
        TKeyCase{"UpOnFirstRowStays", false, 2, 1, 0, K::Up, 2, 1, 0, false},
        TKeyCase{"DownFollowsWithSegment", false, 2, 2, 0, K::Down, 2, 3, 1, false},
        TKeyCase{"EnterStays", false, 2, 2, 0, K::Enter, 2, 2, 0, false},
        TKeyCase{"SegmentLeftGoesToSpeed", true, 1, 2, 1, K::Left, 4, 2, 1, false},
        TKeyCase{"SegmentUp", true, 2, 3, 1, K::Up, 2, 2, 0, true},
        TKeyCase{"SegmentRightGoesToNextX", true, 3, 3, 1, K::Right, 1, 4, 1, false},
        TKeyCase{"SegmentRightOnLastStays", true, 3, 4, 2, K::Right, 3, 4, 2, true},
        TKeyCase{"SegmentRightFromFirstRow", true, 3, 1, 0, K::Right, 3, 2, 0, true},
        TKeyCase{"SegmentDown", true, 2, 2, 0, K::Down, 2, 3, 1, true},
        TKeyCase{"SegmentDownOnLastStays", true, 2, 4, 2, K::Down, 2, 4, 2, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GridKeyTest, DownOnTheLastPointAppendsOneUpToTheRowLimit) {
    // The cursor returned already names row 3, which exists only after the caller has acted on
    // AppendPoint: the function is given the count of points, not the grid.
    const TGridKeyMove grows = PointsGridKey({gcY, 2, 0, false}, TGridKey::Down, 2);
    EXPECT_TRUE(grows.AppendPoint);
    EXPECT_EQ(grows.Cursor, (TGridCursor{gcY, 3, 1, false}));

    const int full = PointGridKeyboardRowLimit - 1;  // points, below the header row
    // At the limit the key does nothing at all, so the segment stays at 3 too.
    const TGridKeyMove stays = PointsGridKey({gcY, full, 3, false}, TGridKey::Down, full);
    EXPECT_FALSE(stays.AppendPoint);
    EXPECT_EQ(stays.Cursor, (TGridCursor{gcY, full, 3, false}));

    // A single point (read from a file) gets a second one; no segment to follow yet.
    const TGridKeyMove single = PointsGridKey({gcX, 1, 0, false}, TGridKey::Down, 1);
    EXPECT_TRUE(single.AppendPoint);
    // Row 2 is where the first segment ends, so the segment index is still 0.
    EXPECT_EQ(single.Cursor, (TGridCursor{gcX, 2, 0, false}));
}

TEST(SegmentLetterTest, SpaceCyclesAndOnlyLettersStay) {
    // Space goes round C, S and L; an empty cell or any other text starts again at C.
    EXPECT_EQ(NextSegmentLetter("C"), "S");
    EXPECT_EQ(NextSegmentLetter("S"), "L");
    EXPECT_EQ(NextSegmentLetter("L"), "C");
    EXPECT_EQ(NextSegmentLetter(""), "C");
    EXPECT_EQ(NextSegmentLetter("x"), "C");
    // A cell may hold more letters than Space can reach, and it may also be empty. Only a single
    // capital from this set is accepted, so "c" and "CS" fail.
    for (const char* ok : {"", "C", "L", "S", "D", "P", "H", "Y", "M", "T", "V"})
        EXPECT_TRUE(IsSegmentCellText(ok)) << ok;
    for (const char* bad : {"c", "CS", " ", "X", "m", "d"}) EXPECT_FALSE(IsSegmentCellText(bad)) << bad;
}

}  // namespace
}  // namespace pravix
