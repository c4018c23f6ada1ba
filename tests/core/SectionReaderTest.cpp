/*
 * Feeds program texts to the section reader and checks which sectors it creates, which table start
 * it finds and how it reports bad numbers. Read empties the profile, hands the text over in
 * blocks, finishes the reader and returns its result; the sectors themselves land in the fixture's
 * Profile, where the tests look for them. A table of short texts runs through several block sizes,
 * so that no marker, number or line end may depend on arriving whole. Separate tests cover line
 * length, segments, the sector limit and conversion errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "text/Conversion.h"
#include "document/SectionReader.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::CrLf;
using pravix::testing::TRecordingPrompts;

namespace {

// Stands for a table start that was not found. It must differ from every start the cases expect,
// negative ones such as -5 included.
constexpr long long NotFound = -999;

class SectionReaderTest : public ::testing::Test {
protected:
    // Reads the bytes handed over in blocks of `block` bytes (0: all at once).
    TSectionReadResult Read(const std::string& bytes, std::size_t block = 0) {
        // A test may call Read several times, so earlier sectors go first. Clearing here and not
        // after reading leaves the sectors of a read that threw open to examination.
        Profile.Sectors.DeleteAllSectors();
        TSectionReader reader(Profile.Sectors, Profile.Laws);
        // One more than the length is never zero; a step of zero would keep the loop below from
        // ending.
        if (block == 0) block = bytes.size() + 1;
        for (std::size_t at = 0; at < bytes.size(); at += block)
            reader.Feed(std::string_view(bytes).substr(at, block));
        // A number that runs up to the end of the text, as in tablestart=77, has no following byte
        // to end it, so the reader must be told that nothing more comes.
        reader.Finish();
        return reader.Result();
    }
    std::vector<int> Classes() const {
        std::vector<int> out;
        for (auto* n = Profile.Sectors.First; n; n = n->Next) out.push_back(n->ProfileClass);
        return out;
    }
    // Must stay declared before Profile, which is constructed with it: members are built in order
    // of declaration and destroyed in reverse.
    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
};

// The header lines must bring their own line ends. With the two lines of SineHeader the text takes
// eight lines, on which the expected line numbers rely. The last one, after the stop marker, holds
// tablestart= once more, and a reader still looking for the table start takes it for that.
std::string Sector(int number, const std::string& headerLines) {
    return "'Start Pravix Sector" + std::to_string(number) + "\r\n" + headerLines +
           "points = 3\r\nTABLE(tablestart,0,50,100)\r\n\r\n'Stop Pravix Sector" +
           std::to_string(number) + "\r\ntablestart=tablestart+2\r\n";
}

const std::string SineHeader = CrLf({"'->ProfileClass=SinCurve", "'->TableLength=3"});
const std::string Section = "'Start Pravix Section\r\ntablestart=1000\r\n";
const std::string End = "'Stop Pravix Section\r\n";

// Classes holds the expected profile classes in list order, and TableStart is NotFound where none
// should be found. Name becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct ReadCase {
    const char* Name;
    std::string Bytes;
    std::vector<int> Classes;
    long long TableStart;
};

class SectionReadCaseTest : public SectionReaderTest,
                            public ::testing::WithParamInterface<ReadCase> {};

}  // namespace

TEST_P(SectionReadCaseTest, SectorsAndTableStart) {
    const auto& c = GetParam();
    // The same result whichever way the bytes are split into blocks.
    for (std::size_t block : {0, 1, 2, 3, 7, 19, 512}) {
        // Blocks of one byte split every marker, number and CR LF pair. The checks below are
        // EXPECTs, so one failing size does not hide the others.
        const TSectionReadResult r = Read(c.Bytes, block);
        EXPECT_EQ(Classes(), c.Classes) << "block " << block;
        EXPECT_EQ(r.TableStartFound ? r.TableStart : NotFound, c.TableStart) << "block " << block;
    }
}

// The class lists hold ProfileClass values, from 0 for SinCurve to 6 for OffsetSinSpeedConstCurve;
// a dropped sector leaves no entry. In MissingTableStartLine the search for tablestart= passes
// through sector 1 and ends at its closing line, tablestart=tablestart+2. No digits follow, so the
// start is 0, and with sector 1 gone by only sector 2 is created, giving {0}.
INSTANTIATE_TEST_SUITE_P(
    Rules, SectionReadCaseTest,
    ::testing::Values(
        ReadCase{"TextBeforeAndBetweenSectors",
                 "' Start here\r\n'Set up\r\nx = 1\r\n" + Section + Sector(1, SineHeader) +
                     Sector(2, SineHeader) + End + "' after\r\n",
                 {0, 0}, 1000},
        ReadCase{"LineFeedsAloneEndLines",
                 "'Start Pravix Section\ntablestart=5\n'Start Pravix Sector1\n'->TableLength=3\n"
                 "'Stop Pravix Sector1\n'Stop Pravix Section\n",
                 {0}, 5},
        ReadCase{"MixedLineEnds",
                 "'Start Pravix Section\ntablestart=5\r\n'Start Pravix Sector1\n"
                 "'->ProfileClass=SinConstCurve\r\n\nTABLE(tablestart,0,1)\n\r\n'Stop Pravix Sector1\r\n"
                 "tablestart=tablestart+2\n'Start Pravix Sector2\r\n'->ProfileClass=PiecewiseCurve\n"
                 "'Stop Pravix Sector2\n'Start Pravix Sector3\n'->ProfileClass=Spiral\r\n"
                 "'Stop Pravix Sector3\r\n'Stop Pravix Section\n" + Sector(4, SineHeader),
                 {2, 5}, 5},
        ReadCase{"NoSection", CrLf({"x = 1", "'Start Pravix Sector1", "'Stop Pravix Sector1"}), {}, NotFound},
        // The byte that breaks a partial match is not tried as the marker's start.
        ReadCase{"DoubledQuoteHidesTheMarker", "''Start Pravix Section\r\n" + Sector(1, SineHeader), {}, NotFound},
        ReadCase{"BrokenMatchSwallowsTheNextQuote",
                 "'Start Pravix Sec'Start Pravix Section\r\n" + Sector(1, SineHeader), {}, NotFound},
        ReadCase{"MarkerAfterABrokenMatch",
                 "'Start Pravix Sec 'Start Pravix Section\r\ntablestart=1000\r\n" + Sector(1, SineHeader),
                 {0}, 1000},
        // Without its own line, "tablestart=" is found in the first sector's last line.
        ReadCase{"MissingTableStartLine", "'Start Pravix Section\r\n" + Sector(1, SineHeader) + Sector(2, SineHeader),
                 {0}, 0},
        ReadCase{"HeaderWithoutClassIsSine", Section + Sector(1, CrLf({"'->TableLength=3"})) + End, {0}, 1000},
        ReadCase{"LaterClassFoundInClassOrder",
                 Section + Sector(1, CrLf({"'->ProfileClass=SinConstCurve"})) +
                     Sector(2, CrLf({"'->ProfileClass=OffsetSinSpeedConstCurve"})) +
                     Sector(3, CrLf({"'->ProfileClass=PiecewiseCurve"})) + End,
                 {2, 6, 5}, 1000},
        // The words other programs' files carry, each read by its own class.
        ReadCase{"EveryClassWord",
                 Section + Sector(1, CrLf({"'->ProfileClass=OffsetSinSpeedConstCurve"})) +
                     Sector(2, CrLf({"'->ProfileClass=PiecewiseCurve"})) +
                     Sector(3, CrLf({"'->ProfileClass=OffsetSinSpeedCurve"})) +
                     Sector(4, CrLf({"'->ProfileClass=OffsetSinCurve"})) +
                     Sector(5, CrLf({"'->ProfileClass=SinConstCurve"})) +
                     Sector(6, CrLf({"'->ProfileClass=SinSpeedCurve"})) +
                     Sector(7, CrLf({"'->ProfileClass=SinCurve"})) + End,
                 {6, 5, 4, 3, 2, 1, 0}, 1000},
        ReadCase{"UnknownClassIsDropped",
                 Section + Sector(1, SineHeader) + Sector(2, CrLf({"'->ProfileClass=Spiral"})) +
                     Sector(3, CrLf({"'->ProfileClass=sincurve"})) + Sector(4, SineHeader) + End,
                 {0, 0}, 1000},
        ReadCase{"SectorWithoutStopLineIsNotCreated",
                 Section + Sector(1, SineHeader) + "'Start Pravix Sector2\r\n'->ProfileClass=SinCurve\r\n",
                 {0}, 1000},
        ReadCase{"ReadingEndsAtTheSectionStop",
                 Section + Sector(1, SineHeader) + End + Section + Sector(1, SineHeader) + End, {0}, 1000},
        ReadCase{"StopLineInsideASectorEndsReading",
                 Section + "'Start Pravix Sector1\r\n'->TableLength=3\r\n" + End + Sector(2, SineHeader),
                 {}, 1000},
        ReadCase{"WithoutSectionStopReadsToTheEnd",
                 Section + Sector(1, SineHeader) + Sector(2, SineHeader), {0, 0}, 1000},
        ReadCase{"NegativeTableStart", "'Start Pravix Section\r\ntablestart=-5\r\n" + Sector(1, SineHeader),
                 {0}, -5},
        ReadCase{"TableStartWithoutDigits", "'Start Pravix Section\r\ntablestart=x\r\n" + Sector(1, SineHeader),
                 {0}, 0},
        ReadCase{"TableStartAtTheEndOfTheFile", "'Start Pravix Section\r\ntablestart=77", {}, 77},
        ReadCase{"SmallestTableStart", "'Start Pravix Section\r\ntablestart=-9223372036854775808\r\n", {},
                 INT64_MIN},
        ReadCase{"LargestTableStart", "'Start Pravix Section\r\ntablestart=9223372036854775807\r\n", {},
                 INT64_MAX},
        // The digits end at the first other byte, which may begin the next marker.
        ReadCase{"MarkerRightAfterTheDigits",
                 "'Start Pravix Section\r\ntablestart=12'Start Pravix Sector1\r\n" + SineHeader +
                     "'Stop Pravix Sector1\r\n",
                 {0}, 12}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SectionReaderTest, OnlyTheFirst119CharactersOfALineCount) {
    // 119 characters make a valid number; the 120th would spoil it.
    const std::string key = "'->MoveDistance=1" + std::string(102, '0');
    // The key takes 16 characters up to and including the equals sign; the 1 and 102 zeros bring
    // it to 119, which puts the x below at position 120.
    ASSERT_EQ(key.size(), 119u);
    Read(Section + Sector(1, key + "x\r\n") + End);
    ASSERT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.First->MoveDistance, 1e102L);
}

// In Segment=1;10;5;2;S the fourth field sets the force and the letter gives kind 2, as C gives
// kind 1. The first and last lines leave the fourth field empty, so ForceSet is false there, and
// the second field of the last line arrives as X = 20.
TEST_F(SectionReaderTest, ThreeSegmentLinesGiveThreePoints) {
    Read(Section + Sector(1, CrLf({"'->ProfileClass=PiecewiseCurve", "'->Segment=0;0;0;;C",
                                   "'->Segment=1;10;5;2;S", "'->Segment=2;20;10;;"})) + End);
    ASSERT_EQ(Classes(), std::vector<int>{pcPiecewise});
    const TSector& s = *Profile.Sectors.First;
    ASSERT_EQ(s.PointCount(), 3);
    EXPECT_EQ(s.Points->SegmentKind, 1);
    EXPECT_FALSE(s.Points->ForceSet);
    EXPECT_EQ(s.Points->Next->SegmentKind, 2);
    EXPECT_TRUE(s.Points->Next->ForceSet);
    EXPECT_FALSE(s.LastPoint()->ForceSet);
    EXPECT_EQ(s.LastPoint()->X, 20);
}

TEST_F(SectionReaderTest, EveryCommentLineOfALongSectorIsKept) {
    std::string header = "'->ProfileClass=PiecewiseCurve\r\n";
    for (int i = 0; i < 700; ++i) header += "'->Segment=" + std::to_string(i) + ";" + std::to_string(i) + ";0;;L\r\n";
    // Placed after the 700 segments, so that reading the 9 shows that lines beyond them still
    // count.
    header += "'->TableLength=9\r\n";
    Read(Section + Sector(1, header) + End);
    ASSERT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.First->PointCount(), 700);
    EXPECT_EQ(Profile.Sectors.First->TableLength, 9);
}

TEST_F(SectionReaderTest, AClassThatRefusesLeavesNothingBehind) {
    // The sine class stores the distance before it meets the class word and refuses.
    Read(Section + Sector(1, CrLf({"'->MoveDistance=5", "'->ProfileClass=SinSpeedCurve"})) + End);
    ASSERT_EQ(Classes(), std::vector<int>{pcSinSpeed});
    // Not the 5 of the header: what the refusing class stored must not reach the sector that the
    // next class accepts.
    EXPECT_EQ(Profile.Sectors.First->MoveDistance, 100);
}

TEST_F(SectionReaderTest, SectorsBeyondTheHundredthAreSkipped) {
    std::string bytes = Section;
    // Up to 100 the distance equals the sector number, while 101 and 102 carry 999. Had one of
    // these replaced the hundredth sector, the check of its distance would show it.
    for (int i = 1; i <= 102; ++i)
        bytes += Sector(i, "'->MoveDistance=" + std::to_string(i > 100 ? 999 : i) + "\r\n");
    const TSectionReadResult r = Read(bytes + End);
    EXPECT_EQ(Profile.Sectors.SectorCount, 100);
    EXPECT_EQ(r.SectorsSkipped, 2);
    // Opening reports them, once for all.
    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(Profile.Sectors.SectorAt(100)->MoveDistance, 100);
    EXPECT_EQ(Profile.Sectors.SectorAt(100)->Next, nullptr);
}

TEST_F(SectionReaderTest, ConversionErrorDropsItsSectorAndKeepsTheOnesBefore) {
    // Line 1 section, 2 tablestart, sector 1 on lines 3-9, sector 2 on lines 11-17.
    const std::string bytes = Section + Sector(1, SineHeader) +
                              Sector(2, CrLf({"'->ProfileClass=SinCurve", "'->MoveDistance=12,5x"})) +
                              Sector(3, SineHeader) + End;
    try {
        Read(bytes);
        FAIL() << "no conversion error";
    } catch (const TConversionError& e) {
        EXPECT_EQ(e.LineNumber, 13);
        EXPECT_EQ(e.Value, "12,5x");
        EXPECT_STREQ(e.what(), "Line 13: '12,5x' is not a valid floating point value");
    }
    // Sector 1 was complete when the error came, and sector 3 was not reached, because the
    // exception ends the read.
    EXPECT_EQ(Classes(), std::vector<int>{pcSin});
    EXPECT_EQ(Profile.Sectors.First->TableLength, 3);
}

TEST_F(SectionReaderTest, ABadNumberAfterLongTablesNamesItsLine) {
    // Table lines are passed over whole, before the section and inside a sector,
    // with either line end; the count of lines must not lose one of them.
    std::string table;
    // Each line has over 200 characters, more than the 119 that count, and every third one ends in
    // LF alone.
    for (int i = 0; i < 2000; ++i)
        table += "TABLE(tablestart + " + std::to_string(i * 8) + std::string(200, '1') +
                 (i % 3 == 0 ? ")\n" : ")\r\n");
    const std::string bytes = "x = 1\n" + table + "' before\r\n" + Section + Sector(1, SineHeader + table) +
                              Sector(2, "'->MoveDistance=5\n" + table + "\r\n\n'->TableLength=many\r\n") + End;
    const std::size_t at = bytes.find("'->TableLength=many");
    // Both kinds of line end contain one LF, so the LFs before the bad line plus one give its
    // number. The table occurs three times ahead of it, which puts 6000 long lines into the count.
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
    for (std::size_t block : {0, 1, 5, 512, 4096}) {
        try {
            Read(bytes, block);
            FAIL() << "no conversion error, block " << block;
        } catch (const TConversionError& e) {
            EXPECT_EQ(e.LineNumber, line) << "block " << block;
            EXPECT_STREQ(e.what(), ("Line " + std::to_string(line) + ": 'many' is not a valid integer value").c_str());
        }
        // Sector 2 is dropped whole, although its distance was valid and stood before the bad
        // length.
        EXPECT_EQ(Classes(), std::vector<int>{pcSin});
    }
}

TEST_F(SectionReaderTest, TableStartTooLongIsAConversionError) {
    for (const std::string& digits : {std::string("9223372036854775808"), std::string("-9223372036854775809"), std::string(400, '9')}) {
        try {
            Read("' x\r\n'Start Pravix Section\r\ntablestart=" + digits + "\r\n" + Sector(1, SineHeader));
            FAIL() << digits;
        } catch (const TConversionError& e) {
            EXPECT_EQ(e.LineNumber, 3);
            // The error may carry a shortened value, so only the first ten characters are
            // compared; the size check rules out that all 400 digits are repeated.
            EXPECT_EQ(e.Value.substr(0, 10), digits.substr(0, 10));
            EXPECT_LE(e.Value.size(), 43u);
        }
        EXPECT_EQ(Profile.Sectors.SectorCount, 0);
    }
}
