/*
 * Checks how text becomes numbers and what happens when it cannot. One table sends each text
 * through ReadReal twice, once per grammar, so a row shows where the two agree and where separator
 * or tiny value parts them. The other tests call StrToReal and StrToInteger, which refuse by
 * throwing TConversionError, and TryStrToInteger, which refuses by returning false.
 */
#include "text/Conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

namespace pravix {
namespace {

// The two grammars the program reads numbers with: a file's header (',' for the
// point, tiny values rounded) and an edit in a locale whose separator is more than
// one byte (U+066B), where tiny values are refused.
const TNumberGrammar FileLike{",", true};
const TNumberGrammar EditLike{"\u066B", false};

// A value counts only when the flag before it is true; the 0 in a refused row is a filler that is
// not compared.
struct TGrammarCase {
    const char* Text;
    bool FileReads;
    long double FileValue;
    bool EditReads;
    long double EditValue;
};

TEST(ConversionTest, FilesAndEditsShareOneGrammarBesideTheirSeparator) {
    const TGrammarCase cases[] = {
        {"250", true, 250, true, 250},
        {" \t+1.5 ", true, 1.5L, true, 1.5L},
        {"-.5e1", true, -5, true, -5},
        {"5.", true, 5, true, 5},
        {"2.5E-2", true, 0.025L, true, 0.025L},
        {"1,5", true, 1.5L, false, 0},
        {"2\u066B5", false, 0, true, 2.5L},
        {"2\u066B", false, 0, true, 2},
        {"\u066B", false, 0, false, 0},
        {"1,2.3", false, 0, false, 0},
        {"1.2\u066B3", false, 0, false, 0},
        {"1e-5000", true, 0, false, 0},  // below every subnormal: 0 in a file
        {"4e-4932", true, 4e-4932L, true, 4e-4932L},
        {"1e4933", false, 0, false, 0},
        {"", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"e3", false, 0, false, 0},
        {"1 000", false, 0, false, 0},
        {"nan", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
    };
    for (const TGrammarCase& c : cases) {
        // No row expects -7, so finding it afterwards proves that a refused read left the output
        // untouched, while a stray 0 would fail.
        long double v = -7;
        EXPECT_EQ(ReadReal(c.Text, FileLike, v), c.FileReads) << c.Text;
        EXPECT_EQ(v, c.FileReads ? c.FileValue : -7) << c.Text;
        v = -7;
        EXPECT_EQ(ReadReal(c.Text, EditLike, v), c.EditReads) << c.Text;
        EXPECT_EQ(v, c.EditReads ? c.EditValue : -7) << c.Text;
    }
}

TEST(ConversionTest, HeadersReadTinyValuesAsTheirNearest) {
    // With an 80-bit long double, 1e-4940 is below LDBL_MIN (about 3.4e-4932) but above the
    // smallest subnormal, so it must stay positive instead of becoming 0 as 1e-5000 does.
    const long double v = StrToReal("1e-4940");
    EXPECT_GT(v, 0);
    EXPECT_LT(v, LDBL_MIN);
    EXPECT_EQ(StrToReal(" 1,25"), 1.25L);
}

// Folds both outcomes into one string: the message with the refused text in brackets, or "read"
// when nothing was thrown. Other exception types pass through and fail the test.
template <class F>
std::string RefusalOf(F read) {
    try {
        read();
    } catch (const TConversionError& e) {
        return std::string(e.what()) + " [" + e.Value + "]";
    }
    return "read";
}

TEST(ConversionTest, RefusalsNameTheText) {
    EXPECT_EQ(RefusalOf([] { StrToReal("12a"); }), "'12a' is not a valid floating point value [12a]");
    // One more than INT32_MAX; the same digits with a minus sign are INT32_MIN and are accepted
    // below.
    EXPECT_EQ(RefusalOf([] { StrToInteger("2147483648"); }),
              "'2147483648' is not a valid integer value [2147483648]");
    std::int32_t i = 0;
    EXPECT_TRUE(TryStrToInteger(" -2147483648\t", i));
    EXPECT_EQ(i, INT32_MIN);
    // A sign without digits is refused, and i still holds the result of the call before.
    EXPECT_FALSE(TryStrToInteger("+", i));
    EXPECT_EQ(i, INT32_MIN);
}

}  // namespace
}  // namespace pravix
