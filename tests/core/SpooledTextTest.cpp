#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/SpooledText.h"

namespace pravix {
namespace {

// Lines of every length from 0 to 130, so that line ends fall on every side of the
// file's read blocks and the cut length.
std::vector<std::string> SampleLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(std::string(static_cast<std::size_t>(i * 37 % 131), char('a' + i % 26)));
    return lines;
}

std::string BytesOf(const TSpooledText& text) {
    std::string bytes;
    text.ForEachBlock([&](std::string_view b) { bytes.append(b); });
    return bytes;
}

// A text spilled to its temporary file, and one kept in memory because no such
// file could be had, give back the bytes and lines they were given, cut as asked.
TEST(SpooledTextTest, GivesBackItsBytesAndLinesWhereverTheyWaited) {
    const auto lines = SampleLines(5000);
    std::string expected;
    std::vector<std::string> expectedLines;
    std::vector<std::size_t> cut;
    for (const auto& line : lines) {
        expectedLines.push_back(line.substr(0, 121));
        expected += expectedLines.back() + "\r\n";
        if (line.size() > 121) cut.push_back(line.size());
    }
    const char* const oldTmp = std::getenv("TMPDIR");
    const std::string kept = oldTmp ? oldTmp : "";
    for (const char* tmp : {"", "/nonexistent/pravix"}) {
        SCOPED_TRACE(tmp);
        if (*tmp) setenv("TMPDIR", tmp, 1);
        TSpooledText text("\r\n", 121, 1000);
        for (const auto& line : lines) text.AddText(line);
        EXPECT_EQ(text.Spilled(), *tmp == 0);
        EXPECT_TRUE(BytesOf(text) == expected);
        std::vector<std::string> back;
        text.ForEachLine([&](std::string_view l) { back.emplace_back(l); });
        EXPECT_TRUE(back == expectedLines);
        EXPECT_EQ(text.CutLengths(), cut);

        text.Clear();
        text.Add("again");
        EXPECT_EQ(BytesOf(text), "again\r\n");
        if (oldTmp) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace pravix
