// The comparison every stored-output test goes through: a failure must name the
// file and the place of the first difference, and an update must write only what
// it is asked to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/Golden.h"
#include "support/TempDir.h"

using pravix::testing::MatchesGolden;
using pravix::testing::ReadBytes;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;

namespace {

// Sets the update flag (or, with nullptr, clears it) for a while and restores what
// was there: these tests must also pass in a run that updates the stored outputs.
class TScopedUpdateFlag {
public:
    explicit TScopedUpdateFlag(const char* value) {
        const char* old = std::getenv(pravix::testing::UpdateGoldensVariable);
        if (old) Old_ = old, HadOld_ = true;
        Set(value);
    }
    ~TScopedUpdateFlag() { Set(HadOld_ ? Old_.c_str() : nullptr); }
    TScopedUpdateFlag(const TScopedUpdateFlag&) = delete;
    TScopedUpdateFlag& operator=(const TScopedUpdateFlag&) = delete;

private:
    static void Set(const char* value) {
        if (value)
            ::setenv(pravix::testing::UpdateGoldensVariable, value, 1);
        else
            ::unsetenv(pravix::testing::UpdateGoldensVariable);
    }
    std::string Old_;
    bool HadOld_ = false;
};

struct TDifferenceCase {
    const char* Name;
    const char* Stored;
    const char* Actual;
    const char* Heading;
    const char* Says;  // what the failure message must hold
};

const TDifferenceCase DifferenceCases[] = {
    {"WithinALine", "one\r\ntwo\r\n", "one\r\ntwX\r\n", "", "line 2, column 3 (byte 7)\n  now:    twX\\r\n  stored: two\\r"},
    {"ShorterText", "a\nb\nc\n", "a\nb\n", "", "line 3, column 1 (byte 4)\n  now:    (end of text)\n  stored: c"},
    {"LongerText", "a\n", "a\nmore\n", "", "line 2, column 1 (byte 2)\n  now:    more\n  stored: (end of text)"},
    {"FirstByte", "x", "y", "", "line 1, column 1 (byte 0)"},
    {"UnderItsHeading", "== p\nA\n== q\nB\nC\n", "== p\nA\n== q\nB\nD\n", "==", "line 5, column 1 (byte 14), under == q"},
};

class GoldenDifferenceTest : public ::testing::TestWithParam<TDifferenceCase> {};

TEST_P(GoldenDifferenceTest, NamesTheFileAndTheFirstDifference) {
    const TDifferenceCase& c = GetParam();
    TTempDir dir;
    const std::string file = dir.File("kept.txt");
    WriteBytes(file, c.Stored);
    const TScopedUpdateFlag noUpdate(nullptr);
    const ::testing::AssertionResult r = MatchesGolden(file, c.Actual, {.Heading = c.Heading});
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find(c.Says), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenDifferenceTest, ::testing::ValuesIn(DifferenceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GoldenTest, AMissingFileIsAFailureUnlessUpdating) {
    TTempDir dir;
    const std::string file = dir.File("sub/new.txt");
    {
        const TScopedUpdateFlag noUpdate(nullptr);
        const ::testing::AssertionResult r = MatchesGolden(file, "text");
        ASSERT_FALSE(r);
        EXPECT_NE(std::string(r.message()).find("no stored output"), std::string::npos) << r.message();
    }
    const TScopedUpdateFlag update("1");
    EXPECT_TRUE(MatchesGolden(file, "text"));
    EXPECT_EQ(ReadBytes(file), "text");
}

// An update writes the writer's output; a test that only has to match it never
// writes, so its own output cannot replace the writer's.
TEST(GoldenTest, UpdatingWritesOnlyForTheWriter) {
    TTempDir dir;
    const std::string file = dir.File("kept.txt");
    WriteBytes(file, "old\n");
    const TScopedUpdateFlag update("1");
    EXPECT_FALSE(MatchesGolden(file, "reader's\n", {.Writes = false}));
    EXPECT_EQ(ReadBytes(file), "old\n");
    EXPECT_TRUE(MatchesGolden(file, "new\n"));
    EXPECT_EQ(ReadBytes(file), "new\n");
    EXPECT_TRUE(MatchesGolden(file, "new\n", {.Writes = false}));
}

}  // namespace
