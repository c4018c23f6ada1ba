/*
 * Checks the rules that accept or refuse a sector's settings, by the exact message each rule
 * returns, with an empty string meaning that nothing is wrong. A table of cases drives
 * FailedCheck: a row names one check, changes a default sector and gives the expected text.
 * Separate tests cover the table length limit, the clash of link and move axis, and the dwell of
 * closed-form curves. Sectors are filled with SetSectorDefaults before a test changes fields, so a
 * row depends on those defaults for whatever it leaves alone.
 */
#include "curves/SectorChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace pravix {
namespace {

struct TCheckCase {
    // Becomes the last part of the test's name, as in
    // Cases/SectorChecksTest.FirstBrokenRuleNamesItself/ZeroDistance, so it must be unique in the
    // table and hold nothing but letters, digits and underscores.
    const char* Name;
    TSectorCheck Check;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    void (*Set)(TSector&);
    const char* Message;  // "" when the check passes
};

// The instantiated suite carries the prefix "Cases/", which keeps it apart from the plain TESTs
// below that use the same suite name without this fixture.
class SectorChecksTest : public ::testing::TestWithParam<TCheckCase> {};

TEST_P(SectorChecksTest, FirstBrokenRuleNamesItself) {
    TSector sector;
    // Must come before Set, or the defaults would overwrite the row's values.
    SetSectorDefaults(sector);
    GetParam().Set(sector);
    EXPECT_EQ(FailedCheck(GetParam().Check, sector), GetParam().Message);
}

using C = TSectorCheck;

// Rows sit close to the limits: 1 table point fails and 2 pass, and a speed of 1e-300 passes
// because the rule asks for more than 0 and sets no smallest value. NotZero accepts -1, since the
// sign of the total is TotalPositive's concern.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectorChecksTest,
    ::testing::Values(
        TCheckCase{"NoneEvenOnNonsense", C::None, [](TSector& s) { s.TableLength = -1; }, ""},
        TCheckCase{"ZeroDistance", C::NotZero, [](TSector& s) { s.MoveDistance = 0; },
                   "Distance must not be 0"},
        TCheckCase{"NegativeDistance", C::NotZero, [](TSector& s) { s.MoveDistance = -1; }, ""},
        TCheckCase{"OneTablePoint", C::TablePoints, [](TSector& s) { s.TableLength = 1; },
                   "TablePoints must be greater than 1"},
        TCheckCase{"TwoTablePoints", C::TablePoints, [](TSector& s) { s.TableLength = 2; }, ""},
        TCheckCase{"ZeroLinkDistance", C::LinkDistance, [](TSector& s) { s.LinkDistance = 0; },
                   "Link distance must be greater than 0"},
        TCheckCase{"NegativeAxisSpeed", C::AxisSpeed, [](TSector& s) { s.LinkSpeed = -5; },
                   "Axis speed must be greater than 0"},
        TCheckCase{"TinyAxisSpeed", C::AxisSpeed, [](TSector& s) { s.LinkSpeed = 1e-300L; }, ""},
        TCheckCase{"NegativeTotal", C::TotalPositive,
                   [](TSector& s) {
                       // The sum counts, not the single fields: -100 + 50 = -50.
                       s.MoveDistance = -100;
                       s.ExcitationDistance = 50;
                   },
                   "The total distance must be greater than 0"},
        TCheckCase{"ZeroTotal", C::TotalPositive,
                   [](TSector& s) {
                       // -50 + 50 = 0, the limit itself, which is refused too.
                       s.MoveDistance = -50;
                       s.ExcitationDistance = 50;
                   },
                   "The total distance must be greater than 0"},
        TCheckCase{"LeadInBelowZero", C::LeadIn, [](TSector& s) { s.LeadInPercent = -0.001L; },
                   "Lead in percentage must be greater than or equal to 0"},
        TCheckCase{"LeadInAboveHundred", C::LeadIn, [](TSector& s) { s.LeadInPercent = 101; },
                   "Lead in percentage must be less than or equal to 100"},
        // The range is checked before the sum: 150 + 0 names the range.
        TCheckCase{"LeadInRangeBeforeSum", C::LeadIn,
                   [](TSector& s) {
                       s.LeadInPercent = 150;
                       s.LeadOutPercent = 0;
                   },
                   "Lead in percentage must be less than or equal to 100"},
        TCheckCase{"LeadInSum", C::LeadIn,
                   [](TSector& s) {
                       // Both values are within 0 to 100 on their own, so the sum of 110 is what
                       // fails.
                       s.LeadInPercent = 70;
                       s.LeadOutPercent = 40;
                   },
                   "Lead out + Lead In percentage must be less than or equal to 100"},
        TCheckCase{"LeadInHundredWithZero", C::LeadIn,
                   [](TSector& s) {
                       // The upper limit is inclusive for the single value and for the sum.
                       s.LeadInPercent = 100;
                       s.LeadOutPercent = 0;
                   },
                   ""},
        TCheckCase{"LeadOutSum", C::LeadOut,
                   [](TSector& s) {
                       // Same values as LeadInSum, but this check spells its message "Lead in"
                       // where the other has "Lead In"; the comparison is exact, so the texts are
                       // not interchangeable.
                       s.LeadInPercent = 70;
                       s.LeadOutPercent = 40;
                   },
                   "Lead out + Lead in percentage must be less than or equal to 100"},
        TCheckCase{"LeadOutBelowZero", C::LeadOut, [](TSector& s) { s.LeadOutPercent = -1; },
                   "Lead out percentage must be greater than or equal to 0"},
        TCheckCase{"IdleInSum", C::IdleIn,
                   [](TSector& s) {
                       // 60 + 41 = 101, one past the limit.
                       s.IdleInPercent = 60;
                       s.IdleOutPercent = 41;
                   },
                   "Idle out + Idle In percentage must be less than or equal to 100"},
        TCheckCase{"IdleOutSum", C::IdleOut,
                   [](TSector& s) {
                       s.IdleInPercent = 60;
                       s.IdleOutPercent = 41;
                   },
                   "Idle out + Idle in percentage must be less than or equal to 100"},
        TCheckCase{"IdleOutAboveHundred", C::IdleOut, [](TSector& s) { s.IdleOutPercent = 100.5L; },
                   "Idle out percentage must be less than or equal to 100"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SectorChecksTest, TableLengthPastTheLimitIsRefused) {
    EXPECT_EQ(RefusedTableLength(MaxEditTableLength), "");
    EXPECT_EQ(RefusedTableLength(-5), "");  // small counts are the check's business
    // The message spells the limit out as a number, so a change of MaxEditTableLength needs this
    // text changed with it.
    EXPECT_EQ(RefusedTableLength(MaxEditTableLength + 1),
              "TablePoints must be less than or equal to 100000");
}

TEST(SectorChecksTest, OnlyACamboxMayNotLinkToItsOwnAxis) {
    struct {
        std::int32_t MoveType, MoveAxis, LinkAxis;
        // Equal axes clash for move type 2 alone: {1, 3, 3} and {0, 0, 0} pass.
        bool Clash;
    } cases[] = {{2, 3, 3, true}, {2, 3, 4, false}, {1, 3, 3, false}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        TSector s;
        SetSectorDefaults(s);
        s.MoveType = c.MoveType;
        s.MoveAxis = c.MoveAxis;
        s.LinkAxis = c.LinkAxis;
        EXPECT_EQ(LinkAxisClash(s), c.Clash ? "Link axis must be different to move axis" : "")
            << c.MoveType << " " << c.MoveAxis << " " << c.LinkAxis;
    }
}

// A closed form that stands still is a dwell; one that moves and comes back is not,
// and the piecewise curve's own distance field is no rise of its.
TEST(SectorChecksTest, ClosedFormDwellIsEveryDistanceOfItsClassZero) {
    // Which distances count depends on the class: with a move of 0, an excitation of 50 leaves
    // pcSin a dwell but not pcSinSpeed. Distances that cancel, 5 and -5, are still movement. The
    // comparison with zero is exact: -0.0 counts as zero, 1e-4000 does not.
    struct {
        std::int32_t ProfileClass;
        long double Move, Excitation;
        bool Dwell;
    } cases[] = {
        {pcSin, 0, 50, true},           {pcSin, -0.0L, 0, true},        {pcSin, 1e-4000L, 0, false},
        {pcSinConst, 0, 0, true},       {pcOffsetSin, 0, 7, true},      {pcOffsetSin, -3, 0, false},
        {pcSinSpeed, 0, 0, true},       {pcSinSpeed, 0, 50, false},     {pcSinSpeed, 5, -5, false},
        {pcOffsetSinSpeed, 0, 0, true}, {pcOffsetSinSpeedConst, 0, 0, true},
        {pcOffsetSinSpeedConst, 20, 0, false}, {pcPiecewise, 0, 0, false},
        {42, 0, 50, true},  // an unknown class is read as the sine
    };
    for (const auto& c : cases) {
        TSector s;
        SetSectorDefaults(s);
        // Gives the sector a class that is never a dwell, so the first expectation holds for the
        // true rows only if the class passed as argument wins over the sector's own.
        s.ProfileClass = pcPiecewise;
        s.MoveDistance = c.Move;
        s.ExcitationDistance = c.Excitation;
        EXPECT_EQ(IsClosedFormDwell(s, c.ProfileClass), c.Dwell) << c.ProfileClass << " " << static_cast<double>(c.Move);
        // Now the sector carries the class itself, and the overload without a class argument must
        // give the same answer.
        s.ProfileClass = c.ProfileClass;
        EXPECT_EQ(IsClosedFormDwell(s), c.Dwell) << c.ProfileClass << " " << static_cast<double>(c.Move);
    }
    // The sector number appears in the text as passed, with no offset added.
    EXPECT_EQ(DwellRefusal(3), "Sector 3: its distance is 0; a closed-form curve cannot dwell, use a dwell "
                               "segment (D) of the piecewise curve.");
}

}  // namespace
}  // namespace pravix
