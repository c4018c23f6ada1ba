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
// so "''Start" does not hold "'Start". Reading and saving both find markers this
// way, so they always agree on where a section begins and ends.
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

// Only this many characters of a line in a sector count.
constexpr std::size_t ReadLineLength = 119;

// The most table points all sectors of an opened file may hold together. Listing,
// drawing and saving sample every point, so a few sectors near their own limit
// would already exhaust memory.
constexpr std::int64_t MaxFileTablePoints = 20000000;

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
};

// Reads a section from bytes handed over in blocks of any size; a marker or line
// split between two blocks is read as if it came in one. A line ends at CR (the
// rest up to its LF is not read) or at an LF alone, so files whose line ends were
// turned into LF read as their CR LF originals. Each valid sector is inserted
// after the current one; sectors beyond the list's limit are counted and skipped
// without a word, for the caller to report once. A malformed header number throws
// TConversionError naming its line; the sector that held it is dropped and every
// sector before it stays. Reading ends at the section's stop line; a later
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
    void EndUnitsText();

    TSectors& Sectors;
    const TCurveSet& Laws;
    TSectionReadResult Outcome;
    TState State = TState::SectionStart;
    TMarkerScan SectionStartScan;
    TMarkerScan TableStartScan;
    TMarkerScan SectorStartScan;
    TMarkerScan SectionStopScan;
    TMarkerScan UnitsScan;
    bool SectorBegun = false;  // the units line counts only before the first sector
    int LineNumber = 1;  // of the byte being read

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
