/*
 * Feeds CSV text to ReadPointsCsv and checks what comes back: a linked list of points, or an error
 * with its line number and no points. Rows flattens the list into plain TRow values, and
 * ExpectRows compares those field by field with an array or with the rows of another import. The
 * last test carries the result one step further, moving the list into a sector with
 * MakePiecewiseSector. A timing test bounds how long a large text may take to read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "document/PointImport.h"
#include "model/SectorList.h"

using namespace pravix;

namespace {

struct TRow {
    long double X, Y, Force;
    bool ForceSet;
    int Kind;
};

// Copies the values out of the nodes, so the rows stay usable after a temporary import, and its
// list, is gone.
std::vector<TRow> Rows(const TPointImport& import) {
    std::vector<TRow> rows;
    for (const TPointNode* p = import.Points; p; p = p->Next)
        rows.push_back({p->X, p->Y, p->Force, p->ForceSet, p->SegmentKind});
    return rows;
}

// The loop runs over rows alone, so expected must hold at least as many entries; callers assert
// the two sizes first. Force is compared even where ForceSet is false, so a row without a force
// must still carry 0.
template <typename TExpected>
void ExpectRows(const std::vector<TRow>& rows, const TExpected& expected) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].X, expected[i].X) << i;
        EXPECT_EQ(rows[i].Y, expected[i].Y) << i;
        EXPECT_EQ(rows[i].ForceSet, expected[i].ForceSet) << i;
        EXPECT_EQ(rows[i].Force, expected[i].Force) << i;
        EXPECT_EQ(rows[i].Kind, expected[i].Kind) << i;
    }
}

}  // namespace

TEST(PointImportTest, ReadsEveryFormOfRow) {
    const TPointImport import = ReadPointsCsv(
        "\xEF\xBB\xBF" "X, Y, Force, Kind\r\n"
        "0,0\r\n"
        "\r\n"
        " 10 , 100 , 2.5 , l\r\n"
        "20,50,C\r\n"
        "30,60,,\r\n"
        "40,70,-1\n",
        skLinear);
    ASSERT_TRUE(import.Ok()) << import.Error;
    const std::vector<TRow> rows = Rows(import);
    ASSERT_EQ(rows.size(), 5u);
    // The third field may be a force or a kind: "20,50,C" gives skContinuous and no force, while
    // "40,70,-1" gives a force of -1 and the default kind. Empty fields, as in "30,60,,", leave
    // both unset.
    const TRow expected[] = {{0, 0, 0, false, skLinear},
                             {10, 100, 2.5L, true, skLinear},
                             {20, 50, 0, false, skContinuous},
                             {30, 60, 0, false, skLinear},
                             {40, 70, -1, true, skLinear}};
    ExpectRows(rows, expected);
    int index = 0;
    // Indexes run from 0 without gaps: neither the header nor the blank line uses one up.
    for (const TPointNode* p = import.Points; p; p = p->Next) EXPECT_EQ(p->Index, index++);
    EXPECT_EQ(Rows(ReadPointsCsv("0,0\n1,1\n"))[0].Kind, skSpline) << "S unless told otherwise";
}

// Spreadsheets that quote every field write the same rows: each reads as its bare
// text would, and a quote that does not close its field is refused as before.
TEST(PointImportTest, QuotedFieldsReadAsTheirText) {
    const TPointImport quoted = ReadPointsCsv("\"X\",\"Y\",\"Force\",\"Kind\"\r\n\"0\",\"0\"\r\n"
                                              " \"10\" ,\"100\",\"2.5\",\"L\"\r\n\"20\",\"50\",\"\",\"\"\r\n");
    const TPointImport bare = ReadPointsCsv("X,Y,Force,Kind\r\n0,0\r\n10,100,2.5,L\r\n20,50,,\r\n");
    ASSERT_TRUE(quoted.Ok()) << quoted.Error;
    const std::vector<TRow> rows = Rows(quoted), expected = Rows(bare);
    ASSERT_EQ(rows.size(), expected.size());
    ExpectRows(rows, expected);
    // The unclosed quote stays part of the field, so the message quotes the text "1 with its own
    // quote inside.
    EXPECT_EQ(ReadPointsCsv("0,0\n\"1,5\n").Error, "line 2: X \"\"1\" is not a number");
}

TEST(PointImportTest, RefusesARowByItsLineNumber) {
    struct {
        const char* Text;
        int Line;
        const char* Error;
    } cases[] = {
        {"x,y\n0,0\n1,abc\n", 3, "line 3: Y \"abc\" is not a number"},
        {"0,0\n\n1,2\nfoo,3\n", 4, "line 4: X \"foo\" is not a number"},
        {"0,0\n1,2,3,4,5\n", 2, "line 2: more than four fields (X, Y, Force, Kind)"},
        {"0,0\n7\n", 2, "line 2: a row needs X and Y"},
        {"0,0\n1,2,x,S\n", 2, "line 2: Force \"x\" is not a number"},
        {"0,0\n1,2,3,Q\n", 2, "line 2: Kind \"Q\" is not a segment letter (L, C, S, D, P, H, Y, M, T or V)"},
        {"0,0\n1,2\n1,3\n", 3, "line 3: X 1 is not greater than the previous row's"},
        {"0,0\n1e99999,2\n", 2, "line 2: X \"1e99999\" is not a number"},
        {"X,Y\n5,5\n", 0, "a piecewise sector needs at least two points; the file has 1"},
        {"", 0, "a piecewise sector needs at least two points; the file has 0"},
    };
    for (const auto& c : cases) {
        const TPointImport import = ReadPointsCsv(c.Text);
        EXPECT_FALSE(import.Ok()) << c.Text;
        EXPECT_EQ(import.ErrorLine, c.Line) << c.Text;
        EXPECT_EQ(import.Error, c.Error) << c.Text;
        // Good rows read before the bad one are not handed out either.
        EXPECT_EQ(import.Points, nullptr) << c.Text;
    }
}

TEST(PointImportTest, AHundredThousandRowsInWellUnderASecond) {
    std::string text = "X,Y\n";
    // The whole part of X grows by 1 each time, so X keeps rising although the decimal falls back:
    // 6.6, 7.0, 8.1.
    for (int i = 0; i < 100000; ++i)
        text += std::to_string(i) + "." + std::to_string(i % 7) + "," + std::to_string(i % 1000) +
                ".25\n";
    // The clock starts once the text is built, so only the reading is timed.
    const auto start = std::chrono::steady_clock::now();
    const TPointImport import = ReadPointsCsv(text);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(import.Ok()) << import.Error;
    EXPECT_EQ(import.Points.Last()->Index, 99999);
    EXPECT_LT(took, std::chrono::milliseconds(500));
}

TEST(PointImportTest, TheSectorTakesThePointsAndNewDefaults) {
    TSector sector;
    // These three values differ from the ones expected below, so the checks pass only if the call
    // overwrites them.
    sector.ProfileClass = pcSin;
    sector.MoveDistance = 7;
    sector.TableLength = 5;
    TPointImport import = ReadPointsCsv("0,0\n10,100\n");
    MakePiecewiseSector(sector, std::move(import.Points));
    EXPECT_EQ(sector.ProfileClass, pcPiecewise);
    EXPECT_EQ(sector.TableLength, 101);
    EXPECT_EQ(sector.MoveDistance, 100);
    ASSERT_EQ(sector.PointCount(), 2);
    EXPECT_EQ(sector.LastPoint()->Index, 1);
}
