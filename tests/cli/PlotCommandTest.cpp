/*
 * Runs the command-line program through the shell and judges it from outside, by its exit status,
 * the header of the picture it writes and, in the last test, its error text. The table-driven
 * cases first let "new" create a profile, then plot it with varying options. In these tests status
 * 0 goes with a picture, 1 with a profile, sector or output that cannot be used, and 2 with
 * options that are missing, conflicting or out of range. Refusals are also checked for leaving no
 * new picture behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

using pravix::testing::ReadBytes;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;

namespace {

// The arguments go to a shell unquoted, so a caller may add a redirection such as "new > file",
// while paths with spaces or shell characters would break the line. A shell that does not exit
// normally yields -1, which matches no expected status.
int RunCli(const std::string& arguments) {
    const std::string line = std::string(PRAVIX_CLI) + " " + arguments + " 2>/dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Needs at + 4 <= bytes.size(). The cast matters where char is signed: 649 is stored as 0, 0, 2,
// 137, giving 2 * 256 + 137, but a sign-extended 137 would set the upper 24 bits and lose the 2.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

struct PlotCase {
    const char* Options;
    int Status;
    std::uint32_t Width, Height;  // of the picture written when the status is 0
};

class PlotCommandTest : public ::testing::TestWithParam<PlotCase> {};

TEST_P(PlotCommandTest, WritesThePictureOrRefuses) {
    const PlotCase& c = GetParam();
    TTempDir dir;
    const std::string profile = dir.File("profile.BAS");
    const std::string picture = dir.File("plot.png");
    ASSERT_EQ(RunCli("new > " + profile), 0);

    EXPECT_EQ(RunCli("plot " + profile + " " + c.Options + " --out " + picture), c.Status);
    // A refused case has no size to compare, so its Width and Height are just zeros.
    if (c.Status != 0) {
        EXPECT_FALSE(std::filesystem::exists(picture));
        return;
    }
    const std::string png = ReadBytes(picture);
    // Must stop the test here, since the height is read from bytes 20 to 23. A PNG has an 8-byte
    // signature, then the IHDR chunk: length at 8, type at 12, width at 16, height at 20.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), c.Width);
    EXPECT_EQ(BigEndian(png, 20), c.Height);
}

// Rows without --size pin the default sizes: 345x293 for a sector, 649x125 for the whole profile.
INSTANTIATE_TEST_SUITE_P(
    Options, PlotCommandTest,
    ::testing::Values(PlotCase{"--order 1 --sector 1 --size 345x293", 0, 345, 293},
                      PlotCase{"--order 0 --profile --size 400x100", 0, 400, 100},
                      PlotCase{"--order 2 --sector 1", 0, 345, 293},
                      PlotCase{"--order 0 --profile", 0, 649, 125},
                      PlotCase{"--order 1 --sector 2", 1, 0, 0},
                      PlotCase{"--order 3 --sector 1", 0, 345, 293},
                      PlotCase{"--order 3 --profile", 0, 649, 125},
                      PlotCase{"--order 4 --sector 1", 2, 0, 0},
                      PlotCase{"--order -1 --profile", 2, 0, 0},
                      PlotCase{"--order 1", 2, 0, 0},
                      PlotCase{"--order 1 --sector 1 --profile", 2, 0, 0},
                      PlotCase{"--sector 1", 2, 0, 0},
                      PlotCase{"--order 1 --sector 1 --size 345", 2, 0, 0},
                      PlotCase{"--order 1 --sector 1 --size 0x10", 2, 0, 0}));

// The options are valid here, so the status is 1 and not the 2 of a bad command line.
TEST(PlotCommandFileTest, MissingFileFails) {
    TTempDir dir;
    EXPECT_EQ(RunCli("plot " + dir.File("none.BAS") + " --order 0 --sector 1 --out " +
                  dir.File("plot.png")),
              1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("plot.png")));
}

// A profile that section refuses, since its values leave the number range or a
// sector fails its checks, is refused here too rather than drawn as zeros.
TEST(PlotCommandFileTest, AProfileThatSectionRefusesIsNotDrawn) {
    TTempDir dir;
    const auto twoSectors = [](const std::string& first, const std::string& second) {
        return "'Start Pravix Section\r\ntablestart=1\r\n'Start Pravix Sector1\r\n" + first +
               "'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n" + second +
               "'Stop Pravix Sector2\r\n'Stop Pravix Section\r\n";
    };
    const std::string overflow = "'->TableLength=5\r\n'->MoveDistance=1E4932\r\n";
    const std::string plain = "'->TableLength=5\r\n'->MoveDistance=1\r\n";
    const std::string negativeLength = "'->TableLength=-5\r\n'->MoveDistance=1\r\n";
    // In the second text only sector 2 is bad, yet "--sector 1" must fail as well: one bad sector
    // refuses the whole profile.
    for (const std::string& text : {twoSectors(overflow, overflow), twoSectors(plain, negativeLength)}) {
        WriteBytes(dir.File("refused.BAS"), text);
        for (const char* view : {"--profile", "--sector 1"}) {
            EXPECT_EQ(RunCli("plot " + dir.File("refused.BAS") + " --order 0 " + view + " --out " + dir.File("plot.png")),
                      1)
                << view << "\n" << text;
            EXPECT_FALSE(std::filesystem::exists(dir.File("plot.png")));
        }
    }
}

// A picture that cannot be written whole fails with the reason and leaves the old
// one as it was, with no temporary beside it.
TEST(PlotCommandFileTest, APictureThatCannotBeWrittenFailsWithTheReason) {
    TTempDir dir;
    const std::string profile = dir.File("profile.BAS");
    ASSERT_EQ(RunCli("new > " + profile), 0);
    const std::string picture = dir.File("plot.png");
    WriteBytes(picture, "the picture before");
    struct TCase {
        std::string Prefix, Out, Reason;
    };
    // A pipe stands for what is no file: a device such as /dev/full was replaced
    // by a picture file when the command ran as the administrator.
    const std::string pipe = dir.File("pipe.png");
    // Opening a FIFO for writing blocks until a reader comes, and there is none, so a command that
    // opened it plainly would hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The file size limit makes the write fail partway. Going past it also raises SIGXFSZ, which
    // kills a process by default, so status 1 with a message shows that the command outlived the
    // signal.
    for (const TCase& c : {TCase{"ulimit -f 1; ", picture, "File too large"},
                           TCase{"", pipe, "it is a FIFO (named pipe), not a file"}}) {
        const std::string err = dir.File("err");
        // RunCli does not fit here, as it discards stderr and puts nothing before the program. The
        // single quotes keep the limit and the redirection inside the inner shell.
        const std::string line = "sh -c '" + c.Prefix + PRAVIX_CLI + " plot " + profile +
                                 " --order 0 --profile --out " + c.Out + " 2>" + err + "'";
        const int status = std::system(line.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << c.Reason;
        EXPECT_NE(ReadBytes(err).find(c.Out + ": " + c.Reason), std::string::npos) << ReadBytes(err);
        // The error file lies in the same directory and would otherwise show up in the listing
        // below.
        std::filesystem::remove(err);
    }
    EXPECT_EQ(ReadBytes(picture), "the picture before");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path)) files.push_back(e.path().filename());
    // Directory iteration has no specified order. The exact list then proves that the pipe is
    // still there and that no temporary was left.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"pipe.png", "plot.png", "profile.BAS"}));
}

}  // namespace
