/*
 * Checks the sine law at three levels: the TABLE lines it writes, the position, speed and
 * acceleration it returns, and the program text of its formula. Two steps behind the table lines,
 * turning a value into text and breaking the lines, are also tested alone. Expected texts are
 * compared whole, so a change in spacing, rounding or line width shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "text/FormatGeneral.h"
#include "curves/SinCurve.h"
#include "curves/TableWriter.h"

using namespace pravix;
using Lines = std::vector<std::string>;

namespace {

Lines Table(long double distance, int points, long double start = 0) {
    TSinCurve sine;
    TSector s;
    s.MoveDistance = distance;
    s.TableLength = points;
    TListing l;
    sine.WriteTablePoints(s, l, start);
    return l.Lines();
}

// Only the TABLE lines of a fixed-value table.
Lines TableLines(long double distance, int points, long double start = 0) {
    Lines all = Table(distance, points, start);
    // Three heading lines come first and an empty line last; the bounds cut both off.
    return Lines(all.begin() + 3, all.end() - 1);
}

}  // namespace

// Five points put x at 0, 0.25, 0.5, 0.75 and 1. At 0.25 the value is 100 * (0.25 - 1 / (2 * PI))
// = 9.0845, and 0.75 mirrors it: 100 - 9.0845 = 90.9155.
TEST(SinTableTest, FivePoints) {
    EXPECT_EQ(Table(100, 5), (Lines{"' set the variables", "points = 5", "' store the table points",
                                    "TABLE(tablestart,0,9.0845,50,90.9155,100)", ""}));
}

TEST(SinTableTest, TwentyOnePointsFillThreeLines) {
    const Lines lines = TableLines(100, 21);
    EXPECT_EQ(lines, (Lines{"TABLE(tablestart,0,0.0818,0.6451,2.1241,4.8635,9.0845,14.8635,22.1241)",
                            "TABLE(tablestart + 8,30.6451,40.0818,50,59.9182,69.3549,77.8759,85.1365)",
                            "TABLE(tablestart + 15,90.9155,95.1365,97.8759,99.3549,99.9182,100)"}));
    // 69 characters stand before the ")", and the next value, 30.6451, has 7: 69 + 7 = 76 is one
    // too many. The offsets 8 and 15 count the values already written.
    EXPECT_EQ(lines[0].size(), 70u);
}

TEST(SinTableTest, StartValueAndZeroDistance) {
    EXPECT_EQ(TableLines(0, 3, 12.5L), (Lines{"TABLE(tablestart,12.5,12.5,12.5)"}));
    EXPECT_EQ(TableLines(100, 2, 100), (Lines{"TABLE(tablestart,100,200)"}));
}

// x is i / (points - 1), which for one point would be 0 / 0. The points line repeats the count as
// given, even when it is -4.
TEST(SinTableTest, FewerThanTwoPointsNeverDivideByZero) {
    // One point is the start value; none or a negative count gives the empty table.
    EXPECT_EQ(Table(100, 1, 7), (Lines{"' set the variables", "points = 1", "' store the table points",
                                       "TABLE(tablestart,7)", ""}));
    EXPECT_EQ(TableLines(100, 0), (Lines{"TABLE(tablestart)"}));
    EXPECT_EQ(TableLines(100, -4), (Lines{"TABLE(tablestart)"}));
    EXPECT_EQ(Table(100, -4)[1], "points = -4");
}

TEST(TableLinesTest, SeventyFiveJoinsSeventySixBreaks) {
    // "TABLE(tablestart" and "," and 57 digits are 74 characters.
    const std::string wide(57, '9');
    TListing joined;
    WriteTableLines({wide, "1"}, joined);  // 74 + 1 = 75: joins, 76 before the ")"
    EXPECT_EQ(joined.Lines(), (Lines{"TABLE(tablestart," + wide + ",1)"}));

    TListing broken;
    WriteTableLines({wide, "12"}, broken);  // 74 + 2 = 76: a continuation line
    EXPECT_EQ(broken.Lines(), (Lines{"TABLE(tablestart," + wide + ")", "TABLE(tablestart + 1,12)"}));
}

struct ValueCase {
    long double Value;
    const char* Text;
};

class TableValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TableValueTest, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(TableValueText(GetParam().Value), GetParam().Text);
}

// 9.3e14 is 9.3e18 ten-thousandths, just past 2^63 at about 9.22e18, so it tests the near side of
// that limit. -0.00004 must lose its sign along with its digits.
INSTANTIATE_TEST_SUITE_P(
    Values, TableValueTest,
    ::testing::Values(ValueCase{9.08450569L, "9.0845"}, ValueCase{0.00005L, "0.0001"},
                      ValueCase{-1.23456L, "-1.2346"}, ValueCase{-0.00014L, "-0.0001"},
                      ValueCase{-0.00016L, "-0.0002"}, ValueCase{-0.00005L, "-0.0001"},
                      ValueCase{-0.00004L, "0"}, ValueCase{-5, "-5"}, ValueCase{50, "50"},
                      // Beyond 2^63 ten-thousandths: rounded in extended precision,
                      // written with ten digits; never "nan", never wrapped around.
                      ValueCase{1e16L, "1E016"}, ValueCase{-3.5e20L, "-3.5E020"},
                      ValueCase{9.3e14L, "9.3E014"},
                      // Ten-thousandths beyond the number range itself.
                      ValueCase{1e4930L, "1E4930"}, ValueCase{-2.5e4931L, "-2.5E4931"}));

TEST(TableValueTest, AgreesWithTheGeneralFormatEverywhere) {
    // The table writer has a shortcut for ordinary values; it must never differ.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int digits = static_cast<int>(seed >> 60) % 11;  // 0 to 10 digits
        long long q = static_cast<long long>((seed >> 8) % 10000000000ULL);
        // Drops 10 - digits places so that small values are covered too: with digits at 3, seven
        // divisions turn 1234567890 into 123.
        for (int d = digits; d < 10; ++d) q /= 10;
        if (seed & 1) q = -q;
        const long double value = q / 10000.0L;
        // q has at most ten digits, four of them decimals, so ten significant digits hold each
        // value in full.
        ASSERT_EQ(TableValueText(value), FormatGeneral(q / 10000.0L, 10, 3)) << q;
    }
}

TEST(SinLawTest, EvaluateAtTheMiddleAndEnds) {
    TSinCurve sine;
    TSector s;
    s.MoveDistance = 80;
    EXPECT_NEAR(static_cast<double>(sine.Evaluate(s, TDerivative::Position, 0.5L)), 40, 1e-15);
    // Speed is the slope over x, distance * (1 - COS(2 * PI * x)): 80 * 2 = 160 at the middle and
    // 0 at both ends.
    EXPECT_NEAR(static_cast<double>(sine.Evaluate(s, TDerivative::Speed, 0.5L)), 160, 1e-15);
    EXPECT_NEAR(static_cast<double>(sine.Evaluate(s, TDerivative::Acceleration, 0.5L)), 0, 1e-15);
    for (long double x : {0.0L, 1.0L}) {
        EXPECT_NEAR(static_cast<double>(sine.Evaluate(s, TDerivative::Speed, x)), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(sine.Evaluate(s, TDerivative::Acceleration, x)), 0, 1e-15);
    }
    EXPECT_EQ(sine.Evaluate(s, TDerivative::Jerk, 0.5L), 0);
}

TEST(SinLawTest, SpanByMoveType) {
    TSinCurve sine;
    TSector s;
    s.MoveType = 1;
    // Link distance 500 over link speed 1000 gives 0.5. Type 2 gives the link distance itself,
    // type 0 the table length, and the unknown type 5 gives 0.
    EXPECT_EQ(sine.XSpan(s), 0.5L);
    s.MoveType = 2;
    EXPECT_EQ(sine.XSpan(s), 500);
    s.MoveType = 0;
    EXPECT_EQ(sine.XSpan(s), 101);
    s.MoveType = 5;
    EXPECT_EQ(sine.XSpan(s), 0);
    // No link speed: no time to divide by; the span falls back to the distance.
    s.MoveType = 1;
    s.LinkSpeed = 0;
    EXPECT_EQ(sine.XSpan(s), 500);
}

TEST(SinLawTest, Formula) {
    TSinCurve sine;
    TSector s;
    s.MoveDistance = 12345;
    TListing l;
    sine.WriteFormula(s, l, 234.56L);
    EXPECT_EQ(l.Lines(), (Lines{"' set the variables", "distance = 12345", "points = 101",
                                "start_y = 234.56", "' create the table points",
                                "FOR i = 0 TO (points - 1)", " x = i / (points - 1)",
                                " TABLE(tablestart + i,start_y + distance * (x - SIN(2 * PI * x) / 2 / PI))",
                                "NEXT i", ""}));
    // A start value of 0 still gets its own line, since the formula names start_y.
    TListing zero;
    sine.WriteFormula(s, zero, 0);
    EXPECT_EQ(zero.Lines()[3], "start_y = 0");
}
