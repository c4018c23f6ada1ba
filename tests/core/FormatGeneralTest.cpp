/*
 * Checks the text FormatGeneral writes for long double values, and what it reports for values that
 * are not finite numbers. A table of cases drives the three-argument call; a separate test passes
 * a fault variable as well and reads it back afterwards.
 */
#include <gtest/gtest.h>

#include <limits>

#include "text/FormatGeneral.h"

using pravix::FormatGeneral;

// Precision counts significant digits, not decimals, and ExpDigits is the least number of exponent
// digits: 12345 with 4 and 3 gives 1.235E004, while 1e20 with 15 and 0 gives 1E20.
struct FormatCase {
    long double Value;
    int Precision;
    int ExpDigits;
    const char* Text;
};

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, WritesTheValue) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.Value, c.Precision, c.ExpDigits), c.Text);
}

// Rounding comes before the choice of form: at 4 digits 9999.6 becomes 10000, which needs five, so
// the exponent form 1E004 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGeneralTest,
    ::testing::Values(FormatCase{1000, 4, 3, "1000"}, FormatCase{12345, 4, 3, "1.235E004"},
                      FormatCase{0.5L, 4, 3, "0.5"}, FormatCase{0.00001L, 4, 3, "1E-005"},
                      FormatCase{123.45L, 4, 3, "123.5"}, FormatCase{-2.5L, 4, 3, "-2.5"},
                      FormatCase{0, 15, 0, "0"}, FormatCase{234.56L, 4, 3, "234.6"},
                      FormatCase{9999.6L, 4, 3, "1E004"}, FormatCase{0.001L, 4, 3, "0.001"},
                      FormatCase{0.0001L, 4, 3, "0.0001"}, FormatCase{9.0845L, 10, 3, "9.0845"},
                      FormatCase{1e20L, 15, 0, "1E20"}, FormatCase{-1.5e-7L, 15, 0, "-1.5E-7"},
                      FormatCase{100, 15, 0, "100"}, FormatCase{1.0L / 3, 15, 0, "0.333333333333333"},
                      FormatCase{123456789012345.0L, 15, 0, "123456789012345"},
                      FormatCase{1234567890123456.0L, 15, 0, "1.23456789012346E15"}));

// A program line never takes a non-number's "0" for its value: the writer's fault
// hears of it, and a number leaves the fault as it was.
TEST(FormatGeneralFaultTest, ANonNumberRaisesOverflowInTheWritersFault) {
    using pravix::TSectorFault;
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (const long double v : {inf, -inf, nan}) {
        TSectorFault fault = TSectorFault::None;
        EXPECT_EQ(FormatGeneral(v, 15, 3, fault), "0");
        EXPECT_EQ(fault, TSectorFault::Overflow);
        EXPECT_EQ(FormatGeneral(v, 15, 3), "0");
    }
    // Overflow must not replace the XOrder already held, though the text is still "0".
    TSectorFault graver = TSectorFault::XOrder;
    EXPECT_EQ(FormatGeneral(inf, 10, 3, graver), "0");
    EXPECT_EQ(graver, TSectorFault::XOrder);
    TSectorFault none = TSectorFault::None;
    EXPECT_EQ(FormatGeneral(1.5L, 10, 3, none), "1.5");
    EXPECT_EQ(none, TSectorFault::None);
}
