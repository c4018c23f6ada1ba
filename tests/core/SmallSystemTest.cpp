#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curves/SmallSystem.h"

namespace {

struct SystemCase {
    const char* Name;
    std::vector<long double> A;  // row-major
    std::vector<long double> B;
    bool Solvable;
    std::vector<long double> X;
};

class SmallSystemTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SmallSystemTest, SolvesOrReportsNoUniqueSolution) {
    SystemCase c = GetParam();
    const std::size_t n = c.B.size();
    std::vector<long double> x(n, 99);
    pravix::TSectorFault fault = pravix::TSectorFault::None;
    EXPECT_EQ(pravix::SolveSmallSystem(c.A.data(), c.B.data(), x.data(), n, fault), c.Solvable);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(x[i])) << i;
        EXPECT_NEAR(static_cast<double>(x[i]), static_cast<double>(c.X[i]), 1e-15) << i;
    }
    EXPECT_EQ(fault, pravix::TSectorFault::None);
}

// A coefficient beyond the number range is no solution, and its reason stays with
// the caller; a graver fault already there is kept.
TEST(SmallSystemOverflow, ReportsTheOverflowToTheCaller) {
    for (const auto before : {pravix::TSectorFault::None, pravix::TSectorFault::Segment}) {
        long double a[] = {1e-4000L, 0, 0, 1};
        long double b[] = {1e4000L, 1};
        long double x[] = {99, 99};
        pravix::TSectorFault fault = before;
        EXPECT_FALSE(pravix::SolveSmallSystem(a, b, x, 2, fault));
        EXPECT_EQ(x[0], 0);
        EXPECT_EQ(x[1], 0);
        EXPECT_EQ(fault, before == pravix::TSectorFault::None ? pravix::TSectorFault::Overflow : before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallSystemTest,
    ::testing::Values(
        // A zero pivot is exchanged with the first lower row that can serve.
        SystemCase{"ZeroPivotExchanged", {0, 1, 0, 0, 0, 1, 1, 0, 0}, {2, 3, 4}, true, {4, 2, 3}},
        SystemCase{"ZeroFactorLeavesRowAlone", {2, 0, 0, 3}, {4, 9}, true, {2, 3}},
        SystemCase{"Dense", {2, 1, -1, -3, -1, 2, -2, 1, 2}, {8, -11, -3}, true, {2, 3, -1}},
        // No unique solution: reported, and no 0/0 leaks into the answer.
        SystemCase{"DependentRows", {1, 2, 2, 4}, {3, 6}, false, {0, 0}},
        SystemCase{"ZeroColumn", {0, 1, 0, 2}, {1, 2}, false, {0, 0}},
        SystemCase{"ZeroLastPivot", {1, 1, 1, 1}, {1, 2}, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
