/*
 * Types points into a grid, applies them with Update and checks what the piecewise law makes of
 * them: solved rows, samples, write-back into the grid and generated program lines. Update turns
 * the grid into the sector's point list, checks the X order, then solves the segments and fills
 * the samples, so the reads of Solution, Samples, At and the listings come after it. Solved
 * positions are relative to the first point's Y, while grid cells hold absolute values. A solved
 * row starts with its number of terms; the coefficients follow, measured from the segment's start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "text/FormatGeneral.h"
#include "PiecewiseTestSupport.h"

using namespace pravix;
using namespace pravix::testing;

// Starting from rest, a Linear segment has constant acceleration a = 2 * 100 / 10^2 = 2, so it
// arrives with speed 2 * 10 = 20. Halfway, at X = 5, that gives position 2 / 2 * 25 = 25 and speed
// 10.
TEST(PiecewiseLinear, WorkedExampleFromRestToHundred) {
    // Each point is X, Y and forced speed as typed text, followed by one letter per segment, the
    // state of the boundary boxes and the number of samples. Eleven samples over 0 to 10 put one
    // on each whole X.
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}}, {"L"}, true, 11);
    t.Sector.MoveType = 3;
    t.Update();
    EXPECT_TRUE(t.Prompts.Messages.empty());
    // Sample i lies at X = i.
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Sector.Samples[0][5]), 25.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Sector.Samples[1][5]), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Sector.Samples[2][5]), 2.0);
    EXPECT_EQ(t.Solution.PointPositions[1], 100);
    EXPECT_EQ(t.Solution.PointSpeeds[1], 20);
    EXPECT_EQ(t.Solution.PointAccels[1], 2);
    ASSERT_EQ(t.Solution.Rows.size(), 1u);
    // Three terms, then position, speed and acceleration at the segment's start. The third
    // coefficient is the full acceleration 2, not the factor of x^2; the halving happens only when
    // the MOVEPOLY line is written.
    EXPECT_EQ(t.Solution.Rows[0], (TVector{3, 0, 0, 2, 0, 0, 0, 0, 0}));
    // Grid rows count points from 1 and the solution's vectors from 0, so row 2 shows
    // PointSpeeds[1].
    EXPECT_EQ(t.Law.Grid.Cell(gcSpeed, 1), "0");
    EXPECT_EQ(t.Law.Grid.Cell(gcSpeed, 2), "20");
    TListing listing;
    t.Law.GenerateSector(t.Sector, listing, 1, 0);
    const auto& lines = listing.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "' set the variables");
    EXPECT_EQ(lines[lines.size() - 3], "moveax = 0");
    // The square term is half the acceleration: 1 * 10^2 reaches 100.
    EXPECT_EQ(lines[lines.size() - 2], "MOVEPOLY(10,100,3,0,0,1) AXIS(moveax)");
    EXPECT_EQ(lines.back(), "'Stop Pravix Sector1");
    // With this move type the sector is written as polynomials alone; a table line here would mean
    // the samples had been written too.
    for (const auto& line : lines) EXPECT_EQ(line.find("TABLE("), std::string::npos) << line;
}

// Past the last point the last segment's polynomial runs on: at 20 it gives 2 / 2 * 20^2 = 400
// with speed 2 * 20 = 40. Before the first point nothing is evaluated: at -1 the same parabola
// would give position 1 and speed -2, so the zeros show that it is not used there.
TEST(PiecewiseLinear, ExtrapolatesBeyondTheLastPointAndIsZeroBeforeTheFirst) {
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}}, {"L"});
    t.Update();
    long double p, v, a;
    t.At(20, p, v, a);
    EXPECT_EQ(p, 400);
    EXPECT_EQ(v, 40);
    EXPECT_EQ(a, 2);
    t.At(-1, p, v, a);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(a, 0);
}

TEST(PiecewiseLinear, ForcedEndSpeedDecidesTheEndPosition) {
    // Y cells hold absolute values: the written-back Y of the forced point is the
    // curve's position plus the first point's Y.
    TShownSector t({{"0", "50", ""}, {"10", "150", "4"}}, {"L"});
    t.Update();
    // a = 4 / 10, position at 10 = 0.4 / 2 * 100 = 20, absolute 70.
    EXPECT_EQ(t.Law.Grid.Cell(gcY, 2), "70");
    // The typed speed survives the write-back and only Y gives way to it: 150 becomes 70.
    EXPECT_EQ(t.Law.Grid.Cell(gcSpeed, 2), "4");
    // The first Y is the offset of all the others, so it must come back unchanged, or the whole
    // curve would shift at the next Apply.
    EXPECT_EQ(t.Law.Grid.Cell(gcY, 1), "50");
}

// The forced segment has a = 5 / 10 = 0.5 and reaches 0.5 / 2 * 100 = 25 instead of the typed 100.
// From there, with speed 5, the second segment needs 25 + 5 * 10 + a / 2 * 100 = 150, so a = 1.5,
// the last nonzero entry of its row.
TEST(PiecewiseLinear, SegmentAfterAForcedSpeedEndsAtItsTypedY) {
    TShownSector t({{"0", "0", ""}, {"10", "100", "5"}, {"20", "150", ""}}, {"L", "L"}, true, 21);
    t.Update();
    // The forced segment arrives at 25; the next one starts there and still ends
    // at 150, in the first Apply.
    EXPECT_EQ(t.Solution.PointPositions[1], 25);
    EXPECT_EQ(t.Solution.PointPositions[2], 150);
    EXPECT_EQ(t.Sector.Samples[0].back(), 150);
    EXPECT_EQ(t.Solution.Rows[1], (TVector{3, 25, 5, 1.5L, 0, 0, 0, 0, 0}));
}

TEST(PiecewiseLinear, WrittenBackYKeepsItsDigitsToTheThousandth) {
    const std::pair<const char*, const char*> cases[] = {
        {"12345.6", "12345.6"},
        {"1.23456", "1.235"},
        {"-0.0004", "0"},
        {"123456789.1234", "123456789.123"},
        {"-2.5e-7", "0"},
    };
    // Rounding is to three decimals, not to a number of significant digits, so the nine digits
    // before the point of 123456789.1234 all stay. Values that round to nothing must be written as
    // "0", without a minus sign.
    for (const auto& [typed, written] : cases) {
        // A forced first point stays where it is typed.
        TShownSector t({{"0", typed, "0"}, {"10", "20000", ""}}, {"L"});
        t.Update();
        EXPECT_EQ(t.Law.Grid.Cell(gcY, 1), written) << typed;
    }
}

// Blanks alone leave the speed free, so the segment arrives at 2 * 100 / 10 = 20. A lone minus,
// even between blanks, is a forced speed of 0, which is why ForceSet has to be kept apart from the
// value.
TEST(PiecewiseUpdate, ForceCellOfBlanksIsEmpty) {
    for (const char* force : {" ", "  \t"}) {
        TShownSector t({{"0", "0", ""}, {"10", "100", force}}, {"L"});
        t.Update();
        EXPECT_FALSE(t.Sector.Points->Next->ForceSet);
        EXPECT_EQ(t.Solution.PointSpeeds[1], 20);
        EXPECT_EQ(t.Law.Grid.Cell(gcY, 2), "100");  // not written back
        // The cell still holds its blanks, yet the grid counts as applied: the comparison goes by
        // meaning, not by text.
        EXPECT_TRUE(GridMatchesSector(t.Law.Grid, t.Sector));
    }
    TShownSector minus({{"0", "0", ""}, {"10", "100", " - "}}, {"L"});
    minus.Update();
    EXPECT_TRUE(minus.Sector.Points->Next->ForceSet);
    EXPECT_EQ(minus.Solution.PointSpeeds[1], 0);
}

// Apply writes back the positions of forced points; applying again without an
// edit must then write the same program, and every point without a forced speed
// is reached at its typed Y from the first Apply on.
TEST(PiecewiseForcedSpeeds, ApplyIsRepeatableAndReachesTypedPoints) {
    struct TCase {
        const char* name;
        std::vector<TGridPoint> points;
        std::vector<std::string> letters;
    };
    const std::vector<TCase> cases = {
        {"L after forced", {{"0", "0", ""}, {"10", "100", "5"}, {"20", "150", ""}}, {"L", "L"}},
        {"C after forced", {{"0", "0", ""}, {"10", "100", "5"}, {"20", "150", ""}}, {"L", "C"}},
        {"S after forced", {{"0", "0", ""}, {"10", "100", "4"}, {"20", "150", ""}, {"30", "160", ""}},
         {"L", "S", "S"}},
        {"forced runs", {{"0", "0", ""}, {"10", "30", ""}, {"20", "50", "5"}, {"30", "60", ""}, {"40", "80", "1"},
                         {"50", "100", ""}},
         {"S", "S", "S", "S", "L"}},
        {"forced ends", {{"0", "1.23456", "2"}, {"10", "40", ""}, {"20", "90.00049", "3"}}, {"L", "L"}},
        {"forced ends C S", {{"0", "-3.3", "1"}, {"7", "40.7", ""}, {"15", "90", "0.5"}}, {"C", "S"}},
        {"mixed", {{"0", "0", ""}, {"10", "40", "1"}, {"20", "50", "2"}, {"30", "90", ""}, {"35", "95", "2.5"},
                   {"41", "12345.6", ""}},
         {"C", "L", "S", "L", "L"}},
    };
    for (const auto& c : cases) {
        TShownSector t(c.points, c.letters, false, 41);
        // One Apply followed by both ways of writing the sector, joined into one list, so that a
        // difference in either the generated sector or the polynomial lines shows up. The listings
        // are new on each call; otherwise lines of earlier calls would pile up and the comparison
        // would fail.
        auto apply = [&t] {
            t.Update();
            TListing table, movepoly;
            t.Law.GenerateSector(t.Sector, table, 1, 0);
            t.Law.WriteMovePoly(t.Sector, movepoly);
            std::vector<std::string> lines = table.Lines();
            lines.insert(lines.end(), movepoly.Lines().begin(), movepoly.Lines().end());
            return lines;
        };
        apply();
        ASSERT_TRUE(t.Prompts.Messages.empty()) << c.name;
        // Typed values are taken from the case, not from the grid, because Update has by now
        // overwritten the Y cells of forced points.
        const long double y0 = ParseCell(c.points[0].Y);
        for (std::size_t j = 1; j < c.points.size(); ++j) {
            // A forced speed decides where its point ends up, so the typed Y is no target there.
            if (!c.points[j].Force.empty()) continue;
            const long double typed = ParseCell(c.points[j].Y) - y0;
            EXPECT_NEAR(static_cast<double>(t.Solution.PointPositions[j]), static_cast<double>(typed), 1e-9)
                << c.name << ", point " << j;
        }
        // The last sample lies on the last point, so the table has to arrive at the typed Y as
        // well, unless that point's speed is forced.
        if (c.points.back().Force.empty()) {
            EXPECT_NEAR(static_cast<double>(t.Sector.Samples[0].back()),
                        static_cast<double>(ParseCell(c.points.back().Y) - y0), 1e-9)
                << c.name;
        }
        // The second run is the reference, not the first. Write-back rounds forced points: a first
        // Y typed as 1.23456 becomes 1.235, so the next point, at 40, moves from 38.76544 to
        // 38.765 above it. Only from the second run on does the solver start from cells that no
        // longer change.
        const auto second = apply();
        EXPECT_EQ(apply(), second) << c.name;
        EXPECT_EQ(apply(), second) << c.name;
    }
}

// One combination of lead-in speed and forced first point, with the speed the curve must then
// start with.
struct TStartSpeedCase {
    bool leadInSpeedSet;
    std::string leadInSpeed;
    std::string firstForce;
    long double expected;
};

class PiecewiseStartSpeed : public ::testing::TestWithParam<TStartSpeedCase> {};

// The start speed is checked both in the solution and in the first speed sample, since the
// generated table is filled from samples and has to agree with the solved points.
TEST_P(PiecewiseStartSpeed, LeadInSpeedUnlessTheFirstPointIsForced) {
    const auto& c = GetParam();
    TShownSector t({{"0", "0", c.firstForce}, {"10", "100", ""}}, {"L"});
    t.Sector.LeadInSpeedSet = c.leadInSpeedSet;
    t.Law.Grid.LeadInSpeedText = c.leadInSpeed;
    t.Update();
    EXPECT_EQ(t.Solution.PointSpeeds[0], c.expected);
    EXPECT_EQ(t.Sector.Samples[1][0], c.expected);
}

// In order: a ticked lead-in speed of 5 is used; a forced 3 on the first point beats it; without
// the tick the text "5" is ignored and the curve starts from rest; "-" forces 0.
INSTANTIATE_TEST_SUITE_P(Cases, PiecewiseStartSpeed,
                         ::testing::Values(TStartSpeedCase{true, "5", "", 5},
                                           TStartSpeedCase{true, "5", "3", 3},
                                           TStartSpeedCase{false, "5", "", 0},
                                           TStartSpeedCase{false, "5", "-", 0}));

// X must rise from point to point, except that the first two points may be equal. The message has
// to come before any result is stored, so a refused Apply leaves the former samples as they were.
TEST(PiecewiseUpdate, XOrderMessageStopsBeforeSampling) {
    struct TCase {
        std::vector<TGridPoint> points;
        bool message;
    };
    const TCase cases[] = {
        {{{"0", "0", ""}, {"0", "0", ""}}, false},
        {{{"5", "0", ""}, {"5", "5", ""}, {"6", "7", ""}}, false},  // the first two may share their X
        {{{"10", "0", ""}, {"0", "5", ""}, {"5", "7", ""}}, true},  // but the second is never below
        {{{"0", "0", ""}, {"10", "5", ""}, {"10", "7", ""}}, true},
        {{{"0", "0", ""}, {"10", "5", ""}, {"5", "7", ""}, {"20", "9", ""}}, true},
    };
    for (const auto& c : cases) {
        // Every segment is Linear, one fewer than there are points, so the cases differ only in
        // their X order.
        TShownSector t(c.points, std::vector<std::string>(c.points.size() - 1, "L"), true, 3);
        // A marker no accepted case produces: if it is still there after Update, nothing was
        // sampled.
        t.Sector.Samples[0] = {7, 7, 7};
        t.Update();
        ASSERT_EQ(t.Prompts.Messages.size(), c.message ? 1u : 0u);
        // The point list takes over the grid's rows even when their order is refused; only solving
        // and sampling are held back.
        EXPECT_EQ(t.Sector.PointCount(), static_cast<int>(c.points.size()));
        if (c.message) {
            EXPECT_EQ(t.Prompts.Messages[0].Text,
                      "All X values must be strictly greater than the previous value");
            EXPECT_EQ(t.Prompts.Messages[0].Caption, "Piecewise curve");
            EXPECT_EQ(t.Sector.Samples[0], (TVector{7, 7, 7}));
            // The speed column is filled from the solution, so it stays empty after a refusal.
            EXPECT_EQ(t.Law.Grid.Cell(gcSpeed, 1), "");
        } else {
            EXPECT_NE(t.Sector.Samples[0], (TVector{7, 7, 7}));
        }
    }
}

// The list is brought into line with the grid at each Update: one node per row, with the forced
// speed and segment kind taken from the cells. The "-" typed in the second row arrives as ForceSet
// with the value 0.
TEST(PiecewiseUpdate, PointListFollowsTheGrid) {
    TShownSector t({{"0", "0", ""}, {"1", "2", "-"}, {"2", "3", ""}, {"3", "4", ""}},
                   {"L", "", "S"});
    t.Update();
    ASSERT_EQ(t.Sector.PointCount(), 4);
    const TPointNode* p = t.Sector.Points->Next;
    EXPECT_TRUE(p->ForceSet);
    EXPECT_EQ(p->Force, 0);
    EXPECT_EQ(p->SegmentKind, 3);
    EXPECT_EQ(p->Next->SegmentKind, 2);
    // Fewer rows: the surplus nodes go, the list ends at the last row's node.
    t.Show({{"0", "0", ""}, {"5", "1", ""}}, {"C"});
    t.Update();
    ASSERT_EQ(t.Sector.PointCount(), 2);
    EXPECT_EQ(t.Sector.Points->Next->X, 5);
    EXPECT_EQ(t.Sector.Points->Next->Next, nullptr);
    // After the surplus nodes are gone, the links must hold in both directions, since a stale
    // Previous or Next would lead to a removed node.
    EXPECT_EQ(t.Sector.Points->Next->Previous, t.Sector.Points);
}

// Both points share X = 0, so the segment has length 0. Dividing by that length would give
// infinities or NaN, and since NaN equals nothing, the comparison with 0 catches it in position,
// speed and acceleration alike.
TEST(PiecewiseUpdate, DefaultTwoPointsAtZeroSampleAtZero) {
    TShownSector t({{"0", "0", ""}, {"0", "0", ""}}, {"C"});
    t.Update();
    EXPECT_TRUE(t.Prompts.Messages.empty());
    for (const auto& v : t.Sector.Samples)
        for (long double s : v) EXPECT_EQ(s, 0);
}

TEST(PiecewiseSegments, WithoutLetterGiveZerosAndAZeroRow) {
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}, {"20", "200", ""}}, {"L", "L"}, true, 21);
    t.Sector.MoveType = 3;
    t.Update();
    // The row must hold something first; otherwise the zeros checked below could simply mean that
    // it was never filled.
    ASSERT_NE(t.Solution.Rows[1][0], 0);
    t.Law.Grid.Segments[1] = "";
    t.Update();
    // Nine entries: the term count and room for eight coefficients. Clearing the letter must wipe
    // what the previous Apply left in the row.
    EXPECT_EQ(t.Solution.Rows[1], TVector(9, 0.0L));
    // Sample 10 lies on the joint at X = 10 and already belongs to the segment that starts there,
    // so the zeros begin with it and not with sample 11.
    for (int i = 10; i < 21; ++i) EXPECT_EQ(t.Sector.Samples[0][i], 0) << i;
    TListing listing;
    t.Law.WriteMovePoly(t.Sector, listing);
    // The line keeps the segment's length 10 and its end position 200; the term count 0 means that
    // no coefficients follow.
    EXPECT_EQ(listing.Lines().back(), "MOVEPOLY(10,200,0) AXIS(moveax)");
}

// The MOVEPOLY lines come back with the gravest fault they met, so that the sector
// is refused rather than written with a 0 in a value's place.
TEST(PiecewiseSegments, MovePolyLinesCarryTheirFault) {
    struct TCase {
        const char* Name;
        std::vector<TGridPoint> Points;
        const char* Kind;
        TSectorFault Fault;
    };
    // With an 80-bit long double, -1e4932 and 1e4932 can each be held, but the segment's length of
    // 2e4932 cannot, so the overflow arises in the calculation and not while reading the cells. A
    // dwell stands still, so one that goes from 0 to 5 contradicts itself and counts as a fault of
    // the segment.
    const std::vector<TCase> cases = {
        {"sound", {{"0", "0", ""}, {"10", "100", ""}}, "L", TSectorFault::None},
        {"run beyond the range", {{"-1e4932", "0", ""}, {"1e4932", "5", ""}}, "L", TSectorFault::Overflow},
        {"dwell that rises", {{"0", "0", ""}, {"10", "5", ""}}, "D", TSectorFault::Segment},
    };
    for (const TCase& c : cases) {
        TShownSector t(c.Points, {c.Kind}, true, 11);
        t.Sector.MoveType = mtMovePoly;
        t.Update();
        TListing listing;
        EXPECT_EQ(t.Law.WriteMovePoly(t.Sector, listing), c.Fault) << c.Name;
        // The fault has to reach the caller of the whole sector too, not only the caller that
        // writes the polynomial lines.
        EXPECT_EQ(t.Law.GenerateSector(t.Sector, listing, 1, 0), c.Fault) << c.Name;
    }
}

// A Continuous segment meets the acceleration of a Linear neighbour at the shared point. Beside a
// Spline it starts and ends with acceleration 0 instead.
TEST(PiecewiseContinuous, TakesNeighbourAccelerationsOnlyFromLinearSegments) {
    const std::vector<TGridPoint> points{{"0", "0", ""}, {"10", "100", ""}, {"20", "150", ""},
                                         {"30", "300", ""}};
    {
        TShownSector t(points, {"L", "C", "L"});
        t.Update();
        long double p, v, a;
        t.At(10, p, v, a);
        EXPECT_NEAR(static_cast<double>(a), static_cast<double>(t.Solution.PointAccels[1]), 1e-12);
        EXPECT_NEAR(static_cast<double>(p), 100, 1e-12);
        // End of the Continuous segment, just before the Linear one takes over.
        const TVector& row = t.Solution.Rows[1];
        EXPECT_EQ(row[0], 8);
        // PolyDerivative takes the term count as an argument of its own, so the leading entry is
        // cut off. Its further arguments are the order of the derivative and the distance from the
        // segment's start, here 10 for the far end and not X = 20.
        TVector c(row.begin() + 1, row.end());
        // The last Linear segment has the same acceleration throughout, so the value stored for
        // its end, point 3, is also the one it starts with at X = 20.
        EXPECT_NEAR(static_cast<double>(PolyDerivative(8, 2, 10, c, 0)),
                    static_cast<double>(t.Solution.PointAccels[3]), 1e-9);
        // Were this acceleration 0, the check above would pass even if the neighbour had been
        // ignored.
        EXPECT_NE(t.Solution.PointAccels[3], 0);
    }
    {
        TShownSector t(points, {"S", "C", "S"});
        t.Update();
        TVector c(t.Solution.Rows[1].begin() + 1, t.Solution.Rows[1].end());
        EXPECT_EQ(PolyDerivative(8, 2, 0, c, 0), 0);
        EXPECT_NEAR(static_cast<double>(PolyDerivative(8, 2, 10, c, 0)), 0, 1e-9);
    }
}

// A spline run has four terms per segment, plus two for each end at which speed and acceleration
// are set: 4 + 2 + 2 = 8 with the boxes on, 4 with them off. The count holds for the whole run,
// not just for the segment at the conditioned end.
TEST(PiecewiseSpline, TermCountFollowsTheBoundaryBoxes) {
    const std::vector<TGridPoint> points{{"0", "0", ""}, {"10", "40", ""}, {"20", "100", ""}};
    {
        TShownSector t(points, {"S", "S"}, true);
        t.Update();
        EXPECT_EQ(t.Solution.Rows[0][0], 8);
        EXPECT_EQ(t.Solution.Rows[1][0], 8);
        long double p, v, a;
        t.At(0, p, v, a);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(a, 0);
        t.At(20, p, v, a);
        EXPECT_NEAR(static_cast<double>(p), 100, 1e-12);
        EXPECT_NEAR(static_cast<double>(v), 0, 1e-12);
        EXPECT_NEAR(static_cast<double>(a), 0, 1e-12);
    }
    {
        TShownSector t(points, {"S", "S"}, false);
        t.Update();
        EXPECT_EQ(t.Solution.Rows[0][0], 4);
        // Zero jerk at both ends makes the outer segments quadratic.
        EXPECT_EQ(t.Solution.Rows[0][4], 0);
        EXPECT_EQ(t.Solution.Rows[1][4], 0);
        // Entry 3 is the acceleration. The points rise by 40 and then by 60, so the curve must
        // bend, and only the cubic term may vanish.
        EXPECT_NE(t.Solution.Rows[0][3], 0);
    }
}

TEST(PiecewiseSpline, ForcedSpeedSplitsTheRun) {
    TShownSector t({{"0", "0", ""}, {"10", "30", ""}, {"20", "70", "5"}, {"30", "100", ""}},
                   {"S", "S", "S"});
    t.Update();
    const auto& table = t.Solution.Rows;
    // Run 0-1 ends at point 2 with the forced speed; run 2 starts there with it.
    TVector c1(table[1].begin() + 1, table[1].end());
    TVector c2(table[2].begin() + 1, table[2].end());
    // The term count may differ from run to run, so each side of the split is evaluated with its
    // own. Distance 10 in row 1 and distance 0 in row 2 are the same point, X = 20.
    const int q1 = static_cast<int>(table[1][0]), q2 = static_cast<int>(table[2][0]);
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q1, 1, 10, c1, 0)), 5, 1e-9);
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q2, 1, 0, c2, 0)), 5, 1e-9);
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q1, 0, 10, c1, 0)), 70, 1e-9);
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q2, 0, 0, c2, 0)), 70, 1e-9);
    // Both ends of run 0-1 are conditioned; its start by the boxes.
    EXPECT_EQ(q1, 8);
    EXPECT_EQ(q2, 8);
}

// The Linear segment arrives with acceleration 2 and speed 20, and the run takes both as its start
// conditions. That makes 4 + 2 = 6 terms, although the boxes are off.
TEST(PiecewiseSpline, LinearThenSplineContinuesTheLinearMotion) {
    TShownSector t({{"0", "0", ""}, {"10", "100", ""}, {"20", "150", ""}, {"30", "220", ""}},
                   {"L", "S", "S"}, false);
    t.Update();
    TVector c(t.Solution.Rows[1].begin() + 1, t.Solution.Rows[1].end());
    const int q = static_cast<int>(t.Solution.Rows[1][0]);
    EXPECT_EQ(q, 6);  // speed and acceleration at the start, nothing at the free end
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q, 1, 0, c, 0)), 20, 1e-9);
    EXPECT_NEAR(static_cast<double>(PolyDerivative(q, 2, 0, c, 0)), 2, 1e-9);
}

// Position, speed and acceleration continue across every inner joint of a spline
// run, up to what the clean-up of tiny coefficients removes.
TEST(PiecewiseSpline, ContinuousAcrossJoints) {
    struct TCase {
        std::vector<TGridPoint> points;
        bool boxes;
    };
    // Very short segments stand next to long ones, and one case starts at a negative X with a Y
    // other than 0, so an error in the offsets or in the use of segment lengths would show.
    std::vector<TCase> cases = {
        {{{"0", "0", ""}, {"1", "3", ""}, {"2", "2", ""}, {"4", "10", ""}}, true},
        {{{"0", "0", ""}, {"0.5", "-3", ""}, {"7", "2", ""}, {"7.25", "1", ""}, {"30", "50", ""}}, false},
        {{{"-5", "100", ""}, {"0", "0", ""}, {"100", "1000", ""}, {"101", "999", ""}}, true},
    };
    // Twelve points 7/3 apart and forty-nine points, the keyboard's limit.
    TCase twelve{{}, true}, fortyNine{{}, false};
    // The remainders make Y jump up and down without a pattern the spline could follow easily: i =
    // 1 gives 37 % 11 = 4, i = 2 gives 74 % 11 = 8.
    for (int i = 0; i < 12; ++i)
        twelve.points.push_back({FormatGeneral(i * 7.0L / 3, 15, 0), std::to_string((i * 37) % 11), ""});
    for (int i = 0; i < 49; ++i)
        fortyNine.points.push_back({std::to_string(i * 2), std::to_string((i * i) % 17), ""});
    cases.push_back(twelve);
    cases.push_back(fortyNine);
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.points.size());
        TShownSector t(c.points, std::vector<std::string>(n - 1, "S"), c.boxes);
        t.Update();
        ASSERT_TRUE(t.Prompts.Messages.empty());
        const auto& table = t.Solution.Rows;
        // There are n - 1 segments and n - 2 inner joints. The loop ends one segment early because
        // each pass also reads the next row.
        for (int l = 0; l + 1 < n - 1; ++l) {
            const long double h = ParseCell(c.points[l + 1].X) - ParseCell(c.points[l].X);
            TVector a(table[l].begin() + 1, table[l].end());
            TVector b(table[l + 1].begin() + 1, table[l + 1].end());
            const int q = static_cast<int>(table[l][0]);
            for (int m = 0; m <= 2; ++m) {
                // An error in a coefficient weighs more in the derivatives of a short segment, so
                // the tolerance grows with (1 / h)^m. For h = 0.25, second derivative and four
                // terms it is 0.001 * (1 + 16) * 4 = 0.068.
                const double tolerance = 1e-3 * (1 + std::pow(1 / static_cast<double>(h), m)) * q;
                EXPECT_NEAR(static_cast<double>(PolyDerivative(q, m, h, a, 0)),
                            static_cast<double>(PolyDerivative(q, m, 0, b, 0)), tolerance)
                    << "points " << n << " joint " << l << " order " << m;
            }
            // Continuity alone would also hold for a curve that misses the points, so the joint
            // must lie on its typed Y, taken relative to the first one.
            EXPECT_NEAR(static_cast<double>(PolyDerivative(q, 0, h, a, 0)),
                        static_cast<double>(ParseCell(c.points[l + 1].Y) - ParseCell(c.points[0].Y)),
                        1e-3 * q);
        }
    }
}

// A forced speed moves the end of a Linear segment off its typed Y, and the
// segment-by-segment guess of the point values differs from the typed Y after it:
// whatever the kinds around it, the position never steps at a joint.
TEST(PiecewiseSegments, NoPositionStepAtAnyJointWithForcedSpeeds) {
    struct TCase {
        std::vector<TGridPoint> points;
        std::vector<std::string> letters;
    };
    const std::vector<TCase> cases = {
        {{{"0", "0", ""}, {"10", "30", ""}, {"20", "50", "5"}, {"30", "60", ""}, {"40", "80", ""},
          {"50", "100", ""}},
         {"S", "S", "S", "C", "L"}},
        {{{"0", "0", ""}, {"10", "100", "4"}, {"20", "150", ""}}, {"L", "C"}},
        {{{"0", "0", ""}, {"10", "100", "4"}, {"20", "150", ""}, {"30", "160", ""}}, {"L", "S", "S"}},
        {{{"0", "0", ""}, {"10", "100", "4"}, {"20", "150", ""}, {"30", "160", ""}}, {"L", "L", "C"}},
        {{{"0", "0", ""}, {"10", "40", "1"}, {"20", "50", "2"}, {"30", "90", ""}}, {"C", "L", "S"}},
    };
    for (const auto& c : cases) {
        TShownSector t(c.points, c.letters);
        t.Update();
        ASSERT_TRUE(t.Prompts.Messages.empty());
        // The first and last points are left out, as they have a segment on one side only.
        for (std::size_t j = 1; j + 1 < c.points.size(); ++j) {
            const long double x = ParseCell(c.points[j].X);
            long double left, right, v, a;
            // Just before the joint the earlier segment answers, at the joint itself the later
            // one. The step of 1e-9 moves the position by far less than the tolerance of 1e-6
            // unless the speed nears 1000, so a larger difference is a real jump.
            t.At(x - 1e-9L, left, v, a);
            t.At(x, right, v, a);
            EXPECT_NEAR(static_cast<double>(left), static_cast<double>(right), 1e-6)
                << c.letters.size() << " segments, joint " << j;
        }
    }
}

// The points lie on a line of slope 1, and the lead-in speed is set to that slope; another speed
// would bend the curve and give real higher terms. Entries 3 to 8 must then be exactly 0, not
// merely small, so rounding residue has to be removed.
TEST(PiecewiseSpline, CleanUpDropsTinyContributions) {
    // A straight line through spline points needs no higher terms.
    TShownSector t({{"0", "0", ""}, {"10", "10", ""}, {"20", "20", ""}}, {"S", "S"}, false);
    t.Sector.LeadInSpeedSet = true;
    t.Law.Grid.LeadInSpeedText = "1";
    t.Update();
    for (int s = 0; s < 2; ++s)
        for (int k = 3; k < 9; ++k) EXPECT_EQ(t.Solution.Rows[s][k], 0) << s << " " << k;
}

// A grid counts as applied when it means the same as the sector, whatever its text looks like.
// Cells show rounded values, so a plain comparison of numbers would report an edit where nobody
// typed anything.
TEST(GridMatchesSectorTest, TellsAppliedGridsFromEditedOnes) {
    TSector empty;
    EXPECT_TRUE(GridMatchesSector(TPointGrid(), empty));

    TSector s;
    for (int i = 0; i < 3; ++i) {
        TPointNode p;
        p.Index = i;
        p.X = i * 10;
        p.Y = i * 33.3333333333333L;
        p.SegmentKind = 2;
        s.AppendPoint(p);
    }
    s.LeadInSpeed = 1.23456L;  // shown rounded as "1.235"
    const TPointGrid shown = GridFromSector(s);
    // "1.235" is not 1.23456, yet this must match, or every sector with more digits than the grid
    // shows would look edited.
    EXPECT_TRUE(GridMatchesSector(shown, s));

    TPointGrid typed = shown;
    typed.SetCell(gcX, 2, "10.0");  // another text for the same value
    EXPECT_TRUE(GridMatchesSector(typed, s));

    // Each change is made on a new copy of the shown grid, so every check below stands for one
    // edit alone: a Y, a forced speed, a segment letter, an added row, and a lead-out value that
    // lies outside the rows.
    const auto edited = [&](auto change) {
        TPointGrid g = shown;
        change(g);
        return !GridMatchesSector(g, s);
    };
    EXPECT_TRUE(edited([](TPointGrid& g) { g.SetCell(gcY, 3, "70"); }));
    EXPECT_TRUE(edited([](TPointGrid& g) { g.SetCell(gcForce, 2, "5"); }));
    EXPECT_TRUE(edited([](TPointGrid& g) { g.SetSegment(0, "L"); }));
    EXPECT_TRUE(edited([](TPointGrid& g) { g.AppendPointRow(); }));
    EXPECT_TRUE(edited([](TPointGrid& g) { g.LeadOutAccelText = "2"; }));
}

// Points typed but not yet applied stay with their sector as a grid. They have to be solved from
// there, without touching the sector the law is showing.
TEST(PiecewiseUpdate, SolvesPointsKeptInASectorNotOnScreen) {
    // The law shows another sector; the kept grid of this one is its source.
    TRecordingPrompts prompts;
    TSectors sectors(prompts);
    sectors.InsertSectorAfter();
    sectors.InsertSectorAfter();
    TSectorList& kept = *sectors.First;
    TSectorList& other = *kept.Next;
    kept.ProfileClass = other.ProfileClass = pcPiecewise;
    TPiecewiseCurve law;
    law.Sector = &other;
    law.Grid = GridFromSector(other);
    // The kept grid is shared and constant: an edit means putting another grid in its place, not
    // changing this one.
    kept.UnappliedGrid = std::make_shared<const TPointGrid>(
        MakeGrid({{"0", "0", ""}, {"10", "100", ""}}, {"L"}));
    EXPECT_TRUE(TPiecewiseCurve::HasUnappliedPoints(sectors.First));
    // Only a piecewise sector would list them.
    kept.ProfileClass = pcSin;
    EXPECT_FALSE(TPiecewiseCurve::HasUnappliedPoints(sectors.First));
    // Changing the class did not discard the grid, so once the class is back the points are found
    // and applied below.
    kept.ProfileClass = pcPiecewise;

    law.ApplyUnappliedPoints(sectors.First);
    // Dropping the grid marks the points as applied; HasUnappliedPoints then finds nothing left to
    // do.
    EXPECT_EQ(kept.UnappliedGrid, nullptr);
    ASSERT_EQ(kept.PointCount(), 2);
    EXPECT_EQ(kept.Points->Next->Y, 100);
    EXPECT_EQ(kept.Samples[0].back(), 100);
    // The shown sector had no kept grid, so its empty point list must stay empty; a point here
    // would mean that the result went to law.Sector instead.
    EXPECT_EQ(other.PointCount(), 0);
    EXPECT_FALSE(TPiecewiseCurve::HasUnappliedPoints(sectors.First));
}
