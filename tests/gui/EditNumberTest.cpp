/*
 * Feeds texts to ReadEditReal and ReadEditInteger and checks two things for each: whether the text
 * was accepted, and that a refused text leaves the output variable as it was. The table of real
 * numbers runs under the C locale, while a separate test switches to German to check the comma,
 * both when reading and in EditText.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "editors/EditNumber.h"

namespace pravix {
namespace {

struct TRealCase {
    // Value is ignored when Readable is false.
    const char* Text;
    bool Readable;
    long double Value;
};

class ReadEditRealTest : public ::testing::TestWithParam<TRealCase> {
protected:
    // The default locale decides whether a comma is a decimal separator, so it is pinned here;
    // under German rules "1,000" would not be a thousands form.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ReadEditRealTest, ReadsOnlyPlainDecimalNumbers) {
    const TRealCase& c = GetParam();
    // No row expects this number, so a reader that stores 0 before it fails is caught even where
    // Value is 0.
    long double v = -12345;
    EXPECT_EQ(ReadEditReal(QString::fromUtf8(c.Text), v), c.Readable) << c.Text;
    EXPECT_EQ(v, c.Readable ? c.Value : -12345) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadEditRealTest,
    ::testing::Values(TRealCase{"250", true, 250}, TRealCase{"  +1.5 ", true, 1.5L},
                      TRealCase{"-.5", true, -0.5L}, TRealCase{"5.", true, 5},
                      TRealCase{"1e3", true, 1000}, TRealCase{"2.5E-2", true, 0.025L},
                      TRealCase{"-0", true, 0}, TRealCase{"", false, 0}, TRealCase{" ", false, 0},
                      TRealCase{"-", false, 0}, TRealCase{".", false, 0}, TRealCase{"1e", false, 0},
                      TRealCase{"e3", false, 0}, TRealCase{"1.2.3", false, 0},
                      TRealCase{"1 000", false, 0}, TRealCase{"abc", false, 0},
                      TRealCase{"12a", false, 0}, TRealCase{"nan", false, 0},
                      TRealCase{"inf", false, 0}, TRealCase{"0x10", false, 0},
                      // "," is a thousands separator here: reading it as a decimal
                      // point would turn 1,000 into 1.
                      TRealCase{"1,000", false, 0},
                      // Beyond the extended range: unreadable, never infinity.
                      TRealCase{"1e99999", false, 0}));

TEST(ReadEditRealTest, AcceptsTheRegionalSeparatorBesidesThePoint) {
    // The last check expects "2.5", so the locale saved here must write a point.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    long double v = 0;
    EXPECT_TRUE(ReadEditReal("2,5", v));
    EXPECT_EQ(v, 2.5L);
    EXPECT_TRUE(ReadEditReal("-0.25", v));
    EXPECT_EQ(v, -0.25L);
    // Grouping is refused in German too, even where the comma is the right decimal separator.
    EXPECT_FALSE(ReadEditReal("1.000,5", v));
    EXPECT_EQ(EditText(2.5L), "2,5");
    QLocale::setDefault(saved);
    EXPECT_EQ(EditText(2.5L), "2.5");
}

TEST(ReadEditIntegerTest, TakesWholeNumbersWithin32Bits) {
    struct {
        const char* Text;
        bool Readable;
        std::int32_t Value;
    } cases[] = {{"101", true, 101},
                 {" -3 ", true, -3},
                 {"+2", true, 2},
                 {"2147483647", true, 2147483647},
                 {"-2147483648", true, INT32_MIN},
                 {"2147483648", false, 0},
                 {"99999999999999999999", false, 0},
                 {"1.5", false, 0},
                 {"1e2", false, 0},
                 {"", false, 0},
                 {"-", false, 0},
                 {"abc", false, 0}};
    for (const auto& c : cases) {
        // The same guard as for the reals: "2147483648" is one above the largest 32-bit value, so
        // it must return false and leave -7.
        std::int32_t v = -7;
        EXPECT_EQ(ReadEditInteger(c.Text, v), c.Readable) << c.Text;
        EXPECT_EQ(v, c.Readable ? c.Value : -7) << c.Text;
    }
}

}  // namespace
}  // namespace pravix
