/*
 * Drives the curve base class through a law with scripted samples, so that what is checked is the
 * base class's own work: the order of a sector's parts, the move blocks, the range analysis. The
 * scripted law writes short placeholders for header, table and formula, which leaves every other
 * line of a listing to the code under test. The range cases feed chosen samples through the same
 * law and compare extremes, positions and end values. The header tests parse with the real sine
 * law and rely on the sector's default values to tell a stored field from an untouched one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/CurveClass.h"
#include "curves/SinCurve.h"

using namespace pravix;
using Lines = std::vector<std::string>;

namespace {

// A law whose samples the test sets, to drive the base class's own operations.
class TScriptedLaw : public TCurveClass {
public:
    std::vector<long double> Values;  // at the table points, in order
    int ClassIndex() const override { return pcSin; }
    const char* ChooserCaption() const override { return "scripted"; }
    long double XSpan(const TSector& s) override { return ClosedFormSpan(s, TCamSpan::AgainstTime); }
    // Turns x, a fraction of the table from 0 to 1, back into a sample index: with 5 points x =
    // 0.25 gives 1. The added half rounds to the nearest index, so an x that falls a hair short
    // still finds its sample. A table longer than Values makes at() throw, while an empty Values
    // gives 0 everywhere.
    long double Evaluate(const TSector& s, TDerivative, long double x) override {
        if (Values.empty()) return 0;
        const int n = s.TableLength;
        const long double pos = n > 1 ? x * (n - 1) : 0;
        return Values.at(static_cast<std::size_t>(pos + 0.5L));
    }
    TSectorFault WriteTablePoints(const TSector&, TListing& l, long double) override {
        l.Add("<table>");
        return TSectorFault::None;
    }
    TSectorFault WriteFormula(const TSector&, TListing& l, long double) override {
        l.Add("<formula>");
        return TSectorFault::None;
    }
    void WriteHeader(const TSector&, TListing& l, int number) override {
        l.Add("<header " + std::to_string(number) + ">");
    }
};

// Works on a copy, so the caller's sector carries its settings unchanged from one call to the
// next. The returned fault is dropped; only the lines are compared.
Lines Generate(TScriptedLaw& law, const TSector& s, int number = 7) {
    TListing listing;
    TSector copy = s;
    law.GenerateSector(copy, listing, number, 0);
    return listing.Lines();
}

}  // namespace

// One sector is changed step by step, so each block inherits what the earlier ones set. The
// untouched sector gives a table and no move block.
TEST(GenerateSectorTest, OrderOfPartsAndMoveBlocks) {
    TScriptedLaw law;
    TSector s;
    EXPECT_EQ(Generate(law, s), (Lines{"<header 7>", "<table>", "'Stop Pravix Sector7"}));

    s.OutputType = 1;
    s.MoveType = 1;
    s.LinkSpeed = 12345;
    EXPECT_EQ(Generate(law, s),
              (Lines{"<header 7>", "<formula>", "' set the variables",
                     "tablestop = tablestart + points - 1", "moveax = 0", "linkspeed = 12345",
                     "linkdist = 500", "' Set the speed on the axis to be moved",
                     "SPEED AXIS(moveax) = linkspeed", "", "' perform the move",
                     "CAM(tablestart,tablestop,1,linkdist) AXIS(moveax)", "'Stop Pravix Sector7"}));

    // OutputType is still 1 from the block above, hence the formula again. LinkSpeed is still set
    // too, but the CAMBOX block has no line for it.
    s.MoveType = 2;
    s.MoveAxis = 3;
    s.LinkAxis = 4;
    // A value this small is written with an exponent of three digits, 1E-005.
    s.StartPosition = 0.00001L;
    EXPECT_EQ(Generate(law, s, 12),
              (Lines{"<header 12>", "<formula>", "' set the variables",
                     "tablestop = tablestart + points - 1", "m_axis = 3", "l_axis = 4", "l_dist = 500",
                     "' options = no reg_start + no pos_start + no repeat", "options = 0 + 0 + 0",
                     "start_pos = 1E-005", "' perform the move",
                     "CAMBOX(tablestart,tablestop,1,l_dist,l_axis,options,start_pos) AXIS(m_axis)",
                     "'Stop Pravix Sector12"}));
}

struct OptionCase {
    int Options;
    bool Repeat;
    const char* Comment;
    const char* Sum;
};

class CamboxOptionTest : public ::testing::TestWithParam<OptionCase> {};

// The block is always ten lines here, with the option comment at index 5 and the sum at index 6.
// The size is asserted first because the indexing after it would otherwise run past a shorter
// listing.
TEST_P(CamboxOptionTest, CommentAndSumLines) {
    TScriptedLaw law;
    TSector s;
    s.LinkOptions = GetParam().Options;
    s.LinkRepeat = GetParam().Repeat;
    TListing l;
    law.WriteCamboxMove(s, l);
    ASSERT_EQ(l.Lines().size(), 10u);
    EXPECT_EQ(l.Lines()[5], GetParam().Comment);
    EXPECT_EQ(l.Lines()[6], GetParam().Sum);
}

// Repeat adds its 4 from a flag of its own, independent of Options: 2 with repeat gives 0 + 2 + 4.
INSTANTIATE_TEST_SUITE_P(
    Settings, CamboxOptionTest,
    ::testing::Values(
        OptionCase{0, false, "' options = no reg_start + no pos_start + no repeat", "options = 0 + 0 + 0"},
        OptionCase{1, true, "' options = reg_start + no pos_start + repeat", "options = 1 + 0 + 4"},
        OptionCase{2, false, "' options = no reg_start + pos_start + no repeat", "options = 0 + 2 + 0"},
        OptionCase{2, true, "' options = no reg_start + pos_start + repeat", "options = 0 + 2 + 4"}));

// MinimumAt and MaximumAt are fractions of the table, sample index over count less one: index 1 of
// 5 samples is 0.25.
struct RangeCase {
    const char* Name;
    std::vector<long double> Values;
    long double Minimum, Maximum, MinimumAt, MaximumAt, First, Last;
};

class AnalyseRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AnalyseRangeTest, ExtremesAndTheirFirstPositions) {
    const auto& c = GetParam();
    TScriptedLaw law;
    law.Values = c.Values;
    TSector s;
    // One table point per sample, so each value is met exactly once.
    s.TableLength = static_cast<int>(c.Values.size());
    const TSectorRange r = law.AnalyseRange(s, TDerivative::Position);
    EXPECT_EQ(r.Minimum, c.Minimum);
    EXPECT_EQ(r.Maximum, c.Maximum);
    EXPECT_EQ(r.MinimumAt, c.MinimumAt);
    EXPECT_EQ(r.MaximumAt, c.MaximumAt);
    EXPECT_EQ(r.FirstValue, c.First);
    EXPECT_EQ(r.LastValue, c.Last);
    EXPECT_EQ(r.Span, s.TableLength);
}

// In the last case -2 stands at indices 1 and 3 and the first counts, giving 0.25; the maximum 1
// at index 2 gives 0.5.
INSTANTIATE_TEST_SUITE_P(
    Curves, AnalyseRangeTest,
    ::testing::Values(
        // All positive: the minimum is held at 0, its position stays 0.
        RangeCase{"Rising", {1, 2, 3, 4, 5}, 0, 5, 0, 1, 1, 5},
        // Falling: the minimum is clamped to 0 but keeps the position that lowered it last.
        RangeCase{"Falling", {5, 4, 3, 2, 1}, 0, 5, 1, 0, 5, 1},
        // Two equal largest samples: the first one's position.
        RangeCase{"Tie", {0, 3, 1, 3, 0}, 0, 3, 0, 0.25L, 0, 0},
        RangeCase{"Negative", {0, -2, 1, -2, -1}, -2, 1, 0.25L, 0.5L, 0, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AnalyseRangeTest, FewerThanTwoPointsGiveTheValueAtTheStart) {
    TSinCurve sine;
    for (int n : {1, 0, -5}) {
        TSector s;
        s.TableLength = n;
        // A distance other than 0 makes a value taken at the end of the move differ from the one
        // at its start.
        s.MoveDistance = -100;
        const TSectorRange r = sine.AnalyseRange(s, TDerivative::Position);
        EXPECT_EQ(r.FirstValue, 0) << n;
        EXPECT_EQ(r.LastValue, 0) << n;
        EXPECT_EQ(r.Maximum, 0) << n;
    }
}

TEST(ParseHeaderTest, AnotherClassIsRefusedAtItsFirstLineAndNothingIsStored) {
    TSinCurve sine;
    TSector s;
    const Lines header = {"'->ProfileClass=SinSpeedCurve", "'->TableLength=7", "'->MoveDistance=5"};
    // Starts at a value no parse of three lines would give, so the 1 checked below must have been
    // written by ParseHeader.
    std::size_t reached = 99;
    EXPECT_FALSE(sine.ParseHeader(s, header, reached));
    EXPECT_EQ(reached, 1u);
    // 101 and 100 are the sector's defaults, not the 7 and 5 of the header.
    EXPECT_EQ(s.TableLength, 101);
    EXPECT_EQ(s.MoveDistance, 100);
}

TEST(ParseHeaderTest, PrefixMatchOtherLinesIgnoredLaterValueWins) {
    TSinCurve sine;
    TSector s;
    // MoveDistanceInMM is taken as MoveDistance because the key only has to begin the line's name.
    // A header without a ProfileClass line is accepted.
    EXPECT_TRUE(sine.ParseHeader(s, {"' set the variables", "'->MoveDistanceInMM=12.5",
                                     "'->BaseDistance=99", "'->TableLength=11", "'->TableLength=21"}));
    EXPECT_EQ(s.MoveDistance, 12.5L);
    EXPECT_EQ(s.TableLength, 21);
}

TEST(ParseHeaderTest, EmptyLineEndsTheHeader) {
    TSinCurve sine;
    TSector s;
    // The empty line ends the parse without failing it: the result is still true and the 21 after
    // it is not read.
    EXPECT_TRUE(sine.ParseHeader(s, {"'->TableLength=11", "", "'->TableLength=21"}));
    EXPECT_EQ(s.TableLength, 11);
}
