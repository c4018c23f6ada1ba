#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ProfileReport.h"
#include "analysis/SectorDerivatives.h"
#include "platform/Chunks.h"
#include "curves/SinCurve.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

using testing::TRecordingPrompts;

// One lead value fills all four percentages, lead-in, lead-out, idle-in and idle-out, so a case
// that needs uneven phases must change the returned sector afterwards. The default of 101 points
// gives 100 intervals, which makes conversions to table points a division by 100.
TSector Law(int cls, long double d, long double e = 50, long double lead = 30, int points = 101) {
    TSector s;
    s.ProfileClass = cls;
    s.MoveDistance = d;
    s.ExcitationDistance = e;
    s.LeadInPercent = s.LeadOutPercent = lead;
    s.IdleInPercent = s.IdleOutPercent = lead;
    s.TableLength = points;
    return s;
}

struct TLawCase {
    const char* Name;
    TSector Sector;
};

class ExactDerivativeTest : public ::testing::TestWithParam<TLawCase> {};

// Each order against a central difference of the order below it, away from the
// phase boundaries where the lower order has a kink; orders 0 and 1 (and 2 where
// Evaluate plots the derivative itself) are Evaluate's values to the last bit.
TEST_P(ExactDerivativeTest, EachOrderIsTheSlopeOfTheOneBelow) {
    TCurveSet laws;
    const TSector& s = GetParam().Sector;
    TCurveClass& law = laws.Of(s);
    const bool sineShape = s.ProfileClass == pcSin || s.ProfileClass == pcSinSpeed;
    const long double h = 1e-7L;
    long double largest[4] = {1, 1, 1, 1};
    for (int i = 0; i <= 1000; ++i)
        for (int k = 0; k < 4; ++k)
            largest[k] = std::fmax(largest[k], std::fabs(law.ExactDerivatives(s, i / 1000.0L).D[k]));
    for (int i = 1; i < 1000; ++i) {
        const long double x = i / 1000.0L + 0.00037L;
        const TExactDerivatives d = law.ExactDerivatives(s, x);
        EXPECT_EQ(d.D[0], law.Evaluate(s, TDerivative::Position, x));
        EXPECT_EQ(d.D[1], law.Evaluate(s, TDerivative::Speed, x));
        if (sineShape)
            EXPECT_NEAR(d.D[2], TwoPi * law.Evaluate(s, TDerivative::Acceleration, x), 1e-15L * largest[2]);
        else
            EXPECT_EQ(d.D[2], law.Evaluate(s, TDerivative::Acceleration, x));
        const TExactDerivatives below = law.ExactDerivatives(s, x - h);
        const TExactDerivatives above = law.ExactDerivatives(s, x + h);
        for (int k = 1; k < 4; ++k) {
            // A step of the order below within h of x is a phase boundary.
            const long double slope = (above.D[k - 1] - below.D[k - 1]) / (2 * h);
            if (std::fabs(slope - d.D[k]) > 1e-3L * largest[k] &&
                std::fabs(above.D[k] - below.D[k]) > 1e-3L * largest[k])
                continue;
            EXPECT_NEAR(slope, d.D[k], 1e-5L * largest[k]) << "order " << k << " at x = " << (double)x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Laws, ExactDerivativeTest,
    ::testing::Values(TLawCase{"Sine", Law(pcSin, 100)}, TLawCase{"SineSpeed", Law(pcSinSpeed, -20, 100)},
                      TLawCase{"SineConst", Law(pcSinConst, 100, 0, 30)},
                      TLawCase{"SineConstUneven", [] { auto s = Law(pcSinConst, 80, 0, 10); s.LeadOutPercent = 45; return s; }()},
                      TLawCase{"OffsetSine", Law(pcOffsetSin, -120, 0, 20)},
                      TLawCase{"OffsetSineSpeed", Law(pcOffsetSinSpeed, 100, 50, 20)},
                      TLawCase{"OffsetSineSpeedConst", Law(pcOffsetSinSpeedConst, 100, 50, 30)},
                      TLawCase{"OffsetSineSpeedConstNoIdle", Law(pcOffsetSinSpeedConst, 100, 50, 0)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Characteristic values known from the laws' formulas, per table point (101
// points: L = 100, or 20 points: L = 19) with x in table points. With 20 points
// the peaks lie between table points, where the report finds them on the curve.
struct TKnownCase {
    const char* Name;
    TSector Sector;
    int Order;
    long double Maximum, MaximumAt;
};

class CharacteristicValueTest : public ::testing::TestWithParam<TKnownCase> {};

TEST_P(CharacteristicValueTest, MaximumAndWhereItIsFirstReached) {
    TRecordingPrompts prompts;
    TSectors sectors(prompts);
    sectors.InsertSectorAfter();
    // Assigning through the TSector base replaces the curve parameters and leaves the members that
    // the list node adds, such as its links, as the insertion set them.
    static_cast<TSector&>(*sectors.First) = GetParam().Sector;
    TCurveSet laws;
    const TProfileReport r = ReportProfile(laws, sectors);
    ASSERT_EQ(r.Sectors.size(), 1u);
    const TExtremes& e = r.Sectors[0].Extremes[GetParam().Order];
    EXPECT_NEAR(e.Maximum, GetParam().Maximum, 1e-12L * std::fabs(GetParam().Maximum));
    // A maximum that is held over a stretch must be reported at the start of that stretch. The
    // sine plus constant law keeps its top speed from 30 to 70, and 30 is expected.
    EXPECT_NEAR(e.MaximumAt, GetParam().MaximumAt, 1e-9L);
    EXPECT_STREQ(r.Sectors[0].Unit.Name, "per table point");
}

// With leads of 30 % each the divisor is 2 - 0.6 = 1.4, so c0 is about 71.43 and the speed in the
// constant phase is twice that.
const long double c0 = 100 / 1.4L;        // sine plus constant, 30 % leads
// Idle parts of 30 % leave a span of 0.4 and leads of 0.12 within it. The two leads average the
// speed c and the middle 0.16 runs at 2c, so E = c (0.24 + 0.32) = 0.56 c, which gives c of about
// 89.29.
const long double ossc = 50 / 0.56L;      // offset sine plus speed plus constant, 30 %

INSTANTIATE_TEST_SUITE_P(
    Laws, CharacteristicValueTest,
    ::testing::Values(
        TKnownCase{"SineSpeed", Law(pcSin, 100), 1, 2 * 100 / 100.0L, 50},
        TKnownCase{"SineAcceleration", Law(pcSin, 100), 2, TwoPi * 100 / (100.0L * 100), 25},
        TKnownCase{"SineJerk", Law(pcSin, 100), 3, TwoPi * TwoPi * 100 / 1e6L, 0},
        TKnownCase{"SineSpeedSpeed", Law(pcSinSpeed, 100, 50), 1, (100 + 2 * 50) / 100.0L, 50},
        TKnownCase{"SineConstSpeed", Law(pcSinConst, 100), 1, 2 * c0 / 100, 30},
        TKnownCase{"SineConstAcceleration", Law(pcSinConst, 100), 2, c0 * Pi / 0.3L / 1e4L, 15},
        TKnownCase{"OffsetSineSpeed", Law(pcOffsetSin, 100, 0, 20), 1, 2 * 100 / 0.6L / 100, 50},
        TKnownCase{"OffsetSineSpeedSpeed", Law(pcOffsetSinSpeed, 100, 50, 20), 1, (100 + 2 * 50 / 0.6L) / 100, 50},
        TKnownCase{"OffsetSineSpeedConstSpeed", Law(pcOffsetSinSpeedConst, 100, 50, 30), 1, (100 + 2 * ossc) / 100, 42},
        TKnownCase{"SineSpeedBetweenPoints", Law(pcSin, 100, 50, 30, 20), 1, 2 * 100 / 19.0L, 9.5L},
        TKnownCase{"SineAccelerationBetweenPoints", Law(pcSin, 100, 50, 30, 20), 2, TwoPi * 100 / (19.0L * 19), 4.75L},
        TKnownCase{"SineSpeedSpeedBetweenPoints", Law(pcSinSpeed, 100, 50, 30, 20), 1, (100 + 2 * 50) / 19.0L, 9.5L},
        TKnownCase{"SineConstSpeedBetweenPoints", Law(pcSinConst, 100, 50, 30, 20), 1, 2 * c0 / 19, 0.3L * 19},
        TKnownCase{"SineConstAccelerationBetweenPoints", Law(pcSinConst, 100, 50, 30, 20), 2,
                   c0 * Pi / 0.3L / (19.0L * 19), 0.15L * 19},
        TKnownCase{"OffsetSineSpeedBetweenPoints", Law(pcOffsetSin, 100, 0, 20, 20), 1, 2 * 100 / 0.6L / 19, 9.5L},
        TKnownCase{"OffsetSineSpeedSpeedBetweenPoints", Law(pcOffsetSinSpeed, 100, 50, 20, 20), 1,
                   (100 + 2 * 50 / 0.6L) / 19, 9.5L},
        TKnownCase{"OffsetSineSpeedConstSpeedBetweenPoints", Law(pcOffsetSinSpeedConst, 100, 50, 30, 20), 1,
                   (100 + 2 * ossc) / 19, 0.42L * 19}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every closed-form class with few table points, so that its peaks fall between
// them: position, speed, acceleration and jerk reach in the report what a dense
// sweep of the continuous curve reaches, and not less.
TEST(ContinuousExtremesTest, ClosedFormExtremesAreThoseOfTheContinuousCurve) {
    const TSector laws[] = {Law(pcSin, 100),
                            Law(pcSinSpeed, -40, 90, 0),
                            Law(pcSinConst, 100, 0, 17),
                            Law(pcOffsetSin, -70, 0, 13),
                            Law(pcOffsetSinSpeed, 30, 80, 21),
                            Law(pcOffsetSinSpeedConst, 60, -25, 11)};
    for (const TSector& law : laws) {
        for (int points : {2, 7, 20}) {
            for (int move : {mtNone, mtCambox}) {
                TSector s = law;
                s.TableLength = points;
                s.MoveType = move;
                s.LinkDistance = 360;
                TRecordingPrompts prompts;
                TSectors sectors(prompts);
                sectors.InsertSectorAfter();
                static_cast<TSector&>(*sectors.First) = s;
                TCurveSet set;
                const TProfileReport r = ReportProfile(set, sectors);
                const TSectorDerivatives d(set, s);
                constexpr int Dense = 20000;
                for (int k = 0; k < DerivativeOrders; ++k) {
                    long double high = -INFINITY, low = INFINITY;
                    for (int i = 0; i <= Dense; ++i) {
                        const long double v = d.InUnits(static_cast<long double>(i) / Dense).D[k];
                        high = std::fmax(high, v);
                        low = std::fmin(low, v);
                    }
                    const TExtremes& e = r.Sectors[0].Extremes[k];
                    const long double scale = std::fmax(std::fabs(high), std::fabs(low));
                    const std::string where = "class " + std::to_string(s.ProfileClass) + ", " +
                                              std::to_string(points) + " points, move " +
                                              std::to_string(move) + ", order " + std::to_string(k);
                    EXPECT_GE(e.Maximum, high - 1e-15L * scale) << where;
                    EXPECT_LE(e.Maximum, high + 1e-5L * scale) << where;
                    EXPECT_LE(e.Minimum, low + 1e-15L * scale) << where;
                    EXPECT_GE(e.Minimum, low - 1e-5L * scale) << where;
                    // Each extreme is the curve's value where it is said to be, or
                    // beside it where the order jumps there.
                    const long double length = r.Sectors[0].Unit.Length;
                    auto near = [&](long double at, long double value) {
                        long double closest = INFINITY;
                        for (long double nudge : {0.0L, -1e-12L, 1e-12L})
                            closest = std::fmin(closest, std::fabs(d.InUnits(at / length + nudge).D[k] - value));
                        return closest;
                    };
                    EXPECT_LE(near(e.MaximumAt, e.Maximum), 1e-9L * scale) << where;
                    EXPECT_LE(near(e.MinimumAt, e.Minimum), 1e-9L * scale) << where;
                }
            }
        }
    }
}

class ProfileReportTest : public ::testing::Test {
protected:
    // The new node is the list's current sector after the insertion, so successive calls build the
    // profile in call order. The returned reference is to the node in the list, not to the
    // argument.
    TSector& Add(const TSector& s) {
        sectors.InsertSectorAfter();
        TSectorList& node = *sectors.Current;
        static_cast<TSector&>(node) = s;
        return node;
    }
    // Members are initialised in the order of their declaration, and sectors takes prompts in its
    // constructor, so prompts has to stay in front of it.
    TRecordingPrompts prompts;
    TSectors sectors{prompts};
    TCurveSet laws;
};

// The Linear segment from (0, 0) to (10, 100) starting at rest: acceleration 2,
// speed 10 at x = 5 and 20 at the end; 11 table points over 10 X units make one
// X unit one table point.
TEST_F(ProfileReportTest, PiecewiseLinearWorkedExample) {
    TSector s = Law(pcPiecewise, 0, 0, 0, 11);
    s.LeadInSpeedSet = s.LeadInAccelSet = s.LeadOutSpeedSet = s.LeadOutAccelSet = false;
    s.AppendPoint({0, 0, 0, 0, false, 0});
    s.AppendPoint({1, 10, 100, 0, false, 0});
    Add(s);
    const TSectorDerivatives d(laws, *sectors.First);
    const TExactDerivatives mid = d.AtTablePoint(5);
    EXPECT_NEAR(mid.D[0], 25, 1e-15L);
    EXPECT_NEAR(mid.D[1], 10, 1e-15L);
    EXPECT_NEAR(mid.D[2], 2, 1e-15L);
    EXPECT_EQ(mid.D[3], 0);
    const TProfileReport r = ReportProfile(laws, sectors);
    EXPECT_NEAR(r.Sectors[0].EndPosition, 100, 1e-13L);
    EXPECT_NEAR(r.Sectors[0].Extremes[1].Maximum, 20, 1e-13L);
    EXPECT_NEAR(r.Sectors[0].Extremes[1].MaximumAt, 10, 1e-13L);

    // As a CAM move of 2 s the same curve is 5 times faster per second.
    sectors.First->MoveType = 1;
    sectors.First->LinkDistance = 1000;
    sectors.First->LinkSpeed = 500;
    EXPECT_NEAR(SectorDerivative(laws, *sectors.First, TDerivative::Speed, 0.5L), 50, 1e-13L);
    EXPECT_NEAR(SectorDerivative(laws, *sectors.First, TDerivative::Acceleration, 0.5L), 50, 1e-12L);
}

// Points out of X order are refused before their values are solved: the report
// of such a sector names no segments instead of reading values never made.
TEST_F(ProfileReportTest, PointsOutOfXOrderGiveASectorWithoutSegments) {
    TSector s = Law(pcPiecewise, 0, 0, 0, 11);
    s.AppendPoint({0, 0, 0, 0, false, skContinuous});
    s.AppendPoint({1, 10, 5, 0, false, skContinuous});
    s.AppendPoint({2, 5, 7, 0, false, skContinuous});
    Add(s);
    const TProfileReport r = ReportProfile(laws, sectors);
    ASSERT_EQ(r.Sectors.size(), 1u);
    EXPECT_TRUE(r.Sectors[0].Segments.empty());
}

// A law segment's peaks lie between 20 table points; the report finds them on the
// curve: Cv·Δy, Ca·Δy and Cj·Δy per table point, table points 19 apart, and the
// speed's peak at the middle of a symmetric law.
TEST_F(ProfileReportTest, PiecewiseLawPeaksAreFoundOnTheCurve) {
    const long double pi = 3.14159265358979323846264338327950288L;
    const struct {
        int Kind;
        const char* Law;
        long double Cv, Ca, Cj;
        bool JerkUnbounded;
    } laws_[] = {
        {skSimpleHarmonic, "simple harmonic", pi / 2, pi * pi / 2, pi * pi * pi / 2, true},
        {skCycloid, "cycloid", 2, 2 * pi, 4 * pi * pi, false},
        {skQuintic, "polynomial 3-4-5", 1.875L, 10 / std::sqrt(3.0L), 60, false},
        {skModifiedSine, "modified sine", 4 * pi / (pi + 4), 4 * pi * pi / (pi + 4), 16 * pi * pi * pi / (pi + 4), false},
        {skModifiedTrapezoid, "modified trapezoid", 2, 8 * pi / (pi + 2), 32 * pi * pi / (pi + 2), false},
        {skModifiedConstantVelocity, "modified constant velocity", 8 * pi / (4 + 5 * pi), 16 * pi * pi / (4 + 5 * pi),
         201.381L, false},
    };
    for (const auto& c : laws_) {
        SCOPED_TRACE(c.Kind);
        sectors.DeleteAllSectors();
        TSector s = Law(pcPiecewise, 0, 0, 0, 20);
        s.LeadInSpeedSet = s.LeadInAccelSet = s.LeadOutSpeedSet = s.LeadOutAccelSet = false;
        s.AppendPoint({0, 0, 3, 0, false, c.Kind});
        s.AppendPoint({1, 50, 43, 0, false, skLinear});
        Add(s);
        const TProfileReport r = ReportProfile(laws, sectors);
        ASSERT_EQ(r.Sectors.size(), 1u);
        const TExtremes* e = r.Sectors[0].Extremes;
        const long double dy = 40, l = 19;
        EXPECT_NEAR(e[1].Maximum, c.Cv * dy / l, 1e-15L * dy);
        // The constant speed of the last law is reached where its plateau starts.
        EXPECT_NEAR(e[1].MaximumAt, c.Kind == skModifiedConstantVelocity ? l / 4 : l / 2, 1e-6L);
        EXPECT_NEAR(e[2].Maximum, c.Ca * dy / (l * l), 1e-15L * dy);
        EXPECT_NEAR(e[2].Minimum, -c.Ca * dy / (l * l), 1e-15L * dy);
        EXPECT_NEAR(std::fmax(e[3].Maximum, -e[3].Minimum) / (dy / (l * l * l)), c.Cj, 1e-3L);

        // The segment's own row: its law, Cv, Ca, Cj and its largest magnitudes.
        ASSERT_EQ(r.Sectors[0].Segments.size(), 1u);
        const TSegmentCharacteristics& g = r.Sectors[0].Segments[0];
        EXPECT_EQ(g.Law, c.Law);
        EXPECT_NEAR(g.C[1], c.Cv, 1e-6L);
        EXPECT_NEAR(g.C[2], c.Ca, 1e-6L);
        EXPECT_NEAR(g.C[3], c.Cj, c.Kind == skModifiedConstantVelocity ? 1e-3L : 1e-6L);
        EXPECT_EQ(g.JerkUnbounded, c.JerkUnbounded);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(g.Largest[k], std::fmax(e[k].Maximum, -e[k].Minimum)) << k;
            EXPECT_EQ(g.LargestAt[k], e[k].Maximum >= -e[k].Minimum ? e[k].MaximumAt : e[k].MinimumAt) << k;
        }
    }
}

TEST_F(ProfileReportTest, ASpeedStepIsReportedAtItsJointAndOrderOnly) {
    Add(Law(pcSin, 100));
    Add(Law(pcSinSpeed, 50, 100));
    const TProfileReport r = ReportProfile(laws, sectors);
    ASSERT_EQ(r.Joints.size(), 1u);
    const TJointJump& j = r.Joints[0];
    EXPECT_EQ(j.LeftSector, 1);
    EXPECT_EQ(j.RightSector, 2);
    EXPECT_NEAR(j.Jump[1], 0.5L, 1e-15L);
    EXPECT_FALSE(j.Marked[0]);
    EXPECT_TRUE(j.Marked[1]);
    EXPECT_FALSE(j.Marked[2]);
    EXPECT_FALSE(j.Marked[3]);
    const auto failures = r.Failures(true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Order, TDerivative::Speed);
    // The chained start of the second sector is the first one's end.
    EXPECT_NEAR(r.Sectors[1].StartPosition, 100, 1e-15L);
    EXPECT_NEAR(r.Whole.EndPosition, 250, 1e-13L);
}

// A sine starts and ends with zero speed and acceleration, and its jerk has the same value at both
// ends, so equal neighbours leave no step in orders 1 to 3.
TEST_F(ProfileReportTest, EqualSinesJoinInEveryOrder) {
    Add(Law(pcSin, 100));
    Add(Law(pcSin, 100));
    EXPECT_TRUE(ReportProfile(laws, sectors).Failures(true).empty());
}

// Two offset sine-plus-speed-plus-constant moves without idle parts join in every
// order: the end of the first is its lead-out's last value, the start of the second
// its lead-in's first. A table point on a phase boundary is owned alike whatever
// the table length (i / (n - 1) may meet 1 or a boundary where i * (1 / (n - 1))
// falls an ulp short), so the joint never jumps in the jerk, and the table point
// where the lead-in starts has the lead-in's jerk.
TEST_F(ProfileReportTest, PhaseBoundariesAreOwnedAlikeWhateverTheTableLength) {
    for (int points : {42, 100, 101, 111, 1001}) {
        sectors.DeleteAllSectors();
        TSector s = Law(pcOffsetSinSpeedConst, 20, 80, 20, points);
        s.IdleInPercent = s.IdleOutPercent = 0;
        Add(s);
        Add(s);
        const TProfileReport r = ReportProfile(laws, sectors);
        EXPECT_TRUE(r.Failures(true).empty()) << points << " points";
        ASSERT_EQ(r.Joints.size(), 1u);
        EXPECT_LT(std::fabs(r.Joints[0].Jump[3]), 1e-12L * r.Sectors[0].Extremes[3].Maximum) << points;
    }
    TSector idle = Law(pcOffsetSinSpeedConst, 20, 80, 20, 101);
    idle.IdleInPercent = 10;  // the lead-in starts at table point 10
    const TSectorDerivatives d(laws, idle);
    EXPECT_EQ(d.TableX(10), 0.1L);
    EXPECT_GT(d.AtTablePoint(10).D[3], 0);
    EXPECT_EQ(d.AtTablePoint(10).D[3], d.InUnits(0.1L).D[3]);
}

// The span counts the unit the values are per: four sectors of 91 table points
// make a cycle of 360 points; a CAM move spans its seconds, a CAMBOX move its link
// distance, whatever the class's own horizontal length.
TEST_F(ProfileReportTest, SpansCountTheirUnit) {
    for (int i = 0; i < 4; ++i) Add(Law(i % 2 ? pcSinConst : pcSin, 100, 50, 30, 91));
    TProfileReport r = ReportProfile(laws, sectors);
    EXPECT_EQ(r.Sectors[0].Span, 90);
    EXPECT_EQ(r.Whole.Span, 360);
    sectors.DeleteAllSectors();
    TSector cam = Law(pcOffsetSinSpeed, 100);
    cam.MoveType = 1;
    cam.LinkDistance = 500;
    cam.LinkSpeed = 1000;
    Add(cam);
    TSector cambox = Law(pcSin, 100);
    cambox.MoveType = 2;
    cambox.LinkDistance = 250;
    Add(cambox);
    r = ReportProfile(laws, sectors);
    EXPECT_EQ(r.Sectors[0].Span, 0.5L);
    EXPECT_EQ(r.Sectors[1].Span, 250);
}

// Two Linear segments chain their speed but not their acceleration.
TEST_F(ProfileReportTest, JointsBetweenPiecewiseSegments) {
    // Twenty-one points over 20 X units again make one table point equal to one X unit, so the
    // expected jump needs no conversion.
    TSector s = Law(pcPiecewise, 0, 0, 0, 21);
    s.LeadInSpeedSet = s.LeadInAccelSet = s.LeadOutSpeedSet = s.LeadOutAccelSet = false;
    s.AppendPoint({0, 0, 0, 0, false, 0});
    s.AppendPoint({1, 10, 100, 0, false, 0});
    s.AppendPoint({2, 20, 100, 0, false, 0});
    Add(s);
    const TProfileReport r = ReportProfile(laws, sectors);
    ASSERT_EQ(r.Joints.size(), 1u);
    // A joint inside one piecewise sector is listed like a joint between sectors, with the sector
    // in LeftSector and the inner point's index in Point.
    const TJointJump& j = r.Joints[0];
    EXPECT_EQ(j.LeftSector, 1);
    EXPECT_EQ(j.Point, 1);
    EXPECT_NEAR(j.X, 10, 1e-15L);
    EXPECT_FALSE(j.Marked[0]);
    EXPECT_FALSE(j.Marked[1]);
    EXPECT_TRUE(j.Marked[2]);
    // From 0 to 100 at rest: acceleration 2, then back to 100 from speed 20: -4.
    EXPECT_NEAR(j.Jump[2], -6, 1e-13L);
}

// Lengths that cannot divide: the values stay per normalised x and are numbers.
TEST(HorizontalUnitTest, UnitsAndDegenerateLengths) {
    struct TCase {
        int MoveType;
        long double Distance, Speed;
        int Points;
        const char* Name;
        long double Length;
    } cases[] = {
        {0, 500, 1000, 101, "per table point", 100},
        {1, 500, 1000, 101, "per s", 0.5L},
        {2, 500, 1000, 101, "per link unit", 500},
        {4, 500, 1000, 101, "per link unit", 500},  // written as CAMBOX
        {1, 500, 0, 101, "per sector", 1},
        {2, 0, 1000, 101, "per sector", 1},
        {0, 500, 1000, 1, "per sector", 1},
        {2, 1e-4000L, 1000, 101, "per sector", 1},
    };
    TCurveSet laws;
    for (const auto& c : cases) {
        TSector s = Law(pcSin, 100, 0, 0, c.Points);
        s.MoveType = c.MoveType;
        s.LinkDistance = c.Distance;
        s.LinkSpeed = c.Speed;
        const THorizontalUnit u = HorizontalUnit(s);
        EXPECT_STREQ(u.Name, c.Name) << c.MoveType << " " << (double)c.Distance;
        EXPECT_EQ(u.Length, c.Length);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(SectorDerivative(laws, s, DerivativeAt(k), 0.25L)));
    }
}

TEST_F(ProfileReportTest, CsvRowsChainThePositionAndReadBackExactly) {
    Add(Law(pcSin, 100, 0, 0, 5));
    // Three points place the second sector's table at x = 0, 1 and 2. It starts at the first
    // sector's end, 100, and so reaches 150 in the row with index 2.
    Add(Law(pcSin, 50, 0, 0, 3));
    std::istringstream csv(SamplesCsv(laws, sectors));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "sector,class,index,x,position,speed,acceleration,jerk");
    int rows = 0;
    while (std::getline(csv, line)) ++rows;
    EXPECT_EQ(rows, 5 + 3);
    // Selecting sector 2 drops the rows of sector 1 but must still count its travel, otherwise the
    // position would start at 0 and not at 100.
    const std::string second = SamplesCsv(laws, sectors, 2);
    EXPECT_NE(second.find("\n2,SinCurve,0,0,100,0,0,"), std::string::npos) << second;
    EXPECT_NE(second.find("\n2,SinCurve,2,2,150,0,"), std::string::npos) << second;
    EXPECT_EQ(second.find("\n1,"), std::string::npos);

    // The values include fractions with no finite binary form, a very small number and one with
    // twenty digits, for which a fixed number of decimals would not be enough to read back the
    // same value.
    for (long double v : {0.1L, -1.0L / 3, 6.283185307179586477L, 1e-300L, 12345678901234567890.0L}) {
        const std::string text = RoundTripText(v);
        EXPECT_EQ(std::strtold(text.c_str(), nullptr), v) << text;
    }
    // The sign of a negative zero is dropped in the text.
    EXPECT_EQ(RoundTripText(-0.0L), "0");
}

// The blocks of a wave are cut to fill every wave of a sector, and a wave is
// written while the next one, of this sector or the next, is formatted: sectors
// of every length around a block's and a wave's give each index once, in order,
// the same bytes on one job or many.
TEST_F(ProfileReportTest, CsvBlocksCoverEverySectorOnceInOrder) {
    const std::vector<int> lengths = {1, 2, 255, 257, 1023, 1025, 4097, 33000, 3};
    for (int n : lengths) Add(Law(pcSin, 10, 0, 0, n));
    const unsigned old = SetJobs(1);
    const std::string one = SamplesCsv(laws, sectors);
    for (unsigned jobs : {3u, 8u}) {
        SetJobs(jobs);
        EXPECT_TRUE(SamplesCsv(laws, sectors) == one) << jobs << " jobs";
    }
    SetJobs(old);
    std::istringstream csv(one);
    std::string line;
    std::getline(csv, line);
    std::size_t sector = 0;
    int next = 0;
    while (std::getline(csv, line)) {
        const std::size_t first = line.find(','), second = line.find(',', first + 1);
        const std::size_t number = std::stoul(line.substr(0, first));
        if (number != sector + 1) {
            ASSERT_EQ(number, sector + 2) << line;
            ASSERT_EQ(next, lengths[sector]) << "sector " << sector + 1;
            ++sector;
            next = 0;
        }
        ASSERT_EQ(std::stoi(line.substr(second + 1)), next++) << line;
    }
    EXPECT_EQ(sector + 1, lengths.size());
    EXPECT_EQ(next, lengths.back());
}

// Long sectors are formatted in blocks on several threads: every row comes once,
// in order, as the row formatted alone gives it, for any job count.
TEST_F(ProfileReportTest, CsvOfLongSectorsIsTheSameForAnyJobCount) {
    Add(Law(pcSin, 100, 50, 30, 30001));
    Add(Law(pcSinConst, -7.25, 50, 30, 17000));
    const unsigned old = SetJobs(1);
    const std::string one = SamplesCsv(laws, sectors);
    SetJobs(8);
    EXPECT_TRUE(SamplesCsv(laws, sectors) == one);
    EXPECT_TRUE(SamplesCsv(laws, sectors, 2) == "sector,class,index,x,position,speed,acceleration,jerk\n" +
                                                    one.substr(one.find("\n2,SinConstCurve,0,")+1));
    SetJobs(old);
    std::istringstream csv(one);
    std::string line;
    std::getline(csv, line);
    int sector1 = 0, sector2 = 0;
    while (std::getline(csv, line)) {
        const int expected = line.rfind("1,", 0) == 0 ? sector1++ : sector2++;
        EXPECT_EQ(line.substr(line.find(',', line.find(',') + 1) + 1, std::to_string(expected).size() + 1),
                  std::to_string(expected) + ",");
    }
    EXPECT_EQ(sector1, 30001);
    EXPECT_EQ(sector2, 17000);
    const TSectorDerivatives d(laws, *sectors.First);
    TExactDerivatives v = d.AtTablePoint(12345);
    std::string row = "1,SinCurve,12345," + RoundTripText(d.UnitX(12345));
    for (long double value : v.D) row += "," + RoundTripText(value);
    EXPECT_NE(one.find("\n" + row + "\n"), std::string::npos) << row;
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

// The views take a closed form's plotted position and speed from its exact
// derivatives when they sweep for both: every bit must agree, the sign of zero
// included, over random parameters (negative, zero, huge and phases of every
// width) and at the table points of several lengths.
TEST(ExactDerivativeBitsTest, PositionAndSpeedAreEvaluatesToTheLastBit) {
    TCurveSet laws;
    std::mt19937_64 random(20261220);
    const long double distances[] = {0, -0.0L, 100, -37.5L, 1e-300L, 1e300L, 1e4000L};
    const auto pick = [&](auto& values) {
        return values[random() % (sizeof values / sizeof values[0])];
    };
    const auto percent = [&] {
        const long double edges[] = {0, 100, 50, 1e-30L};
        return random() % 4 == 0 ? pick(edges) : static_cast<long double>(random() % 100001) / 1000;
    };
    for (int round = 0; round < 600; ++round) {
        TSector s;
        const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                               pcOffsetSinSpeedConst};
        s.ProfileClass = pick(classes);
        s.MoveDistance = random() % 2 ? pick(distances) : static_cast<long double>(random() % 20001) / 7 - 1000;
        s.ExcitationDistance = random() % 2 ? pick(distances) : static_cast<long double>(random() % 20001) / 9;
        s.LeadInPercent = percent();
        s.LeadOutPercent = percent();
        s.IdleInPercent = percent();
        s.IdleOutPercent = percent();
        TCurveClass& law = laws.Of(s);
        ASSERT_TRUE(law.EvaluatesConcurrently());
        for (int n : {2, 3, 101, 1000}) {
            for (int i = 0; i < n; ++i) {
                const long double x = i * (1.0L / (n - 1));
                const TExactDerivatives d = law.ExactDerivatives(s, x);
                for (int k = 0; k < 2; ++k) {
                    const long double v = law.Evaluate(s, DerivativeAt(k), x);
                    ASSERT_EQ(std::memcmp(&v, &d.D[k], 10), 0)
                        << law.ChooserCaption() << " order " << k << " at " << static_cast<double>(x)
                        << ": " << v << " vs " << d.D[k] << " round " << round;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pravix
