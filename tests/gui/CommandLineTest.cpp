/*
 * Runs ParseCommandLine over a table of argument lists and compares the action, the file name and
 * the presence of a message with the row, then checks the start and end of the usage and version
 * texts.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace pravix;

namespace {

struct TArgsCase {
    const char* Name;
    std::vector<std::string> Args;
    TCommandLine::TAction Action;
    std::string FileName;
};

class CommandLine : public ::testing::TestWithParam<TArgsCase> {};

TEST_P(CommandLine, Parse) {
    const TArgsCase& c = GetParam();
    const TCommandLine r = ParseCommandLine(c.Args);
    EXPECT_EQ(r.Action, c.Action);
    EXPECT_EQ(r.FileName, c.FileName);
    // A message must exist exactly when the action is Error: "--frobnicate" and two files need
    // one, a Help, Version or Run row must leave it empty.
    EXPECT_EQ(r.Action == TCommandLine::Error, !r.Message.empty());
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(TArgsCase{"Nothing", {}, TCommandLine::Run, ""},
                      TArgsCase{"OneFile", {"CAM1.BAS"}, TCommandLine::Run, "CAM1.BAS"},
                      TArgsCase{"Help", {"--help"}, TCommandLine::Help, ""},
                      TArgsCase{"HelpWins", {"x.BAS", "-h"}, TCommandLine::Help, ""},
                      TArgsCase{"Version", {"--version"}, TCommandLine::Version, ""},
                      TArgsCase{"FileAfterDoubleDash", {"--", "-odd name.BAS"}, TCommandLine::Run, "-odd name.BAS"},
                      TArgsCase{"UnknownOption", {"--frobnicate"}, TCommandLine::Error, ""},
                      TArgsCase{"TwoFiles", {"a.BAS", "b.BAS"}, TCommandLine::Error, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineText, UsageAndVersion) {
    EXPECT_NE(UsageText("pravix").find("Usage: pravix [FILE.BAS]"), std::string::npos);
    const std::string v = VersionText();
    // Searching backwards from position 0 can match at the start alone, so 0 means a prefix.
    EXPECT_EQ(v.rfind("Pravix ", 0), 0u);
    EXPECT_EQ(v.back(), '\n');
}

}  // namespace
