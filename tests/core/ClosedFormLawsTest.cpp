/*
 * Checks the closed-form motion laws from three sides: the values they evaluate, the table points
 * they write and the loop text they generate. Test parameters are turned into a sector, the
 * sector's class picks the law from one shared set, and small helpers return its numbers or its
 * lines. Worked examples fix texts and values exactly, further tests cover the joints between
 * phases, spans and settings where a formula would divide by zero, and random sectors at the end
 * look for values that are not finite or do not chain. Positions along a sector are fractions from
 * 0 to 1, and leads and idles are percentages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/CurveClasses.h"
#include "text/Listing.h"
#include "curves/SinCurve.h"
#include "model/Sector.h"

using namespace pravix;

namespace {

// The set is built at the first call and lives until the program ends, so the returned reference
// stays valid. All tests share these law objects; what differs between them is carried by the
// sector passed in.
TCurveClass& Law(int classIndex) {
    static TCurveSet laws;
    return laws[classIndex];
}

// The parameters the closed-form laws read; Dist is the distance D or the base B.
struct TLawParams {
    // Cases fill these fields by position, as in {100, 50, 20, 20, 30, 30, 7}, so changing their
    // order would silently change the meaning of every such list. Values left out take the
    // defaults: {100, 0, 30, 30} has no idles and 101 points.
    long double Dist = 100;
    long double Exc = 50;
    long double LeadIn = 0;
    long double LeadOut = 0;
    long double IdleIn = 0;
    long double IdleOut = 0;
    int TableLength = 101;
};

// Move type, link distance and link speed are not set here and keep the sector's own defaults. A
// test that depends on them sets them afterwards.
TSector MakeSector(int classIndex, const TLawParams& p) {
    TSector s;
    s.ProfileClass = classIndex;
    s.MoveDistance = p.Dist;
    s.ExcitationDistance = p.Exc;
    s.LeadInPercent = p.LeadIn;
    s.LeadOutPercent = p.LeadOut;
    s.IdleInPercent = p.IdleIn;
    s.IdleOutPercent = p.IdleOut;
    s.TableLength = p.TableLength;
    return s;
}

// Returns the whole text with its blank last line, so an exact comparison has to end with an empty
// string.
std::vector<std::string> Formula(const TSector& s, long double start = 0) {
    TListing listing;
    Law(s.ProfileClass).WriteFormula(s, listing, start);
    return listing.Lines();
}

// Keeps only lines that begin with "TABLE(" in the first column. Whatever else the law writes
// around the points is dropped and is not checked by the tests that use this helper.
std::vector<std::string> TableLines(const TSector& s, long double start = 0) {
    TListing listing;
    Law(s.ProfileClass).WriteTablePoints(s, listing, start);
    std::vector<std::string> out;
    for (const auto& line : listing.Lines())
        if (line.rfind("TABLE(", 0) == 0) out.push_back(line);
    return out;
}

// Here x is the fraction of the sector covered, not a table index: in a table of 5 points, index 1
// is x = 0.25.
long double Eval(const TSector& s, TDerivative order, long double x) {
    return Law(s.ProfileClass).Evaluate(s, order, x);
}

// Compares whole lines, so leading spaces count: " x = i / 6" is not found as "x = i / 6".
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---------------------------------------------------------------------------
// Fixed-value tables of the worked examples.

struct TableCase {
    // Becomes part of the test's name, so it must consist of letters and digits and be unique
    // within its suite.
    const char* Name;
    int Class;
    TLawParams Params;
    // Position at which the sector begins. It shifts all written points and does not change the
    // motion itself.
    long double Start;
    std::vector<std::string> Lines;
};

class WorkedTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(WorkedTableTest, WritesTheTableLines) {
    const auto& c = GetParam();
    EXPECT_EQ(TableLines(MakeSector(c.Class, c.Params), c.Start), c.Lines);
}

// With 5 points, x runs 0, 0.25, 0.5, 0.75, 1. The sine law gives D (x - sin(2 pi x) / (2 pi)), at
// x = 0.25 the share 0.090845, hence -9.0845 for D = -100. The base adds D x: 25 + 50 * 0.090845 =
// 29.5423. Offset sine with 20/20 dwells up to 0.2; at x = 0.3 it is 1/6 through the move, giving
// 2.8834. Values are rounded to four decimals without trailing zeros, and a line holds seven
// points, so the 11-point table continues at tablestart + 7.
INSTANTIATE_TEST_SUITE_P(
    Examples, WorkedTableTest,
    ::testing::Values(
        // A negative distance mirrors the positive table and arrives exactly.
        TableCase{"SinBackwards", pcSin, {-100, 0, 0, 0, 0, 0, 5}, 0,
                  {"TABLE(tablestart,0,-9.0845,-50,-90.9155,-100)"}},
        TableCase{"SinSpeed", pcSinSpeed, {100, 50, 0, 0, 0, 0, 5}, 0,
                  {"TABLE(tablestart,0,29.5423,75,120.4577,150)"}},
        TableCase{"SinSpeedWithoutBaseIsTheSineLaw", pcSinSpeed, {0, 100, 0, 0, 0, 0, 5}, 0,
                  {"TABLE(tablestart,0,9.0845,50,90.9155,100)"}},
        TableCase{"SinSpeedWithoutExcitationIsALine", pcSinSpeed, {100, 0, 0, 0, 0, 0, 5}, 0,
                  {"TABLE(tablestart,0,25,50,75,100)"}},
        TableCase{"SinConstWithoutLeadsIsALine", pcSinConst, {100, 0, 0, 0, 0, 0, 5}, 0,
                  {"TABLE(tablestart,0,25,50,75,100)"}},
        TableCase{"OffsetSin", pcOffsetSin, {100, 0, 20, 20, 0, 0, 11}, 0,
                  {"TABLE(tablestart,0,0,0,2.8834,19.5501,50,80.4499,97.1166,100,100,100)"}},
        TableCase{"OffsetSinFromANegativeStart", pcOffsetSin, {100, 0, 20, 20, 0, 0, 11}, -1.23456L,
                  {"TABLE(tablestart,-1.2346,-1.2346,-1.2346,1.6489,18.3156,48.7654,79.2153)",
                   "TABLE(tablestart + 7,95.882,98.7654,98.7654,98.7654)"}},
        TableCase{"OffsetSinSpeed", pcOffsetSinSpeed, {100, 50, 20, 20, 0, 0, 11}, 0,
                  {"TABLE(tablestart,0,10,20,31.4417,49.7751,75,100.2249,118.5583,130,140,150)"}},
        TableCase{"OffsetSinSpeedWithoutExcitationIsALine", pcOffsetSinSpeed, {100, 0, 20, 20, 0, 0, 5},
                  0, {"TABLE(tablestart,0,25,50,75,100)"}},
        TableCase{"OffsetSinSpeedConstWithoutPercentagesIsALine", pcOffsetSinSpeedConst,
                  {100, 50, 0, 0, 0, 0, 5}, 0, {"TABLE(tablestart,0,37.5,75,112.5,150)"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// Formula texts, to the character.

struct FormulaCase {
    // Used as a test name too, with the same limits on its characters.
    const char* Name;
    int Class;
    TLawParams Params;
    long double Start;
    std::vector<std::string> Lines;
};

class FormulaTextTest : public ::testing::TestWithParam<FormulaCase> {};

// Compares line by line including indentation and the blank last line, so a changed space in the
// generated program shows up here.
TEST_P(FormulaTextTest, WritesTheLoop) {
    const auto& c = GetParam();
    EXPECT_EQ(Formula(MakeSector(c.Class, c.Params), c.Start), c.Lines);
}

// The constants follow from the leads. SinConst with 30/30 has c0 = 100 / (2 - 0.6) = 71.43, k1 =
// -0.3 c0 = -21.43 and k2 = 100 - c0 = 28.57. For OffsetSinSpeedConst the leads are shares of the
// span between the idles: 0.7 - 0.3 = 0.4, so x2 = 0.3 + 0.3 * 0.4 = 0.42 and x3 = 0.58, with c1 =
// 50 / 1.4 / 0.4 = 89.29. The third part ends at k3 + 2 * 0.12 * c3 = 28.57 + 21.43 = 50, the full
// excitation. Numbers carry up to 15 significant digits.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormulaTextTest,
    ::testing::Values(
        FormulaCase{"SinSpeed",
                    pcSinSpeed,
                    {100, 50, 0, 0, 0, 0, 5},
                    234.56L,
                    {"' set the variables", "points = 5", "base_dist = 100", "excite_dist = 50",
                     "start_y = 234.56", "' create the table points", "FOR i = 0 TO (points - 1)",
                     " x = i / (points - 1)",
                     " TABLE(tablestart+i,start_y + base_dist*x+excite_dist*(x-SIN(2*PI*x)/2/PI))",
                     "NEXT i", ""}},
        FormulaCase{"SinConst",
                    pcSinConst,
                    {100, 0, 30, 30, 0, 0, 101},
                    0,
                    {"' set the variables", "points = 101", "start_y = 0", "x1 = 0.3", "x2 = 0.7",
                     "c0 = 71.4285714285714", "c1 = 142.857142857143", "c2 = 71.4285714285714", "k0 = 0",
                     "k1 = -21.4285714285714", "k2 = 28.5714285714286",
                     "' create the table points", "FOR i = 0 TO (points - 1)", " x = i / (points - 1)",
                     " IF x < x1 THEN",
                     "  TABLE(tablestart + i,start_y + (x - x1 / PI * SIN(PI * x / x1)) * c0 + k0)",
                     " ELSE", "  IF x < x2 THEN", "   TABLE(tablestart + i,start_y + c1 * x + k1)",
                     "  ELSE", "   y = (1 - x2) / PI * SIN(PI + PI * (x - x2) / (1 - x2))",
                     "   TABLE(tablestart + i,(x  - y )* c2 + k2 + start_y)", "  ENDIF", " ENDIF",
                     "NEXT i", ""}},
        FormulaCase{"OffsetSin",
                    pcOffsetSin,
                    {12345, 0, 20, 25, 0, 0, 11},
                    0.5L,
                    {"' set the variables", "points = 11", "start_y = 0.5", "x1 = 0.2", "x2 = 0.75",
                     "distance = 12345", "a = distance / (x2 - x1)", "c = -distance * x1 / (x2 - x1)",
                     "' create the table points", "FOR i = 0 TO points - 1", " x = i / (points - 1)",
                     " IF x < x1 THEN", "  TABLE(tablestart + i,start_y)", " ELSE", "  IF x < x2 THEN",
                     "   alpha = (x - x1) / (x2 - x1)",
                     "   y = (x - (x2 - x1) * SIN(2 * PI * alpha) / 2 / PI) * a + c",
                     "   TABLE(tablestart + i,y + start_y)", "  ELSE",
                     "   TABLE(tablestart + i,start_y + distance)", "  ENDIF", " ENDIF", "NEXT i", ""}},
        FormulaCase{"OffsetSinSpeed",
                    pcOffsetSinSpeed,
                    {100, 50, 20, 20, 0, 0, 101},
                    0,
                    {"' set the variables", "points = 101", "start_y = 0", "x1 = 0.2", "x2 = 0.8",
                     "basedist = 100", "excitedist = 50", "a = excitedist / (x2 - x1)",
                     "c = -excitedist * x1 / (x2 - x1)", "' create the table points", "FOR i = 0 TO 100",
                     " x = i / 100", " IF x < x1 THEN", "  TABLE(tablestart + i,start_y + x * basedist)",
                     " ELSE", "  IF x < x2 THEN", "   alpha = (x - x1) / (x2 - x1)",
                     "   y = (x - (x2 - x1) * SIN(2 * PI * alpha) / 2 / PI) * a + c",
                     "   TABLE(tablestart + i,start_y + y + x * basedist)", "  ELSE",
                     "   TABLE(tablestart + i,start_y + excitedist + x * basedist)", "  ENDIF", " ENDIF",
                     "NEXT i", ""}},
        FormulaCase{"OffsetSinSpeedConst",
                    pcOffsetSinSpeedConst,
                    {100, 50, 30, 30, 30, 30, 101},
                    0,
                    {"' set the variables", "points = 101", "start_y = 0", "x1 = 0.3", "x2 = 0.42",
                     "x3 = 0.58", "x4 = 0.7", "basedist = 100", "excitedist = 50", "c1 = 89.2857142857143",
                     "c2 = 178.571428571429", "c3 = 89.2857142857143", "k2 = -64.2857142857143",
                     "k3 = 28.5714285714286", "' create the table points",
                     "FOR i = 0 TO 100", " x = i / 100", " IF x < x1 THEN", "  y = 0", " ELSE",
                     "  IF x < x2 THEN", "   factor = PI / (x2 - x1)", "   theta = (x - x1) * factor",
                     "   y = c1 / factor * (theta - sin(theta))", "  ELSE", "   IF x < x3 THEN",
                     "    y = c2 * x + k2", "   ELSE", "    IF x < x4 THEN", "     factor = PI / (x4 - x3)",
                     "     theta = PI + (x - x3) * factor",
                     "     y = c3 / factor * (theta - sin(theta)) + k3", "    ELSE", "     y = excitedist",
                     "    ENDIF", "   ENDIF", "  ENDIF", " ENDIF",
                     " TABLE(tablestart + i,start_y + x * basedist + y)", "NEXT i", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

// These two laws put the last index into the loop as a number, while the others write points - 1.
// A table of 7 points must therefore give 6 both as the loop bound and as the divisor; otherwise x
// would not reach exactly 1 at the last point.
TEST(FormulaText, LoopBoundIsTheLastIndexWhereTheLawWritesItAsANumber) {
    TLawParams p{100, 50, 20, 20, 30, 30, 7};
    for (int cls : {pcOffsetSinSpeed, pcOffsetSinSpeedConst}) {
        const auto lines = Formula(MakeSector(cls, p));
        EXPECT_TRUE(HasLine(lines, "FOR i = 0 TO 6")) << cls;
        EXPECT_TRUE(HasLine(lines, " x = i / 6")) << cls;
    }
}

// ---------------------------------------------------------------------------
// Values of the laws at chosen points: the edge cases and the phase choice.

struct PointCase {
    const char* Name;
    int Class;
    TLawParams Params;
    // The derivative to evaluate: 0 is position, 1 speed and 2 acceleration, all taken over the
    // fraction x and not over time.
    int Order;
    long double X;
    long double Value;
};

class LawPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(LawPointTest, Evaluates) {
    const auto& c = GetParam();
    // The macro compares doubles, hence the casts. The tolerance is absolute and fits expected
    // values given to about six decimals.
    EXPECT_NEAR(static_cast<double>(Eval(MakeSector(c.Class, c.Params), DerivativeAt(c.Order), c.X)),
                static_cast<double>(c.Value), 1e-4);
}

// The smallest step past a joint at 40 %, needed to tell "at x1" from "after x1" where the
// position jumps.
const long double justAbove40 = std::nextafter(0.4L, 1.0L);
// Written as the same expression on purpose: 0.7L may differ from it in the last bit, and a case
// that must hit the joint exactly would then fall into the neighbouring phase.
const long double x4Of30 = 1 - 30.0L / 100;  // as the law derives it

// Speeds are easy to check by hand. Offset sine peaks at 2 D / (x2 - x1): with 20/30 that is 200 /
// 0.5 = 400. A base adds to it: 100 + 2 * 50 / 0.6 = 266.67. With zero leads the excitation is
// linear, so speed jumps at x1 from 100 to 100 + 50 / 0.4 = 225. Overlapping leads of 70/40 still
// use D / (2 - 1.1) = 111.11. Order 2 is scaled differently by law: SinSpeed expects E sin(2 pi
// x), 50 here, where offset sine expects the factor 2 pi, 628.3 for a distance of 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, LawPointTest,
    ::testing::Values(
        // Sine plus speed: base speed at both ends, sine excitation on top.
        PointCase{"SinSpeedBackwardsAtStart", pcSinSpeed, {-20, 100}, 1, 0, -20},
        PointCase{"SinSpeedMiddleSpeed", pcSinSpeed, {-20, 100}, 1, 0.5L, 180},
        PointCase{"SinSpeedAccelerationShape", pcSinSpeed, {100, 50}, 2, 0.25L, 50},
        // Sine plus constant.
        PointCase{"SinConstLineSpeed", pcSinConst, {100, 0, 0, 0}, 1, 0.25L, 100},
        PointCase{"SinConstLineAcceleration", pcSinConst, {100, 0, 0, 0}, 2, 0.25L, 0},
        PointCase{"SinConstAtLeadInEnd", pcSinConst, {100, 0, 30, 30}, 0, 0.3L, 21.428571L},
        PointCase{"SinConstAtLeadOutStart", pcSinConst, {100, 0, 30, 30}, 0, 0.7L, 78.571429L},
        PointCase{"SinConstTouchingLeadsPeakSpeed", pcSinConst, {100, 0, 50, 50}, 1, 0.5L, 200},
        PointCase{"SinConstNoLeadOutEndsAtDistance", pcSinConst, {100, 0, 30, 0}, 0, 1, 100},
        PointCase{"SinConstNoLeadOutEndsInConstantPhase", pcSinConst, {100, 0, 30, 0}, 1, 1, 117.647059L},
        PointCase{"SinConstNoLeadInStartsInConstantPhase", pcSinConst, {100, 0, 0, 30}, 1, 0, 117.647059L},
        // Overlapping leads: x <= x1 is tested first, so the lead-in wins.
        PointCase{"SinConstOverlapTakesLeadIn", pcSinConst, {100, 0, 70, 40}, 0, 0.65L, 66.713175L},
        // Offset sine.
        PointCase{"OffsetSinNoDwellsIsSinePosition", pcOffsetSin, {100, 0, 0, 0}, 0, 0.25L, 9.084506L},
        PointCase{"OffsetSinNoDwellsIsSineSpeed", pcOffsetSin, {100, 0, 0, 0}, 1, 0.25L, 100},
        PointCase{"OffsetSinNoDwellsIsTwoPiSineAcceleration", pcOffsetSin, {100, 0, 0, 0}, 2, 0.25L,
                  628.318531L},
        PointCase{"OffsetSinPeakSpeed", pcOffsetSin, {100, 0, 20, 30}, 1, 0.45L, 400},
        PointCase{"OffsetSinTouchingDwellsHoldAtX1", pcOffsetSin, {100, 0, 40, 60}, 0, 0.4L, 0},
        PointCase{"OffsetSinTouchingDwellsJumpAfterX1", pcOffsetSin, {100, 0, 40, 60}, 0, justAbove40, 100},
        PointCase{"OffsetSinOverlapTakesStartDwell", pcOffsetSin, {100, 0, 70, 40}, 0, 0.65L, 0},
        // A full lead-in dwells up to the last point, which still makes the distance.
        PointCase{"OffsetSinFullLeadInDwells", pcOffsetSin, {100, 0, 100, 0}, 0, 0.999L, 0},
        PointCase{"OffsetSinFullLeadInEndsAtDistance", pcOffsetSin, {100, 0, 100, 0}, 0, 1, 100},
        PointCase{"OffsetSinFullLeadInEndsAtRest", pcOffsetSin, {100, 0, 100, 0}, 1, 1, 0},
        PointCase{"OffsetSinLeadInBeyondSectorDwellsThroughout", pcOffsetSin, {100, 0, 120, 0}, 0, 1, 0},
        PointCase{"OffsetSinSpeedFullLeadInEndsAtTotal", pcOffsetSinSpeed, {100, 50, 100, 0}, 0, 1, 150},
        // Offset sine plus speed.
        PointCase{"OffsetSinSpeedStartPartSpeed", pcOffsetSinSpeed, {100, 50, 20, 20}, 1, 0.1L, 100},
        PointCase{"OffsetSinSpeedMiddleSpeed", pcOffsetSinSpeed, {100, 50, 20, 20}, 1, 0.5L, 266.666667L},
        PointCase{"OffsetSinSpeedEndPartSpeed", pcOffsetSinSpeed, {100, 50, 20, 20}, 1, 0.9L, 100},
        PointCase{"OffsetSinSpeedTouchingHoldsAtX1", pcOffsetSinSpeed, {100, 50, 40, 60}, 0, 0.4L, 40},
        PointCase{"OffsetSinSpeedTouchingJumpsAfterX1", pcOffsetSinSpeed, {100, 50, 40, 60}, 0, justAbove40,
                  90},
        // Offset sine plus speed plus constant: strict comparisons put each
        // boundary into the later phase, which the speed jump of linear
        // excitation shows.
        PointCase{"OSSCConstantPhase", pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 30}, 0, 0.5L, 75},
        PointCase{"OSSCLinearBeforeX1", pcOffsetSinSpeedConst, {100, 50, 0, 0, 30, 30}, 1,
                  std::nextafter(0.3L, 0.0L), 100},
        PointCase{"OSSCLinearAtX1", pcOffsetSinSpeedConst, {100, 50, 0, 0, 30, 30}, 1, 0.3L, 225},
        PointCase{"OSSCLinearBeforeX4", pcOffsetSinSpeedConst, {100, 50, 0, 0, 30, 30}, 1,
                  std::nextafter(x4Of30, 0.0L), 225},
        PointCase{"OSSCLinearAtX4", pcOffsetSinSpeedConst, {100, 50, 0, 0, 30, 30}, 1, x4Of30, 100},
        PointCase{"OSSCLinearPosition", pcOffsetSinSpeedConst, {100, 50, 0, 0, 30, 30}, 0, 0.5L, 75},
        PointCase{"OSSCIdleOutAtOnePosition", pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 0}, 0, 1, 150},
        PointCase{"OSSCIdleOutAtOneSpeed", pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 0}, 1, 1, 100},
        PointCase{"OSSCIdleOutAtOneAcceleration", pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 0}, 2, 1, 0},
        PointCase{"OSSCNoIdleNoLeadStartsAtConstantSpeed", pcOffsetSinSpeedConst, {100, 50, 0, 30, 0, 30}, 1,
                  0, 100 + 2 * 50 / (0.49L + 0.7L)},
        PointCase{"OSSCAllZeroIsALine", pcOffsetSinSpeedConst, {100, 50, 0, 0, 0, 0}, 1, 0.5L, 150}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SinConstCoefficients, MatchTheClosedForm) {
    // c0 = c2 = D / (2 - sum/100), c1 = 2 c0, k0 = 0, k1 = -x1 c0, k2 = D - c0.
    const auto lines = Formula(MakeSector(pcSinConst, {250, 0, 10, 35}));
    // The leads sum to 45 %, so c0 = 250 / 1.55 = 161.29, which makes c1 322.58, k1 -16.13 and k2
    // 88.71.
    const long double c0 = 250 / (2 - 0.45L);
    for (const auto& [name, v] : std::vector<std::pair<std::string, long double>>{
             {"c0", c0}, {"c1", 2 * c0}, {"c2", c0}, {"k1", -0.1L * c0}, {"k2", 250 - c0}}) {
        // The name is matched together with " = " at the start of the line, so a line that merely
        // uses c0 in an expression is not taken for its definition.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(name + " = ", 0) == 0; });
        ASSERT_NE(it, lines.end()) << name;
        // The tolerance is relative to the value, which is why no expected value in the list may
        // be 0. k0 is 0 and is compared as text instead.
        EXPECT_NEAR(std::stod(it->substr(name.size() + 3)), static_cast<double>(v), 1e-3 * std::fabs(v))
            << *it;
    }
    EXPECT_TRUE(HasLine(lines, "k0 = 0"));
}

// ---------------------------------------------------------------------------
// Continuity of position and speed at every joint.

struct JointCase {
    int Class;
    TLawParams Params;
    // A lead of 0 or 100 % leaves a joint where the speed jumps by design.
    bool SmoothSpeed = true;
};

// Works out the phase boundaries independently of the law. Idles are shares of the whole sector,
// leads shares of what lies between the idles: leads 10/70 with idles 5/40 give x1 = 0.05, x4 =
// 0.6, a span of 0.55, and so x2 = 0.105 and x3 = 0.215.
std::vector<long double> Joints(const JointCase& c) {
    const auto& p = c.Params;
    if (c.Class == pcOffsetSinSpeedConst) {
        const long double x1 = p.IdleIn / 100, x4 = 1 - p.IdleOut / 100, span = x4 - x1;
        return {x1, span * p.LeadIn / 100 + x1, x4 - span * p.LeadOut / 100, x4};
    }
    return {p.LeadIn / 100, 1 - p.LeadOut / 100};
}

class JointContinuityTest : public ::testing::TestWithParam<JointCase> {};

TEST_P(JointContinuityTest, PositionAndSpeedMeetAtEveryJoint) {
    const auto& c = GetParam();
    const TSector s = MakeSector(c.Class, c.Params);
    const long double scale = std::fabs(c.Params.Dist) + std::fabs(c.Params.Exc);
    // Half the gap over which the two sides are compared. It has to be small enough for the
    // ordinary change of speed within 2h to stay below the tolerance, and large enough to land
    // clearly on either side of the joint.
    const long double h = 1e-9L;
    for (long double j : Joints(c)) {
        // A lead or idle of 0 puts its joint at the very end of the sector, where one side would
        // lie outside 0 to 1. Such joints are skipped, so a speed jump at a sector end does not
        // need SmoothSpeed to be false.
        if (j - h < 0 || j + h > 1) continue;
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed}) {
            if (order == TDerivative::Speed && !c.SmoothSpeed) continue;
            const long double left = Eval(s, order, j - h), right = Eval(s, order, j + h);
            EXPECT_NEAR(static_cast<double>(left), static_cast<double>(right),
                        static_cast<double>(1e-5L * scale))
                << "class " << c.Class << " order " << order << " joint " << static_cast<double>(j);
        }
    }
}

// The last set has a full lead-in and no lead-out inside idles of 10/10. Both inner joints then
// fall on 0.9, where the speed drops from its peak straight to the base speed, so only position is
// compared there.
INSTANTIATE_TEST_SUITE_P(
    ParameterSets, JointContinuityTest,
    ::testing::Values(JointCase{pcSinConst, {100, 0, 30, 30}}, JointCase{pcSinConst, {-40, 0, 10, 60}},
                      JointCase{pcSinConst, {1e4L, 0, 50, 50}}, JointCase{pcSinConst, {7.5L, 0, 0, 25}},
                      JointCase{pcSinConst, {100, 0, 45, 0}}, JointCase{pcOffsetSin, {100, 0, 20, 20}},
                      JointCase{pcOffsetSin, {-250, 0, 5, 70}}, JointCase{pcOffsetSin, {100, 0, 0, 40}},
                      JointCase{pcOffsetSinSpeed, {100, 50, 20, 20}},
                      JointCase{pcOffsetSinSpeed, {-20, 100, 35, 15}},
                      JointCase{pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 30}},
                      JointCase{pcOffsetSinSpeedConst, {100, 50, 10, 70, 5, 40}},
                      JointCase{pcOffsetSinSpeedConst, {-30, 200, 50, 50, 20, 10}},
                      JointCase{pcOffsetSinSpeedConst, {0, 50, 0, 25, 0, 60}},
                      JointCase{pcOffsetSinSpeedConst, {100, -50, 100, 0, 10, 10}, false}));

// ---------------------------------------------------------------------------
// Spans: only the sine laws divide a CAM sector by its link speed.

struct SpanCase {
    int Class;
    int MoveType;
    long double LinkSpeed;
    long double Span;
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

// Expected values such as 101, 500 and 0.5 are exact in binary, so the comparison needs no
// tolerance.
TEST_P(SpanTest, FollowsTheMoveType) {
    const auto& c = GetParam();
    TSector s = MakeSector(c.Class, {});
    s.MoveType = c.MoveType;
    s.LinkDistance = 500;
    s.LinkSpeed = c.LinkSpeed;
    EXPECT_EQ(Law(c.Class).XSpan(s), c.Span);
}

// Five move settings for each of five laws. Type 0 spans the default table length of 101, type 2
// the link distance of 500 and type 3 nothing. Type 1 separates the laws: pcSinSpeed gives 500 /
// 1000 = 0.5, the others stay at 500. pcSin is not among the laws listed here.
std::vector<SpanCase> SpanCases() {
    std::vector<SpanCase> cases;
    for (int cls : {pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst}) {
        const bool byTime = cls == pcSinSpeed;
        cases.push_back({cls, 0, 1000, 101});
        cases.push_back({cls, 1, 1000, byTime ? 0.5L : 500});
        cases.push_back({cls, 2, 1000, 500});
        cases.push_back({cls, 3, 1000, 0});
        // No link speed gives no time; the span falls back to the link distance.
        cases.push_back({cls, 1, 0, 500});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllLaws, SpanTest, ::testing::ValuesIn(SpanCases()));

// ---------------------------------------------------------------------------
// Settings the page warns about but keeps: singular systems and moves of no
// length still give the motion the distances ask for, and sound text.

TEST(OpenCases, SinConstWithBothLeadsFullIsOneLeadOverTheSector) {
    // The usual coefficient D / (2 - sum/100) would be 100 / 0 here. One lead over the whole
    // sector replaces it with c0 = 100, so the middle lies at 100 (0.5 - 1/pi) = 18.17 and the
    // sector ends at its peak speed of 200.
    const TSector s = MakeSector(pcSinConst, {100, 0, 100, 100});
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0)), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.5L)), 100 * (0.5 - 1 / static_cast<double>(pravix::Pi)), 1e-9);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 1)), 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Speed, 1)), 200, 1e-12);
    const auto lines = Formula(s);
    for (const char* line : {"c0 = 100", "c1 = 200", "c2 = 100", "k0 = 0", "k1 = -100", "k2 = 0"})
        EXPECT_TRUE(HasLine(lines, line)) << line;
}

// With no lead-in and a full lead-out, x1 and x2 are both 0 and the move has no length. Exactly at
// x = 0 the starting part applies, and beyond it the whole move is already made. For the law with
// a base, position at 0.5 is 50 + 50 = 100 and at the end 150.
TEST(OpenCases, OffsetSinZeroLengthMoveStepsAfterTheStart) {
    for (int cls : {pcOffsetSin, pcOffsetSinSpeed}) {
        const TSector s = MakeSector(cls, {100, 50, 0, 100});
        // The plain offset sine ignores the excitation and moves by its distance of 100. The law
        // with speed takes 100 as base and moves by the excitation of 50.
        const long double base = cls == pcOffsetSin ? 0 : 100;
        const long double move = cls == pcOffsetSin ? 100 : 50;
        EXPECT_EQ(Eval(s, TDerivative::Position, 0), 0) << cls;
        EXPECT_EQ(Eval(s, TDerivative::Speed, 0), base) << cls;
        EXPECT_EQ(Eval(s, TDerivative::Acceleration, 0), 0) << cls;
        EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.5L)), static_cast<double>(0.5L * base + move), 1e-12);
        EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 1)), static_cast<double>(base + move), 1e-12);
    }
}

// The generated loop must never meet a divisor the controller reads as 0.
struct DivisionCase {
    int Class;
    long double LeadIn, LeadOut;
    // Tells whether Line must appear in the text. It is also true for the replacement lines, such
    // as "a = 0", that stand where a division was left out.
    bool Divides;
    const char* Line;
};

class FormulaDivisionTest : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(FormulaDivisionTest, WritesADivisionOnlyWhereTheDivisorIsNotZero) {
    const auto& c = GetParam();
    // Distance 100 and excitation 50 are not zero, so a missing division can come only from the
    // leads.
    const auto lines = Formula(MakeSector(c.Class, {100, 50, c.LeadIn, c.LeadOut}));
    EXPECT_EQ(HasLine(lines, c.Line), c.Divides) << c.Line;
}

// These have to match the generated lines character for character, including the indentation of
// the last one. If the text of a law changes, cases expecting absence would pass without testing
// anything, and only those expecting presence would fail.
const char* const offsetA = "a = distance / (x2 - x1)";
const char* const offsetSpeedA = "a = excitedist / (x2 - x1)";
const char* const leadOutY = "   y = (1 - x2) / PI * SIN(PI + PI * (x - x2) / (1 - x2))";

// What counts is the divisor as computed from the written numbers. Leads 40/59.9 give x2 - x1 =
// 0.401 - 0.4, small but not 0, so the division stays. At 40/60 both boundaries read 0.4 and a
// constant takes its place. For SinConst the divisor is 1 - x2: a lead-out of 0 makes it 0, while
// 0.00001 % still leaves x2 = 0.9999999.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaDivisionTest,
    ::testing::Values(DivisionCase{pcOffsetSin, 20, 20, true, offsetA},
                      DivisionCase{pcOffsetSin, 40, 59.9L, true, offsetA},
                      DivisionCase{pcOffsetSin, 0, 100, false, offsetA},
                      DivisionCase{pcOffsetSin, 40, 60, false, offsetA},
                      DivisionCase{pcOffsetSin, 100, 0, false, offsetA},
                      // 0.3333333 and 1 - 0.6666667 both read 0.3333333.
                      DivisionCase{pcOffsetSin, 33.33333L, 66.66667L, false, offsetA},
                      DivisionCase{pcOffsetSin, 0, 100, false, "c = -distance * x1 / (x2 - x1)"},
                      DivisionCase{pcOffsetSin, 0, 100, true, "c = 0"},
                      DivisionCase{pcOffsetSinSpeed, 20, 20, true, offsetSpeedA},
                      DivisionCase{pcOffsetSinSpeed, 40, 60, false, offsetSpeedA},
                      DivisionCase{pcOffsetSinSpeed, 40, 60, true, "a = 0"},
                      DivisionCase{pcOffsetSinSpeed, 40, 60, false, "c = -excitedist * x1 / (x2 - x1)"},
                      DivisionCase{pcSinConst, 30, 30, true, leadOutY},
                      DivisionCase{pcSinConst, 30, 0, false, leadOutY},
                      DivisionCase{pcSinConst, 30, 0, true, "   y = 0"},
                      DivisionCase{pcSinConst, 30, 0.00001L, true, leadOutY}));

TEST(OpenCases, OffsetSinSpeedConstWithIdleSum100StepsWhereTheIdlePartsMeet) {
    // Idles of 30 and 70 leave a span of 0 at x = 0.3, over which the coefficients would be
    // divided. Before it only the base moves, 20 at x = 0.2; after it the whole excitation is
    // added, 50 + 50 = 100 at x = 0.5.
    const TSector s = MakeSector(pcOffsetSinSpeedConst, {100, 50, 30, 30, 30, 70});
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.2L)), 20, 1e-12);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.5L)), 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 1)), 150, 1e-12);
    const auto lines = Formula(s);
    for (const char* line : {"c1 = 0", "c2 = 0", "c3 = 0", "k2 = 0", "k3 = 0"})
        EXPECT_TRUE(HasLine(lines, line)) << line;
}

TEST(OpenCases, OffsetSinSpeedConstWithBothLeadsFullIsOneLeadOverTheSpan) {
    // Leads of 100/100 would make the divisor 2 - 2 = 0. As one lead over the span of 0.4, c1 is
    // 50 / 0.4 = 125 and c2 twice that; k2 = -125 makes the line reach 250 * 0.7 - 125 = 50 at x4.
    const TSector s = MakeSector(pcOffsetSinSpeedConst, {100, 50, 100, 100, 30, 30});
    const long double x4 = 1 - 0.3L;
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.3L)), 30, 1e-9);
    // Half-way through the span the half-cosine lead-in has covered E (1/2 - 1/pi).
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0.5L)), 50 + 50 * (0.5 - 1 / static_cast<double>(pravix::Pi)), 1e-9);
    // Just before x4 the lead-in must already have covered the full excitation, so that the idle
    // part after it joins without a step.
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, std::nextafter(x4, 0.0L))), 70 + 50, 1e-9);
    EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 1)), 150, 1e-12);
    const auto lines = Formula(s);
    for (const char* line : {"c1 = 125", "c2 = 250", "c3 = 125", "k2 = -125"})
        EXPECT_TRUE(HasLine(lines, line)) << line;
}

// ---------------------------------------------------------------------------
// Random parameter sets, rejected-but-stored values included, across all six
// closed-form laws.

bool ContainsNonNumberWord(const std::string& line) {
    std::string lower(line);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Searches inside words as well, so a generated name or comment containing "nan" or "inf"
    // would also be reported.
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

void ExpectSoundText(const std::vector<std::string>& lines, const std::string& what) {
    // Stops the helper on an empty list, since back() on it would be undefined. It ends only this
    // helper; the calling test goes on and has to look for failures itself.
    ASSERT_FALSE(lines.empty()) << what;
    EXPECT_EQ(lines.back(), "") << what;
    for (const auto& line : lines) {
        EXPECT_FALSE(ContainsNonNumberWord(line)) << what << ": " << line;
        EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                 [](unsigned char ch) { return ch < 0x20; }))
            << what << ": " << line;
        // Covers TABLE lines with at most one leading space. Those nested deeper inside IF
        // branches are not checked for their closing bracket here.
        if (line.rfind("TABLE(", 0) == 0 || line.rfind(" TABLE(", 0) == 0) {
            EXPECT_EQ(line.back(), ')') << what << ": " << line;
        }
    }
}

TEST(ClosedFormProperty, RandomSectorsGiveFiniteValuesAndSoundText) {
    const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                           pcOffsetSinSpeedConst};
    // A fixed seed repeats the same sequence on the same standard library, so the round named in a
    // failure message can be found again.
    std::mt19937_64 rng(20261220);
    // Both bounds of the distribution are included, hence size() - 1. The list must not be empty,
    // or that subtraction would wrap round.
    auto pick = [&](const std::vector<long double>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    std::uniform_real_distribution<double> distance(-1e4, 1e4), percent(-50, 150), unit(0, 1);
    auto randomDistance = [&] {
        return unit(rng) < 0.4 ? pick({0, 100, -100, 50, 1e-3L, 12345}) : static_cast<long double>(distance(rng));
    };
    // More than half of the draws come from values that meet special cases: pairs that sum to 100
    // such as 30 and 70, a pair that only just does so in decimals, and values below 0 or above
    // 100.
    auto randomPercent = [&] {
        return unit(rng) < 0.6 ? pick({0, 100, 50, 30, 70, 20, 80, 33.33333L, 66.66667L, -10, 110, 200})
                               : static_cast<long double>(percent(rng));
    };
    // Includes lengths of 0, 1 and below, for which points - 1 is no usable divisor. They are long
    // double only because pick returns that type.
    const std::vector<long double> tableLengths = {-3, 0, 1, 2, 3, 5, 11, 101};

    for (int round = 0; round < 1500; ++round) {
        // Values in a braced list are evaluated from left to right, so the random draws reach the
        // fields in a fixed order. As arguments of an ordinary function call they would not.
        TLawParams p{randomDistance(), randomDistance(), randomPercent(), randomPercent(),
                     randomPercent(), randomPercent(), static_cast<int>(pick(tableLengths))};
        const long double start = unit(rng) < 0.5 ? 0 : static_cast<long double>(distance(rng));
        for (int cls : classes) {
            TSector s = MakeSector(cls, p);
            s.MoveType = static_cast<int>(pick({0, 1, 2, 3}));
            s.LinkSpeed = pick({0, 1000, -5});
            const std::string what = "class " + std::to_string(cls) + " round " + std::to_string(round);

            std::vector<long double> xs = {0, 1};
            for (int i = 1; i < 16; ++i) xs.push_back(i / 16.0L);
            // Phase choice goes wrong most easily at a boundary, so each one inside the sector is
            // tried together with its nearest neighbour on both sides. nextafter stops at its
            // target, so b = 0 and b = 1 do not lead outside the sector.
            for (long double pc : {p.LeadIn, p.LeadOut, p.IdleIn, p.IdleOut}) {
                for (long double b : {pc / 100, 1 - pc / 100}) {
                    if (b < 0 || b > 1) continue;
                    xs.push_back(b);
                    xs.push_back(std::nextafter(b, 0.0L));
                    xs.push_back(std::nextafter(b, 1.0L));
                }
            }
            for (long double x : xs) {
                for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration})
                    ASSERT_TRUE(std::isfinite(Eval(s, order, x)))
                        << what << " order " << order << " x " << static_cast<double>(x);
                // Jerk and an order outside the enumeration must both give a plain 0.
                EXPECT_EQ(Eval(s, TDerivative::Jerk, x), 0) << what;
                EXPECT_EQ(Eval(s, static_cast<TDerivative>(-1), x), 0) << what;
            }
            // Link speeds of 0 and -5 are among the draws, so a span obtained by dividing by the
            // speed must not become infinite.
            EXPECT_TRUE(std::isfinite(Law(cls).XSpan(s))) << what;

            TListing table, formula;
            Law(cls).WriteTablePoints(s, table, start);
            Law(cls).WriteFormula(s, formula, start);
            ExpectSoundText(table.Lines(), what + " table");
            ExpectSoundText(formula.Lines(), what + " formula");
            // Failures inside ExpectSoundText do not leave this function. Without the return, one
            // fault could be reported for up to 1500 * 6 = 9000 sectors.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// A header reads any finite number, up to the top of the number range; the laws
// double such a distance in their speed or their sums.
TEST(ClosedFormProperty, DistancesAtTheEdgeOfTheRangeStayFinite) {
    // Doubling half the maximum gives exactly the largest number, so D + E still fits. The middle
    // speed of the sine law with base, D + 2 E, would be one and a half times the maximum, and is
    // nevertheless expected to be finite.
    const long double huge = std::numeric_limits<long double>::max() / 2;
    for (long double d : {huge, -huge}) {
        for (int cls : {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst}) {
            const TSector s = MakeSector(cls, {d, d, 30, 30, 30, 30, 5});
            const std::string what = "class " + std::to_string(cls);
            for (long double x : {0.0L, 0.25L, 0.5L, 0.75L, 1.0L})
                for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration})
                    EXPECT_TRUE(std::isfinite(Eval(s, order, x))) << what << " order " << order;
            TListing table;
            Law(cls).WriteTablePoints(s, table, 0);
            ExpectSoundText(table.Lines(), what + " table");
        }
    }
    // The middle of a sine sector of such a distance is written as itself, not as 0.
    EXPECT_EQ(TableLines(MakeSector(pcSin, {1e4930L, 0, 0, 0, 0, 0, 3})),
              (std::vector<std::string>{"TABLE(tablestart,0,5E4929,1E4930)"}));
}

// Where the page's checks pass (and on the sums of exactly 100 it accepts), a
// sector starts at 0 and ends at its distance, so the sectors chain.
TEST(ClosedFormProperty, AcceptedSectorsRunFromZeroToTheirDistance) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> distance(-1e3, 1e3), share(0, 1);
    for (int round = 0; round < 500; ++round) {
        // Most leads are whole percentages; each seventh round keeps the fraction, so boundaries
        // that have no short decimal form are tried too.
        const long double lead1 = round % 7 == 0 ? 100 * share(rng) : std::round(100 * share(rng));
        // Each fifth round makes the leads sum to 100, where the middle phase vanishes. Otherwise
        // the second lead takes a share of what the first one left, so the sum does not go beyond
        // 100.
        const long double lead2 = round % 5 == 0 ? 100 - lead1 : (100 - lead1) * share(rng);
        const long double idle1 = std::round(100 * share(rng));
        // Idles follow the same pattern with each ninth round summing to 100. As idle1 is whole,
        // rounding the rest cannot push the sum above 100.
        const long double idle2 = round % 9 == 0 ? 100 - idle1 : std::round((100 - idle1) * share(rng));
        TLawParams p{distance(rng), distance(rng), lead1, lead2, idle1, idle2};
        for (int cls : {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst}) {
            const TSector s = MakeSector(cls, p);
            const bool withBase = cls == pcSinSpeed || cls == pcOffsetSinSpeed || cls == pcOffsetSinSpeedConst;
            // The laws with a base travel base plus excitation: 100 and 50 end at 150. The other
            // three leave the excitation out.
            const long double total = withBase ? p.Dist + p.Exc : p.Dist;
            // Scaled by the sizes of both distances and not by the total, which can be close to 0
            // when base and excitation nearly cancel, as with 500 and -499.
            const double tol = 1e-9 * (std::fabs(static_cast<double>(p.Dist)) + std::fabs(static_cast<double>(p.Exc)));
            const std::string what = "class " + std::to_string(cls) + " leads " +
                                     std::to_string(static_cast<double>(lead1)) + "/" +
                                     std::to_string(static_cast<double>(lead2)) + " idles " +
                                     std::to_string(static_cast<double>(idle1)) + "/" +
                                     std::to_string(static_cast<double>(idle2));
            EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 0)), 0, tol) << what;
            EXPECT_NEAR(static_cast<double>(Eval(s, TDerivative::Position, 1)), static_cast<double>(total), tol) << what;
        }
    }
}

}  // namespace
