/*
 * Checks the piecewise solver against an independent solution of the same equations. For each
 * entry of RunCases the parameterised test solves a grid, states the matching boundary conditions
 * to ReferenceRun, which works in quad precision, and compares first the coefficients and then the
 * text of the written table. The remaining tests hand small, degenerate or banded systems straight
 * to the linear solvers and check answers that can be worked out or put back into the equations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "text/FormatGeneral.h"
#include "curves/TableWriter.h"
#include "PiecewiseTestSupport.h"

using namespace pravix;
using namespace pravix::testing;

namespace {

// The __extension__ prefix keeps the compiler from warning about the non-standard type in pedantic
// builds.
__extension__ typedef __float128 TQuad;

TQuad Abs(TQuad v) { return v < 0 ? -v : v; }

// The equations of one spline run exactly as they are stated, unscaled, solved by
// Gaussian elimination with partial pivoting in 113-bit arithmetic, cleaned up.
std::vector<TQuad> ReferenceRun(const std::vector<long double>& x, const std::vector<long double>& y,
                                const std::vector<TBoundaryCondition>& conditions) {
    // There are a segments with q coefficients each, and u[q * l + k] belongs to the k-th power of
    // x - x[l]. The q * a unknowns meet as many equations: a + 1 point values, (q - 1)(a - 1)
    // joins and q - 2 conditions. Six conditions therefore give q = 8, and two give cubics.
    const int a = static_cast<int>(x.size()) - 1;
    const int q = static_cast<int>(conditions.size()) + 2;
    const int n = q * a;
    std::vector<std::vector<TQuad>> m(n, std::vector<TQuad>(n, 0));
    std::vector<TQuad> r(n, 0);
    std::vector<TQuad> h(a);
    // Both ends are widened before the subtraction, so the length is not rounded to long double
    // first.
    for (int l = 0; l < a; ++l) h[l] = static_cast<TQuad>(x[l + 1]) - static_cast<TQuad>(x[l]);
    auto power = [](TQuad b, int e) {
        TQuad p = 1;
        for (int i = 0; i < e; ++i) p *= b;
        return p;
    };
    // The factor k(k - 1)...(k - d + 1) that the d-th derivative puts before a power: falling(3,
    // 2) is 6, and falling(d, d) is d!.
    auto falling = [](int k, int d) {
        TQuad p = 1;
        for (int i = 0; i < d; ++i) p *= k - i;
        return p;
    };
    int row = 0;
    // At a segment's own start every power but the zeroth vanishes, so its constant term is the
    // point's Y.
    for (int l = 0; l < a; ++l, ++row) {
        m[row][q * l] = 1;
        r[row] = y[l];
    }
    // The last point starts no segment, so its Y is met by the end of the last one.
    for (int k = 0; k < q; ++k) m[row][q * (a - 1) + k] = power(h[a - 1], k);
    r[row++] = y[a];
    // At each inner point the value and the derivatives up to order q - 2 of the left segment
    // equal those of the right one. The right one is taken at its start, where only d! times its
    // coefficient d is left.
    for (int d = 0; d <= q - 2; ++d)
        for (int l = 0; l + 1 < a; ++l, ++row) {
            for (int k = d; k < q; ++k) m[row][q * l + k] = falling(k, d) * power(h[l], k - d);
            m[row][q * (l + 1) + d] = -falling(d, d);
        }
    for (const auto& bc : conditions) {
        const int o = bc.Order;
        // A condition at the start touches one coefficient of the first segment; one at the end
        // involves every power from o upwards of the last segment.
        if (!bc.AtEnd)
            m[row][o] = falling(o, o);
        else
            for (int k = o; k < q; ++k) m[row][q * (a - 1) + k] = falling(k, o) * power(h[a - 1], k - o);
        r[row++] = bc.Value;
    }
    for (int k = 0; k < n; ++k) {
        int p = k;
        // Rows such as the start conditions have zeros in many columns, so the largest entry is
        // brought up before dividing by it.
        for (int i = k + 1; i < n; ++i)
            if (Abs(m[i][k]) > Abs(m[p][k])) p = i;
        std::swap(m[k], m[p]);
        std::swap(r[k], r[p]);
        for (int i = k + 1; i < n; ++i) {
            if (m[i][k] == 0) continue;
            TQuad f = m[i][k] / m[k][k];
            for (int j = k; j < n; ++j) m[i][j] -= f * m[k][j];
            r[i] -= f * r[k];
        }
    }
    std::vector<TQuad> u(n, 0);
    // Goes from the last unknown to the first, since each row still refers to the unknowns after
    // it.
    for (int k = n - 1; k >= 0; --k) {
        TQuad s = r[k];
        for (int j = k + 1; j < n; ++j) s -= m[k][j] * u[j];
        u[k] = s / m[k][k];
    }
    // The limit is held against what a term adds at the end of its segment, not against the
    // coefficient, so a tiny coefficient on a long segment can survive.
    for (int l = 0; l < a; ++l)
        for (int k = 0; k < q; ++k)
            if (Abs(power(h[l], k) * u[q * l + k]) < static_cast<TQuad>(CoefficientCleanUpLimit))
                u[q * l + k] = 0;
    return u;
}

// The flag boxes turns on the lead speed and acceleration at both ends. It decides whether a run
// of S gets six conditions or two.
struct TRunCase {
    const char* name;
    std::vector<std::string> x, y;
    bool boxes;
    std::string letter;  // "S": one run; "C": a single Continuous segment, forced ends
};

// The spacing passes through text, which rounds a step such as 7/3. The test parses the same
// strings for its reference, so the rounding is shared.
std::vector<std::string> Spaced(int count, long double step, long double first = 0) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(FormatGeneral(first + i * step, 15, 0));
    return v;
}

// Whole numbers that jump about but repeat on each run: modulus 13 and scale 10 give 0, 100, 80
// and so on.
std::vector<std::string> Wavy(int count, int modulus, int scale) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(std::to_string(((i * i * 7 + i * 3) % modulus) * scale));
    return v;
}

std::vector<TRunCase> RunCases() {
    std::vector<TRunCase> cases;
    cases.push_back({"eight spline segments", Spaced(9, 1), Wavy(9, 13, 10), true, "S"});
    cases.push_back({"twelve points 7/3 apart", Spaced(12, 7.0L / 3), Wavy(12, 11, 25), true, "S"});
    cases.push_back({"twelve points 7/3 apart, free ends", Spaced(12, 7.0L / 3), Wavy(12, 11, 25), false, "S"});
    cases.push_back({"forty-nine points", Spaced(49, 2), Wavy(49, 17, 3), true, "S"});
    cases.push_back({"forty-nine points, free ends", Spaced(49, 0.75L), Wavy(49, 19, 40), false, "S"});
    std::vector<std::string> uneven;
    long double at = -30;
    // The steps 0.125, 4 and 17.5 take turns, so the points start at -30, -29.875, -25.875, -8.375
    // and neighbouring segments differ in length by up to 140 times.
    for (int i = 0; i < 30; ++i) {
        uneven.push_back(FormatGeneral(at, 15, 0));
        at += (i % 3 == 0) ? 0.125L : (i % 3 == 1 ? 4 : 17.5L);
    }
    cases.push_back({"thirty uneven points", uneven, Wavy(30, 23, 7), true, "S"});
    cases.push_back({"long continuous segment", {"0", "1000"}, {"0", "12345.678"}, true, "C"});
    return cases;
}

class PiecewiseReferenceSolve : public ::testing::TestWithParam<TRunCase> {};

// The table values, and every coefficient to long-double rounding, agree with the
// same equations solved in 113-bit arithmetic.
TEST_P(PiecewiseReferenceSolve, AgreesWithQuadPrecision) {
    const TRunCase& c = GetParam();
    const int n = static_cast<int>(c.x.size());
    std::vector<TGridPoint> points;
    for (int i = 0; i < n; ++i) points.push_back({c.x[i], c.y[i], ""});
    if (c.letter == "C") points.front().Force = "3", points.back().Force = "-7.5";
    TShownSector t(points, std::vector<std::string>(n - 1, c.letter), c.boxes, 201);
    // The lead texts are filled in for every case, but only a run of S with its boxes on has them
    // among the conditions below. The other cases would fail if the solver took them in anyway.
    t.Law.Grid.LeadInSpeedText = "1.5";
    t.Law.Grid.LeadInAccelText = "-0.25";
    t.Law.Grid.LeadOutSpeedText = "2";
    t.Law.Grid.LeadOutAccelText = "0.5";
    t.Update();
    ASSERT_TRUE(t.Prompts.Messages.empty());

    std::vector<long double> x(n), y(n);
    // Positions count from the first point's Y, so the reference has to as well.
    for (int i = 0; i < n; ++i) x[i] = ParseCell(c.x[i]), y[i] = ParseCell(c.y[i]) - ParseCell(c.y[0]);
    std::vector<TBoundaryCondition> conditions;
    if (c.letter == "C") {
        conditions = {{1, false, 3}, {2, false, 0}, {1, true, -7.5L}, {2, true, 0}};
    } else if (c.boxes) {
        conditions = {{1, false, 1.5L}, {2, false, -0.25L}, {1, true, 2}, {2, true, 0.5L}};
    }
    // The third derivative is zero at both ends in every case. With free ends these are the only
    // two conditions.
    conditions.push_back({3, false, 0});
    conditions.push_back({3, true, 0});
    const int q = static_cast<int>(conditions.size()) + 2;
    const std::vector<TQuad> u = ReferenceRun(x, y, conditions);

    for (int l = 0; l + 1 < n; ++l) {
        const TVector& row = t.Solution.Rows[l];
        // Element 0 of a row is the number of coefficients; coefficient k follows at k + 1.
        ASSERT_EQ(row[0], q);
        const TQuad h = static_cast<TQuad>(x[l + 1]) - static_cast<TQuad>(x[l]);
        TQuad hk = 1, scale = 1;
        // The scale starts at 1, so a flat segment does not lead to a division by zero.
        for (int k = 0; k < q; ++k, hk *= h) scale += Abs(u[q * l + k] * hk);
        hk = 1;
        for (int k = 0; k < q; ++k, hk *= h) {
            // Contribution over the segment, relative to the segment's size.
            const TQuad error = Abs((static_cast<TQuad>(row[k + 1]) - u[q * l + k]) * hk) / scale;
            EXPECT_LT(static_cast<double>(error), 1e-16) << c.name << " segment " << l << " c" << k;
        }
    }

    TListing listing;
    t.Law.WriteTablePoints(t.Sector, listing, 0);
    std::vector<std::string> expected;
    const int tl = t.Sector.TableLength;
    for (int i = 0; i < tl; ++i) {
        // The X of a table point is worked out in long double; only the polynomial after it is
        // evaluated in quad.
        const long double at = ((x[n - 1] - x[0]) / (tl - 1)) * i + x[0];
        int s = 0;
        while (s < n - 1 && x[s] <= at) ++s;
        // The walk stops one past the last point whose X is not beyond at, so an inner point
        // belongs to the segment it starts. At the end s is n - 1 and steps back to the last
        // segment, n - 2.
        s = s > 0 ? s - 1 : 0;
        const TQuad tt = static_cast<TQuad>(at) - static_cast<TQuad>(x[s]);
        TQuad p = 0, tk = 1;
        for (int k = 0; k < q; ++k, tk *= tt) p += u[q * s + k] * tk;
        expected.push_back(TableValueText(static_cast<long double>(p)));
    }
    TListing reference;
    WriteTableLines(expected, reference);
    // Three lines come before the values in the listing and one after them; the reference holds
    // the values alone.
    std::vector<std::string> written(listing.Lines().begin() + 3, listing.Lines().end() - 1);
    EXPECT_EQ(written, reference.Lines()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, PiecewiseReferenceSolve, ::testing::ValuesIn(RunCases()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "twelve points 7/3 apart" becomes
                             // twelve_points_7_3_apart. The names must still differ after that.
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

}  // namespace

TEST(PiecewiseSolveLinearSystem, PivotsAndZeroesVariablesWithoutPivot) {
    // A zero on the diagonal needs a row exchange; the exact answer is (1, 2, 3).
    TMatrix m{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    TVector r{5, 4, 3}, u;
    TSectorFault fault = TSectorFault::None;
    SolveLinearSystem(m, r, u, fault);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_NEAR(static_cast<double>(u[0]), 1, 1e-18);
    EXPECT_NEAR(static_cast<double>(u[1]), 2, 1e-18);
    EXPECT_NEAR(static_cast<double>(u[2]), 3, 1e-18);
    // Column 1 is empty: its variable is 0, and no equation is lost for it.
    TMatrix s{{2, 0, 0}, {0, 0, 1}, {4, 0, 0}};
    // The third equation is the first one doubled, so either gives 1 for the first unknown. The
    // second must still be used for the last unknown, 7, although column 1 had no pivot.
    TVector rs{2, 7, 4};
    SolveLinearSystem(s, rs, u, fault);
    EXPECT_EQ(u, (TVector{1, 0, 7}));
    EXPECT_EQ(fault, TSectorFault::None);
    // An unknown beyond the number range is 0, and the caller hears why.
    TMatrix tiny{{1e-4000L}};
    TVector huge{1e4000L};
    // The quotient would be 1e8000, while a long double ends near 1.19e4932.
    SolveLinearSystem(tiny, huge, u, fault);
    EXPECT_EQ(u, (TVector{0}));
    EXPECT_EQ(fault, TSectorFault::Overflow);
}

TEST(PiecewiseSolveLinearSystem, ZeroLengthSegmentsGiveFiniteCurves) {
    // Points 0 and 1 at the same X in a run, and a lone zero-length Continuous.
    for (const std::string letter : {"S", "C"}) {
        TShownSector t({{"5", "0", ""}, {"5", "3", ""}, {"10", "20", ""}, {"12", "25", ""}},
                       {letter, "S", "S"});
        t.Update();
        for (const auto& row : t.Solution.Rows)
            for (long double v : row) EXPECT_TRUE(std::isfinite(v));
        for (const auto& v : t.Sector.Samples)
            for (long double s : v) EXPECT_TRUE(std::isfinite(s));
        // The zero-length start must not spoil the rest: the curve still ends at the last Y, 25,
        // counted from the first Y of 0.
        EXPECT_NEAR(static_cast<double>(t.Sector.Samples[0].back()), 25, 1e-9) << letter;
    }
    TSectorFault fault = TSectorFault::None;
    TVector c = SolveContinuousSystem(0, 1, 4, 2, 3, 0, 0, fault);
    EXPECT_EQ(c, (TVector{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fault, TSectorFault::None);
}

TEST(PiecewiseBandSystem, RoomPerRowNeverChangesTheAnswer) {
    // Rows set from the right (each value left of the ones before), zeros on the
    // diagonal that need a pivot from a later row, and rows that fill in well past
    // a small room: every width gives the answer of rows with their own
    // allocations, to the bit, and that answer holds the equations.
    const int n = 40;
    // Every fifth diagonal entry is zero, which forces row exchanges; the sine gives the other
    // entries varied sizes and signs.
    const auto entry = [](int i, int col) {
        return col == i && i % 5 == 0 ? 0.0L : std::sin(1.0L + i * 7 + col * 3) * (1 + i % 3);
    };
    // Row i spans columns i - 2 to i + 3, six entries away from the edges. Widths 1 and 2 are
    // therefore too small from the outset, 6 just holds the row before it fills in, and 13 leaves
    // room.
    const auto lo = [](int i) { return std::max(0, i - 2); };
    const auto hi = [&](int i) { return std::min(n - 1, i + 3); };
    const auto solve = [&](int width) {
        TBandSystem system(n, width);
        for (int i = 0; i < n; ++i) {
            for (int col = hi(i); col >= lo(i); --col) system.Set(i, col, entry(i, col));
            system.SetRight(i, std::cos(0.5L * i));
        }
        TSectorFault fault = TSectorFault::None;
        TVector u = system.Solve(fault);
        EXPECT_EQ(fault, TSectorFault::None);
        return u;
    };
    const TVector own = solve(0);
    ASSERT_EQ(own.size(), static_cast<std::size_t>(n));
    for (int width : {1, 2, 6, 13}) EXPECT_EQ(solve(width), own) << width;
    for (int i = 0; i < n; ++i) {
        // Starts from minus the right side and adds the row times the answer, so a solved equation
        // leaves nearly zero.
        long double s = -std::cos(0.5L * i);
        for (int col = lo(i); col <= hi(i); ++col) s += entry(i, col) * own[col];
        EXPECT_NEAR(static_cast<double>(s), 0, 1e-15) << i;
    }
}
