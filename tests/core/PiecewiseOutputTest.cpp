/*
 * Checks how a piecewise law chooses its source, solves a sector and writes it out, whatever it
 * has shown or written before. A law can hold a grid for its current sector: Update takes those
 * cells into the sector's points, while GenerateSector writes from the points. Several tests
 * therefore compare a law that has served other sectors or states with a fresh one. The rest fix
 * the grid texts, the reading of cells, the output by move type, selection in the plot and the
 * handling of extreme input.
 */
#include <gtest/gtest.h>

#include <random>

#include "text/FormatGeneral.h"
#include "PiecewiseTestSupport.h"

using namespace pravix;
using namespace pravix::testing;

namespace {

// A piecewise sector as the file reader leaves it: points, no samples.
TSector FileSector(const std::vector<TPointNode>& points, int moveType = 3) {
    TSector s;
    s.ProfileClass = pcPiecewise;
    s.MoveType = moveType;
    s.TableLength = 11;
    for (const auto& p : points) s.AppendPoint(p);
    return s;
}

// The kind belongs to the segment that starts at this point, so the last point's kind describes no
// segment.
TPointNode Node(int index, long double x, long double y, int kind, bool forceSet = false,
                long double force = 0) {
    TPointNode p;
    p.Index = index;
    p.X = x;
    p.Y = y;
    p.SegmentKind = kind;
    p.ForceSet = forceSet;
    p.Force = force;
    return p;
}

// Update is not called here, so a sector that was never applied has to be solved by GenerateSector
// itself.
std::vector<std::string> Generate(TPiecewiseCurve& law, TSector& s) {
    TListing listing;
    law.GenerateSector(s, listing, 1, 0);
    return listing.Lines();
}

// A copy and a new law keep solutions of other sectors out of this result, which serves as the
// reference for a shared law.
std::vector<std::string> AloneGenerate(const TSector& original) {
    TSector s(original);
    TPiecewiseCurve law;
    law.Update(s);
    return Generate(law, s);
}

}  // namespace

TEST(PiecewiseOwnPoints, EverySectorIsWrittenFromItsOwnPoints) {
    TSector a = FileSector({Node(0, 0, 0, 2), Node(1, 10, 40, 2), Node(2, 20, 100, 0)});
    TSector b = FileSector({Node(0, 0, 5, 0), Node(1, 4, 9, 1), Node(2, 8, 20, 0)}, 0);
    const auto aloneA = AloneGenerate(a);
    const auto aloneB = AloneGenerate(b);
    ASSERT_NE(aloneA, aloneB);

    TPiecewiseCurve law;
    law.Sector = &a;
    law.Grid = GridFromSector(a);  // a is on screen
    // Saving before anything was applied, then listing every sector, then saving.
    EXPECT_EQ(Generate(law, a), aloneA);
    // The grid still holds a at this point, so its cells must not leak into b.
    EXPECT_EQ(Generate(law, b), aloneB);
    law.Update(a);
    law.Update(b);
    EXPECT_EQ(Generate(law, a), aloneA);
    EXPECT_EQ(Generate(law, b), aloneB);
    EXPECT_EQ(Generate(law, a), aloneA);
    // The table of the sector never shown is its real curve, not zeros.
    bool moved = false;
    // The table counts from the first point's Y, so the final 20 appears as 15. Looking at the
    // reference is enough, because the shared law's lines were found equal to it.
    for (const auto& line : aloneB)
        if (line.rfind("TABLE(", 0) == 0 && line.find(",15)") != std::string::npos) moved = true;  // 20 - 5
    EXPECT_TRUE(moved);
}

// Points put back behind the law's back (an undo) are written as they are now,
// and the kept solutions of either state still serve it when it returns.
TEST(PiecewiseOwnPoints, AKeptSolutionServesOnlyTheSectorItWasMadeFor) {
    TSector a = FileSector({Node(0, 0, 0, 0), Node(1, 10, 100, 1)});
    TPiecewiseCurve law;
    const auto first = Generate(law, a);
    // The point is changed without Update, so Generate must notice from the points themselves that
    // the earlier solution no longer fits.
    a.Points->Next->Y = 50;
    const auto second = Generate(law, a);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, AloneGenerate(a));
    a.Points->Next->Y = 100;
    EXPECT_EQ(Generate(law, a), first);
}

TEST(PiecewiseOwnPoints, UnappliedGridEditsAreNotWritten) {
    TSector a = FileSector({Node(0, 0, 0, 0), Node(1, 10, 100, 0)});
    TPiecewiseCurve law;
    law.Sector = &a;
    law.Grid = GridFromSector(a);
    law.Update(a);
    const auto applied = Generate(law, a);
    // Row 0 is the header, so row 2 is point 1. Segments has no header, and its index 0 is the
    // segment from point 0 to point 1.
    law.Grid.SetCell(gcY, 2, "300");
    law.Grid.Segments[0] = "C";
    EXPECT_EQ(Generate(law, a), applied);
    law.Update(a);
    EXPECT_NE(Generate(law, a), applied);
    EXPECT_EQ(a.Points->Next->Y, 300);
}

TEST(PiecewiseOwnPoints, GridOfAnotherCurrentSectorIsNotItsSource) {
    TSector a = FileSector({Node(0, 0, 0, 0), Node(1, 10, 100, 0)}, 0);
    TSector other = FileSector({Node(0, 0, 0, 0), Node(1, 1, 1, 0)}, 0);
    TPiecewiseCurve law;
    law.Grid = GridFromSector(a);
    law.Grid.SetCell(gcY, 2, "-999");  // an edit on screen
    law.Sector = &other;               // the window moved on to another sector
    // The grid was made from a, but the current sector is another one, so Update must use a's own
    // points and leave the −999 aside.
    law.Update(a);
    EXPECT_EQ(a.Points->Next->Y, 100);
}

TEST(PiecewiseGridBuild, MatchesTheEditorsView) {
    TSector s = FileSector({Node(0, 0.1L, -2.5L, 2), Node(1, 1.0L / 3, 1e20L, 3, true, 7),
                            Node(2, 12345678.5L, 0, 0, true, 0)});
    s.LeadInSpeed = 12345;
    s.LeadOutAccel = 0.00001L;
    TPointGrid g = GridFromSector(s);
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Rows[0], PointGridHeader());
    EXPECT_EQ(g.Rows[1], (TPointGridRow{"Point 0", "0.1", "-2.5", "", "", ""}));
    EXPECT_EQ(g.Rows[2], (TPointGridRow{"Point 1", "0.333333333333333", "1E20", "7", "", ""}));
    // A forced speed of 0 shows as 0, while point 0, which forces none, has an empty cell.
    EXPECT_EQ(g.Rows[3], (TPointGridRow{"Point 2", "12345678.5", "0", "0", "", ""}));
    EXPECT_EQ(g.Segments, (std::vector<std::string>{"S", ""}));
    // Lead values show four significant digits; the X and Y cells keep up to fifteen.
    EXPECT_EQ(g.LeadInSpeedText, "1.235E004");
    EXPECT_EQ(g.LeadOutAccelText, "1E-005");
    EXPECT_EQ(g.LeadInAccelText, "0");
    EXPECT_EQ(g.Source, &s);

    TPointGrid empty = GridFromSector(TSector());
    EXPECT_EQ(empty.PointCount(), 2);
    EXPECT_EQ(empty.Cell(gcX, 2), "0");
    EXPECT_EQ(empty.Cell(gcLabel, 2), "Point 1");
    EXPECT_EQ(empty.Segments, (std::vector<std::string>{"C"}));
}

TEST(PiecewiseGridBuild, ParseCellIsLenient) {
    // Apart from blanks around it, the whole text must be a plain decimal number: 1.2.3 gives 0
    // and not 1.2. Texts such as nan, inf or 1e99999 also give 0, so they bring no infinity or NaN
    // into the solve.
    const std::pair<const char*, long double> cases[] = {
        {"", 0}, {"-", 0}, {"12.5", 12.5L}, {" -3 ", -3}, {"1e3", 1000}, {"abc", 0},
        {"1.2.3", 0}, {"nan", 0}, {"inf", 0}, {"1e99999", 0}, {"0x10", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseCell(text), value) << text;
}

TEST(PiecewiseOutput, MovePolyTakesTheYCellTextAndTheXDifference) {
    TShownSector t({{"0", "0", ""}, {"2.5", "", ""}, {"10", "7", ""}}, {"L", "L"});
    t.Sector.MoveType = 3;
    t.Sector.MoveAxis = 4;
    t.Update();
    TListing listing;
    t.Law.WriteMovePoly(t.Sector, listing);
    ASSERT_EQ(listing.Lines().size(), 4u);
    EXPECT_EQ(listing.Lines()[1], "moveax = 4");
    // X is written as the distance from the previous point, 10 − 2.5 = 7.5 for the second move. Y
    // is the cell's text, so an empty cell leaves nothing between the commas although it counts as
    // 0.
    EXPECT_EQ(listing.Lines()[2].rfind("MOVEPOLY(2.5,,3,0,0,", 0), 0u) << listing.Lines()[2];
    EXPECT_EQ(listing.Lines()[3].rfind("MOVEPOLY(7.5,7,3,", 0), 0u) << listing.Lines()[3];
}

TEST(PiecewiseOutput, SpanAndTableByMoveType) {
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}}, {"L"}, true, 3);
    t.Update();
    const std::pair<int, long double> spans[] = {{0, 3}, {1, 500}, {2, 500}, {3, 500}, {4, 0}};
    for (const auto& [moveType, span] : spans) {
        t.Sector.MoveType = moveType;
        EXPECT_EQ(t.Law.XSpan(t.Sector), span) << moveType;
        TListing table;
        // The last argument is added to each table value: 0, 25 and 100 become 1, 26 and 101. The
        // extra 0.00004 shows that the output is rounded.
        t.Law.WriteFormula(t.Sector, table, 1.00004L);
        if (moveType == 3) {
            EXPECT_TRUE(table.Lines().empty());
        } else {
            EXPECT_EQ(table.Lines(), (std::vector<std::string>{"' set the variables", "points = 3",
                                                               "' store the table points",
                                                               "TABLE(tablestart,1,26,101)", ""}));
        }
    }
}

TEST(PiecewiseOutput, EvaluateReadsTheSampleOfTheNearestTablePointInAnyOrder) {
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}}, {"L"}, true, 3);
    t.Update();
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, 1), 100);
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, 0.5L), 25);
    // Three table points lie 0.5 apart, so 0.3 takes the middle sample, 25, and not the curve's
    // own 9.
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, 0.3L), 25);
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, 1), 100);
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, 0), 0);
    EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Speed, 0.5L), 10);
    for (long double x : {-1.0L, 1.5L}) EXPECT_EQ(t.Law.Evaluate(t.Sector, TDerivative::Position, x), 0) << x;
    EXPECT_EQ(t.Law.Evaluate(t.Sector, static_cast<TDerivative>(7), 0), 0);
    // The graph marks no end value for the law.
    EXPECT_EQ(t.Law.EndMark(t.Sector, TDerivative::Position), 0);
    TSectorRange r = t.Law.AnalyseRange(t.Sector, TDerivative::Acceleration);
    EXPECT_EQ(r.Maximum, 2);
    EXPECT_EQ(r.LastValue, 2);
}

TEST(PiecewiseOutput, TableLengthBelowTwo) {
    // One table point is the curve at the first point; none gives no samples.
    const std::pair<int, std::size_t> cases[] = {{1, 1}, {0, 0}, {-5, 0}};
    for (const auto& [length, samples] : cases) {
        TShownSector t({{"3", "0", ""}, {"10", "100", ""}}, {"L"}, true, length);
        t.Update();
        EXPECT_EQ(t.Sector.Samples[0].size(), samples) << length;
        // The speed is written back even without samples: L from rest over 7 in X and 100 in Y
        // ends at 2 · 100 / 7, about 28.57.
        EXPECT_EQ(t.Law.Grid.Cell(gcSpeed, 2), "28.57") << length;
        TListing listing;
        t.Law.GenerateSector(t.Sector, listing, 1, 0);
        EXPECT_EQ(listing.Lines()[listing.Lines().size() - 3], length == 1 ? "TABLE(tablestart,0)" : "TABLE(tablestart)");
    }
}

TEST(PiecewiseOutput, SegmentColoursAndSelectionFollowTheCurrentRow) {
    TShownSector t({{"0", "0", ""}, {"10", "5", ""}, {"20", "10", ""}}, {"L", "L"});
    t.Law.Grid.CurrentRow = 2;
    // Row 2 is the middle point. The segment that ends there is red and the one that starts there
    // yellow; with row 1 current, the second segment keeps the given colour.
    EXPECT_EQ(t.Law.PlotColor(clGreen, 0.25L), clRed);
    EXPECT_EQ(t.Law.PlotColor(clGreen, 0.75L), clYellow);
    t.Law.Grid.CurrentRow = 1;
    EXPECT_EQ(t.Law.PlotColor(clGreen, 0.75L), clGreen);
    // A press selects the row of the point where the pressed segment ends, so row 1 is not among
    // the results.
    const std::pair<int, int> presses[] = {{10, 2}, {40, 2}, {150, 2}, {300, 3}, {470, 3}};
    for (const auto& [x, row] : presses) {
        t.Law.SelectAt(480, x, 0);
        EXPECT_EQ(t.Law.Grid.CurrentRow, row) << x;
    }
    // The row was 3 before this call, so 2 is a new choice and not a leftover.
    t.Law.SelectAt(80, 100, 0);  // no plot area at all
    EXPECT_EQ(t.Law.Grid.CurrentRow, 2);
}

// Whatever a file holds, solving and writing neither fails nor writes numbers
// that are not numbers.
TEST(PiecewiseRobustness, AnyPointListSolvesAndWritesFiniteText) {
    std::mt19937 random(20261220);
    const long double xs[] = {0, 0, 1e-4000L, 1e4000L, -1e4000L, 3, 1e-9L, 7.0L / 3};
    for (int trial = 0; trial < 40; ++trial) {
        const int count = trial == 0 ? 3000 : 1 + static_cast<int>(random() % 60);
        std::vector<TPointNode> nodes;
        long double x = 0;
        for (int i = 0; i < count; ++i) {
            // One trial in four draws X from the list, so it may repeat or run backwards. In the
            // others X grows by at least 0.5 a step.
            if (trial % 4 == 1) x = xs[random() % 8];  // anything, equal values included
            else x += 0.5L + static_cast<long double>(random() % 100) / (trial % 4 == 2 ? 1e6L : 10);
            long double y = (trial % 5 == 3) ? xs[random() % 8] : static_cast<long double>(random() % 2000) - 1000;
            nodes.push_back(Node(i, x, y, static_cast<int>(random() % 5), random() % 7 == 0,
                                 static_cast<long double>(random() % 50)));
        }
        // Type 0 runs the table writer and type 3 the MOVEPOLY writer on the same points.
        for (int moveType = 0; moveType <= 3; moveType += 3) {
            TSector s = FileSector(nodes, moveType);
            // After trial 0 the length lies between −5 and 294, which allows tables without
            // points.
            s.TableLength = trial == 0 ? 2000 : static_cast<int>(random() % 300) - 5;
            s.LeadInSpeedSet = random() % 2;
            s.LeadOutAccelSet = random() % 2;
            TPiecewiseCurve law;
            law.Update(s);
            TListing listing;
            law.GenerateSector(s, listing, 1, 0);
            ASSERT_EQ(s.PointCount(), count);
            for (const auto& line : listing.Lines()) {
                ASSERT_EQ(line.find("nan"), std::string::npos) << line;
                ASSERT_EQ(line.find("inf"), std::string::npos) << line;
            }
        }
    }
    // Unreadable cells on screen count as 0.
    TShownSector t({{"x", "?", "-"}, {"1,5", "..", "1e"}, {"9", "-", ""}}, {"Q", "S"});
    t.Update();
    TListing listing;
    t.Sector.MoveType = 3;
    t.Law.GenerateSector(t.Sector, listing, 1, 0);
    // Update stores the parsed cells in the sector's points, so the unreadable first X arrives
    // there as 0.
    EXPECT_EQ(t.Sector.Points->X, 0);
    for (const auto& line : listing.Lines()) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

TEST(PiecewiseOwnPoints, OpenedAndSavedAgainGivesTheSameSection) {
    for (int moveType : {0, 3}) {
        // 1/3 and 2/7 have no finite decimal form, so they test whether the written texts survive
        // being read again.
        TSector s = FileSector({Node(0, 1.0L / 3, 2.0L / 7, 2), Node(1, 5, 12.5L, 2, true, 3.25L),
                                Node(2, 9.75L, 40, 1), Node(3, 14, 41, 0)},
                               moveType);
        s.LeadInSpeed = 1.23456789L;
        TPiecewiseCurve writer;
        const auto first = Generate(writer, s);
        std::vector<std::string> header;
        // Only comment lines go to the reader, without the section's first and closing lines. The
        // points must be recoverable from them alone, and the program lines are generated anew.
        for (std::size_t i = 1; i < first.size(); ++i)
            if (first[i].rfind("'", 0) == 0 && first[i].rfind("'Stop Pravix Sector", 0) != 0)
                header.push_back(first[i]);
        TSector reread;
        TPiecewiseCurve reader;
        ASSERT_TRUE(reader.ParseHeader(reread, header));
        EXPECT_EQ(Generate(reader, reread), first) << moveType;
    }
}
