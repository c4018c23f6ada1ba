#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

using pravix::testing::ReadBytes;
using pravix::testing::TTempDir;

namespace {

int RunCli(const std::string& arguments) {
    const std::string line = std::string(PRAVIX_CLI) + " " + arguments + " 2>/dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    if (c.Status != 0) {
        EXPECT_FALSE(std::filesystem::exists(picture));
        return;
    }
    const std::string png = ReadBytes(picture);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), c.Width);
    EXPECT_EQ(BigEndian(png, 20), c.Height);
}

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

TEST(PlotCommandFileTest, MissingFileFails) {
    TTempDir dir;
    EXPECT_EQ(RunCli("plot " + dir.File("none.BAS") + " --order 0 --sector 1 --out " +
                  dir.File("plot.png")),
              1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("plot.png")));
}

}  // namespace
