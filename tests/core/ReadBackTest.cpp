// Every program file that comes with the project, opened and written again. The
// expected texts in fixtures/read-back were written by an earlier build of the
// reader: a faster or more tolerant reader must read these files exactly as it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "text/Conversion.h"
#include "support/Golden.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::MatchesGolden;
using pravix::testing::ReadBytes;
using pravix::testing::TRecordingPrompts;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

const fs::path ExpectedFolder = fs::path(PRAVIX_FIXTURES) / "read-back";

std::vector<fs::path> ProgramFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {PRAVIX_EXAMPLES, PRAVIX_FIXTURES})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".BAS") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// What opening the file gives: the outcome, every message shown, and the section
// as the profile then writes it, each sector prepared by its law as for a listing.
std::string OpenAndWrite(const fs::path& file) {
    TRecordingPrompts prompts;
    TProfile profile(prompts);
    std::string outcome;
    try {
        outcome = profile.Open(file.string()) == TOpenResult::Loaded ? "loaded" : "no valid sectors";
    } catch (const TConversionError& e) {
        outcome = std::string("conversion error: ") + e.what();
    }
    std::string text = "outcome: " + outcome + "\n";
    for (const auto& m : prompts.Messages) text += "message: " + m.Caption + ": " + m.Text + "\n";
    for (TSectorList* s = profile.Sectors.First; s; s = s->Next) profile.Laws.Of(*s).Update(*s);
    return text + profile.SectionText();
}

// The same text with every CR LF line end turned into LF; with `alternate`, only
// every second one.
std::string WithLineFeeds(const std::string& bytes, bool alternate) {
    std::string out;
    bool dropCr = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            if (!dropCr) out += '\r';
            if (alternate) dropCr = !dropCr;
            continue;
        }
        out += bytes[i];
    }
    return out;
}

}  // namespace

TEST(ReadBackTest, EveryFileReadsAsBefore) {
    const auto files = ProgramFiles();
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files)
        EXPECT_TRUE(MatchesGolden(ExpectedFolder / (file.filename().string() + ".txt"), OpenAndWrite(file)));
}

TEST(ReadBackTest, LineFeedsAloneReadAsCrLf) {
    TTempDir dir;
    for (const fs::path& file : ProgramFiles()) {
        const std::string bytes = ReadBytes(file.string());
        const std::string expected = OpenAndWrite(file);
        for (bool alternate : {false, true}) {
            SCOPED_TRACE(file.string() + (alternate ? " (every second line end LF)" : " (LF only)"));
            const std::string changed = WithLineFeeds(bytes, alternate);
            ASSERT_NE(changed, bytes);
            const fs::path copy = dir.Path / file.filename();
            WriteBytes(copy.string(), changed);
            EXPECT_EQ(OpenAndWrite(copy), expected);
        }
    }
}
