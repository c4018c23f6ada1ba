#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "curves/SectorChecks.h"
#include "document/FileAccess.h"
#include "document/Profile.h"
#include "document/SpooledText.h"
#include "analysis/ProfileReport.h"
#include "views/SampledCurve.h"
#include "platform/Chunks.h"
#include "text/Conversion.h"
#include "support/Chunking.h"
#include "support/Golden.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::CrLf;
using pravix::testing::ReadBytes;
using pravix::testing::TRecordingPrompts;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Appends a sector of the class after the current one.
    TSector& Add(int profileClass, long double distance = 100, int points = 101) {
        EXPECT_TRUE(Profile.Sectors.InsertSectorAfter());
        TSector& s = *Profile.Sectors.Current;
        s.ProfileClass = profileClass;
        s.MoveDistance = distance;
        s.TableLength = points;
        return s;
    }
    Lines Listing() {
        TListing l;
        Profile.Apply(l);
        return l.Lines();
    }
    static bool Has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::size_t IndexOf(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    }
    // Files in the folder other than `keep`: a failed save must leave none behind.
    std::vector<std::string> Leftovers(const std::string& keep) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Dir.Path))
            if (e.path().filename() != keep) out.push_back(e.path().filename().string());
        return out;
    }

    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
    TTempDir Dir;
};

}  // namespace

TEST_F(ProfileTest, ApplyListsTheCurrentSectorAloneWithItsStartValue) {
    Add(pcSin, 100, 5);
    Add(pcSin, 100, 5);
    const Lines lines = Listing();
    EXPECT_EQ(lines.front(), "'Start Pravix Sector2");
    EXPECT_EQ(lines.back(), "'Stop Pravix Sector2");
    EXPECT_TRUE(Has(lines, "TABLE(tablestart,100,109.0845,150,190.9155,200)"));
    for (const auto& line : lines) EXPECT_NE(line.rfind("tablestart=", 0), 0u) << line;
}

TEST_F(ProfileTest, CompleteListingChainsTheSectors) {
    Add(pcSin, 100, 5);
    Add(pcSin, -50, 3);
    Profile.CompleteList = true;
    Profile.InitialTableValue = 2000;
    const Lines lines = Listing();
    EXPECT_EQ(lines[0], "'Start Pravix Section");
    EXPECT_EQ(lines[1], "tablestart=2000");
    EXPECT_EQ(lines[2], "'Start Pravix Sector1");
    const std::size_t first = IndexOf(lines, "'Stop Pravix Sector1");
    ASSERT_LT(first + 2, lines.size());
    EXPECT_EQ(lines[first + 1], "tablestart=tablestart+4");
    EXPECT_EQ(lines[first + 2], "'Start Pravix Sector2");
    EXPECT_TRUE(Has(lines, "TABLE(tablestart,100,75,50)"));
    EXPECT_EQ(lines[lines.size() - 2], "tablestart=tablestart+2");
    EXPECT_EQ(lines.back(), "'Stop Pravix Section");
}

TEST_F(ProfileTest, SectionTextOfTwoSectors) {
    Add(pcSin);
    Add(pcSin).MoveType = 2;
    Profile.CompleteList = false;  // a file always gets the whole section
    const std::string text = Profile.SectionText();
    EXPECT_EQ(text.rfind("'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n", 0), 0u);
    const std::size_t one = text.find("'Stop Pravix Sector1\r\ntablestart=tablestart+100\r\n'Start Pravix Sector2\r\n");
    const std::size_t two = text.find("'Stop Pravix Sector2\r\ntablestart=tablestart+100\r\n'Stop Pravix Section\r\n");
    EXPECT_NE(one, std::string::npos);
    EXPECT_NE(two, std::string::npos);
    EXPECT_EQ(two + 71, text.size());
    EXPECT_NE(text.find("\r\nCAMBOX("), std::string::npos);
    // Every line ends with CR LF, and there is no lone LF.
    std::size_t lf = 0, crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ++lf, crlf += i > 0 && text[i - 1] == '\r';
    EXPECT_EQ(lf, crlf);
}

TEST_F(ProfileTest, EachSectorIsWrittenByItsOwnClass) {
    Add(pcSinConst);
    Add(pcPiecewise);
    Add(pcSin);
    ASSERT_TRUE(Profile.Sectors.MoveTo(1));
    const std::string text = Profile.SectionText();
    const std::size_t a = text.find("'->ProfileClass=SinConstCurve");
    const std::size_t b = text.find("'->ProfileClass=PiecewiseCurve");
    const std::size_t c = text.find("'->ProfileClass=SinCurve");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(c, std::string::npos);
}

TEST_F(ProfileTest, FileLinesAreCutTo121Characters) {
    TStringSink file;
    TProfile::WriteFileLine(file, std::string(200, 'x'));
    TProfile::WriteFileLine(file, "");
    EXPECT_EQ(file.Text, std::string(121, 'x') + "\r\n\r\n");
}

TEST_F(ProfileTest, SavingTellsWhichSectorHadALineCut) {
    Add(pcSin);
    Profile.SectionText();
    EXPECT_EQ(Profile.CutLinesWarning(), "");

    // A MOVEPOLY line carries the Y text as typed and eight coefficients.
    TSector& s = Add(pcPiecewise);
    s.MoveType = 3;
    const long double ys[] = {0, 33.3333333333333, 66.6666666666667, 100.123456789012};
    for (int i = 0; i < 4; ++i) {
        TPointNode p;
        p.Index = i;
        p.X = i * 7.77777777777777L;
        p.Y = ys[i];
        p.SegmentKind = 2;
        s.AppendPoint(p);
    }
    Profile.SectionText();
    ASSERT_FALSE(Profile.CutLines.empty());
    EXPECT_EQ(Profile.CutLines.front().SectorNumber, 2);
    EXPECT_EQ(Profile.CutLinesWarning().rfind("Sector 2 has a program line of ", 0), 0u)
        << Profile.CutLinesWarning();
}

TEST_F(ProfileTest, TableLengthBelowTwoWritesNoNan) {
    Add(pcSin, 100, 1);
    Add(pcSin, 100, 0);
    Add(pcSin, 100, INT32_MIN);
    Add(pcSin, 100, 5);
    const std::string text = Profile.SectionText();
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_NE(text.find("TABLE(tablestart,0)\r\n"), std::string::npos);
    EXPECT_NE(text.find("tablestart=tablestart+-2147483649\r\n"), std::string::npos);
    // The short sectors end where they start, so the last one starts at 0.
    EXPECT_NE(text.find("TABLE(tablestart,0,9.0845,50,90.9155,100)"), std::string::npos);
}

TEST_F(ProfileTest, SaveCreatesReplacesOrAppends) {
    Add(pcSin, 100, 5);
    const std::string section = Profile.SectionText();

    const std::string fresh = Dir.File("fresh.BAS");
    Profile.SaveToFile(fresh);
    EXPECT_EQ(ReadBytes(fresh), section);

    // Text that begins like the marker, an old section, and text after it.
    const std::string before = "' Setup\r\n'S\r\n'Start Pravix Sec\r\n''Start Pravix Section\r\nx=1\r\n";
    const std::string after = "\r\n'Stop Pravix Section\r\n' tail\r\nend";
    const std::string around = Dir.File("around.BAS");
    WriteBytes(around, before + "'Start Pravix Section\r\ntablestart=5\r\nold\r\n'Stop Pravix Section\r\n" + after);
    Profile.SaveToFile(around);
    EXPECT_EQ(ReadBytes(around), before + section + after);

    // A stop line without its line end at the very end of the file.
    const std::string last = Dir.File("last.BAS");
    WriteBytes(last, "z\r\n'Start Pravix Section\r\nold\r\n'Stop Pravix Section\r");
    Profile.SaveToFile(last);
    EXPECT_EQ(ReadBytes(last), "z\r\n" + section);

    // A start marker at the very end: nothing of the user's is lost.
    const std::string tail = Dir.File("tail.BAS");
    WriteBytes(tail, "y = 2\r\n'Start Pravix Section");
    Profile.SaveToFile(tail);
    EXPECT_EQ(ReadBytes(tail), "y = 2\r\n" + section);
}

// Save as into a new file: the user's program around the section goes along, read
// in blocks however long it is; an existing target keeps its own text, and a file
// to carry that is gone carries none.
TEST_F(ProfileTest, SaveIntoANewFileCarriesTheCurrentFilesText) {
    Add(pcSin, 100, 5);
    const std::string section = Profile.SectionText();
    const std::string current = Dir.File("current.BAS");
    WriteBytes(current, "x = 1\r\n'Start Pravix Section\r\nold\r\n'Stop Pravix Section\r\nend\n");
    const std::string existing = Dir.File("existing.BAS");
    WriteBytes(existing, "y = 2\r\n");
    const std::string before(200000, 'b'), after(150000, 'a');
    const std::string large = Dir.File("large.BAS");
    WriteBytes(large, before + "\r\n'Start Pravix Section\r\nold\r\n'Stop Pravix Section\r\n" + after);
    const struct {
        std::string Target, From, Written;
    } cases[] = {
        {Dir.File("new.BAS"), current, "x = 1\r\n" + section + "end\n"},
        {existing, current, "y = 2\r\n" + section},
        {Dir.File("alone.BAS"), Dir.File("gone.BAS"), section},
        {Dir.File("none.BAS"), "", section},
        {Dir.File("from-large.BAS"), large, before + "\r\n" + section + after},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        Profile.SaveToFile(c.Target, c.From);
        EXPECT_EQ(ReadBytes(c.Target), c.Written);
    }
    EXPECT_EQ(ReadBytes(current).substr(0, 7), "x = 1\r\n");

    // A section whose stop line is missing cannot be carried: the new file is not
    // made, rather than made without the user's text after the section.
    const std::string open = Dir.File("open-ended.BAS");
    WriteBytes(open, "x = 1\r\n'Start Pravix Section\r\nold\r\n");
    const std::string target = Dir.File("refused.BAS");
    try {
        Profile.SaveToFile(target, open);
        ADD_FAILURE() << "saved";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.FileName, target);
        EXPECT_EQ(e.Reason, "the section of \"" + open + "\" has no \"'Stop Pravix Section\" "
                            "line, so the program around it cannot be taken along; nothing "
                            "was written");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The start marker of an appended section begins a line: after a partial marker or
// a quote the byte-wise scan would not find it, and the file would not open again.
TEST_F(ProfileTest, AppendingASectionEndsTheLastLineFirst) {
    Add(pcSin, 100, 5);
    const std::string section = Profile.SectionText();
    const struct {
        const char* Old;
        const char* Kept;
    } cases[] = {
        {"x = 1\r\n'Start Pravix Sec", "x = 1\r\n'Start Pravix Sec\r\n"},
        {"PRINT \"it'", "PRINT \"it'\r\n"},
        {"x = 1", "x = 1\r\n"},
        {"x = 1\r", "x = 1\r\n"},
        {"x = 1\r\n", "x = 1\r\n"},
        {"x = 1\n", "x = 1\n"},
        {"", ""},
    };
    const std::string name = Dir.File("plain.BAS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Old);
        WriteBytes(name, c.Old);
        Profile.SaveToFile(name);
        EXPECT_EQ(ReadBytes(name), c.Kept + section);
        TRecordingPrompts prompts;
        TProfile again(prompts);
        EXPECT_EQ(again.Open(name), TOpenResult::Loaded);
        EXPECT_EQ(again.SectionText(), section);
    }
}

TEST_F(ProfileTest, SaveRefusesASectionWithoutItsStopLine) {
    Add(pcSin);
    const std::string name = Dir.File("open-ended.BAS");
    const std::string old = "a\r\n'Start Pravix Section\r\ntablestart=1\r\n' my own program\r\nb\r\n";
    WriteBytes(name, old);
    try {
        Profile.SaveToFile(name);
        FAIL() << "saved";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.FileName, name);
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("\"'Stop Pravix Section\""), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(name), old);
    EXPECT_TRUE(Leftovers("open-ended.BAS").empty());
}

TEST_F(ProfileTest, FailedSaveLeavesTheTargetAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "an administrator may write into a read-only folder";
    Add(pcSin);
    // A writable file there is written in place; a new one cannot be made at all.
    const std::string name = Dir.File("kept.BAS");
    WriteBytes(name, "mine\r\n");
    fs::permissions(Dir.Path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(Profile.SaveToFile(Dir.File("new.BAS")), TFileError);
    fs::permissions(Dir.Path, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(name), "mine\r\n");
    EXPECT_TRUE(Leftovers("kept.BAS").empty());
}

TEST_F(ProfileTest, SaveThatFailsWhileWritingLeavesTheTargetAsItWas) {
    for (int i = 0; i < 5; ++i) Add(pcSin);
    const std::string name = Dir.File("kept.BAS");
    const std::string old = "mine\r\n'Start Pravix Section\r\n'Stop Pravix Section\r\nafter\r\n";
    WriteBytes(name, old);
    // In a child whose file size limit stops the write half-way, for any user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Profile.SaveToFile(name);
        } catch (const TFileError& e) {
            ::_exit(e.FileName == name && e.Reason == "File too large" ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadBytes(name), old);
    EXPECT_TRUE(Leftovers("kept.BAS").empty());
}

TEST_F(ProfileTest, SaveIntoAMissingFolderFails) {
    Add(pcSin);
    const std::string name = Dir.File("no/such/folder.BAS");
    try {
        Profile.SaveToFile(name);
        FAIL() << "saved";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.FileName, name);
        EXPECT_NE(e.Reason.find("No such file or directory"), std::string::npos);
    }
}

TEST_F(ProfileTest, SaveKeepsPermissionsAndFollowsLinks) {
    Add(pcSin);
    const std::string real = Dir.File("real.BAS");
    const std::string link = Dir.File("link.BAS");
    WriteBytes(real, "keep\r\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);
    Profile.SaveToFile(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "keep\r\n" + Profile.SectionText());
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileTest, OpenReadsBackWhatWasSaved) {
    Add(pcSin, 12.5L, 21).MoveType = 1;
    TSector& b = Add(pcPiecewise);
    b.AppendPoint({0, 0, 0, 0, false, 2, nullptr, nullptr});
    b.AppendPoint({1, 10, 5, 1, true, 0, nullptr, nullptr});
    b.MoveType = 3;
    TSector& c = Add(pcOffsetSinSpeedConst, 7, 11);
    c.MoveType = 2;
    c.StartPosition = 33;  // not stored
    c.LinkRepeat = true;
    Profile.InitialTableValue = -5;
    const std::string name = Dir.File("round.BAS");
    Profile.SaveToFile(name);
    c.StartPosition = 0;
    const std::string section = Profile.SectionText();

    TRecordingPrompts prompts;
    TProfile loaded(prompts);
    ASSERT_EQ(loaded.Open(name), TOpenResult::Loaded);
    EXPECT_EQ(loaded.Sectors.SectorCount, 3);
    EXPECT_EQ(loaded.Sectors.CurrentNumber, 1);
    EXPECT_EQ(loaded.Sectors.Current, loaded.Sectors.First);
    EXPECT_EQ(loaded.Laws[pcSin].Sector, loaded.Sectors.First);
    EXPECT_EQ(loaded.InitialTableValue, -5);
    EXPECT_EQ(loaded.Sectors.SectorAt(3)->StartPosition, 0);
    EXPECT_EQ(loaded.SectionText(), section);
}

TEST_F(ProfileTest, OpenOfAFileWithTwoSectionsReadsTheFirstAndSavingKeepsTheSecond) {
    Add(pcSin);
    Add(pcSin);
    const std::string second = "' later\r\n" + Profile.SectionText();
    Profile.Sectors.DeleteCurrentSector();
    const std::string name = Dir.File("twice.BAS");
    WriteBytes(name, Profile.SectionText() + second);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Profile.Open(name), TOpenResult::Loaded);
        EXPECT_EQ(Profile.Sectors.SectorCount, 1);
        Profile.SaveToFile(name);
        EXPECT_EQ(ReadBytes(name), Profile.SectionText() + second);
    }
}

TEST_F(ProfileTest, OpenOfAnUnreadableFileChangesNothing) {
    Add(pcSin);
    Add(pcSinConst);
    Profile.InitialTableValue = 7;
    const std::string name = Dir.File("missing.BAS");
    try {
        Profile.Open(name);
        FAIL() << "opened";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.FileName, name);
        EXPECT_EQ(e.Reason, "No such file or directory");
    }
    EXPECT_THROW(Profile.Open(Dir.Path.string()), TFileError);
    EXPECT_EQ(Profile.Sectors.SectorCount, 2);
    EXPECT_EQ(Profile.InitialTableValue, 7);
}

TEST_F(ProfileTest, OpenWithoutAValidSectorLeavesOneDefaultSector) {
    Add(pcSinConst);
    Add(pcSin);
    const std::string name = Dir.File("empty.BAS");
    WriteBytes(name, CrLf({"x = 1", "'Start Pravix Sector1", "'->ProfileClass=Nothing", "'Stop Pravix Sector1"}));
    EXPECT_EQ(Profile.Open(name), TOpenResult::NoValidSectors);
    EXPECT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.CurrentNumber, 1);
    EXPECT_EQ(Profile.Sectors.Current->ProfileClass, pcSin);
    EXPECT_EQ(std::string(NoValidSectorsText), "No valid Sectors in file ");
}

TEST_F(ProfileTest, OpenWithAConversionErrorKeepsTheSectorsBefore) {
    const std::string good = Dir.File("good.BAS");
    Add(pcSin, 25);
    Add(pcSin, 50);
    Profile.SaveToFile(good);
    std::string bytes = ReadBytes(good);
    const std::size_t at = bytes.rfind("'->MoveDistance=50");
    bytes.replace(at, 18, "'->MoveDistance=nan");
    WriteBytes(good, bytes);
    EXPECT_THROW(Profile.Open(good), TConversionError);
    ASSERT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.First->MoveDistance, 25);

    // An error in the first sector still leaves a sector to work on.
    const std::string bad = Dir.File("bad.BAS");
    WriteBytes(bad, CrLf({"'Start Pravix Section", "tablestart=3", "'Start Pravix Sector1",
                          "'->TableLength=0x10", "'Stop Pravix Sector1"}));
    EXPECT_THROW(Profile.Open(bad), TConversionError);
    EXPECT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.Current->TableLength, 101);
}

TEST_F(ProfileTest, OpenReportsTheSectorsBeyondTheHundredthOnce) {
    std::string bytes = CrLf({"'Start Pravix Section", "tablestart=1000"});
    for (int i = 1; i <= 103; ++i)
        bytes += "'Start Pravix Sector" + std::to_string(i) + "\r\n'->MoveDistance=" + std::to_string(i) +
                 "\r\n'Stop Pravix Sector" + std::to_string(i) + "\r\n";
    const std::string name = Dir.File("many.BAS");
    WriteBytes(name, bytes);
    ASSERT_EQ(Profile.Open(name), TOpenResult::Loaded);
    EXPECT_EQ(Profile.Sectors.SectorCount, 100);
    EXPECT_EQ(Profile.Sectors.SectorAt(100)->MoveDistance, 100);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "sectors 101 to 103 are beyond the 100th: skipped\n"
              "100 of the file's 103 sectors were read; saving into the file would delete the others.");
    EXPECT_EQ(Prompts.Messages[0].Caption, "Load File");
}

TEST_F(ProfileTest, OpenRefusesMoreTablePointsThanTheProfileLimitAndKeepsTheProfile) {
    Add(pcSin, 25);
    Add(pcSinConst, 50);
    Profile.InitialTableValue = 7;
    const std::string before = Profile.SectionText();
    auto file = [](std::initializer_list<const char*> lengths, const std::string& last) {
        std::string bytes = CrLf({"'Start Pravix Section", "tablestart=3"});
        for (const char* n : lengths)
            bytes += CrLf({"'Start Pravix Sector1"}) + "'->TableLength=" + n + "\r\n" + CrLf({"'Stop Pravix Sector1"});
        return bytes + last;
    };
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Total;
    };
    const Case refused[] = {
        // A negative length is no table at all; it cannot make room for others.
        {"over", file({"10000000", "-5", "9999999", "2"}, ""), "20000001"},
        {"error after the limit", file({"10000000", "10000000", "5"}, CrLf({"'Start Pravix Sector4", "'->TableLength=x", "'Stop Pravix Sector4"})), "20000005"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Name);
        const std::string name = Dir.File("large.BAS");
        WriteBytes(name, c.Bytes);
        try {
            Profile.Open(name);
            FAIL() << "opened";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.FileName, name);
            EXPECT_EQ(e.Reason, std::string("its sectors hold ") + c.Total +
                                    " table points in all; at most 20000000 can be opened");
        }
        EXPECT_EQ(Profile.SectionText(), before);
        EXPECT_EQ(Profile.Sectors.SectorCount, 2);
        EXPECT_EQ(Profile.Sectors.CurrentNumber, 2);
    }
    // At the limit the file opens; a sector's own limit stays as it was.
    const std::string name = Dir.File("limit.BAS");
    WriteBytes(name, file({"10000000", "10000000"}, ""));
    EXPECT_EQ(Profile.Open(name), TOpenResult::Loaded);
    EXPECT_EQ(Profile.Sectors.SectorCount, 2);
    WriteBytes(name, file({"10000001"}, ""));
    EXPECT_THROW(Profile.Open(name), TConversionError);
}

TEST_F(ProfileTest, NewKeepsTheClassAndResetsTheTableStart) {
    Add(pcSin);
    Add(pcOffsetSin, 5);
    Profile.InitialTableValue = 42;
    Profile.New();
    EXPECT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.Current->ProfileClass, pcOffsetSin);
    EXPECT_EQ(Profile.Sectors.Current->MoveDistance, 100);
    EXPECT_EQ(Profile.InitialTableValue, 1000);
    EXPECT_EQ(Profile.Laws[pcSin].Sector, Profile.Sectors.Current);
}

namespace {

struct TSectorSpec {
    int ProfileClass;
    long double Distance;
    int OutputType = 0;
    std::vector<std::pair<long double, long double>> Points = {};  // X, Y of Linear segments
    int SegmentKind = skLinear;  // of every segment
};

// The lines of sector `number` of a complete listing, its markers included.
Lines SectorLines(const Lines& listing, int number) {
    const std::string start = "'Start Pravix Sector" + std::to_string(number);
    const std::string stop = "'Stop Pravix Sector" + std::to_string(number);
    auto from = std::find(listing.begin(), listing.end(), start);
    auto to = std::find(from, listing.end(), stop);
    return to == listing.end() ? Lines() : Lines(from, to + 1);
}

}  // namespace

const char* const DwellThatRises =
    "the segment D (dwell) from point 0 to point 1 must end at the Y it starts at: point 0 has Y 0, point 1 has Y 5";

// A sector that cannot be written as its values say is never written with zeros
// or with the table of an older curve: the listing shows its header alone, and a
// save refuses and leaves the file as it was.
TEST_F(ProfileTest, SectorWithAFaultIsListedByItsHeaderAndNeverSaved) {
    const long double huge = 1e4932L;
    struct TCase {
        const char* name;
        std::vector<TSectorSpec> sectors;
        int refused;
        TSectorFault fault;
    };
    const std::vector<TCase> cases = {
        {"X order", {{pcSin, 100}, {pcPiecewise, 0, 0, {{0, 0}, {10, 5}, {5, 7}}}}, 2, TSectorFault::XOrder},
        {"second X below the first", {{pcSin, 100}, {pcPiecewise, 0, 0, {{10, 0}, {0, 5}, {20, 7}}}}, 2,
         TSectorFault::XOrder},
        {"table beyond the range", {{pcSin, huge}, {pcSin, huge}}, 2, TSectorFault::Overflow},
        // The second sector's own text stays finite; the third one's start does not.
        {"formula start beyond the range", {{pcSin, huge}, {pcSin, huge, 1}, {pcSin, 100, 1}}, 3,
         TSectorFault::Overflow},
        {"piecewise beyond the range", {{pcPiecewise, 0, 0, {{0, -huge}, {10, huge}}}, {pcSin, 100}}, 1,
         TSectorFault::Overflow},
        {"closed form of distance 0", {{pcSin, 100}, {pcSin, 0, 1}}, 2, TSectorFault::ZeroDistance},
        {"offset sine of distance -0", {{pcOffsetSin, -0.0L}, {pcSin, 100}}, 1, TSectorFault::ZeroDistance},
        {"dwell that rises", {{pcSin, 100}, {pcPiecewise, 0, 0, {{0, 0}, {10, 5}}, skDwell}}, 2,
         TSectorFault::Segment},
    };
    for (const auto& c : cases) {
        Profile.Sectors.DeleteAllSectors();
        Prompts.Messages.clear();
        for (const auto& wanted : c.sectors) {
            TSector& s = Add(wanted.ProfileClass, wanted.Distance, 5);
            s.OutputType = wanted.OutputType;
            for (std::size_t i = 0; i < wanted.Points.size(); ++i) {
                TPointNode p;
                p.Index = static_cast<int>(i);
                p.X = wanted.Points[i].first;
                p.Y = wanted.Points[i].second;
                p.SegmentKind = wanted.SegmentKind;
                s.AppendPoint(p);
            }
        }
        Profile.CompleteList = true;
        const Lines listing = Listing();
        const Lines refused = SectorLines(listing, c.refused);
        ASSERT_GT(refused.size(), 3u) << c.name;
        EXPECT_EQ(refused[1].rfind("'->ProfileClass=", 0), 0u) << c.name;
        for (const auto& line : refused) EXPECT_EQ(line.rfind("'", 0), 0u) << c.name << ": " << line;
        for (int other = 1; other < c.refused; ++other)
            EXPECT_GT(SectorLines(listing, other).size(), 10u) << c.name << ", sector " << other;
        ASSERT_FALSE(Prompts.Messages.empty()) << c.name;
        if (c.fault == TSectorFault::Overflow) {
            EXPECT_EQ(Prompts.Messages.back().Text,
                      "Sector " + std::to_string(c.refused) +
                          " is listed without its table: its values overflow the number range.")
                << c.name;
            EXPECT_EQ(Prompts.Messages.back().Caption, "Apply");
        } else if (c.fault == TSectorFault::ZeroDistance) {
            EXPECT_EQ(Prompts.Messages.back().Text, DwellRefusal(c.refused)) << c.name;
            EXPECT_EQ(Prompts.Messages.back().Caption, "Apply");
        } else if (c.fault == TSectorFault::Segment) {
            EXPECT_EQ(Prompts.Messages.back().Text, "Sector 2 cannot be written: " + std::string(DwellThatRises) + ".");
            EXPECT_EQ(Prompts.Messages.back().Caption, "Apply");
        } else {
            EXPECT_EQ(Prompts.Messages.back().Text,
                      "All X values must be strictly greater than the previous value");
        }
        // The current sector alone lists the same way.
        ASSERT_TRUE(Profile.Sectors.MoveTo(c.refused));
        Profile.CompleteList = false;
        EXPECT_EQ(Listing(), refused) << c.name;

        const std::string name = Dir.File("kept.BAS");
        const std::string old = CrLf({"mine", "'Start Pravix Section", "tablestart=1", "'Stop Pravix Section", "end"});
        WriteBytes(name, old);
        try {
            Profile.SaveToFile(name);
            ADD_FAILURE() << c.name << ": saved";
        } catch (const TSectorRefused& e) {
            EXPECT_EQ(e.SectorNumber, c.refused) << c.name;
            EXPECT_EQ(e.Fault, c.fault) << c.name;
            const char* reason = c.fault == TSectorFault::XOrder     ? "its X values are out of order"
                                 : c.fault == TSectorFault::Overflow ? "its values overflow the number range"
                                 : c.fault == TSectorFault::Segment  ? DwellThatRises
                                                                     : "its distance is 0; a closed-form curve "
                                                                       "cannot dwell, use a dwell segment (D)";
            const std::string expected = "Sector " + std::to_string(c.refused) + " cannot be written: " + reason;
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
        EXPECT_EQ(ReadBytes(name), old) << c.name;
        EXPECT_TRUE(Leftovers("kept.BAS").empty()) << c.name;
        EXPECT_THROW(Profile.SectionText(), TSectorRefused) << c.name;
    }
}

// Whether the profile needs saving is whether its section would differ from the
// one last marked saved, however the values got there.
TEST_F(ProfileTest, ModifiedMeansTheSavedSectionWouldDiffer) {
    struct TCase {
        const char* Name;
        std::function<void(TSectors&)> Edit;
        bool Modified;
    };
    const TCase cases[] = {
        {"nothing", [](TSectors&) {}, false},
        {"the same value again", [](TSectors& s) { s.Current->MoveDistance = 50; }, false},
        {"below every digit shown",
         [](TSectors& s) { s.Current->MoveDistance = std::nextafter(50.0L, 1000.0L); }, false},
        {"a distance", [](TSectors& s) { s.Current->MoveDistance = 51; }, true},
        {"a table length", [](TSectors& s) { s.Current->TableLength = 77; }, true},
        {"changed and changed back",
         [](TSectors& s) {
             const int length = s.Current->TableLength;
             s.Current->TableLength = 77;
             s.Current->TableLength = length;
         },
         false},
        {"a class", [](TSectors& s) { s.First->ProfileClass = pcSinSpeed; }, true},
        {"one more sector", [](TSectors& s) { s.InsertSectorAfter(); }, true},
        {"a sector fewer", [](TSectors& s) { s.DeleteCurrentSector(); }, true},
    };
    // The mark of an opened profile makes its digest on another thread while the
    // edit is made at once: long tables keep that digest busy meanwhile.
    for (const bool ahead : {false, true})
        for (const TCase& c : cases) {
            const std::string name = std::string(c.Name) + (ahead ? ", marked ahead" : "");
            Profile.Sectors.DeleteAllSectors();
            Add(pcSin, 100, ahead ? 200001 : 101);
            Add(pcSinConst, 50, ahead ? 200001 : 101);
            if (ahead) {
                Profile.MarkSavedAhead();
            } else {
                Profile.MarkSaved();
                ASSERT_FALSE(Profile.IsModified()) << name;
            }
            c.Edit(Profile.Sectors);
            // Without the section, only a change below every digit shown passes for one.
            const bool belowDigits = std::string(c.Name) == "below every digit shown";
            EXPECT_EQ(Profile.SeemsModified(), c.Modified || belowDigits) << name;
            EXPECT_EQ(Profile.IsModified(), c.Modified) << name;
            EXPECT_FALSE(Profile.SavedSectionPending()) << name;
            EXPECT_EQ(Profile.IsModified(), c.Modified) << name << ", asked twice";
            EXPECT_EQ(Profile.SeemsModified(), c.Modified) << name << ", once the section has answered";
        }

    // The initial table value belongs to the section; and an answer kept for one
    // set of values is not given for the next.
    Profile.MarkSaved();
    TSector& s = *Profile.Sectors.Current;
    const long double distance = s.MoveDistance;
    Profile.InitialTableValue = 2000;
    EXPECT_TRUE(Profile.IsModified());
    Profile.InitialTableValue = 1000;
    s.MoveDistance = std::nextafter(distance, 1000.0L);
    EXPECT_FALSE(Profile.IsModified());
    s.MoveDistance = distance + 1;
    EXPECT_TRUE(Profile.IsModified());
    s.MoveDistance = std::nextafter(distance, 1000.0L);
    EXPECT_FALSE(Profile.IsModified());
}

// A section that cannot be made cannot be shown to be saved: such a profile asks
// to be saved until a mark finds a section again.
TEST_F(ProfileTest, WhatCannotBeWrittenNeverCountsAsSaved) {
    Add(pcSin, 100);
    TSector& refused = Add(pcPiecewise, 0, 5);
    for (const auto& [index, x] : {std::pair{0, 0.0L}, {1, 10.0L}, {2, 5.0L}}) {
        TPointNode p;
        p.Index = index;
        p.X = x;
        p.Y = index;
        refused.AppendPoint(p);
    }
    Profile.MarkSaved();
    EXPECT_TRUE(Profile.IsModified());
    Profile.Sectors.DeleteCurrentSector();
    EXPECT_TRUE(Profile.IsModified()) << "until marked again";
    Profile.MarkSaved();
    EXPECT_FALSE(Profile.IsModified());

    // Marked ahead, the same holds once the digest has found the section cannot be
    // made, edited or not; the mark shows it as soon as that is known.
    Add(pcSin, 0);
    Profile.MarkSavedAhead();
    EXPECT_TRUE(Profile.IsModified());
    EXPECT_TRUE(Profile.SeemsModified());
    Profile.MarkSavedAhead();
    Profile.Sectors.Current->MoveDistance = 0.5L;
    EXPECT_TRUE(Profile.IsModified()) << "an edit after the mark makes no section of the one marked";
    Profile.MarkSavedAhead();
    EXPECT_FALSE(Profile.IsModified());
    // A sector that no closed form lists is solved by the listing itself: its
    // profile is marked on this thread, as MarkSaved does.
    Add(pcPiecewise, 10, 5);
    Profile.MarkSavedAhead();
    EXPECT_FALSE(Profile.SavedSectionPending());
    Profile.Sectors.DeleteCurrentSector();
    {
        // A profile that goes while its digest is made stops that digest first.
        TProfile gone(Prompts);
        for (int i = 0; i < 4; ++i) {
            gone.Sectors.InsertSectorAfter();
            gone.Sectors.Current->TableLength = 200001;
        }
        gone.MarkSavedAhead();
    }

    // A mark without a digest, as after a file read only in part.
    Profile.KeepSavedSection(std::nullopt);
    EXPECT_TRUE(Profile.IsModified());
    // What a save wrote is what counts as saved.
    Profile.KeepSavedSection(Profile.SaveToFile(Dir.File("saved.BAS")));
    EXPECT_FALSE(Profile.IsModified());
    Profile.Sectors.Current->MoveDistance += 1;
    EXPECT_TRUE(Profile.IsModified());
}

// The piecewise law is read from any thread, while its texts are made on the
// shared law, which keeps the solutions and the editor's grid: a profile of
// piecewise sectors between closed forms gives the text, report and pictures of one
// thread, however the work is split.
TEST_F(ProfileTest, PiecewiseSectorsAreSweptOnSeveralThreadsAndWrittenOnTheSharedLaw) {
    EXPECT_TRUE(Profile.Laws[pcPiecewise].EvaluatesConcurrently());
    EXPECT_FALSE(Profile.Laws[pcPiecewise].WritesOnAnyLawObject());
    EXPECT_TRUE(Profile.Laws[pcSin].WritesOnAnyLawObject());
    const auto record = [](unsigned jobs, bool split) {
        const unsigned old = pravix::SetJobs(jobs);
        std::optional<pravix::testing::TScopedChunking> chunks;
        if (split) chunks.emplace();
        TRecordingPrompts prompts;
        TProfile profile(prompts);
        profile.New();
        for (int i = 0; i < 12; ++i) {
            if (i > 0) profile.Sectors.InsertSectorAfter();
            TSector& s = *profile.Sectors.Current;
            if (i % 3 == 2) {
                s.ProfileClass = pcSinConst;
                s.MoveDistance = 10 + i;
                s.TableLength = 701;
                continue;
            }
            s.ProfileClass = pcPiecewise;
            s.TableLength = 900 + 37 * i;
            s.MoveType = i % 2 ? mtMovePoly : mtNone;
            for (int p = 0; p < 4 + i % 3; ++p) {
                TPointNode node;
                node.Index = p;
                node.X = p * (3.5L + i);
                node.Y = p * p * (1.25L + i) - (p % 2) * 7;
                node.SegmentKind = (p + i) % 4;
                s.AppendPoint(node);
            }
        }
        std::ostringstream out;
        out << profile.SectionText() << std::hexfloat;
        profile.PrepareAllSectors();
        const TProfileReport r = ReportProfile(profile.Laws, profile.Sectors);
        for (const auto& c : r.Sectors)
            for (const TExtremes& e : c.Extremes)
                out << e.Minimum << " " << e.MinimumAt << " " << e.Maximum << " " << e.MaximumAt << "\n";
        for (const TSectorList* s = profile.Sectors.First; s; s = s->Next)
            for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration})
                for (const TCurveVertex& v : SampleCurve(profile.Laws.Of(*s), *s, order, {3, 500}).Vertices)
                    out << v.X << " " << v.Value << "\n";
        pravix::SetJobs(old);
        return out.str();
    };
    const std::string one = record(1, false);
    EXPECT_GT(one.size(), 12u * 900 * 5);
    EXPECT_TRUE(record(8, true) == one);
}

// Sectors read from a file are drawn before any of them is listed: every law may
// draw, and each piecewise sector has its samples from its own points. Only a
// caller that asks hears of points out of X order.
TEST_F(ProfileTest, PrepareAllSectorsReadiesEverySectorForDrawing) {
    ASSERT_EQ(Profile.Open(std::string(PRAVIX_FIXTURES) + "/all-classes.BAS"), TOpenResult::Loaded);
    std::vector<TSectorList*> piecewise;
    for (TSectorList* s = Profile.Sectors.First; s; s = s->Next)
        if (s->ProfileClass == pcPiecewise) piecewise.push_back(s);
    ASSERT_EQ(piecewise.size(), 2u);
    for (const TSectorList* s : piecewise) ASSERT_TRUE(s->Samples[0].empty());

    Profile.PrepareAllSectors();
    for (int c = 0; c < ProfileClassCount; ++c) EXPECT_TRUE(Profile.Laws[c].Shown) << c;
    for (const TSectorList* s : piecewise) {
        ASSERT_EQ(s->Samples[0].size(), static_cast<std::size_t>(s->TableLength));
        EXPECT_NE(s->Samples[0].front(), s->Samples[0].back());
    }
    EXPECT_TRUE(Prompts.Messages.empty());

    TPointNode* first = piecewise[0]->Points;
    std::swap(first->X, first->Next->X);
    Profile.PrepareAllSectors();
    EXPECT_TRUE(Prompts.Messages.empty());
    Profile.PrepareAllSectors(&Prompts);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "All X values must be strictly greater than the previous value");
}

// The program text of every example and fixture, as it was before the piecewise
// chain took forced speeds into account: only forced speeds may change a curve.
TEST_F(ProfileTest, ProgramTextOfTheExamplesAndFixturesIsUnchanged) {
    const fs::path fixtures = PRAVIX_FIXTURES;
    int compared = 0;
    for (const fs::path& folder : {fixtures, fixtures / ".." / ".." / "examples"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".BAS") continue;
            const fs::path expected = fixtures / "golden" / (entry.path().filename().string() + ".section");
            TRecordingPrompts prompts;
            TProfile profile(prompts);
            try {
                if (profile.Open(entry.path().string()) != TOpenResult::Loaded) continue;
            } catch (const TConversionError&) {
                continue;  // a fixture of a malformed file
            }
            EXPECT_TRUE(pravix::testing::MatchesGolden(expected, profile.SectionText()));
            ++compared;
        }
    }
    EXPECT_GE(compared, 5);
}

// Sectors are made on several threads, each law keeping what it solved for the
// sectors it met: many sectors of one class with different values must still give
// the text of one thread, byte for byte, and a sector that overflows is refused
// with its number before any of its bytes is written, whatever the job count.
TEST_F(ProfileTest, SectorsMadeOnSeveralThreadsGiveTheTextOfOne) {
    const int closedForms[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                               pcOffsetSinSpeedConst};
    for (int i = 0; i < 48; ++i) {
        TSector& s = Add(closedForms[i % 6], 10 + 3.7L * i, 1500 + 37 * i);
        s.ExcitationDistance = 20 + i;
        s.LeadInPercent = 10 + i % 7;
        s.IdleInPercent = 5 + i % 11;
    }
    const auto texts = [&](unsigned jobs) {
        const unsigned old = pravix::SetJobs(jobs);
        std::pair<std::string, Lines> r{Profile.SectionText(), {}};
        Profile.CompleteList = true;
        r.second = Listing();
        Profile.CompleteList = false;
        pravix::SetJobs(old);
        return r;
    };
    // One sector far longer than a sector's text keeps in memory: it waits in a
    // temporary file and must come back as the listing of it alone shows it.
    Profile.Sectors.MoveTo(20);
    Profile.Sectors.Current->TableLength = 200001;
    const Lines alone = Listing();
    const auto one = texts(1);
    EXPECT_GT(one.first.size(), 48u * 1500 * 5);
    EXPECT_TRUE(texts(8) == one);
    std::string aloneText;
    for (const auto& line : alone) aloneText += line + "\r\n";
    EXPECT_GT(aloneText.size(), 4 * TSpooledText::DefaultMemoryBound);
    EXPECT_NE(one.first.find(aloneText), std::string::npos);
    EXPECT_NE(std::search(one.second.begin(), one.second.end(), alone.begin(), alone.end()), one.second.end());

    // Sector 29 still fits the number range; sector 30 starts where it ended.
    for (int n : {29, 30}) {
        Profile.Sectors.MoveTo(n);
        Profile.Sectors.Current->ProfileClass = pcSin;
        Profile.Sectors.Current->MoveDistance = 1e4932L;
    }
    for (unsigned jobs : {1u, 8u}) {
        SCOPED_TRACE(jobs);
        const unsigned old = pravix::SetJobs(jobs);
        TStringSink file;
        TListing work;
        try {
            Profile.WriteSection(file, work);
            ADD_FAILURE() << "sector 30 was written";
        } catch (const TSectorRefused& e) {
            EXPECT_EQ(e.SectorNumber, 30);
        }
        pravix::SetJobs(old);
        const std::size_t twentyNinth = one.first.find("'Start Pravix Sector29\r\n");
        ASSERT_NE(twentyNinth, std::string::npos);
        EXPECT_TRUE(file.Text.substr(0, twentyNinth) == one.first.substr(0, twentyNinth));
        EXPECT_EQ(file.Text.find("'Start Pravix Sector30"), std::string::npos);
        EXPECT_NE(file.Text.find("'Stop Pravix Sector29\r\ntablestart=tablestart+"), std::string::npos);
    }
}

// A large file is read ahead on another thread: its blocks still come whole and
// in order, what their reader throws ends the reading, and an Open of such a
// file reads and reports what the same section alone gives.
TEST_F(ProfileTest, AFileReadAheadGivesItsBlocksInOrder) {
    std::string bytes(9u << 20, '\0');
    std::uint64_t state = 12345;
    for (char& c : bytes) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        c = static_cast<char>(state >> 56);
    }
    const std::string name = Dir.File("large.bin");
    WriteBytes(name, bytes);
    std::string read;
    ASSERT_TRUE(ReadFileBlocks(name, [&](std::string_view block) { read.append(block); }));
    EXPECT_TRUE(read == bytes);
    int blocks = 0;
    EXPECT_THROW(ReadFileBlocks(name,
                                [&](std::string_view) {
                                    if (++blocks == 2) throw std::runtime_error("enough");
                                }),
                 std::runtime_error);
    EXPECT_EQ(blocks, 2);

    // The second sector has no stop line: the loss is reported as for the small file.
    const std::string section = "'Start Pravix Section\r\ntablestart=7\r\n'Start Pravix Sector1\r\n"
                                "'->ProfileClass=SinConstCurve\r\n'->TableLength=1234\r\n"
                                "'Stop Pravix Sector1\r\n'Start Pravix Sector2\r\n'->TableLength=5\r\n"
                                "'Stop Pravix Section\r\n";
    std::string program;
    while (program.size() < (9u << 20)) program += "PRINT \"a program line of the user's own\"\r\n";
    for (const std::string& text : {section, program + section}) {
        const std::string file = Dir.File("lossy.BAS");
        WriteBytes(file, text);
        TRecordingPrompts prompts;
        TProfile opened(prompts);
        ASSERT_EQ(opened.Open(file), TOpenResult::Loaded);
        EXPECT_EQ(opened.Sectors.SectorCount, 1);
        EXPECT_EQ(opened.Sectors.First->TableLength, 1234);
        EXPECT_EQ(opened.InitialTableValue, 7);
        EXPECT_EQ(opened.LastOpen.SectorsInFile, 2);
        ASSERT_EQ(opened.LastOpen.Losses.size(), 1u);
        EXPECT_EQ(opened.LastOpen.Losses[0].Number, 2);
        EXPECT_EQ(opened.LastOpen.Losses[0].Kind, TSectorLossKind::NoStopLine);
    }
}

// Opening reads the file in blocks: a line split by a block's end reads as a whole,
// wherever the split falls.
TEST_F(ProfileTest, OpenReadsLinesThatABlockEndSplits) {
    const std::string section = "'Start Pravix Section\r\ntablestart=7\r\n'Start Pravix Sector1\r\n"
                                "'->ProfileClass=SinConstCurve\r\n'->TableLength=1234\r\n'->MoveDistance=-98.765\r\n"
                                "'->LeadIn%=12.5\r\n'Stop Pravix Sector1\r\n'Stop Pravix Section\r\n";
    const std::string plain = Dir.File("plain.BAS");
    WriteBytes(plain, section);
    ASSERT_EQ(Profile.Open(plain), TOpenResult::Loaded);
    const std::string expected = Profile.SectionText();
    for (std::size_t before : {65536 - 30, 65536 - 60, 65536 - 75, 65536 - 100, 2 * 65536 - 41}) {
        SCOPED_TRACE(before);
        const std::string padded = Dir.File("padded.BAS");
        std::string program;

        program += std::string(before - program.size() - 2, ' ') + "\r\n";
        WriteBytes(padded, program + section);
        TRecordingPrompts prompts;
        TProfile opened(prompts);
        ASSERT_EQ(opened.Open(padded), TOpenResult::Loaded);
        EXPECT_TRUE(opened.SectionText() == expected);
    }
}
