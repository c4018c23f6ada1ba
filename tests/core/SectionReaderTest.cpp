/*
 * Checks that a sector section embedded in a program text is read and merged the same way however
 * its bytes are cut into blocks. The reading tests build a text from small string pieces, feed it
 * to a TSectionReader through the fixture's Read, and compare the sector list it fills, the result
 * it returns or the TConversionError it throws. The marker tests run the reader and TSectionMerge
 * over the same bytes, since the two must agree on the line that ends the section. The fixture's
 * Profile is shared by the reads within one test, so Read empties it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "text/Conversion.h"
#include "document/SectionMerge.h"
#include "document/SectionReader.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::CrLf;
using pravix::testing::TRecordingPrompts;

namespace {

// Stands for a table start that was not found. It works only as long as no case puts this number
// behind tablestart= in its text; the negative case uses -5.
constexpr long long NotFound = -999;

class SectionReaderTest : public ::testing::Test {
protected:
    // Reads the bytes handed over in blocks of `block` bytes (0: all at once).
    TSectionReadResult Read(const std::string& bytes, std::size_t block = 0) {
        // Tests call Read in a loop over block sizes, so sectors left from the round before must
        // go. The list is cleared before reading and not after, because the callers look at it
        // once Read has returned or thrown.
        Profile.Sectors.DeleteAllSectors();
        TSectionReader reader(Profile.Sectors, Profile.Laws);
        // A step of 0 would never move the loop on. One more than the size makes the first step
        // pass the end, so a single Feed takes the whole text.
        if (block == 0) block = bytes.size() + 1;
        // substr stops at the end of the view, so the last block may be shorter than the others.
        for (std::size_t at = 0; at < bytes.size(); at += block)
            reader.Feed(std::string_view(bytes).substr(at, block));
        // Only here does the reader learn that no more bytes come. A text ending in tablestart=77
        // or in a stop line without its line end is settled by this call, so Result is asked for
        // afterwards.
        reader.Finish();
        return reader.Result();
    }
    std::vector<int> Classes() const {
        std::vector<int> out;
        for (auto* n = Profile.Sectors.First; n; n = n->Next) out.push_back(n->ProfileClass);
        return out;
    }
    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
};

// Gives a whole sector: start line, header, three lines of body with a blank one last, stop line.
// headerLines must bring its own line ends. The closing tablestart=tablestart+2 stands after the
// stop line and must not be taken for the section's initial value, which the cases expecting 1000
// or NotFound show.
std::string Sector(int number, const std::string& headerLines) {
    return "'Start Pravix Sector" + std::to_string(number) + "\r\n" + headerLines +
           "points = 3\r\nTABLE(tablestart,0,50,100)\r\n\r\n'Stop Pravix Sector" +
           std::to_string(number) + "\r\ntablestart=tablestart+2\r\n";
}

const std::string SineHeader = CrLf({"'->ProfileClass=SinCurve", "'->TableLength=3"});
const std::string Section = "'Start Pravix Section\r\ntablestart=1000\r\n";
const std::string End = "'Stop Pravix Section\r\n";

// One text and what reading it must give. Classes holds the class numbers in list order, so a
// dropped sector shows as a missing entry. TableStart is NotFound where no initial value is read.
// Name becomes part of the test's name and so must be unique and free of blanks.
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
        const TSectionReadResult r = Read(c.Bytes, block);
        EXPECT_EQ(Classes(), c.Classes) << "block " << block;
        // When nothing was found, TableStart is not looked at. This keeps a value of 0 that was
        // read, as for tablestart=x, apart from a missing line.
        EXPECT_EQ(r.TableStartFound ? r.TableStart : NotFound, c.TableStart) << "block " << block;
    }
}

// In MixedLineEnds sector 1 gives class 2 and sector 2 class 5, Spiral is no known class, and
// sector 4 follows the section's stop line, which leaves {2, 5}. In
// BrokenMatchSwallowsTheNextQuote the second quote arrives where a t is due: it breaks the match
// and is used up, so the marker behind it goes unseen. With a blank before that quote, the blank
// breaks the match and the quote can begin a new one.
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
        // Without its own line the initial value is missing, and both sectors are read.
        ReadCase{"MissingTableStartLine", "'Start Pravix Section\r\n" + Sector(1, SineHeader) + Sector(2, SineHeader),
                 {0, 0}, NotFound},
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

namespace {

// Five sine sectors of distances 1 to 5, the third one damaged by `damage`.
std::string FiveSectors(const std::function<std::string(std::string)>& damage) {
    // The user's own lines before and after the section show that text around it does not disturb
    // the count of sectors.
    std::string bytes = "' mine\r\n" + Section;
    for (int i = 1; i <= 5; ++i) {
        // The distance equals the sector's place, so the distances read back tell which sectors
        // survived: {1, 2, 4, 5} means that the third was lost and the fourth was still read.
        const std::string sector =
            Sector(i, "'->ProfileClass=SinCurve\r\n'->TableLength=3\r\n'->MoveDistance=" + std::to_string(i) + "\r\n");
        bytes += i == 3 ? damage(sector) : sector;
    }
    return bytes + End + "' mine too\r\n";
}

// Removes the first occurrence only. The part must be there: for a part that is not found, erase
// gets npos and throws std::out_of_range, so a mistyped case cannot pass unnoticed as an undamaged
// text.
std::string Without(std::string text, const std::string& part) {
    return text.erase(text.find(part), part.size());
}

// Losses is compared word for word, so a change to the wording of SectorLossesText must be carried
// over into the cases.
struct DamageCase {
    const char* Name;
    std::string Bytes;
    std::vector<int> Distances;  // of the sectors read
    std::string Losses;          // SectorLossesText
    int Starts;                  // sector start lines
};

class DamagedFileTest : public SectionReaderTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

// A damaged sector is named and skipped; the intact sectors around it are read.
TEST_P(DamagedFileTest, IntactSectorsAreReadAndTheDamagedOnesNamed) {
    const auto& c = GetParam();
    for (std::size_t block : {0, 1, 3, 19}) {
        const TSectionReadResult r = Read(c.Bytes, block);
        std::vector<int> distances;
        // The distances in these texts are small whole numbers, so the conversion to int loses
        // nothing.
        for (auto* n = Profile.Sectors.First; n; n = n->Next) distances.push_back(static_cast<int>(n->MoveDistance));
        EXPECT_EQ(distances, c.Distances) << "block " << block;
        EXPECT_EQ(SectorLossesText(r.Losses), c.Losses) << "block " << block;
        EXPECT_EQ(r.SectorStarts, c.Starts) << "block " << block;
        // A sector that was started is either read or listed as lost, none twice and none
        // forgotten: 4 + 1 = 5 with one damaged sector, 100 + 50 = 150 in the case beyond the
        // hundredth, although the text there names the fifty in a single phrase.
        EXPECT_EQ(r.SectorsRead + static_cast<int>(r.Losses.size()), r.SectorStarts) << "block " << block;
    }
}

// A missing stop line shows when the next start line or the section's stop line comes first, and
// the end of the file is reported in other words. In the case with the hole, sector 3 keeps just
// its start and class lines, and the start of sector 4 must still be recognised and not be
// swallowed as part of sector 3.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Intact", FiveSectors([](std::string s) { return s; }), {1, 2, 3, 4, 5}, "", 5},
        DamageCase{"StopLineRemoved", FiveSectors([](std::string s) { return Without(s, "'Stop Pravix Sector3\r\n"); }),
                   {1, 2, 4, 5}, "sector 3 has no stop line: skipped", 5},
        DamageCase{"HoleFromTheHeaderToTheNextSector",
                   FiveSectors([](std::string s) { return s.substr(0, s.find("'->TableLength")); }), {1, 2, 4, 5},
                   "sector 3 has no stop line: skipped", 5},
        DamageCase{"LfOnlyStopLineRemoved",
                   FiveSectors([](std::string s) { return Without(s, "'Stop Pravix Sector3\r\n") + "\n"; }),
                   {1, 2, 4, 5}, "sector 3 has no stop line: skipped", 5},
        DamageCase{"MisspeltClassWord",
                   FiveSectors([](std::string s) {
                       // Without works on a copy, so s still has the word and find gives its old
                       // place, which is where the gap now is in the shortened copy.
                       return Without(s, "SinCurve").insert(s.find("SinCurve"), "SinConstCurv");
                   }),
                   {1, 2, 4, 5}, "sector 3 has the unknown class 'SinConstCurv': skipped", 5},
        DamageCase{"ControlBytesInTheClassWord",
                   FiveSectors([](std::string s) {
                       // The length 5 counts three letters and two control bytes. The message must
                       // show these bytes as readable escapes, not pass them on raw.
                       return Without(s, "SinCurve").insert(s.find("SinCurve"), std::string("Sin\x01\x7f", 5));
                   }),
                   {1, 2, 4, 5}, "sector 3 has the unknown class 'Sin\\x01\\x7F': skipped", 5},
        DamageCase{"LastSectorBeforeTheSectionEndWithoutStop",
                   Without(FiveSectors([](std::string s) { return s; }), "'Stop Pravix Sector5\r\n"), {1, 2, 3, 4},
                   "sector 5 has no stop line: skipped", 5},
        DamageCase{"CutInTheLastSector",
                   [] {
                       const std::string all = FiveSectors([](std::string s) { return s; });
                       // Ten characters leave '->MoveDis as the last line, so the file ends inside
                       // a header line of a sector that has started.
                       return all.substr(0, all.find("'->MoveDistance=5") + 10);
                   }(),
                   {1, 2, 3, 4}, "sector 5 is cut short by the end of the file: skipped", 5},
        DamageCase{"CutRightAfterTheLastStartMarker",
                   [] {
                       const std::string all = FiveSectors([](std::string s) { return s; });
                       // The marker without its digit is 20 characters long, so the 5 is cut off.
                       // The loss is still expected to name sector 5, so the number has to come
                       // from counting the start lines and not from the text.
                       return all.substr(0, all.find("'Start Pravix Sector5") + 20);
                   }(),
                   {1, 2, 3, 4}, "sector 5 is cut short by the end of the file: skipped", 5},
        DamageCase{"StopLineEndsTheFileWithoutItsLineEnd",
                   [] {
                       const std::string all = FiveSectors([](std::string s) { return s; });
                       // Here 20 characters include the digit, as Stop is one letter shorter than
                       // Start. The stop line is complete but for its line end, and the sector
                       // counts as read.
                       return all.substr(0, all.find("'Stop Pravix Sector5") + 20);
                   }(),
                   {1, 2, 3, 4, 5}, "", 5},
        DamageCase{"BeyondTheHundredth",
                   [] {
                       std::string bytes = Section;
                       for (int i = 1; i <= 150; ++i)
                           bytes += Sector(i, "'->TableLength=3\r\n'->MoveDistance=" + std::to_string(i % 7) + "\r\n");
                       return bytes + End;
                   }(),
                   [] {
                       // Must repeat the i % 7 of the text above for the first hundred sectors.
                       // The changing values would show a sector that is missing or out of order,
                       // which a bare count would not.
                       std::vector<int> d;
                       for (int i = 1; i <= 100; ++i) d.push_back(i % 7);
                       return d;
                   }(),
                   "sectors 101 to 150 are beyond the 100th: skipped", 150}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SectionReaderTest, OnlyTheFirst119CharactersOfALineCount) {
    // 119 characters make a valid number; the 120th would spoil it.
    const std::string key = "'->MoveDistance=1" + std::string(102, '0');
    // Guards the border: 17 characters up to and including the 1, then 102 zeros. If the key had
    // another length, the x added below would no longer be the 120th character and the test would
    // check something else.
    ASSERT_EQ(key.size(), 119u);
    Read(Section + Sector(1, key + "x\r\n") + End);
    ASSERT_EQ(Profile.Sectors.SectorCount, 1);
    EXPECT_EQ(Profile.Sectors.First->MoveDistance, 1e102L);
}

TEST_F(SectionReaderTest, ThreeSegmentLinesGiveThreePoints) {
    // The second field of a segment line is X and the last its kind, with C read as 1 and S as 2.
    // The fourth may be empty, and ForceSet tells an empty field from one with a number, here the
    // 2 of the middle line.
    Read(Section + Sector(1, CrLf({"'->ProfileClass=PiecewiseCurve", "'->Segment=0;0;0;;C",
                                   "'->Segment=1;10;5;2;S", "'->Segment=2;20;10;;"})) + End);
    // Stops the test if no sector was read, since First is dereferenced next. The point count does
    // the same for the pointers that follow.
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
    // Stands after the 700 segment lines, so its value arrives only if the lines before it have
    // neither filled up a store nor ended the reading of the header.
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
    // 100 and not 5: the distance stored by the class that refused must not show in the sector
    // that the accepting class gives.
    EXPECT_EQ(Profile.Sectors.First->MoveDistance, 100);
}

TEST_F(SectionReaderTest, SectorsBeyondTheHundredthAreSkipped) {
    std::string bytes = Section;
    // Sectors 101 and 102 carry 999, so one of them taking the place of the hundredth would show
    // in its distance.
    for (int i = 1; i <= 102; ++i)
        bytes += Sector(i, "'->MoveDistance=" + std::to_string(i > 100 ? 999 : i) + "\r\n");
    const TSectionReadResult r = Read(bytes + End);
    EXPECT_EQ(Profile.Sectors.SectorCount, 100);
    EXPECT_EQ(r.SectorsSkipped, 2);
    // Opening reports them, once for all.
    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(Profile.Sectors.SectorAt(100)->MoveDistance, 100);
    // SectorAt counts from 1, so this is the last sector, and the list must end with it. A sector
    // linked in but not counted would be found here.
    EXPECT_EQ(Profile.Sectors.SectorAt(100)->Next, nullptr);
}

TEST_F(SectionReaderTest, ConversionErrorDropsItsSectorAndKeepsTheOnesBefore) {
    // Line 1 section, 2 tablestart, sector 1 on lines 3-9, sector 2 on lines 11-17.
    const std::string bytes = Section + Sector(1, SineHeader) +
                              Sector(2, CrLf({"'->ProfileClass=SinCurve", "'->MoveDistance=12,5x"})) +
                              Sector(3, SineHeader) + End;
    // FAIL returns from the test, so the checks after the block run only when the error was
    // thrown.
    try {
        Read(bytes);
        FAIL() << "no conversion error";
    } catch (const TConversionError& e) {
        EXPECT_EQ(e.LineNumber, 13);
        EXPECT_EQ(e.Value, "12,5x");
        EXPECT_STREQ(e.what(), "Line 13: '12,5x' is not a valid floating point value");
    }
    // A number that cannot be converted ends the reading, unlike a damaged sector, which is
    // skipped. Sector 3 is intact but is not read, and sector 2, already begun, must not stay in
    // the list.
    EXPECT_EQ(Classes(), std::vector<int>{pcSin});
    EXPECT_EQ(Profile.Sectors.First->TableLength, 3);
}

TEST_F(SectionReaderTest, ABadNumberAfterLongTablesNamesItsLine) {
    // Table lines are passed over whole, before the section and inside a sector,
    // with either line end; the count of lines must not lose one of them.
    std::string table;
    // Every third line ends in a line feed alone and the others in a carriage return and line
    // feed. The 200 digits make the lines long enough to span many of the small blocks.
    for (int i = 0; i < 2000; ++i)
        table += "TABLE(tablestart + " + std::to_string(i * 8) + std::string(200, '1') +
                 (i % 3 == 0 ? ")\n" : ")\r\n");
    const std::string bytes = "x = 1\n" + table + "' before\r\n" + Section + Sector(1, SineHeader + table) +
                              Sector(2, "'->MoveDistance=5\n" + table + "\r\n\n'->TableLength=many\r\n") + End;
    const std::size_t at = bytes.find("'->TableLength=many");
    // Both kinds of line end hold exactly one line feed, so the line feeds before the bad line
    // plus one give its number. The two empty lines just before it count as well.
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
    for (std::size_t block : {0, 1, 5, 512, 4096}) {
        try {
            Read(bytes, block);
            FAIL() << "no conversion error, block " << block;
        } catch (const TConversionError& e) {
            EXPECT_EQ(e.LineNumber, line) << "block " << block;
            EXPECT_STREQ(e.what(), ("Line " + std::to_string(line) + ": 'many' is not a valid integer value").c_str());
        }
        EXPECT_EQ(Classes(), std::vector<int>{pcSin});
    }
}

TEST_F(SectionReaderTest, TableStartTooLongIsAConversionError) {
    // The first two lie one beyond the ends of the 64-bit range, whose limits themselves are read
    // by the cases LargestTableStart and SmallestTableStart. The 400 digits check that a very long
    // value is cut down before it goes into the error: it starts like the digits but has at most
    // 43 characters.
    for (const std::string& digits : {std::string("9223372036854775808"), std::string("-9223372036854775809"), std::string(400, '9')}) {
        try {
            Read("' x\r\n'Start Pravix Section\r\ntablestart=" + digits + "\r\n" + Sector(1, SineHeader));
            FAIL() << digits;
        } catch (const TConversionError& e) {
            EXPECT_EQ(e.LineNumber, 3);
            EXPECT_EQ(e.Value.substr(0, 10), digits.substr(0, 10));
            EXPECT_LE(e.Value.size(), 43u);
        }
        EXPECT_EQ(Profile.Sectors.SectorCount, 0);
    }
}

namespace {

// EndsTheSection is the one answer expected from both the reader and the merge.
struct MarkerLineCase {
    const char* Name;
    std::string Line;  // with its line end
    bool EndsTheSection;
};

class MarkerLineTest : public SectionReaderTest, public ::testing::WithParamInterface<MarkerLineCase> {};

}  // namespace

// Reading and saving must agree on where the section ends, or a save would keep
// part of the old section as the user's text, or replace the user's text.
TEST_P(MarkerLineTest, ReaderAndMergeFindTheSameStopLine) {
    const auto& c = GetParam();
    // The distance 22 occurs in this sector only, so finding it in the list proves that the reader
    // went on past the line under test.
    const std::string second = Sector(2, CrLf({"'->MoveDistance=22"}));
    // If the line ends the section, all of this is the user's text and must survive the merge. If
    // not, the stop line within it ends the section, and just the last line is left.
    const std::string after = second + End + "' mine\r\n";
    const std::string places[] = {
        Section + Sector(1, SineHeader) + c.Line + after,                     // between sectors
        Section + "'Start Pravix Sector1\r\n'->TableLength=3\r\n" + c.Line + after,  // inside a sector
    };
    for (const std::string& bytes : places) {
        SCOPED_TRACE(bytes.substr(0, 90));
        for (std::size_t block : {0, 1, 7}) {
            Read(bytes, block);
            bool secondRead = false;
            for (auto* n = Profile.Sectors.First; n; n = n->Next) secondRead |= n->MoveDistance == 22;
            EXPECT_EQ(!secondRead, c.EndsTheSection) << "reader, block " << block;
        }
        TStringSink out;
        TSectionMerge merge(out, [](TByteSink& file) { file.Write("<new>\r\n"); });
        // Blocks of 5 bytes cut the 20 characters of the stop marker in several places, so the
        // merge has to carry a partial match from one block to the next.
        for (std::size_t at = 0; at < bytes.size(); at += 5) merge.Feed(std::string_view(bytes).substr(at, 5));
        // Holds whether or not the line under test ends the section, because the text behind it
        // has a stop line of its own.
        EXPECT_EQ(merge.Finish(), TMergeOutcome::Replaced);
        // The size is compared first: for a shorter output the unsigned subtraction would wrap
        // round, and compare would throw for a position past the end.
        const bool kept = out.Text.size() >= after.size() &&
                          out.Text.compare(out.Text.size() - after.size(), after.size(), after) == 0;
        EXPECT_EQ(kept, c.EndsTheSection) << "merge: " << out.Text;
    }
}

// The merge passes over long runs of bytes at once; cut into blocks of any size,
// byte by byte among them, it gives what it gives for the whole text.
TEST(SectionMergeTest, MergesTheSameWhateverTheBlocks) {
    const std::string line(300, 'x');
    // The texts put markers where cutting matters: between long runs, behind a broken match,
    // behind a doubled quote, after other text on the line and at the very end without a line end.
    // One text has sector markers but no section.
    const std::string texts[] = {
        line + "\r\n'Start Pravix Section\r\n" + line + "\r\nx 'Stop Pravix Section\r\n" + line +
            "\r\n'Stop Pravix Section ' end\r\n" + line + "\n",
        "'Start Pravix Sect'Start Pravix Section\r\n'Stop Pravix Sectio\n'Stop Pravix Section",
        "a\rb ''Start Pravix Section\r\nold\r'Stop Pravix Section\r\n'Stop Pravix Section\r\nz",
        line + "'Start Pravix Sector1\r\n" + line,
        "'Start Pravix Section\r\n" + line + "'Stop Pravix Section\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const auto merged = [&](std::size_t block) {
            TStringSink out;
            TSectionMerge merge(out, [](TByteSink& file) { file.Write("<new>\r\n"); });
            for (std::size_t at = 0; at < text.size(); at += block) merge.Feed(std::string_view(text).substr(at, block));
            // Finish comes before the text is taken, since the end of the input decides about a
            // marker that is still incomplete or lacks its line end. The outcome is returned too,
            // so that equal text with a different outcome also fails.
            const TMergeOutcome outcome = merge.Finish();
            return std::make_pair(out.Text, outcome);
        };
        const auto whole = merged(text.size());
        // 301 is one more than the length of a long line, so the cuts fall at a different place in
        // each line, while 1 and 2 split the markers themselves.
        for (std::size_t block : {1, 2, 7, 64, 301}) EXPECT_EQ(merged(block), whole) << block;
    }
}

// The marker must begin the line and match in letter case; what follows its 20 characters does not
// matter, so even Section2 ends the section. Sector9 agrees for 17 characters and differs at the
// 18th, which a comparison of a shorter beginning would miss.
INSTANTIATE_TEST_SUITE_P(
    Variants, MarkerLineTest,
    ::testing::Values(MarkerLineCase{"CrLf", "'Stop Pravix Section\r\n", true},
                      MarkerLineCase{"LfAlone", "'Stop Pravix Section\n", true},
                      MarkerLineCase{"TrailingBlank", "'Stop Pravix Section \r\n", true},
                      MarkerLineCase{"TrailingTab", "'Stop Pravix Section\t\n", true},
                      MarkerLineCase{"CommentAfterIt", "'Stop Pravix Section ' generated up to here\r\n", true},
                      MarkerLineCase{"NumberAfterIt", "'Stop Pravix Section2\r\n", true},
                      MarkerLineCase{"LeadingBlank", " 'Stop Pravix Section\r\n", false},
                      MarkerLineCase{"AfterCode", "x = 1 'Stop Pravix Section\r\n", false},
                      MarkerLineCase{"DoubledQuote", "''Stop Pravix Section\r\n", false},
                      MarkerLineCase{"LowerCase", "'stop pravix section\r\n", false},
                      MarkerLineCase{"Shortened", "'Stop Pravix Sectio\r\n", false},
                      MarkerLineCase{"CrInsideTheMarker", "'Stop Pravix Sect\rion\r\n", false},
                      MarkerLineCase{"SectorStopAlone", "'Stop Pravix Sector9\r\n", false}),
    [](const auto& info) { return std::string(info.param.Name); });
