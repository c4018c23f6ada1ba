#include "document/SectionReader.h"

#include <algorithm>
#include <cstring>

#include "text/Conversion.h"
#include "fileformat/HeaderFormat.h"
#include "fileformat/UnitsLine.h"

namespace pravix {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Keeps an error message about a runaway digit string readable.
constexpr std::size_t MaxDigitTextShown = 40;

// The magnitude of the most negative 64-bit value: no larger count of digits is read.
constexpr std::uint64_t MagnitudeLimit = std::uint64_t{1} << 63;

}  // namespace

TSectionReader::TSectionReader(TSectors& sectors, const TCurveSet& laws)
    : Sectors(sectors),
      Laws(laws),
      SectionStartScan(SectionStartMarker),
      TableStartScan("tablestart="),
      SectorStartScan(SectorStartMarker),
      SectionStopScan(SectionStopMarker),
      UnitsScan(UnitsLineKey) {}

void TSectionReader::Feed(const char* data, std::size_t size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end && State != TState::Done) {
        switch (State) {
            case TState::SkipMarkerLine:
            case TState::SkipLineEnd:
                p = SkipToLineFeed(p, end);
                break;
            case TState::LineText:
                p = ReadLineText(p, end);
                break;
            case TState::SectionStart:
                if (SectionStartScan.Pending() == 0) p = SkipToQuote(p, end);
                if (p < end) Step(*p++);
                break;
            case TState::SectorStart:
                if (SectorStartScan.Pending() == 0 && SectionStopScan.Pending() == 0 && UnitsScan.Pending() == 0)
                    p = SkipToQuote(p, end);
                if (p < end) Step(*p++);
                break;
            default:
                Step(*p++);
                break;
        }
    }
}

const char* TSectionReader::SkipToLineFeed(const char* p, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (!lf) return end;
    ++LineNumber;
    BeginLine();
    return lf + 1;
}

const char* TSectionReader::ReadLineText(const char* p, const char* end) {
    // Only a comment line can hold a key or a stop line; the table and move lines,
    // nearly all of a large file, are passed over whole.
    if (Line.empty() && *p != '\'') {
        State = TState::SkipLineEnd;
        return p;
    }
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* const limit = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', limit - p));
    const char* const stop = cr ? cr : limit;
    Line.append(p, std::min<std::size_t>(stop - p, ReadLineLength - Line.size()));
    if (cr) {
        EndLine();
        return cr + 1;
    }
    if (!lf) return end;
    // Ended before the line feed is counted, as a CR would have ended it.
    EndLine();
    ++LineNumber;
    if (State == TState::SkipLineEnd) BeginLine();
    return lf + 1;
}

const char* TSectionReader::SkipToQuote(const char* p, const char* end) {
    // Every marker looked for between sectors and before the section starts with
    // "'", so with no match pending no other byte can change anything.
    const auto* quote = static_cast<const char*>(std::memchr(p, '\'', end - p));
    const char* const stop = quote ? quote : end;
    LineNumber += static_cast<int>(std::count(p, stop, '\n'));
    return stop;
}

void TSectionReader::BeginLine() {
    State = TState::LineText;
    Line.clear();
    LineStart = LineNumber;
}

void TSectionReader::Finish() {
    if (State == TState::TableDigits) EndTableDigits();
    if (State == TState::UnitsText) EndUnitsText();
}

void TSectionReader::Step(char c) {
    switch (State) {
        case TState::SectionStart:
            if (SectionStartScan.Feed(c)) {
                Outcome.SectionFound = true;
                State = TState::TableStart;
            }
            break;
        case TState::TableStart: {
            const bool stop = SectionStopScan.Feed(c);
            const bool found = TableStartScan.Feed(c);
            if (stop) {
                State = TState::Done;
            } else if (found) {
                State = TState::TableDigits;
                Negative = TooLong = false;
                Digits = 0;
                DigitText.clear();
            }
            break;
        }
        case TState::TableDigits:
            if (c == '-' && DigitText.empty()) {
                // The options accept a negative initial value and it is saved so.
                Negative = true;
                DigitText += c;
            } else if (c >= '0' && c <= '9') {
                if (DigitText.size() < MaxDigitTextShown) DigitText += c;
                const unsigned digit = static_cast<unsigned>(c - '0');
                if (!TooLong && Digits > (MagnitudeLimit - digit) / 10)
                    TooLong = true;
                else if (!TooLong)
                    Digits = Digits * 10 + digit;
            } else {
                EndTableDigits();
                // The byte that ends the number may already begin the next marker.
                SectorStartByte(c);
            }
            break;
        case TState::SectorStart:
            SectorStartByte(c);
            break;
        case TState::UnitsText:
            if (c == '\r' || c == '\n')
                EndUnitsText();
            else if (Outcome.UnitsText.size() < ReadLineLength)
                Outcome.UnitsText += c;
            break;
        default:
            // The lines of a sector are read in bulk by Feed.
            break;
    }
    if (c == '\n') ++LineNumber;
}

void TSectionReader::EndTableDigits() {
    State = TState::SectorStart;
    SectorStartScan.Reset();
    SectionStopScan.Reset();
    if (TooLong || (!Negative && Digits == MagnitudeLimit)) {
        std::string shown = DigitText.size() >= MaxDigitTextShown ? DigitText + "..." : DigitText;
        throw TConversionError("Line " + std::to_string(LineNumber) + ": '" + shown +
                                   "' is not a valid integer value",
                               shown, LineNumber);
    }
    // Two's complement: the negated magnitude fits even for the most negative value.
    const std::int64_t value =
        Negative ? static_cast<std::int64_t>(0 - Digits) : static_cast<std::int64_t>(Digits);
    Outcome.TableStartFound = true;
    Outcome.TableStart = value;
}

void TSectionReader::EndUnitsText() {
    State = TState::SectorStart;
    Outcome.UnitsFound = true;
    SectorStartScan.Reset();
    SectionStopScan.Reset();
    UnitsScan.Reset();
}

void TSectionReader::SectorStartByte(char c) {
    const bool stop = SectionStopScan.Feed(c);
    const bool start = SectorStartScan.Feed(c);
    const bool units = !SectorBegun && UnitsScan.Feed(c);
    if (stop) {
        State = TState::Done;
    } else if (units) {
        State = TState::UnitsText;
        Outcome.UnitsText.clear();
    } else if (start) {
        SectorBegun = true;
        State = TState::SkipMarkerLine;
        Header.clear();
        HeaderLineNumbers.clear();
    }
}

void TSectionReader::EndLine() {
    State = TState::SkipLineEnd;
    if (Line.empty() || Line[0] != '\'') return;  // table and move commands
    if (StartsWith(Line, SectorStopMarker)) {
        State = TState::SectorStart;
        SectorStartScan.Reset();
        SectionStopScan.Reset();
        EndSector();
    } else if (StartsWith(Line, SectionStopMarker)) {
        // A sector without its stop line is not created, and nothing after the
        // section belongs to it.
        State = TState::Done;
    } else {
        // Every comment line is kept, however many: a piecewise sector may hold
        // hundreds of points, and dropping some would silently change its curve.
        Header.push_back(Line);
        HeaderLineNumbers.push_back(LineStart);
    }
}

void TSectionReader::EndSector() {
    std::vector<std::string> lines = std::move(Header);
    std::vector<int> numbers = std::move(HeaderLineNumbers);
    Header.clear();
    HeaderLineNumbers.clear();
    // Beyond the list's limit a sector is only counted: the caller reports them all
    // at once, and the sectors already read stay as they are.
    if (Sectors.SectorCount >= MaxSectors) {
        ++Outcome.SectorsSkipped;
        return;
    }
    Sectors.InsertSectorAfter();
    for (int k = 0; k < ProfileClassCount; ++k) {
        // Each class reads into a fresh sector, so a class that refuses the header
        // leaves nothing of what it stored before refusing.
        TSector read;
        std::size_t reached = 0;
        bool accepted = false;
        try {
            accepted = Laws[k].ParseHeader(read, lines, reached);
        } catch (const TConversionError& e) {
            Sectors.DeleteCurrentSector();
            const int line = reached < numbers.size() ? numbers[reached] : LineNumber;
            throw TConversionError("Line " + std::to_string(line) + ": " + e.what(), e.Value, line);
        }
        if (accepted) {
            TSector& sector = *Sectors.Current;
            sector = read;
            sector.ProfileClass = k;
            ++Outcome.SectorsRead;
            Outcome.TablePoints += std::max<std::int64_t>(read.TableLength, 0);
            return;
        }
    }
    Sectors.DeleteCurrentSector();
    ++Outcome.SectorsRefused;
}

TSectionReadResult ReadSection(std::string_view bytes, TSectors& sectors, const TCurveSet& laws) {
    TSectionReader reader(sectors, laws);
    reader.Feed(bytes);
    reader.Finish();
    return reader.Result();
}

}  // namespace pravix
