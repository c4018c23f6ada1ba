// The double table path against the long double one on 100 million random values
// of the six closed-form laws: too long for the quick suite, run by `make bench`.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/FastTableCheck.h"

namespace {

TEST(FastTablesLong, HundredMillionValuesKeepTheirTextAndTheirBound) {
    pravix::testing::TFastTableTally tally;
    EXPECT_EQ(pravix::testing::CheckFastTableValues(20261212, 100000000, tally), "");
    std::printf("%llu values, %llu decided in double\n", static_cast<unsigned long long>(tally.Values),
                static_cast<unsigned long long>(tally.Decided));
}

}  // namespace
