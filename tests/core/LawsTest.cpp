/*
 * Holds the motion laws, which rise from 0 to 1 over z in [0, 1], to values found by other means:
 * reference figures, closed forms, finite differences and a numeric search for maxima. One table
 * of laws feeds the parameterised tests, which reach the laws through the TMotionLaw interface.
 * The later tests take up closed forms, the SCCA family, quintics, root finding, the
 * constant-speed form and scaling to physical units. Throughout, D[k] is the k-th derivative and
 * D[0] the position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "curves/SinSpeedCurve.h"
#include "laws/ConstantAcceleration.h"
#include "laws/HarmonicLaws.h"
#include "laws/LawCatalogue.h"
#include "laws/MotionLaw.h"
#include "laws/PolynomialLaws.h"
#include "laws/SccaLaws.h"

using namespace pravix;

namespace {

constexpr long double P = LawPi;

// GoogleTest's EXPECT_NEAR compares in double; these laws are held to long double.
::testing::AssertionResult Close(long double a, long double b, long double tolerance) {
    // A NaN on either side makes this comparison false, so it ends as a failure and cannot pass
    // unnoticed.
    if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream text;
    // Differences near 1e-17 would vanish in the stream's default six digits, so both values are
    // written with 21.
    text << std::setprecision(21) << a << " and " << b << " differ by " << std::fabs(a - b) << " > "
         << tolerance;
    return ::testing::AssertionFailure() << text.str();
}

// The largest |f^(order)| on [0, 1], found from the law's values alone: a dense
// sweep, then a golden-section search around the best sample.
long double NumericMaximum(const TMotionLaw& law, TDerivative order) {
    // Taking the magnitude lets one search find a peak of either sign, such as the deceleration of
    // an asymmetric law.
    auto magnitude = [&](long double z) { return std::fabs(law.At(z).D[Index(order)]); };
    constexpr int Steps = 20000;
    int best = 0;
    long double bestValue = -1;
    for (int i = 0; i <= Steps; ++i) {
        const long double v = magnitude(static_cast<long double>(i) / Steps);
        if (v > bestValue) bestValue = v, best = i;
    }
    // The peak lies between the neighbours of the best sample; the clamps keep that bracket inside
    // [0, 1] when the best sample is an end, as it is for the jerk of the 3-4-5 polynomial.
    long double lo = std::max(0, best - 1) / static_cast<long double>(Steps);
    long double hi = std::min(Steps, best + 1) / static_cast<long double>(Steps);
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    // Each pass keeps about 0.618 of the bracket, so the starting width of 1e-4 falls below 1e-15
    // after some 53 passes; 200 is only a cap.
    for (int i = 0; i < 200 && hi - lo > 1e-15L; ++i) {
        const long double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
        if (magnitude(a) >= magnitude(b))
            hi = b;
        else
            lo = a;
    }
    // The best sample stays in the running because a derivative may jump inside the bracket, and
    // the search could then settle on the lower side.
    return std::max({bestValue, magnitude(lo), magnitude(hi)});
}

// Gives steps + 1 evenly spaced points, both ends included. Dividing the index, instead of adding
// up a step, keeps rounding errors from building up and makes the last point exactly 1.
std::vector<long double> Sweep(int steps) {
    std::vector<long double> z;
    for (int i = 0; i <= steps; ++i) z.push_back(static_cast<long double>(i) / steps);
    return z;
}

// One law with its expected largest speed, acceleration and jerk. A 0 in these fields means that
// no figure is given, unless JerkUnbounded is set; then Cj is the finite jerk between the jumps,
// which is 0 for constant acceleration.
struct TLawCase {
    const char* Name;
    std::function<const TMotionLaw&()> Law;
    long double Cv, Ca, Cj;
    bool JerkUnbounded;
    bool AccelerationContinuous;  // inside the law
    bool Symmetric;
};

// The static keeps the law alive for the whole run, as the table and the quintic test both hold
// references to it.
const TPolynomialLaw& QuinticExample() {
    static const TPolynomialLaw law = QuinticWithBoundaryValues(0, 1, 0, 0);
    return law;
}

// The lambda names its return type because plain deduction would drop the reference and return the
// law by value.
auto Kind(TLawKind kind) {
    return [kind]() -> const TMotionLaw& { return RestToRestLaw(kind); };
}

// The characteristic values of the reference table, in its exact forms.
const std::vector<TLawCase>& LawCases() {
    static const std::vector<TLawCase> cases{
        {"ConstantAcceleration", Kind(TLawKind::ConstantAcceleration), 2, 4, 0, true, false, true},
        {"SimpleHarmonic", Kind(TLawKind::SimpleHarmonic), P / 2, P * P / 2, P * P * P / 2, true, true,
         true},
        {"Cycloid", Kind(TLawKind::Cycloid), 2, 2 * P, 4 * P * P, false, true, true},
        {"Polynomial345", Kind(TLawKind::Polynomial345), 15.0L / 8, 10 / std::sqrt(3.0L), 60, false,
         true, true},
        {"Polynomial4567", Kind(TLawKind::Polynomial4567), 35.0L / 16, 84 * std::sqrt(5.0L) / 25, 52.5L,
         false, true, true},
        {"ModifiedTrapezoid", Kind(TLawKind::ModifiedTrapezoid), 2, 8 * P / (P + 2),
         32 * P * P / (P + 2), false, true, true},
        {"ModifiedSine", Kind(TLawKind::ModifiedSine), 4 * P / (P + 4), 4 * P * P / (P + 4),
         16 * P * P * P / (P + 4), false, true, true},
        // The table gives this jerk as 201.381; 128π³/(4 + 5π) is its exact form.
        {"ModifiedConstantVelocity", Kind(TLawKind::ModifiedConstantVelocity), 8 * P / (4 + 5 * P),
         16 * P * P / (4 + 5 * P), 128 * P * P * P / (4 + 5 * P), false, true, true},
        {"QuinticRisingToSpeedOne", QuinticExample, 189.0L / 125, 0, 0, false, true, false},
    };
    return cases;
}

class LawTest : public ::testing::TestWithParam<TLawCase> {};

TEST_P(LawTest, RisesFromZeroToOne) {
    const TMotionLaw& law = GetParam().Law();
    EXPECT_EQ(law.At(0).D[0], 0);
    // The start must be exact, but at z = 1 the terms of a law are summed and may round. The
    // tolerance of 1e-18 is finer than a double can resolve near 1.
    EXPECT_TRUE(Close(law.At(1).D[0], 1, 1e-18L));
    // Past the ends the law stays at them.
    EXPECT_EQ(law.At(-0.5L).D[0], law.At(0).D[0]);
    EXPECT_EQ(law.At(1.5L).D[0], law.At(1).D[0]);
}

TEST_P(LawTest, SpeedAndAccelerationAreContinuousAtEveryPieceBoundary) {
    const TLawCase& c = GetParam();
    const TMotionLaw& law = c.Law();
    // The samples lie 2e-12 apart, so even a continuous law changes a little between them: a jerk
    // of 201 moves the acceleration by about 4e-10, which stays under the 1e-9 allowed below.
    constexpr long double Gap = 1e-12L;
    for (long double b : law.PieceBoundaries()) {
        // A boundary must lie strictly inside the law. At 0 or 1 one of the two samples would fall
        // outside the interval, where the law is held at its end value.
        ASSERT_GT(b, 0);
        ASSERT_LT(b, 1);
        const TLawValues before = law.At(b - Gap), after = law.At(b + Gap);
        EXPECT_TRUE(Close(before.D[0], after.D[0], 1e-10L)) << "at " << static_cast<double>(b);
        EXPECT_TRUE(Close(before.D[1], after.D[1], 1e-9L)) << "at " << static_cast<double>(b);
        if (c.AccelerationContinuous) {
            EXPECT_TRUE(Close(before.D[2], after.D[2], 1e-9L)) << "at " << static_cast<double>(b);
        }
    }
}

TEST_P(LawTest, SymmetricLawsMirrorAboutTheMiddle) {
    const TLawCase& c = GetParam();
    const TMotionLaw& law = c.Law();
    EXPECT_EQ(law.IsSymmetric(), c.Symmetric);
    long double worst = 0;
    for (long double z : Sweep(1000))
        worst = std::max(worst, std::fabs(law.At(1 - z).D[0] - (1 - law.At(z).D[0])));
    if (c.Symmetric) {
        EXPECT_LT(worst, 1e-17L);
    } else {
        // IsSymmetric must not be false for a law that does mirror, so the mismatch has to be
        // plain. The quintic gives 0.34375 at z = 0.5, where a mirrored law gives 0.5, a mismatch
        // of 0.3125.
        EXPECT_GT(worst, 1e-3L);
    }
}

TEST_P(LawTest, CharacteristicValuesAreTheLargestMagnitudes) {
    const TLawCase& c = GetParam();
    const TMotionLaw& law = c.Law();
    const TLawCharacteristics stored = law.Characteristics();
    const long double numeric[3] = {NumericMaximum(law, TDerivative::Speed), NumericMaximum(law, TDerivative::Acceleration),
                                    NumericMaximum(law, TDerivative::Jerk)};
    // Entry k of these three arrays belongs to derivative order k + 1. The stored values are
    // checked against both the search and the table, so an error shared by the library's values
    // and its characteristics still shows.
    const long double held[3] = {stored.Cv, stored.Ca, stored.Cj};
    const long double reference[3] = {c.Cv, c.Ca, c.Cj};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Close(held[k], numeric[k], 1e-6L)) << "order " << k + 1;
        // The quintic's acceleration and jerk have no figure in the table.
        if (reference[k] != 0 || c.JerkUnbounded) {
            EXPECT_TRUE(Close(held[k], reference[k], 1e-6L)) << "order " << k + 1;
        }
    }
    EXPECT_EQ(stored.JerkUnbounded, c.JerkUnbounded);
}

// Each derivative against the central difference of the order below, away from
// the boundaries where a law hands over (its higher derivatives jump there).
TEST_P(LawTest, DerivativesAgreeWithDifferencesOfTheOrderBelow) {
    const TMotionLaw& law = GetParam().Law();
    const TLawCharacteristics ch = law.Characteristics();
    // Tolerances grow with the size of each derivative. The floor of 1 is needed for constant
    // acceleration, whose Cj of 0 would otherwise leave no room for rounding.
    const long double scale[4] = {1, ch.Cv, ch.Ca, std::max(ch.Cj, 1.0L)};
    constexpr long double H = 1e-6L;
    const std::vector<long double> boundaries = law.PieceBoundaries();
    // 997 is prime, so no inner sample falls on a simple fraction such as 1/8 or 1/2, where laws
    // tend to change pieces.
    for (long double z : Sweep(997)) {
        // Both z - H and z + H must stay inside the law, since beyond the ends its position no
        // longer moves. With this sweep only the samples 0 and 1 are skipped.
        if (z < 2 * H || z > 1 - 2 * H) continue;
        if (std::any_of(boundaries.begin(), boundaries.end(),
                        [z](long double b) { return std::fabs(z - b) < 2 * H; }))
            continue;
        const TLawValues before = law.At(z - H), at = law.At(z), after = law.At(z + H);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(Close(at.D[k + 1], (after.D[k] - before.D[k]) / (2 * H), 1e-6L * scale[k + 1]))
                << "order " << k + 1 << " at " << static_cast<double>(z);
    }
}

// The names in the table become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Laws, LawTest, ::testing::ValuesIn(LawCases()),
                         [](const ::testing::TestParamInfo<TLawCase>& info) {
                             return std::string(info.param.Name);
                         });

// The reference's closed forms, written out independently of the library.
TEST(LawClosedFormTest, LawsFollowTheirFormulas) {
    struct TForm {
        TLawKind Kind;
        std::function<long double(long double)> F;
    };
    auto modifiedSine = [](long double z) {
        auto inner = [](long double u) {
            // The two pieces meet at u = 1/8: the first gives (π/8 - 1/4)/(π + 4), and the second
            // gives (π/8 + 2 - 2.25)/(π + 4) because its cosine is then 1.
            if (u <= 0.125L) return (P * u - std::sin(4 * P * u) / 4) / (P + 4);
            return (P * u + 2 - 2.25L * std::cos(4 * P * u / 3 - P / 6)) / (P + 4);
        };
        // The last eighth is the mirror image of the first: z = 0.9 is found as 1 - inner(0.1).
        return z <= 0.875L ? inner(z) : 1 - inner(1 - z);
    };
    const std::vector<TForm> forms{
        {TLawKind::ConstantAcceleration,
         [](long double z) { return z <= 0.5L ? 2 * z * z : 1 - 2 * (1 - z) * (1 - z); }},
        {TLawKind::SimpleHarmonic, [](long double z) { return (1 - std::cos(P * z)) / 2; }},
        {TLawKind::Cycloid, [](long double z) { return z - std::sin(2 * P * z) / (2 * P); }},
        {TLawKind::Polynomial345,
         [](long double z) { return 10 * std::pow(z, 3) - 15 * std::pow(z, 4) + 6 * std::pow(z, 5); }},
        {TLawKind::Polynomial4567,
         [](long double z) {
             return 35 * std::pow(z, 4) - 84 * std::pow(z, 5) + 70 * std::pow(z, 6) -
                    20 * std::pow(z, 7);
         }},
        {TLawKind::ModifiedSine, modifiedSine},
    };
    for (const TForm& form : forms) {
        const TMotionLaw& law = RestToRestLaw(form.Kind);
        for (long double z : Sweep(800))
            EXPECT_TRUE(Close(law.At(z).D[0], form.F(z), 1e-15L))
                << law.Name() << " at " << static_cast<double>(z);
    }
    const TMotionLaw& trapezoid = RestToRestLaw(TLawKind::ModifiedTrapezoid);
    for (long double z : Sweep(100)) {
        // The formula below holds only for the first piece, so the sweep is squeezed into [0,
        // 1/8].
        const long double u = z / 8;
        EXPECT_TRUE(
            Close(trapezoid.At(u).D[0], (4 * P * u - std::sin(4 * P * u)) / (2 * P * (2 + P)), 1e-17L));
    }
}

TEST(LawClosedFormTest, SccaSpecialCasesAreTheirNamedLaws) {
    struct TCase {
        long double A, B, C;
        TLawKind Named;
    };
    // The three shares add up to 1 in each case. Agreement is asked of all four orders, not just
    // the position, and of the characteristic values too.
    for (const TCase& c :
         {TCase{0, 1, 0, TLawKind::ConstantAcceleration}, TCase{0, 0, 1, TLawKind::SimpleHarmonic},
          TCase{0.5L, 0, 0.5L, TLawKind::Cycloid},
          TCase{0.25L, 0.5L, 0.25L, TLawKind::ModifiedTrapezoid},
          TCase{0.25L, 0, 0.75L, TLawKind::ModifiedSine}}) {
        const TSccaLaw scca("scca", c.A, c.B, c.C);
        const TMotionLaw& named = RestToRestLaw(c.Named);
        for (long double z : Sweep(500)) {
            const TLawValues s = scca.At(z), n = named.At(z);
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(Close(s.D[k], n.D[k], 1e-14L * std::max(1.0L, std::fabs(n.D[k]))))
                    << named.Name() << " order " << k << " at " << static_cast<double>(z);
        }
        const TLawCharacteristics s = scca.Characteristics(), n = named.Characteristics();
        EXPECT_TRUE(Close(s.Cv, n.Cv, 1e-15L)) << named.Name();
        EXPECT_TRUE(Close(s.Ca, n.Ca, 1e-15L)) << named.Name();
        EXPECT_TRUE(Close(s.Cj, n.Cj, 1e-13L)) << named.Name();
        EXPECT_EQ(s.JerkUnbounded, n.JerkUnbounded) << named.Name();
    }
}

TEST(LawClosedFormTest, SccaRefusesSharesBeyondTheHalf) {
    // These shares add up to 1.5; the next set has a negative share although its sum is only 0.9.
    EXPECT_THROW(TSccaLaw("x", 0.5L, 0.5L, 0.5L), std::invalid_argument);
    EXPECT_THROW(TSccaLaw("x", -0.1L, 0.5L, 0.5L), std::invalid_argument);
}

TEST(QuinticLawTest, BoundaryValuesAreMetAndTheExampleIsExact) {
    const TLawPolynomial& p = QuinticExample().Coefficients();
    const TLawPolynomial expected{0, 0, 0, 6, -8, 3, 0, 0};
    // The coefficients are small integers and are compared exactly. They meet the end conditions:
    // 6 - 8 + 3 = 1 for the position at z = 1, 18 - 32 + 15 = 1 for the speed and 36 - 96 + 60 = 0
    // for the acceleration.
    for (int i = 0; i <= MaxLawDegree; ++i) EXPECT_EQ(p[i], expected[i]) << "z^" << i;
    // The speed 18z² - 32z³ + 15z⁴ peaks at z = 0.6, where it is 6.48 - 6.912 + 1.944 = 1.512.
    EXPECT_TRUE(Close(QuinticExample().Characteristics().Cv, 1.512L, 1e-18L));

    struct TEnds {
        long double V0, V1, A0, A1;
    };
    // Negative end speeds carry the law outside 0 to 1, and they make the largest magnitude differ
    // from the largest value.
    for (const TEnds& e :
         {TEnds{0, 0, 0, 0}, TEnds{0.5L, -1.25L, 0, 0}, TEnds{2, 3, -4, 5}, TEnds{-1, 0, 7, 0}}) {
        const TPolynomialLaw law = QuinticWithBoundaryValues(e.V0, e.V1, e.A0, e.A1);
        const TLawValues start = law.At(0), end = law.At(1);
        EXPECT_EQ(start.D[0], 0);
        EXPECT_TRUE(Close(end.D[0], 1, 1e-17L));
        EXPECT_TRUE(Close(start.D[1], e.V0, 1e-17L));
        EXPECT_TRUE(Close(end.D[1], e.V1, 1e-16L));
        EXPECT_TRUE(Close(start.D[2], e.A0, 1e-16L));
        EXPECT_TRUE(Close(end.D[2], e.A1, 1e-15L));
        EXPECT_TRUE(Close(law.Characteristics().Cv, NumericMaximum(law, TDerivative::Speed), 1e-9L));
        EXPECT_TRUE(Close(law.Characteristics().Ca, NumericMaximum(law, TDerivative::Acceleration), 1e-9L));
        // Peaks at the ends count as well: with all four values 0 the jerk is 60 - 360z + 360z²,
        // which reaches 60 at both ends but only -30 at its turning point.
        EXPECT_TRUE(Close(law.Characteristics().Cj, NumericMaximum(law, TDerivative::Jerk), 1e-9L));
    }
    EXPECT_EQ(Polynomial345().Name(), "polynomial 3-4-5");
}

TEST(PolynomialRootsTest, RootsOnTheUnitIntervalIncludingItsEnds) {
    // (z − 0.2)(z − 0.5)(z − 0.9) z = z⁴ − 1.6z³ + 0.73z² − 0.09z
    EXPECT_EQ(RootsOnUnit({0, -0.09L, 0.73L, -1.6L, 1, 0, 0, 0}).size(), 4u);
    // Coefficients run from the constant term upwards, and the roots are expected in ascending
    // order.
    const std::vector<long double> r = RootsOnUnit({0, -0.09L, 0.73L, -1.6L, 1, 0, 0, 0});
    const long double expected[4] = {0, 0.2L, 0.5L, 0.9L};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Close(r[i], expected[i], 1e-17L));
    // A root where p only touches 0 counts once; none and a constant have none.
    EXPECT_EQ(RootsOnUnit({0.25L, -1, 1, 0, 0, 0, 0, 0}), std::vector<long double>{0.5L});
    EXPECT_TRUE(RootsOnUnit({1, 0, 1, 0, 0, 0, 0, 0}).empty());
    EXPECT_TRUE(RootsOnUnit({3, 0, 0, 0, 0, 0, 0, 0}).empty());
}

// The sine-on-speed classes are the constant-speed form over the cycloid.
TEST(ConstantSpeedLawTest, MatchesTheSineOnSpeedClass) {
    TSinSpeedCurve sineOnSpeed;
    TSector s;
    s.ProfileClass = pcSinSpeed;
    s.MoveDistance = 30;        // base
    s.ExcitationDistance = 90;  // excitation
    // The total is 120, so the law's end speed is 30 / 120 = 0.25. The sector's values are the
    // law's times 120 at every order, since both are differentiated in z.
    const long double total = s.MoveDistance + s.ExcitationDistance;
    const TConstantSpeedLaw law(RestToRestLaw(TLawKind::Cycloid), s.MoveDistance / total);
    for (long double z : Sweep(200)) {
        const TExactDerivatives d = sineOnSpeed.ExactDerivatives(s, z);
        const TLawValues f = law.At(z);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(Close(total * f.D[k], d.D[k], 1e-13L * std::max(1.0L, std::fabs(d.D[k]))))
                << "order " << k << " at " << static_cast<double>(z);
    }
}

TEST(ConstantSpeedLawTest, EndsRunAtTheSpeedAndCharacteristicValuesHold) {
    for (TLawKind kind : {TLawKind::Cycloid, TLawKind::ModifiedSine, TLawKind::SimpleHarmonic}) {
        // The mean speed of a law is 1, so these values cover ends that are at rest, slower than
        // the mean, moving backwards, at the mean and faster than it.
        for (long double v : {0.0L, 0.5L, -0.3L, 1.0L, 1.5L, 4.0L}) {
            const TConstantSpeedLaw law(RestToRestLaw(kind), v);
            const TLawValues start = law.At(0), end = law.At(1);
            EXPECT_EQ(start.D[0], 0);
            EXPECT_TRUE(Close(end.D[0], 1, 1e-17L));
            EXPECT_TRUE(Close(start.D[1], v, 1e-17L));
            EXPECT_TRUE(Close(end.D[1], v, 1e-16L));
            const TLawCharacteristics c = law.Characteristics();
            // The simple harmonic law starts with acceleration π²/2 instead of 0, so the check of
            // the ends leaves out laws whose jerk is unbounded.
            if (!c.JerkUnbounded) {
                EXPECT_TRUE(Close(start.D[2], 0, 1e-15L));
                EXPECT_TRUE(Close(end.D[2], 0, 1e-15L));
            }
            EXPECT_TRUE(Close(c.Cv, NumericMaximum(law, TDerivative::Speed), 1e-9L))
                << law.Name() << " v* " << static_cast<double>(v);
            EXPECT_TRUE(Close(c.Ca, NumericMaximum(law, TDerivative::Acceleration), 1e-9L))
                << law.Name() << " v* " << static_cast<double>(v);
            EXPECT_TRUE(Close(c.Cj, NumericMaximum(law, TDerivative::Jerk), 1e-8L))
                << law.Name() << " v* " << static_cast<double>(v);
            // At v = 1 the motion is expected to run without the harmonic law's jump in
            // acceleration, so the flag must be clear there.
            EXPECT_EQ(c.JerkUnbounded, kind == TLawKind::SimpleHarmonic && v != 1);
        }
    }
}

// The physical derivatives are derivatives in x: each agrees with the difference
// of the order below, which a wrong power of Δx would break.
TEST(LawScaleTest, PhysicalValuesAreDerivativesInX) {
    // x runs from 2 to 6 and y from -1 to 2, so the derivative of order k is scaled by 3 / 4^k. A
    // DX other than 1 is what lets a wrong power show.
    const TLawScale scale{.X0 = 2, .DX = 4, .Y0 = -1, .DY = 3};
    const TMotionLaw& law = RestToRestLaw(TLawKind::ModifiedSine);
    EXPECT_EQ(LawValuesAt(law, scale, 2).D[0], -1);
    EXPECT_TRUE(Close(LawValuesAt(law, scale, 6).D[0], 2, 1e-17L));
    constexpr long double H = 1e-6L;
    // These points are z = 0.075, 0.275, 0.5 and 0.925, which reach the first, middle and last
    // pieces of the modified sine and keep clear of its boundaries at 1/8 and 7/8.
    for (long double x : {2.3L, 3.1L, 4.0L, 5.7L}) {
        const TLawValues before = LawValuesAt(law, scale, x - H),
                         after = LawValuesAt(law, scale, x + H);
        const TLawValues at = LawValuesAt(law, scale, x);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(Close(at.D[k + 1], (after.D[k] - before.D[k]) / (2 * H), 1e-7L))
                << "order " << k + 1;
    }
    // Boundary values in and out of the normalised form.
    EXPECT_TRUE(Close(NormalisedSpeed(0.75L, scale), 1, 1e-18L));
    // The inverse scaling gives 0.75 · 4 / 3 = 1 for the speed above and 0.1875 · 16 / 3 = 1 here.
    EXPECT_TRUE(Close(NormalisedAcceleration(0.1875L, scale), 1, 1e-18L));
}

}  // namespace
