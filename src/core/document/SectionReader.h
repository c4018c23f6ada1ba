// Reading a profile back from the bytes of a program file, and the marker scan
// that reading and saving share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/CurveClasses.h"
#include "model/SectorList.h"

namespace pravix {

// Finds a marker in a byte stream one byte at a time. A mismatching byte starts
// the match again at the marker's first character without being compared with it,
// so "''Start" does not hold "'Start". Reading and saving both find the section's
// start this way, so they always agree on where a section begins.
class TMarkerScan {
public:
    explicit TMarkerScan(std::string marker) : Marker(std::move(marker)) {}
    // True when this byte completes the marker; the scan then starts afresh.
    bool Feed(char c) {
        if (c == Marker[Matched]) {
            if (++Matched == Marker.size()) {
                Matched = 0;
                return true;
            }
        } else {
            Matched = 0;
        }
        return false;
    }
    // Bytes of the marker matched so far.
    std::size_t Pending() const { return Matched; }
    const std::string& Text() const { return Marker; }
    void Reset() { Matched = 0; }

private:
    std::string Marker;
    std::size_t Matched = 0;
};

// Finds a marker at the very start of a line: after an LF, or at the first byte
// when the scan starts at a line's start. Whatever follows the marker on its line
// (a number, a blank, a comment) belongs to that line. Reading and saving find the
// section's stop line this way, and the reader's test of a sector's own lines
// (StartsMarkerLine) is the same rule, so the two never disagree on where a
// section ends.
class TMarkerLineScan {
public:
    TMarkerLineScan(std::string marker, bool atLineStart)
        : Marker(std::move(marker)), AtHead(atLineStart) {}
    // True when this byte completes the marker at the start of its line.
    bool Feed(char c) {
        if (c == '\n') {
            AtHead = true;
            Matched = 0;
            return false;
        }
        if (!AtHead) return false;
        if (c != Marker[Matched]) {
            AtHead = false;
            Matched = 0;
            return false;
        }
        if (++Matched < Marker.size()) return false;
        AtHead = false;
        Matched = 0;
        return true;
    }
    // Bytes passed over without Feed, none of them the marker's first byte.
    void Skipped(std::string_view bytes) {
        if (bytes.empty()) return;
        Matched = 0;
        AtHead = bytes.back() == '\n';
    }
    std::size_t Pending() const { return Matched; }
    void Reset(bool atLineStart) {
        AtHead = atLineStart;
        Matched = 0;
    }

private:
    std::string Marker;
    bool AtHead;
    std::size_t Matched = 0;
};

// Whether a line's text (from its first byte) is a marker line of `marker`.
inline bool StartsMarkerLine(std::string_view line, std::string_view marker) {
    return line.substr(0, marker.size()) == marker;
}

// Only this many characters of a line in a sector count.
constexpr std::size_t ReadLineLength = 119;

// The most table points all sectors of an opened file may hold together. Listing,
// drawing and saving sample every point, so a few sectors near their own limit
// would already exhaust memory.
constexpr std::int64_t MaxFileTablePoints = 20000000;

// Why a sector of the file is not in the list.
enum class TSectorLossKind {
    NoStopLine,   // the next sector or the section's end came first
    CutShort,     // the file ends inside it
    NoClass,      // no class reads its header (a misspelt class word)
    BeyondLimit,  // after the list's limit of sectors
};

struct TSectorLoss {
    int Number;  // its place among the section's sector start lines, from 1
    TSectorLossKind Kind;
    std::string ClassWord;  // NoClass: the word its header gives, if any
};

// "sector 3 has no stop line: skipped", as the user reads it.
std::string SectorLossText(const TSectorLoss& loss);
// Every loss, one a line; a run of sectors beyond the limit as one line, and at
// most `shown` lines in all, the rest counted.
std::string SectorLossesText(const std::vector<TSectorLoss>& losses, std::size_t shown = 10);

// What a read found besides the sectors.
struct TSectionReadResult {
    bool SectionFound = false;
    bool TableStartFound = false;
    std::int64_t TableStart = 0;  // the range of the profile's initial table value
    int SectorsRead = 0;     // valid sectors inserted
    int SectorsRefused = 0;  // complete sectors no class accepted
    int SectorsSkipped = 0;  // complete sectors after the list's limit, not read
    std::int64_t TablePoints = 0;  // the table lengths of the sectors read, summed
    // The value of the units line before the first sector, if there was one.
    bool UnitsFound = false;
    std::string UnitsText;
    int SectorStarts = 0;  // sector start lines met in the section
    // Every sector met and not read, in file order: with SectorsRead they make up
    // SectorStarts (a conversion error ends the reading, its sector uncounted).
    std::vector<TSectorLoss> Losses;
};

// Reads a section from bytes handed over in blocks of any size; a marker or line
// split between two blocks is read as if it came in one. A line ends at CR (the
// rest up to its LF is not read) or at an LF alone, so files whose line ends were
// turned into LF read as their CR LF originals. Each valid sector is inserted
// after the current one. A sector that cannot be read (no stop line before the
// next sector or the section's end, cut short by the file's end, no class for its
// header, beyond the list's limit) is skipped and noted in Losses, for the caller
// to report; the sectors after it are read as usual. A malformed header number
// throws TConversionError naming its line; the sector that held it is dropped and
// every sector before it stays. Reading ends at the section's stop line; a later
// section is the user's own text.
class TSectionReader {
public:
    TSectionReader(TSectors& sectors, const TCurveSet& laws);

    void Feed(const char* data, std::size_t size);
    void Feed(std::string_view bytes) { Feed(bytes.data(), bytes.size()); }
    // The end of the file: ends an initial table value that runs up to it.
    void Finish();
    // True once the stop line was read; further bytes are ignored.
    bool Done() const { return State == TState::Done; }
    const TSectionReadResult& Result() const { return Outcome; }

private:
    enum class TState {
        SectionStart,  // before the section: nothing is read
        TableStart,    // looking for "tablestart="
        TableDigits,   // the initial table value
        UnitsText,     // the value of the units line
        SectorStart,   // between sectors
        SkipMarkerLine,
        LineText,      // collecting a line of a sector up to its CR
        SkipLineEnd,   // after a CR, up to and including the LF
        Done,
    };

    void Step(char c);
    // Feed's readers of a sector's lines and of the text between markers: each
    // takes bytes from `p` in bulk, up to `end` at most, and returns where it stopped.
    const char* SkipToLineFeed(const char* p, const char* end);
    const char* ReadLineText(const char* p, const char* end);
    const char* SkipToQuote(const char* p, const char* end);
    void BeginLine();
    void SectorStartByte(char c);
    void EndLine();
    void EndSector();
    void EndTableDigits();
    void EndUnitsText(bool atLineStart);
    void BeginSector();
    void LoseSector(TSectorLossKind kind, std::string classWord = {});
    bool InSector() const;

    TSectors& Sectors;
    const TCurveSet& Laws;
    TSectionReadResult Outcome;
    TState State = TState::SectionStart;
    TMarkerScan SectionStartScan;
    TMarkerScan TableStartScan;
    TMarkerScan SectorStartScan;
    TMarkerLineScan SectionStopScan;
    TMarkerScan UnitsScan;
    int LineNumber = 1;  // of the byte being read
    int SectorNumber = 0;  // of the sector being read, among the start lines

    bool Negative = false;
    bool TooLong = false;
    std::uint64_t Digits = 0;
    std::string DigitText;

    std::string Line;
    int LineStart = 0;
    std::vector<std::string> Header;
    std::vector<int> HeaderLineNumbers;
};

// Reads the whole of `bytes` into the list.
TSectionReadResult ReadSection(std::string_view bytes, TSectors& sectors, const TCurveSet& laws);

}  // namespace pravix
