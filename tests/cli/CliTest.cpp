/*
 * Runs the built pravix-cli in a shell and checks exit status, both output streams and the files
 * left behind. The tests share one fixture class whose Run quotes the arguments, captures the
 * streams in the test's own folder and clears them away again; shell text put before the command
 * sets limits, variables or the working folder. Two parameterised suites cover bad command lines
 * and damaged profiles. The statuses form a scheme: 2 for a faulty command line, 1 for work that
 * failed, 3 for a file read with losses that were not accepted. Stored golden files and digests
 * pin whole outputs, for one job and for eight.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "VersionTable.h"
#include "support/Golden.h"
#include "support/Sanitizer.h"
#include "support/TempDir.h"

using pravix::testing::MatchesGolden;
using pravix::testing::ReadBytes;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

struct TRun {
    // Stays -1 when there was no normal exit, so it can match none of the statuses the tests
    // expect.
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Fixture(const std::string& name) { return std::string(PRAVIX_FIXTURES) + "/" + name; }

class CliTest : public ::testing::Test {
protected:
    // Runs pravix-cli with the arguments; `prefix` is shell text put before it.
    TRun Run(const std::vector<std::string>& args, const std::string& prefix = "") {
        // The prefix goes in unquoted, so it can be shell syntax: "ulimit -f 16; ", "PRAVIX_JOBS=x
        // ", "cd folder && ", or a program such as "readelf " that then takes pravix-cli's path as
        // its first argument.
        std::string command = prefix + Quoted(PRAVIX_CLI);
        for (const auto& a : args) command += " " + Quoted(a);
        command += " >" + Quoted(Dir.File("stdout")) + " 2>" + Quoted(Dir.File("stderr"));
        TRun r;
        // The finished line is quoted once more so that the inner sh receives it as a single word
        // and undoes just that layer. A limit, trap or cd from the prefix ends with that shell and
        // does not reach the test program.
        const int raw = std::system(("sh -c " + Quoted(command)).c_str());
        r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.Out = ReadBytes(Dir.File("stdout"));
        r.Err = ReadBytes(Dir.File("stderr"));
        // The captures must be gone before Run returns: tests that list the folder expect to find
        // only their own files.
        fs::remove(Dir.File("stdout"));
        fs::remove(Dir.File("stderr"));
        return r;
    }
    // Gives a test its own writable copy under the fixture's name. copy_file refuses an existing
    // target, so a loop that calls this must remove the copy before its next round.
    std::string Copy(const std::string& fixture) {
        const std::string to = Dir.File(fixture);
        fs::copy_file(Fixture(fixture), to);
        return to;
    }
    // Googletest builds a new fixture object for each test, so no test sees another's files.
    TTempDir Dir;
};

}  // namespace

TEST_F(CliTest, SaveThenOpenAgainGivesTheSameSection) {
    const TRun section = Run({"section", Fixture("mixed.BAS")});
    ASSERT_EQ(section.Status, 0) << section.Err;
    // rfind from position 0 matches only at the start, so this is a test for a prefix.
    EXPECT_EQ(section.Out.rfind("'Start Pravix Section\r\ntablestart=500\r\n'Start Pravix Sector1\r\n", 0), 0u);
    EXPECT_NE(section.Out.find("\r\n'-->LinkDistance=250.5\r\n"), std::string::npos);  // "," read, "." written
    EXPECT_NE(section.Out.find("\r\nlinkspeed = 12345\r\n"), std::string::npos);
    // Five points of a sine curve over the distance 100: at a quarter of the way it stands at 100
    // * (0.25 - 1 / (2 pi)) = 9.0845, and at three quarters at 100 minus that.
    EXPECT_NE(section.Out.find("\r\nTABLE(tablestart,0,9.0845,50,90.9155,100)\r\n"), std::string::npos);

    const std::string target = Dir.File("new.BAS");
    const TRun save = Run({"save", Fixture("mixed.BAS"), target});
    ASSERT_EQ(save.Status, 0) << save.Err;
    // A target that did not exist gets the section and nothing else, so the file equals what the
    // section command prints.
    EXPECT_EQ(ReadBytes(target), section.Out);
    // Reading the saved file again must give the same text, so writing loses nothing that reading
    // needs.
    EXPECT_EQ(Run({"section", target}).Out, section.Out);
}

TEST_F(CliTest, SaveKeepsTheBytesAroundTheOldSection) {
    const std::string target = Copy("around.BAS");
    const std::string old = ReadBytes(target);
    const std::size_t start = old.find("'Start Pravix Section");
    const std::string endLine = "'Stop Pravix Section\r\n";
    // The stop line is measured with its line end, so old.substr(end) begins with the line after
    // the section.
    const std::size_t end = old.find(endLine) + endLine.size();
    const TRun save = Run({"save", Fixture("mixed.BAS"), target});
    ASSERT_EQ(save.Status, 0) << save.Err;
    // The bytes before and after are taken from the old file and only the middle is new, so a
    // changed line end or an added empty line outside the section fails the test.
    EXPECT_EQ(ReadBytes(target), old.substr(0, start) + Run({"section", Fixture("mixed.BAS")}).Out + old.substr(end));
}

TEST_F(CliTest, SaveAppendsToAFileWithoutSection) {
    const std::string target = Copy("no-section.BAS");
    const std::string old = ReadBytes(target);
    ASSERT_EQ(Run({"save", Fixture("mixed.BAS"), target}).Status, 0);
    // The section follows the last old byte directly, without a separator.
    EXPECT_EQ(ReadBytes(target), old + Run({"section", Fixture("mixed.BAS")}).Out);
}

TEST_F(CliTest, ListingOfOneSectorOrTheWholeProfile) {
    const TRun one = Run({"listing", Fixture("mixed.BAS"), "--sector", "2"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(one.Out.rfind("'Start Pravix Sector2\n'->ProfileClass=SinConstCurve\n", 0), 0u);
    // A listing ends its lines with "\n" alone, while the section has "\r\n", and a single sector
    // comes without the tablestart lines that stand around it.
    EXPECT_EQ(one.Out.find('\r'), std::string::npos);
    EXPECT_EQ(one.Out.find("tablestart="), std::string::npos);
    // 21 is the length of the stop line with its line end, so the output must end exactly there.
    EXPECT_EQ(one.Out.substr(one.Out.size() - 21), "'Stop Pravix Sector2\n");

    // Without --sector the listing shows sector 1.
    const TRun first = Run({"listing", Fixture("mixed.BAS")});
    EXPECT_EQ(first.Out.rfind("'Start Pravix Sector1\n", 0), 0u);

    // --complete takes precedence: the sector asked for beside it does not narrow the output.
    const TRun all = Run({"listing", Fixture("mixed.BAS"), "--complete", "--sector", "3"});
    ASSERT_EQ(all.Status, 0) << all.Err;
    std::string expected = Run({"section", Fixture("mixed.BAS")}).Out;
    // Each replacement removes one carriage return, and the loop ends when no pair is left; after
    // that the section and the complete listing must be equal.
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.replace(at, 2, "\n");
    EXPECT_EQ(all.Out, expected);
}

TEST_F(CliTest, NewProfile) {
    const TRun r = Run({"new"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n"
                          "'->ProfileClass=SinCurve\r\n'->OutputType=Points\r\n'->TableLength=101\r\n"
                          "'->MoveDistance=100\r\n'->MoveType=None\r\n",
                          0),
              0u);
    // A table of 101 points moves tablestart on by 100, one less than its length.
    const std::string tail = "'Stop Pravix Sector1\r\ntablestart=tablestart+100\r\n'Stop Pravix Section\r\n";
    EXPECT_EQ(r.Out.substr(r.Out.size() - tail.size()), tail);
}

TEST_F(CliTest, SamplesAtTheTablePoints) {
    const TRun position = Run({"samples", Fixture("mixed.BAS"), "--sector", "1", "--order", "0"});
    ASSERT_EQ(position.Status, 0) << position.Err;
    // These are the positions of the TABLE line in the save test above, here with full digits
    // where the table rounds to 9.0845 and 90.9155.
    EXPECT_EQ(position.Out, "0\n9.08450569081046642\n50\n90.9154943091895336\n100\n");
    const TRun speed = Run({"samples", Fixture("mixed.BAS"), "--order", "1", "--sector", "1"});
    // The first derivative 100 * (1 - cos(2 pi x)) at x = 0, 1/4, 1/2, 3/4 and 1: zero at both
    // ends and twice the distance in the middle.
    EXPECT_EQ(speed.Out, "0\n100\n200\n100\n0\n");
    // The jerk as the window's jerk tab draws it: D (2 pi)^2 cos(2 pi x) per normalised x.
    const TRun jerk = Run({"samples", Fixture("mixed.BAS"), "--sector", "1", "--order", "3"});
    ASSERT_EQ(jerk.Status, 0) << jerk.Err;
    std::vector<long double> values;
    // Each value ends with a line feed, so the next one starts right behind it and the loop stops
    // when the text is used up.
    for (std::size_t at = 0; at < jerk.Out.size();) {
        const std::size_t end = jerk.Out.find('\n', at);
        values.push_back(std::stold(jerk.Out.substr(at, end - at)));
        at = end + 1;
    }
    const long double peak = 100 * 4 * 3.14159265358979323846L * 3.14159265358979323846L;
    ASSERT_EQ(values.size(), 5u);
    // The factor is cos(2 pi x) at the five quarter points, written without the cosine: i = 0 and
    // 4 give 1, i = 2 gives -1, odd i give 0. The peak is about 3947.84.
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(static_cast<double>(values[i]), static_cast<double>(peak * (i % 2 ? 0 : i % 4 ? -1 : 1)), 1e-9)
            << i;
}

// Every command the usage text lists, and every option of its arguments, has its
// entry in the manual page (where roff writes "-" as "\-").
TEST_F(CliTest, ManualPageDescribesEveryCommandAndOption) {
    const std::string page = ReadBytes(std::string(PRAVIX_FIXTURES) + "/../../packaging/pravix-cli.1");
    ASSERT_FALSE(page.empty());
    const TRun help = Run({"--help"});
    ASSERT_EQ(help.Status, 0);
    // 10 is the length of "commands:\n", so reading starts with the first command's line.
    std::istringstream lines(help.Out.substr(help.Out.find("commands:\n") + 10));
    std::vector<std::string> commands;
    // The command lines end at the first empty line.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        std::istringstream words(line);
        std::string name, word;
        words >> name;
        commands.push_back(name);
        // The page may set a command in three ways: .BI with arguments after it, .B alone on its
        // line, or an inline bold. The space, line end or font change after the name keeps a
        // longer command that begins alike from counting as its entry.
        const bool entry = page.find("\n.BI " + name + " ") != std::string::npos ||
                           page.find("\n.B " + name + "\n") != std::string::npos ||
                           page.find("\n\\fB" + name + "\\fR") != std::string::npos;
        EXPECT_TRUE(entry) << name;
        while (words >> word) {
            // The dashes are looked for inside the word because usage text may put a bracket
            // before them: in "[--json]" they are found at position 1.
            const std::size_t dashes = word.find("--");
            if (dashes == std::string::npos) continue;
            std::size_t end = dashes + 2;
            while (end < word.size() && (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '-')) ++end;
            // The name runs over letters, digits and hyphens, so a closing bracket is left off.
            // Hyphens are then written the roff way: accept-losses is looked up as accept\-losses.
            std::string option;
            for (char ch : word.substr(dashes + 2, end - dashes - 2)) option += ch == '-' ? "\\-" : std::string(1, ch);
            EXPECT_NE(page.find("\\-\\-" + option), std::string::npos) << name << " --" << option;
        }
    }
    // Guards the loop itself: if the usage text changed its layout and no command lines were
    // found, the checks above would pass without testing anything.
    EXPECT_GE(commands.size(), 7u);
    for (const char* option : {"\\-\\-help", "\\-\\-version"}) EXPECT_NE(page.find(option), std::string::npos);
}

struct ErrorCase {
    const char* Name;
    std::vector<std::string> Args;
    // 2 when the command line itself is wrong, 1 when it is well formed but the file or the sector
    // cannot serve it.
    int Status;
    std::string Message;  // part of standard error
};

// Inherits Run and the folder from CliTest, so a case needs only data.
class CliErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrorTest, ExitStatusAndMessage) {
    const auto& c = GetParam();
    const TRun r = Run(c.Args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    // A failed command leaves standard output empty, so a script that redirects it does not take
    // part of a result for the whole.
    EXPECT_TRUE(r.Out.empty());
    // The usage text belongs to faults of the command line; a message about a file is not tied to
    // it.
    if (c.Status == 2) {
        EXPECT_NE(r.Err.find("usage: pravix-cli"), std::string::npos);
    }
}

// Order 4 is the first value past the jerk and 99 a value far past it; both are refused, as is -1,
// which must be taken as the option's value and not as another option. The names become test
// names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrorTest,
    ::testing::Values(
        ErrorCase{"NoCommand", {}, 2, "no command"},
        ErrorCase{"UnknownCommand", {"plotter"}, 2, "unknown command 'plotter'"},
        ErrorCase{"MissingFile", {"section"}, 2, "missing argument"},
        ErrorCase{"TooManyFiles", {"save", "a", "b", "c"}, 2, "too many arguments"},
        ErrorCase{"UnknownOption", {"listing", Fixture("mixed.BAS"), "--frob"}, 2, "unknown option --frob"},
        ErrorCase{"SectorNotANumber", {"listing", Fixture("mixed.BAS"), "--sector", "two"}, 2, "'two'"},
        ErrorCase{"OptionWithoutValue", {"listing", Fixture("mixed.BAS"), "--sector"}, 2, "--sector needs a value"},
        ErrorCase{"SamplesWithoutOrder", {"samples", Fixture("mixed.BAS"), "--sector", "1"}, 2, "--order"},
        ErrorCase{"SamplesOrderAboveJerk", {"samples", Fixture("mixed.BAS"), "--sector", "1", "--order", "99"}, 2,
                  "--order must be 0, 1, 2 or 3, not '99'"},
        ErrorCase{"SamplesOrderOneAboveJerk", {"samples", Fixture("mixed.BAS"), "--sector", "1", "--order", "4"}, 2,
                  "--order must be 0, 1, 2 or 3, not '4'"},
        ErrorCase{"SamplesNegativeOrder", {"samples", Fixture("mixed.BAS"), "--sector", "1", "--order", "-1"}, 2,
                  "--order must be 0, 1, 2 or 3"},
        ErrorCase{"NewTakesNothing", {"new", "x"}, 2, "too many arguments"},
        ErrorCase{"Unreadable", {"section", Fixture("nothing-here.BAS")}, 1,
                  Fixture("nothing-here.BAS") + ": No such file or directory"},
        ErrorCase{"NoValidSector", {"listing", Fixture("no-section.BAS")}, 1,
                  "No valid Sectors in file " + Fixture("no-section.BAS")},
        ErrorCase{"ConversionError", {"section", Fixture("bad-number.BAS")}, 1,
                  "bad-number.BAS: Line 9: '1.5e3x' is not a valid floating point value"},
        ErrorCase{"NoSuchSector", {"samples", Fixture("mixed.BAS"), "--sector", "4", "--order", "0"}, 1,
                  "has no sector 4 (it has 3)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CliTest, SaveRefusesAnUnfinishedOldSection) {
    // The old section has no stop line, so there is no telling where it ends and which bytes after
    // it belong to the user. The save must refuse, and its message must name both the file and the
    // line it looked for.
    const std::string target = Copy("open-ended.BAS");
    const std::string old = ReadBytes(target);
    const TRun r = Run({"save", Fixture("mixed.BAS"), target});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(target), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("'Stop Pravix Section"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadBytes(target), old);
}

TEST_F(CliTest, SaveThatFailsWhileWritingLeavesTheTargetAsItWas) {
    const std::string target = Copy("around.BAS");
    const std::string old = ReadBytes(target);
    // The file size limit stops the write half-way, for an administrator as well.
    const TRun r = Run({"save", Fixture("mixed.BAS"), target}, "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(target), std::string::npos) << r.Err;
    EXPECT_EQ(ReadBytes(target), old);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(Dir.Path)) files.push_back(e.path().filename().string());
    // Only the target may be left in the folder, so a temporary file that outlives the failed save
    // fails the test.
    EXPECT_EQ(files, std::vector<std::string>{"around.BAS"});
}

TEST_F(CliTest, SaveOfAProfileWithoutSectorsLeavesTheTargetAlone) {
    const std::string target = Copy("around.BAS");
    const std::string old = ReadBytes(target);
    // The source can be read but holds no sector, and saving it would replace a good section with
    // nothing.
    EXPECT_EQ(Run({"save", Fixture("no-section.BAS"), target}).Status, 1);
    EXPECT_EQ(ReadBytes(target), old);
}

// A source that cannot be opened stops the save before TARGET is touched: an existing
// TARGET keeps its bytes and a missing one is not created.
TEST_F(CliTest, SaveFromASourceThatCannotBeOpenedLeavesTheTargetAsItWas) {
    // Two ways to fail on the source: it is not there, or it is there and a number in it cannot be
    // converted.
    const struct {
        const char* Source;
        std::string Message;
    } sources[] = {
        {"nothing-here.BAS", ": No such file or directory"},
        {"bad-number.BAS", ": Line 9: '1.5e3x' is not a valid floating point value"},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.Source);
        const std::string existing = Copy("around.BAS");
        const std::string old = ReadBytes(existing);
        const TRun r = Run({"save", Fixture(s.Source), existing});
        EXPECT_EQ(r.Status, 1);
        EXPECT_NE(r.Err.find(Fixture(s.Source) + s.Message), std::string::npos) << r.Err;
        EXPECT_EQ(ReadBytes(existing), old);

        // The same save to a target that does not exist: creating the file before the source was
        // read would leave an empty one behind.
        const std::string missing = Dir.File("missing.BAS");
        EXPECT_EQ(Run({"save", Fixture(s.Source), missing}).Status, 1);
        EXPECT_FALSE(fs::exists(missing));
        // Copy does not overwrite, so the next round needs the name free.
        fs::remove(existing);
    }
}

// The window answers --version from the same table; the install test compares the two.
TEST_F(CliTest, VersionFromTheBuildsVersionTable) {
    for (const std::string option : {"--version", "-v"}) {
        const TRun r = Run({option});
        EXPECT_EQ(r.Status, 0) << option;
        // The whole output is compared, so nothing may be printed before or after the version
        // text.
        EXPECT_EQ(r.Out, pravix::version::VersionText()) << option;
        EXPECT_TRUE(r.Err.empty()) << r.Err;
    }
}

// Loading Qt took longer than most commands take to run: only the drawing program
// may need it, and pravix-cli starts that alone for plot.
TEST_F(CliTest, CommandsThatDrawNothingLoadNoQt) {
    if (std::system("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "no readelf";
    // The prefix turns the line into a readelf call: the program's path stands first where Run
    // puts it and again after -d, so its entries may be listed twice, which these searches do not
    // mind.
    const TRun r = Run({"-d", PRAVIX_CLI}, "readelf ");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Shows that the dependency list was really printed; without it the missing "Qt" would prove
    // nothing.
    EXPECT_NE(r.Out.find("(NEEDED)"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("Qt"), std::string::npos) << r.Out;
}

#ifdef PRAVIX_WITH_PLOT
// A pravix-cli copied away from its drawing program says where it looked, and the
// other commands go on working.
TEST_F(CliTest, PlotWithoutItsDrawingProgramSaysWhereItLooked) {
    // The copy sits alone in the test's folder. Run starts the program at its built place, so this
    // test puts its own command line together, with the same double quoting.
    const std::string alone = Dir.File("pravix-cli");
    fs::copy_file(PRAVIX_CLI, alone);
    const std::string command = Quoted(alone) + " plot " + Quoted(Fixture("mixed.BAS")) +
                                " --order 0 --profile --out " + Quoted(Dir.File("p.png")) + " 2>" +
                                Quoted(Dir.File("err"));
    const int raw = std::system(("sh -c " + Quoted(command)).c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const std::string err = ReadBytes(Dir.File("err"));
    // The path in the message lies beside the copy, which shows that the drawing program is looked
    // for next to the running pravix-cli and not at the place of the build.
    EXPECT_NE(err.find("pravix-cli plot: the drawing program is not installed (looked for " + Dir.File("pravix-cli-plot")),
              std::string::npos) << err;
    EXPECT_FALSE(fs::exists(Dir.File("p.png")));
}
#endif

// A sector whose curve cannot be written as its values say stops section and save
// with its number and the reason; the listing shows its header alone.
TEST_F(CliTest, SectorWithAFaultIsNeitherWrittenNorSaved) {
    // The common start ends inside sector 1, whose distance each entry adds itself. In all entries
    // the fault is reported for sector 2, so sector 1 shows what still works beside it.
    const std::string head = "'Start Pravix Section\r\ntablestart=1\r\n'Start Pravix Sector1\r\n"
                             "'->ProfileClass=SinCurve\r\n'->TableLength=5\r\n";
    // The overflow entry has two distances of 1E4932, each still within an 80-bit long double;
    // sector 2 starts where sector 1 ends, so its end would be 2E4932, beyond the largest value of
    // about 1.19E4932. The X entry steps back from 10 to 5.
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Message;
    } sources[] = {
        {"x-order.BAS",
         head + "'->MoveDistance=100\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=PiecewiseCurve\r\n'->Segment=0;0;0;;L\r\n'->Segment=1;10;5;;L\r\n"
                "'->Segment=2;5;9;;\r\n'->TableLength=5\r\n'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: its X values are out of order (All X values must be strictly "
         "greater than the previous value)"},
        {"overflow.BAS",
         head + "'->MoveDistance=1E4932\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=SinCurve\r\n'->TableLength=5\r\n'->MoveDistance=1E4932\r\n"
                "'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: its values overflow the number range"},
        {"dwell.BAS",
         head + "'->MoveDistance=100\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=SinCurve\r\n'->TableLength=5\r\n'->MoveDistance=0\r\n"
                "'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: its distance is 0; a closed-form curve cannot dwell, use a dwell "
         "segment (D) of the piecewise curve"},
        {"law-speeds.BAS",
         head + "'->MoveDistance=100\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=PiecewiseCurve\r\n'->Segment=0;0;0;0.5;M\r\n'->Segment=1;10;5;;\r\n"
                "'->TableLength=5\r\n'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: the segment M (modified sine) from point 0 to point 1 joins equal speeds "
         "only, but its points force the speeds 0.5 and 0; a P segment joins different speeds"},
        {"moving-dwell.BAS",
         head + "'->MoveDistance=100\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=PiecewiseCurve\r\n'->Segment=0;0;1;;D\r\n'->Segment=1;10;2;;\r\n"
                "'->TableLength=5\r\n'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: the segment D (dwell) from point 0 to point 1 must end at the Y it starts "
         "at: point 0 has Y 1, point 1 has Y 2"},
        {"movepoly-harmonic.BAS",
         head + "'->MoveDistance=100\r\n'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n"
                "'->ProfileClass=PiecewiseCurve\r\n'->MoveType=MOVEPOLY\r\n'-->MoveAxis=0\r\n"
                "'->Segment=0;0;0;;H\r\n'->Segment=1;10;2;;\r\n'->TableLength=5\r\n'Stop Pravix Sector2\r\n"
                "'Stop Pravix Section\r\n",
         "Sector 2 cannot be written: the segment H (simple harmonic) from point 0 to point 1 is no polynomial, "
         "so a MOVEPOLY move cannot carry it; write the sector as a table (CAM or CAMBOX) or use a P segment"},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.Name);
        const std::string source = Dir.File(s.Name);
        WriteBytes(source, s.Bytes);
        const TRun section = Run({"section", source});
        EXPECT_EQ(section.Status, 1);
        EXPECT_EQ(section.Out, "");
        // Compared as a whole, so the message must be one line that begins with the command's
        // name, with nothing else around it.
        EXPECT_EQ(section.Err, "pravix-cli section: " + s.Message + "\n");

        const std::string target = Copy("around.BAS");
        const std::string old = ReadBytes(target);
        const TRun save = Run({"save", source, target});
        EXPECT_EQ(save.Status, 1);
        EXPECT_EQ(save.Err, "pravix-cli save: " + s.Message + "\n");
        EXPECT_EQ(ReadBytes(target), old);
        fs::remove(target);

        const TRun listing = Run({"listing", source, "--complete"});
        EXPECT_EQ(listing.Status, 0);
        // Everything from here on belongs to sector 2: its header must be present and no TABLE
        // line may follow it. The search from the start then finds the table of sector 1.
        const std::size_t second = listing.Out.find("'Start Pravix Sector2\n");
        ASSERT_NE(second, std::string::npos) << listing.Out;
        EXPECT_EQ(listing.Out.find("TABLE(", second), std::string::npos) << listing.Out;
        EXPECT_NE(listing.Out.find("TABLE("), std::string::npos) << listing.Out;  // sector 1's
        // The listing exits 0 although a sector is incomplete, so the notice on standard error is
        // what tells the user.
        EXPECT_FALSE(listing.Err.empty());
    }
}

// 64-bit FNV-1a: each byte is mixed in by exclusive or and then multiplied, in unsigned arithmetic
// that wraps round by definition. The bytes are taken as unsigned char so that those from 0x80 up
// are not sign-extended. The stored digests depend on these exact steps.
std::uint64_t Digest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// The section streamed to standard output and into a saved file is the text the
// whole-string writer made, byte for byte (the files under golden/ are its output
// for every example and fixture; a file that cannot be opened is saved into), and
// csv and listing --complete give what outputs.digests holds; all of it, and the
// report of check, on one core and on eight alike.
TEST_F(CliTest, EveryOutputIsTheStoredOneForAnyJobCount) {
    std::vector<fs::path> files;
    // The iterator does not enter subfolders, so the files under golden are not taken for inputs.
    for (const char* folder : {PRAVIX_EXAMPLES, PRAVIX_FIXTURES})
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".BAS") files.push_back(e.path());
    // A wrong path or an empty folder would otherwise let the loops below pass without comparing
    // much.
    ASSERT_GE(files.size(), 8u);
    std::map<std::string, std::pair<std::size_t, std::uint64_t>> digests;
    {
        std::istringstream in(ReadBytes(Fixture("golden/outputs.digests")));
        std::string name, command, digest;
        std::size_t length;
        // A line holds file name, command, length and a hexadecimal digest. Empty lines, lines
        // starting with "#" and lines with fewer fields are passed over; the key is the name and
        // the command with a space between them.
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' && std::istringstream(line) >> name >> command >> length >> digest)
                digests[name + " " + command] = {length, std::stoull(digest, nullptr, 16)};
    }
    ASSERT_GE(digests.size(), 16u);
    std::map<std::string, TRun> checks;  // check --json on one job, by file
    // "1" must come first: that pass fills checks, and the pass with eight jobs compares itself
    // with it.
    for (const std::string jobs : {"1", "8"}) {
        // Counted anew for each job count, so both passes must reach the minimum at the end.
        int compared = 0;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string() + " --jobs " + jobs);
            const std::string name = file.filename().string();
            // One fixture holds a sector of an unknown class on purpose.
            const TRun check = Run({"check", file.string(), "--json", "--accept-losses", "--jobs", jobs});
            if (jobs == "1") {
                checks[name] = check;
            } else {
                EXPECT_EQ(check.Status, checks[name].Status);
                EXPECT_TRUE(check.Out == checks[name].Out) << check.Out;
            }
            const std::string golden = Fixture("golden/" + name);
            if (fs::exists(golden + ".section")) {
                const TRun section = Run({"section", file.string(), "--accept-losses", "--jobs", jobs});
                EXPECT_EQ(section.Status, 0) << section.Err;
                // The profile's own test keeps these texts; the streamed one must match them.
                EXPECT_TRUE(MatchesGolden(golden + ".section", section.Out, {.Writes = false}));
                ++compared;
            }
            if (fs::exists(golden + ".saved")) {
                // Saved into a copy, so the examples and fixtures stay unchanged; it is removed
                // below because the next pass copies the same file again.
                const std::string target = Dir.File(name);
                fs::copy_file(file, target);
                // A file with a stored section is saved into a copy of itself. One without it
                // serves only as the target, and mixed.BAS supplies the section.
                const std::string source = fs::exists(golden + ".section") ? file.string() : Fixture("mixed.BAS");
                EXPECT_EQ(Run({"save", source, target, "--accept-losses", "--jobs", jobs}).Status, 0);
                EXPECT_TRUE(MatchesGolden(golden + ".saved", ReadBytes(target), {.Writes = jobs == "1"}));
                fs::remove(target);
                ++compared;
            }
            const std::pair<const char*, std::vector<std::string>> streamed[] = {
                {"csv", {"csv", file.string(), "--accept-losses", "--jobs", jobs}},
                {"listing", {"listing", file.string(), "--complete", "--jobs", jobs}}};
            for (const auto& [command, args] : streamed) {
                const auto stored = digests.find(name + " " + command);
                // A file with no stored digest for this command is passed over here, so a new
                // example is not pinned until its line is added.
                if (stored == digests.end()) continue;
                const TRun r = Run(args);
                EXPECT_EQ(r.Status, 0) << command << ": " << r.Err;
                // The length is compared beside the digest: it catches cut output plainly and says
                // by how much.
                EXPECT_EQ(r.Out.size(), stored->second.first) << command;
                EXPECT_EQ(Digest(r.Out), stored->second.second) << command;
                ++compared;
            }
        }
        // The files are looked up by name and silently passed over when nothing is stored, so this
        // minimum of 29 comparisons notices golden files or digests that are no longer found.
        EXPECT_GE(compared, 13 + 16);
    }
}

// A job count must be a whole number from 1 up, from the option or the environment.
TEST_F(CliTest, JobCountsThatAreNoCountAreRefused) {
    // The third case sets the variable through the prefix: an assignment before a command holds
    // for that command alone. A bad value there is refused with status 2 just like a bad option.
    const struct {
        std::vector<std::string> Args;
        std::string Prefix, Message;
    } cases[] = {
        {{"section", Fixture("mixed.BAS"), "--jobs", "0"}, "", "--jobs must be a whole number from 1 up, not '0'"},
        {{"section", Fixture("mixed.BAS"), "--jobs"}, "", "--jobs needs a value"},
        {{"csv", Fixture("mixed.BAS")}, "PRAVIX_JOBS=many ", "PRAVIX_JOBS must be a whole number from 1 up, not 'many'"},
    };
    for (const auto& c : cases) {
        const TRun r = Run(c.Args, c.Prefix);
        EXPECT_EQ(r.Status, 2) << c.Message;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    // The option wins over the environment.
    EXPECT_EQ(Run({"section", Fixture("mixed.BAS"), "--jobs", "2"}, "PRAVIX_JOBS=x ").Status, 0);
}

// A file size limit ends the save with a message, not with the signal that would
// stop the program half-way and leave its temporary file behind.
TEST_F(CliTest, SaveStoppedByAFileSizeLimitReportsItAndLeavesNoTemporary) {
    const std::string target = Copy("around.BAS");
    const std::string old = ReadBytes(target);
    // No trap this time, unlike in the test above: pravix-cli has to deal with the signal itself
    // to get as far as a message and a cleanup.
    const TRun r = Run({"save", Fixture("all-classes.BAS"), target}, "ulimit -f 16; ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(target + ": File too large"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadBytes(target), old);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(Dir.Path)) files.push_back(e.path().filename().string());
    // The list must hold the target alone, which covers the temporary file under whatever name it
    // had.
    EXPECT_EQ(files, std::vector<std::string>{"around.BAS"});
}

TEST_F(CliTest, RunningOutOfMemoryIsSaidInWords) {
    // Such a build reserves far more address space than the limit allows and could not even start.
    if (pravix::testing::MemoryChecker) GTEST_SKIP() << "the memory checker needs more memory than the limit";
    const std::string huge = Dir.File("huge.BAS");
    WriteBytes(huge, "'Start Pravix Section\r\ntablestart=0\r\n'Start Pravix Sector1\r\n"
                     "'->TableLength=9000000\r\n'Stop Pravix Sector1\r\n'Stop Pravix Section\r\n");
    // Room for the program, far too little for the samples of nine million points,
    // which are held whole (the listing streams them and fits in the limit).
    const TRun r = Run({"samples", huge, "--sector", "1", "--order", "0"}, "ulimit -v 120000; ");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("pravix-cli samples: Not enough memory"), std::string::npos) << r.Err;
    EXPECT_EQ(Run({"listing", huge, "--complete"}, "ulimit -v 120000; ").Status, 0);
    // The name of the C++ exception must not show through; the user is told the reason in words.
    EXPECT_EQ(r.Err.find("bad_alloc"), std::string::npos) << r.Err;
    EXPECT_EQ(Run({"new"}, "ulimit -v 120000; ").Status, 0) << "the limit leaves room for a small profile";
}

namespace {

// The distance equals the sector's number, so its line is different in each sector and can be
// searched for. `extra` goes in before the stop line and so still belongs to the sector. Five
// points move tablestart on by 4.
std::string SineSector(int number, const std::string& extra = "") {
    const std::string n = std::to_string(number);
    return "'Start Pravix Sector" + n + "\r\n'->ProfileClass=SinCurve\r\n'->TableLength=5\r\n'->MoveDistance=" + n +
           "\r\n" + extra + "'Stop Pravix Sector" + n + "\r\ntablestart=tablestart+4\r\n";
}

// A section of `count` sine sectors; `damage` may change each sector's text.
std::string Sectors(int count, const std::function<std::string(int, std::string)>& damage = {}) {
    // The lines marked as mine stand outside the section, one before and one after, so a save can
    // be checked for leaving them alone.
    std::string bytes = "' mine\r\n'Start Pravix Section\r\ntablestart=1\r\n";
    // An empty std::function converts to false, and then the sectors go in undamaged.
    for (int i = 1; i <= count; ++i) bytes += damage ? damage(i, SineSector(i)) : SineSector(i);
    return bytes + "'Stop Pravix Section\r\n' mine too\r\n";
}

// Changes the first occurrence only. The text must contain `from`: otherwise replace gets npos as
// its position and throws, so a case cannot run undamaged unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

struct DamagedCase {
    const char* Name;
    std::string Bytes;
    // The path is known only once the test has its folder, so the cases carry a placeholder that
    // may occur more than once, as in a save of a file into itself.
    std::vector<std::string> Args;  // "FILE" stands for the damaged file
    int Status;
    std::string Message;  // part of standard error
};

class CliDamagedFileTest : public CliTest, public ::testing::WithParamInterface<DamagedCase> {};

// Without its stop line sector 3 runs into the start line of sector 4; the case expects it to be
// skipped and the other four read.
const std::string NoStop3 = Sectors(5, [](int i, std::string s) { return i == 3 ? Replaced(s, "'Stop Pravix Sector3\r\n", "") : s; });
const std::string Misspelt3 = Sectors(5, [](int i, std::string s) { return i == 3 ? Replaced(s, "SinCurve", "SinConstCurv") : s; });
// Ends the file in the middle of sector 5, just before its distance. With five sectors the
// searched text occurs only there, as the distances are 1 to 5.
const std::string Cut = Sectors(5).substr(0, Sectors(5).find("'->MoveDistance=5"));
// Fifty sectors more than the hundred that are read, so sectors 101 to 150 must be reported.
const std::string Many = Sectors(150);
// Each distance fits, but the second sector starts where the first ends.
const std::string Overflow = Sectors(2, [](int i, std::string s) {
    // The old distance is the sector's own number, so the text to replace is built from i:
    // "MoveDistance=1" in the first sector and "MoveDistance=2" in the second.
    return Replaced(s, "MoveDistance=" + std::to_string(i), "MoveDistance=1E4932");
});

}  // namespace

// A file read with losses exits 3 (a save writes nothing) unless the losses are
// accepted; a sector read whole but failing its checks, or whose values leave the
// number range, is refused with exit 1 by every command that would show its values.
TEST_P(CliDamagedFileTest, ExitStatusAndMessage) {
    const auto& c = GetParam();
    const std::string file = Dir.File("damaged.BAS");
    WriteBytes(file, c.Bytes);
    std::vector<std::string> args = c.Args;
    for (auto& a : args)
        if (a == "FILE") a = file;
    const TRun r = Run(args);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    // Here the damaged file is source and target at once, so a refused save must leave it byte for
    // byte, including the parts that could not be read.
    if (args[0] == "save" && c.Status != 0) {
        EXPECT_EQ(ReadBytes(file), c.Bytes);
    }
}

// Status 3 goes with sectors that were skipped, which --accept-losses turns into 0 while the
// warning stays. Status 1 goes with sectors that were read whole but are faulty: a table length of
// -5, a lead-in of 150 percent or an overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDamagedFileTest,
    ::testing::Values(
        DamagedCase{"StopLineMissing", NoStop3, {"section", "FILE"}, 3, "Load File: sector 3 has no stop line: skipped\n"},
        DamagedCase{"StopLineMissingAccepted", NoStop3, {"section", "FILE", "--accept-losses"}, 0,
                    "Load File: 4 of the file's 5 sectors were read"},
        DamagedCase{"StopLineMissingCheck", NoStop3, {"check", "FILE"}, 3, "sector 3 has no stop line"},
        DamagedCase{"StopLineMissingCsv", NoStop3, {"csv", "FILE"}, 3, "sector 3 has no stop line"},
        DamagedCase{"StopLineMissingSave", NoStop3, {"save", "FILE", "FILE"}, 3,
                    "was read with losses; nothing was saved (--accept-losses saves what was read)"},
        DamagedCase{"MisspeltClass", Misspelt3, {"section", "FILE"}, 3, "sector 3 has the unknown class 'SinConstCurv': skipped"},
        DamagedCase{"CutInTheLastSector", Cut, {"csv", "FILE"}, 3, "sector 5 is cut short by the end of the file: skipped"},
        DamagedCase{"BeyondTheHundredthSavedIntoItself", Many, {"save", "FILE", "FILE"}, 3,
                    "sectors 101 to 150 are beyond the 100th: skipped"},
        DamagedCase{"NegativeTableLength",
                    Sectors(2, [](int i, std::string s) { return i == 2 ? Replaced(s, "TableLength=5", "TableLength=-5") : s; }),
                    {"section", "FILE"}, 1, "pravix-cli section: Sector 2 cannot be written: TablePoints must be greater than 1\n"},
        // Rows, samples or a picture of a faulty sector would pass its file values off
        // as a profile the controller could run.
        DamagedCase{"NegativeTableLengthCsv",
                    Sectors(2, [](int i, std::string s) { return i == 2 ? Replaced(s, "TableLength=5", "TableLength=-5") : s; }),
                    {"csv", "FILE"}, 1, "pravix-cli csv: Sector 2 cannot be written: TablePoints must be greater than 1\n"},
        DamagedCase{"NegativeTableLengthSamples",
                    Sectors(2, [](int i, std::string s) { return i == 2 ? Replaced(s, "TableLength=5", "TableLength=-5") : s; }),
                    {"samples", "FILE", "--sector", "2", "--order", "0"}, 1,
                    "pravix-cli samples: Sector 2 cannot be written: TablePoints must be greater than 1\n"},
        DamagedCase{"LeadInPastAHundredChecked",
                    Sectors(1, [](int, std::string s) {
                        // The inner call changes the class, the outer one puts the lead-in line
                        // directly before the first stop line, so it is still part of the sector.
                        return Replaced(Replaced(s, "SinCurve", "SinConstCurve"), "'Stop", "'->LeadIn%=150\r\n'Stop");
                    }),
                    {"check", "FILE"}, 1, "Sector 1 cannot be written: Lead in percentage must be less than or equal to 100\n"},
        DamagedCase{"FaultySectorIsNamedOnOpen",
                    Sectors(1, [](int, std::string s) {
                        return Replaced(Replaced(s, "SinCurve", "SinConstCurve"), "'Stop", "'->LeadIn%=150\r\n'Stop");
                    }),
                    {"save", "FILE", "FILE"}, 1, "Load File: Sector 1 is faulty: Lead in percentage must be less than or equal to 100."},
        DamagedCase{"OverflowSection", Overflow, {"section", "FILE"}, 1, "Sector 2 cannot be written: its values overflow"},
        DamagedCase{"OverflowCheck", Overflow, {"check", "FILE"}, 1, "Sector 2 cannot be written: its values overflow the number range\n"},
        DamagedCase{"OverflowCsv", Overflow, {"csv", "FILE"}, 1, "Sector 2 cannot be written: its values overflow"},
        DamagedCase{"OverflowSamples", Overflow, {"samples", "FILE", "--sector", "2", "--order", "0"}, 1,
                    "Sector 2 cannot be written: its values overflow"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A stop line with text after its marker ends the section for the save as it
// does for the reader: the save replaces the section and keeps what follows.
TEST_F(CliTest, SaveIntoASectionWhoseStopLineCarriesMoreText) {
    const std::string target = Dir.File("trailing.BAS");
    const std::string tail = "' mine too\r\n";
    // One stop line has only a space after the marker, the other has further words.
    for (const std::string stop : {"'Stop Pravix Section \r\n", "'Stop Pravix Section ' generated\r\n"}) {
        WriteBytes(target, Replaced(Sectors(2), "'Stop Pravix Section\r\n", stop));
        const TRun r = Run({"save", Fixture("mixed.BAS"), target});
        EXPECT_EQ(r.Status, 0) << r.Err;
        const std::string saved = ReadBytes(target);
        // The user's line after the section must still be the last one, so the save found the end
        // of the section despite the extra text.
        EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
        // Reading the result gives just the new section, so no piece of the old one was left
        // behind as a second section or a stray sector.
        EXPECT_EQ(Run({"section", target}).Out, Run({"section", Fixture("mixed.BAS")}).Out);
    }
}

// "--" ends the options, and what a message quotes from outside shows its control
// characters written out, the reason after them kept.
TEST_F(CliTest, NamesAndValuesFromOutsideShowWholeInMessages) {
    const std::string section = Run({"new"}).Out;
    WriteBytes(Dir.File("-x.BAS"), section);
    // The cd makes the bare name valid, so the argument really begins with a dash; with a folder
    // before it the name would not look like an option.
    const TRun dashed = Run({"section", "--", "-x.BAS"}, "cd " + Quoted(Dir.Path.string()) + " && ");
    EXPECT_EQ(dashed.Status, 0) << dashed.Err;
    EXPECT_EQ(dashed.Out, section);
    // Without "--" the same name is taken for an option and refused as a fault of the command
    // line.
    EXPECT_EQ(Run({"section", "-x.BAS"}, "cd " + Quoted(Dir.Path.string()) + " && ").Status, 2);

    struct TCase {
        std::string Name;
        std::string Bytes;
        std::string Shown;  // what stderr must hold
    };
    std::string nul = section;
    // Puts a zero byte between "10" and the last "0". The length 17 is given because a string
    // built from a plain literal would end at the zero byte, and the literal is split because
    // "\00" would be read as a single octal escape.
    nul.replace(nul.find("MoveDistance=100"), 16, std::string("MoveDistance=10\0" "0", 17));
    const std::vector<TCase> cases = {
        {"a\nb.BAS", "junk\r\n", "No valid Sectors in file " + Dir.File("a\\nb.BAS")},
        {"c\x1b[31m.BAS", "junk\r\n", Dir.File("c\\x1B[31m.BAS")},
        {"nul.BAS", nul, "Line 7: '10\\00' is not a valid floating point value"},
    };
    for (const TCase& c : cases) {
        WriteBytes(Dir.File(c.Name), c.Bytes);
        const TRun run = Run({"section", Dir.File(c.Name)});
        EXPECT_EQ(run.Status, 1) << c.Shown;
        EXPECT_NE(run.Err.find(c.Shown), std::string::npos) << run.Err;
        // A raw escape character would let a file name steer the terminal that shows the message.
        EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;
        // One line feed in all: the one in the name "a\nb.BAS" is written out as two characters,
        // so a message stays a single line.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    // The same holds for a file that cannot be opened: the tab is written out and the system's
    // reason still follows the name.
    const TRun missing = Run({"section", Dir.File("gone\t.BAS")});
    EXPECT_NE(missing.Err.find("gone\\t.BAS: No such file or directory"), std::string::npos) << missing.Err;
}

// A recovery copy that a save cut off left beside the file is told on opening it.
TEST_F(CliTest, ARecoveryCopyBesideTheFileIsToldOnOpening) {
    const std::string target = Dir.File("t.BAS");
    WriteBytes(target, Run({"new"}).Out);
    // Hidden, with the target's own name in the middle and a suffix at the end, so the copy can be
    // matched to its file.
    WriteBytes(Dir.File(".t.BAS.recover-Ab12Cd"), "the old content");
    // The recovery copy only brings a warning: the file itself is whole, so these commands still
    // exit 0. The warning names both the file and the copy, so the user can find it.
    for (const char* command : {"section", "check", "csv", "listing", "run"}) {
        const TRun run = Run({command, target});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Err.find("warning: A save of \"" + target + "\" was cut off"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(Dir.File(".t.BAS.recover-Ab12Cd")), std::string::npos) << run.Err;
    }
}

TEST_F(CliTest, ImportMakesAPiecewiseSectorThatReadsBackAsItIs) {
    const std::string points = Dir.File("points.csv");
    // The header row makes no point. The first point names no kind and becomes S, the second names
    // L, and the empty Force field stays empty in the output. The last point has no segment after
    // it, so its kind is left blank.
    WriteBytes(points, "X,Y,Force,Kind\n0,0\n10,100,,L\n20,50\n");
    const TRun r = Run({"import", points});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n"
                          "'->ProfileClass=PiecewiseCurve\r\n'->OutputType=Points\r\n"
                          "'->Segment=0;0;0;;S\r\n'->Segment=1;10;100;;L\r\n'->Segment=2;20;50;;\r\n",
                          0),
              0u)
        << r.Out;
    const std::string saved = Dir.File("imported.BAS");
    WriteBytes(saved, r.Out);
    // The imported section is a normal profile: reading it and writing it again changes nothing.
    EXPECT_EQ(Run({"section", saved}).Out, r.Out);
    EXPECT_NE(Run({"import", points, "--kind", "c"}).Out.find("'->Segment=0;0;0;;C\r\n"),
              std::string::npos);
}

TEST_F(CliTest, ImportRefusals) {
    const std::string points = Dir.File("points.csv");
    // There is no header here, so the bad value stands on the third line of the file, and the
    // message must count lines in that way.
    WriteBytes(points, "0,0\n10,100\nten,50\n");
    TRun r = Run({"import", points});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "pravix-cli import: " + points + ": line 3: X \"ten\" is not a number\n");
    EXPECT_TRUE(r.Out.empty());
    // The file still has its bad line, yet the answer is status 2: the option's value is judged
    // before the file's content.
    r = Run({"import", points, "--kind", "Q"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("--kind must be a segment letter (L, C, S, D, P, H, Y, M, T or V)"), std::string::npos) << r.Err;
    r = Run({"import", Dir.File("missing.csv")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("missing.csv"), std::string::npos) << r.Err;
}
