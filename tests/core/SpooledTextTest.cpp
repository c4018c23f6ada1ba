#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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

std::uint64_t DigestOf(std::string_view bytes) {
    TDigestSink d;
    d.Write(bytes);
    return d.Value();
}

// Copies the first `share` bytes of what is offered from the file itself, as a
// sink the system copies into part of the way would.
class TPartCopySink : public TStringSink {
public:
    explicit TPartCopySink(std::uint64_t share) : Share_(share) {}
    std::uint64_t WriteFromFile(int fd, std::uint64_t offset, std::uint64_t length) override {
        const std::size_t n = static_cast<std::size_t>(std::min(Share_, length));
        std::string part(n, '\0');
        if (::pread(fd, part.data(), n, static_cast<off_t>(offset)) != static_cast<ssize_t>(n)) return 0;
        Text += part;
        return n;
    }

private:
    std::uint64_t Share_;
};

// A text spilled to its temporary file, and one kept in memory because no such
// file could be had, give back the bytes and lines they were given, cut as asked,
// into sinks that copy none, some or all of the file's part themselves, and know
// the digest of those bytes.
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
        TSpooledText text("\r\n", 121, 1000, true);
        for (const auto& line : lines) text.AddText(line);
        EXPECT_EQ(text.Spilled(), *tmp == 0);
        EXPECT_TRUE(BytesOf(text) == expected);
        EXPECT_EQ(text.Digest(), DigestOf(expected));
        for (const std::uint64_t share : {std::uint64_t{0}, std::uint64_t{777}, std::uint64_t{1} << 40}) {
            TPartCopySink sink(share);
            text.WriteTo(sink);
            EXPECT_TRUE(sink.Text == expected) << share;
        }
        std::vector<std::string> back;
        text.ForEachLine([&](std::string_view l) { back.emplace_back(l); });
        EXPECT_TRUE(back == expectedLines);
        EXPECT_EQ(text.CutLengths(), cut);

        text.Clear();
        text.Add("again");
        EXPECT_EQ(BytesOf(text), "again\r\n");
        EXPECT_EQ(text.Digest(), DigestOf("again\r\n"));
        if (oldTmp) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace pravix
