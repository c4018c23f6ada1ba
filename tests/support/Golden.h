// Output kept in a file next to the tests ("golden"), compared byte for byte with
// what this build makes. PRAVIX_UPDATE_GOLDENS=1 writes the files afresh instead;
// the change then shows in the working tree for review.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/TempDir.h"

namespace pravix::testing {

constexpr const char* UpdateGoldensVariable = "PRAVIX_UPDATE_GOLDENS";

// Set and neither empty nor "0".
inline bool UpdatingGoldens() {
    const char* v = std::getenv(UpdateGoldensVariable);
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

struct TGoldenCompare {
    // A difference also names the last line before it that starts with this
    // prefix (a picture's or a file's heading), when not empty.
    std::string Heading{};
    // False for a test that must give the output another test keeps: it compares
    // only, so that an update cannot take its output in place of the other's.
    bool Writes = true;
};

namespace golden_detail {

// One line of the text, from `start` to its line feed, shown with its CR and cut
// to a window around `column` when long.
inline std::string ShownLine(const std::string& text, std::size_t start, std::size_t column) {
    if (start >= text.size()) return "(end of text)";
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    constexpr std::size_t Window = 160;
    std::size_t from = start;
    if (end - start > Window && column > Window / 2) from = start + std::min(column - Window / 2, end - start - Window);
    const std::size_t to = std::min(end, from + Window);
    std::string shown = from > start ? "..." : "";
    for (std::size_t i = from; i < to; ++i) shown += text[i] == '\r' ? std::string("\\r") : std::string(1, text[i]);
    if (to < end) shown += "...";
    return shown;
}

// The start of the line before the one that starts at `start` (> 0).
inline std::size_t PreviousLineStart(const std::string& text, std::size_t start) {
    if (start < 2) return 0;
    const std::size_t feed = text.rfind('\n', start - 2);
    return feed == std::string::npos ? 0 : feed + 1;
}

inline std::string FirstDifference(const std::string& actual, const std::string& stored, const std::string& heading) {
    const auto differ = std::mismatch(actual.begin(), actual.end(), stored.begin(), stored.end());
    const std::size_t at = static_cast<std::size_t>(differ.first - actual.begin());
    const std::size_t lineStart = at == 0 ? 0 : PreviousLineStart(actual, at + 1);
    const std::size_t column = at - lineStart;
    const auto line = 1 + std::count(actual.begin(), differ.first, '\n');
    std::string where = "first differs at line " + std::to_string(line) + ", column " + std::to_string(column + 1) +
                        " (byte " + std::to_string(at) + ")";
    if (!heading.empty())
        for (std::size_t p = lineStart;; p = PreviousLineStart(actual, p)) {
            if (actual.compare(p, heading.size(), heading) == 0) {
                where += ", under " + ShownLine(actual, p, 0);
                break;
            }
            if (p == 0) break;
        }
    return where + "\n  now:    " + ShownLine(actual, lineStart, column) +
           "\n  stored: " + ShownLine(stored, lineStart, column) + "\n  (now " + std::to_string(actual.size()) +
           " bytes, stored " + std::to_string(stored.size()) + ")";
}

// Into a new file beside the target, renamed over it: a reader never sees half a
// file, and a failed write leaves the old one.
inline bool WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string pattern = file.string() + ".new-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file for its owner alone; a stored output is read by all.
    const bool written = ::fchmod(fd, 0644) == 0 && done == bytes.size();
    const bool ok = ::close(fd) == 0 && written;
    if (ok) std::filesystem::rename(pattern, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(pattern, ec);
        return false;
    }
    return true;
}

}  // namespace golden_detail

// EXPECT_TRUE(MatchesGolden(file, text)): the file holds exactly `actual`. When
// updating, a file that differs is written afresh (one that matches is left alone).
inline ::testing::AssertionResult MatchesGolden(const std::filesystem::path& file, const std::string& actual,
                                                const TGoldenCompare& how = {}) {
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    const std::string stored = exists ? ReadBytes(file.string()) : std::string();
    if (exists && stored == actual) return ::testing::AssertionSuccess();
    if (how.Writes && UpdatingGoldens()) {
        if (golden_detail::WriteWhole(file, actual)) return ::testing::AssertionSuccess() << "written " << file.string();
        return ::testing::AssertionFailure() << "could not write " << file.string();
    }
    if (!exists)
        return ::testing::AssertionFailure() << "no stored output " << file.string() << " ("
                                             << UpdateGoldensVariable << "=1 writes it)";
    return ::testing::AssertionFailure() << file.string() << " "
                                         << golden_detail::FirstDifference(actual, stored, how.Heading);
}

}  // namespace pravix::testing
