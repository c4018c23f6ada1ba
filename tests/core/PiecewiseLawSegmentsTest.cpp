/*
 * Checks the segment laws of piecewise curves against formulas worked out in the test itself. The
 * helpers build laws over a normalised position z from 0 to 1, and Expected stretches one of them
 * over a segment's X and Y range. Each sector under test is filled from cell texts and letters,
 * given a move type where that matters, and put through Update before its solution, samples or
 * written lines are read. Further tests cover the joints, the letters, the refusal texts and
 * MOVEPOLY output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PiecewiseTestSupport.h"
#include "curves/TableWriter.h"
#include "fileformat/HeaderFormat.h"

using namespace pravix;
using namespace pravix::testing;

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// The laws written out here from their textbook definitions, apart from the
// library, so that the curve is checked against values it did not compute.
using TUnitLaw = std::function<long double(long double)>;

long double SineLaw(long double z) { return z - std::sin(2 * Pi * z) / (2 * Pi); }
long double HarmonicLaw(long double z) { return (1 - std::cos(Pi * z)) / 2; }

// Only the first half has formulas; above 0.5 the value comes from symmetry, so z = 0.9 gives 1
// minus the value at 0.1. The formulas agree where they meet: at z = 0.125 both numerators are π/8
// − 0.25, and at 0.5 the second one gives one half.
long double ModifiedSineLaw(long double z) {
    if (z > 0.5L) return 1 - ModifiedSineLaw(1 - z);
    if (z <= 0.125L) return (Pi * z - 0.25L * std::sin(4 * Pi * z)) / (Pi + 4);
    return (Pi * z + 2 - 2.25L * std::cos(4 * Pi * z / 3 - Pi / 6)) / (Pi + 4);
}

// Sine, constant and cosine acceleration over the shares a, b, c of each half,
// integrated twice by Simpson's rule over the smooth pieces.
long double SccaAccel(long double a, long double b, long double c, long double z) {
    if (z > 0.5L) return -SccaAccel(a, b, c, 1 - z);
    const long double h = 0.5L;
    // A share of 0 is allowed: its strict test cannot succeed once the earlier ones have failed,
    // so the division by that share is not reached.
    if (z < a * h) return std::sin(Pi * z / (2 * a * h));
    if (z < (a + b) * h) return 1;
    if (z < (a + b + c) * h) return std::cos(Pi * (z - (a + b) * h) / (2 * c * h));
    return 0;
}

long double SccaUnscaled(long double a, long double b, long double c, long double z) {
    // f(z) = ∫0^z (z − s)·f''(s) ds, piece by piece.
    const long double h = 0.5L;
    // Simpson's rule loses accuracy across a kink, so the range is cut wherever the formula
    // changes. The shares 0.25, 0.5, 0.25 give 0, 0.125, 0.375, 0.5 three times, 0.625, 0.875 and
    // 1.
    std::vector<long double> cuts{0, a * h, (a + b) * h, (a + b + c) * h, h, 1 - (a + b + c) * h,
                                  1 - (a + b) * h, 1 - a * h, 1};
    long double sum = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Clipping at z ends the integral inside the piece that holds z. Pieces past z, and those
        // of no width, have hi no greater than lo and are skipped.
        const long double lo = cuts[i], hi = std::min(cuts[i + 1], z);
        if (!(hi > lo)) continue;
        // Simpson's rule needs an even number of steps.
        const int n = 400;
        const long double step = (hi - lo) / n;
        const auto g = [&](long double s) { return (z - s) * SccaAccel(a, b, c, s); };
        long double part = g(lo) + g(hi);
        for (int k = 1; k < n; ++k) part += (k % 2 ? 4 : 2) * g(lo + k * step);
        sum += part * step / 3;
    }
    return sum;
}

TUnitLaw Scca(long double a, long double b, long double c) {
    // Dividing by the value reached at z = 1 makes the law end at 1 whatever the shares. The
    // factor is worked out once, but each later call integrates again up to its own z.
    const long double peak = 1 / SccaUnscaled(a, b, c, 1);
    return [=](long double z) { return peak * SccaUnscaled(a, b, c, z); };
}

// The quintic between normalised end speeds v0, v1 with no end acceleration.
TUnitLaw Quintic(long double v0, long double v1) {
    return [=](long double z) {
        const long double z3 = z * z * z, z4 = z3 * z, z5 = z4 * z;
        // The v0 and v1 brackets are 0 at both ends and have slope 1 at their own end only, so
        // they add speed without moving the ends. For v1 the slope at z = 1 is −12 + 28 − 15 = 1.
        return 10 * z3 - 15 * z4 + 6 * z5 + v0 * (z - 6 * z3 + 8 * z4 - 3 * z5) + v1 * (-4 * z3 + 7 * z4 - 3 * z5);
    };
}

// g between equal normalised speeds v.
TUnitLaw OnConstantSpeed(TUnitLaw g, long double v) {
    // The ends stay in place, as v + (1 − v) = 1 at z = 1. The end speeds are v only if g itself
    // starts and ends at rest.
    return [=](long double z) { return v * z + (1 - v) * g(z); };
}

// Y0 and Y1 count from the first point's Y, as the samples do: a fall from 35 to −5 is listed as 0
// to −40. An empty F marks a segment whose values are not checked.
struct TExpectedSegment {
    long double X0, X1, Y0, Y1;
    TUnitLaw F;
};

long double Expected(const std::vector<TExpectedSegment>& segments, long double x) {
    for (const TExpectedSegment& s : segments)
        if (x <= s.X1) return s.Y0 + (s.Y1 - s.Y0) * s.F((x - s.X0) / (s.X1 - s.X0));
    return segments.back().Y1;
}

long double Flat(long double) { return 0; }

}  // namespace

// Each table point of single-segment and mixed sectors as the table writes it.
TEST(PiecewiseLawSegments, TablesMatchTheLawsToTheLastDigit) {
    const TUnitLaw trapezoid = Scca(0.25L, 0.5L, 0.25L);
    // These shares add up to only 0.5, so the acceleration is 0 from z = 0.25 to 0.75 and the
    // speed is constant there.
    const TUnitLaw constantVelocity = Scca(0.125L, 0, 0.375L);
    struct TCase {
        const char* Name;
        std::vector<TGridPoint> Points;
        std::vector<std::string> Letters;
        std::vector<TExpectedSegment> Expected;
    };
    const TCase cases[] = {
        {"H", {{"0", "0", ""}, {"80", "35", ""}}, {"H"}, {{0, 80, 0, 35, HarmonicLaw}}},
        {"Y", {{"0", "0", ""}, {"80", "35", ""}}, {"Y"}, {{0, 80, 0, 35, SineLaw}}},
        {"M", {{"0", "0", ""}, {"80", "35", ""}}, {"M"}, {{0, 80, 0, 35, ModifiedSineLaw}}},
        {"T", {{"0", "0", ""}, {"80", "35", ""}}, {"T"}, {{0, 80, 0, 35, trapezoid}}},
        {"V", {{"0", "0", ""}, {"80", "35", ""}}, {"V"}, {{0, 80, 0, 35, constantVelocity}}},
        {"P at rest is 3-4-5", {{"0", "0", ""}, {"80", "35", ""}}, {"P"}, {{0, 80, 0, 35, Quintic(0, 0)}}},
        {"falling M", {{"0", "35", ""}, {"80", "-5", ""}}, {"M"}, {{0, 80, 0, -40, ModifiedSineLaw}}},
        // v* = v·Δx/Δy: 0.2·80/35 and 1.5·80/35.
        {"P between forced speeds",
         {{"0", "0", "0.2"}, {"80", "35", "1.5"}},
         {"P"},
         {{0, 80, 0, 35, Quintic(0.2L * 80 / 35, 1.5L * 80 / 35)}}},
        {"P out and back", {{"0", "0", "0.5"}, {"40", "0", "-0.5"}}, {"P"}, {{0, 40, 0, 1, [](long double z) {
             // Δy = 0, so this is y itself: Δx·(0.5·B1(z) − 0.5·B2(z)) with the
             // quintic's speed shares.
             const long double z3 = z * z * z, z4 = z3 * z, z5 = z4 * z;
             // With Y0 = 0 and Y1 = 1, Expected passes this value through unscaled. Halfway, the
             // two shares are 0.15625 and −0.15625, which gives 40 · 0.15625 = 6.25.
             return 40 * (0.5L * (z - 6 * z3 + 8 * z4 - 3 * z5) - 0.5L * (-4 * z3 + 7 * z4 - 3 * z5));
         }}}},
        {"Y on constant speed",
         {{"0", "0", "0.25"}, {"80", "35", "0.25"}},
         {"Y"},
         {{0, 80, 0, 35, OnConstantSpeed(SineLaw, 0.25L * 80 / 35)}}},
        {"T on constant speed",
         {{"0", "0", "0.6"}, {"80", "35", "0.6"}},
         {"T"},
         {{0, 80, 0, 35, OnConstantSpeed(trapezoid, 0.6L * 80 / 35)}}},
        {"dwell, modified sine, dwell, modified trapezoid",
         {{"0", "10", ""}, {"60", "10", ""}, {"180", "110", ""}, {"240", "110", ""}, {"360", "10", ""}},
         {"D", "M", "D", "T"},
         {{0, 60, 0, 0, Flat}, {60, 180, 0, 100, ModifiedSineLaw}, {180, 240, 100, 100, Flat},
          {240, 360, 100, 0, trapezoid}}},
        {"V between forced speeds of its neighbours",
         {{"0", "0", ""}, {"30", "10", "0.5"}, {"90", "50", "0.5"}, {"120", "70", ""}},
         {"C", "V", "S"},
         {{0, 30, 0, 10, {}}, {30, 90, 10, 50, OnConstantSpeed(constantVelocity, 0.5L * 60 / 40)}, {90, 120, 0, 0, {}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TShownSector shown(c.Points, c.Letters, false, 241);
        shown.Update();
        ASSERT_EQ(shown.Solution.Fault, TSectorFault::None) << shown.Solution.SegmentMessage;
        for (int i = 0; i < shown.Solution.TablePoints(); ++i) {
            const long double x = shown.Solution.TableX(i);
            // The search does not stop at a match, so a table point on a joint goes to the later
            // segment. In the last case X = 30 is checked by the V law, while X = 90 falls to S
            // and is skipped.
            const TExpectedSegment* in = nullptr;
            for (const TExpectedSegment& s : c.Expected)
                if (x >= s.X0 && x <= s.X1) in = &s;
            if (in == nullptr || !in->F) continue;  // an L, C or S neighbour
            // Both numbers pass through the table's own formatting, so they must agree in the
            // digits printed and may differ beyond them.
            EXPECT_EQ(TableValueText(shown.Sector.Samples[0][i]), TableValueText(Expected({*in}, x))) << "x " << x;
        }
    }
}

// A law fixes speed and acceleration at its points; C and S beside it meet both,
// L meets the speed.
TEST(PiecewiseLawSegments, NeighboursMeetTheLawAtTheJoint) {
    const struct {
        std::vector<std::string> Letters;
        bool AccelMet;
    } cases[] = {
        {{"C", "M", "S"}, true},
        {{"S", "Y", "C"}, true},
        {{"S", "P", "S"}, true},
        {{"L", "T", "L"}, false},
        {{"C", "D", "S"}, true},
    };
    for (const auto& c : cases) {
        const bool dwell = c.Letters[1] == "D";
        SCOPED_TRACE(c.Letters[0] + c.Letters[1] + c.Letters[2]);
        TShownSector shown({{"0", "0", ""}, {"30", "10", dwell ? "" : "0.4"}, {"90", dwell ? "10" : "50", dwell ? "" : "0.4"},
                            {"120", "60", ""}},
                           c.Letters, false);
        shown.Update();
        ASSERT_EQ(shown.Solution.Fault, TSectorFault::None) << shown.Solution.SegmentMessage;
        const long double speed = dwell ? 0 : 0.4L;
        for (int joint : {1, 2}) {
            // InSegment takes a segment index and a distance from that segment's start. Joint 1
            // compares segment 0 at 30 with segment 1 at 0.
            const TExactDerivatives before = shown.Solution.InSegment(joint - 1, shown.Solution.X[joint] - shown.Solution.X[joint - 1]);
            const TExactDerivatives after = shown.Solution.InSegment(joint, 0);
            EXPECT_NEAR(before.D[0], after.D[0], 1e-12) << "joint " << joint;
            // Each side is held against the forced speed, since two equal but wrong speeds would
            // pass a comparison with each other.
            EXPECT_NEAR(before.D[1], speed, 1e-12) << "joint " << joint;
            EXPECT_NEAR(after.D[1], speed, 1e-12) << "joint " << joint;
            if (c.AccelMet) {
                EXPECT_NEAR(before.D[2], after.D[2], 1e-12) << "joint " << joint;
            }
        }
    }
}

// The letters are read and written exactly as L, C and S; anything else is no kind.
TEST(PiecewiseLawSegments, LettersRoundTripCaseSensitively) {
    for (const char* letter : {"L", "C", "S", "D", "P", "H", "Y", "M", "T", "V"})
        EXPECT_EQ(SegmentLetter(SegmentKindOf(letter)), std::string(letter));
    for (const char* other : {"m", "d", "MS", "X"}) EXPECT_EQ(SegmentKindOf(other), skNone) << other;
    // The grid's drop-down and menu offer every letter once.
    std::string offered;
    for (int kind : SegmentKinds()) offered += SegmentLetter(kind);
    EXPECT_EQ(offered, "LCSDPHYMTV");
}

// What each refused segment says, and that its sector writes nothing.
TEST(PiecewiseLawSegments, RefusedSegmentsSayWhy) {
    // The messages number points from 0. An empty speed cell next to a forced speed counts as 0,
    // which is why 2 and an empty cell are refused as unequal.
    const struct {
        const char* Name;
        std::vector<TGridPoint> Points;
        std::vector<std::string> Letters;
        std::int32_t MoveType;
        std::string Message;
    } cases[] = {
        {"different speeds",
         {{"0", "0", ""}, {"10", "5", "0.5"}, {"20", "9", "1.25"}},
         {"L", "M"},
         mtCam,
         "the segment M (modified sine) from point 1 to point 2 joins equal speeds only, but its points force "
         "the speeds 0.5 and 1.25; a P segment joins different speeds"},
        {"a speed at one end",
         {{"0", "0", "2"}, {"10", "5", ""}},
         {"T"},
         mtNone,
         "the segment T (modified trapezoid) from point 0 to point 1 joins equal speeds only, but its points "
         "force the speeds 2 and 0; a P segment joins different speeds"},
        {"a dwell that moves",
         {{"0", "3", ""}, {"10", "4.5", ""}},
         {"D"},
         mtCam,
         "the segment D (dwell) from point 0 to point 1 must end at the Y it starts at: point 0 has Y 3, point 1 "
         "has Y 4.5"},
        {"a dwell at speed",
         {{"0", "3", "1"}, {"10", "3", ""}},
         {"D"},
         mtCam,
         "the segment D (dwell) from point 0 to point 1 stands still, but its points force the speeds 1 and 0"},
        {"MOVEPOLY with a cycloid",
         {{"0", "0", ""}, {"10", "5", ""}, {"20", "5", ""}},
         {"P", "Y"},
         mtMovePoly,
         "the segment Y (cycloid) from point 1 to point 2 is no polynomial, so a MOVEPOLY move cannot carry it; "
         "write the sector as a table (CAM or CAMBOX) or use a P segment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TShownSector shown(c.Points, c.Letters, false, 11);
        // Set before Update, because whether a segment is refused can depend on the move type.
        shown.Sector.MoveType = c.MoveType;
        shown.Sector.LinkDistance = 10;
        shown.Update();
        EXPECT_EQ(shown.Solution.Fault, TSectorFault::Segment);
        EXPECT_EQ(shown.Solution.SegmentMessage, c.Message);
        EXPECT_EQ(shown.Law.SegmentRefusal(shown.Sector), c.Message);
        TListing listing;
        EXPECT_EQ(shown.Law.GenerateSector(shown.Sector, listing, 1, 0), TSectorFault::Segment);
    }
}

// D and P are polynomials and travel as MOVEPOLY lines; a dwell's line holds its
// one term.
TEST(PiecewiseLawSegments, MovePolyCarriesDwellAndQuintic) {
    TShownSector shown({{"0", "2", ""}, {"10", "2", ""}, {"30", "12", ""}}, {"D", "P"}, false, 11);
    shown.Sector.MoveType = mtMovePoly;
    shown.Update();
    ASSERT_EQ(shown.Solution.Fault, TSectorFault::None) << shown.Solution.SegmentMessage;
    TListing listing;
    shown.Law.WriteMovePoly(shown.Sector, listing);
    const std::vector<std::string> lines = Lines(listing);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "MOVEPOLY(10,2,1,0) AXIS(moveax)");
    // 3-4-5 over Δx 20, Δy 10: 10·(10/20³), −15·(10/20⁴), 6·(10/20⁵).
    EXPECT_EQ(lines[3], "MOVEPOLY(20,12,6,0,0,0,0.0125,-0.0009375,1.875E-005) AXIS(moveax)");
}
