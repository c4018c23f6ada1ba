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

constexpr const char* ClassKey = "'->ProfileClass=";

// A word from the file as a message shows it: no longer than a message line
// holds, its control characters written out.
std::string ShownText(const std::string& word) {
    constexpr std::size_t MaxShown = 40;
    if (word.size() <= MaxShown) return ControlCharactersShown(word);
    return ControlCharactersShown(std::string_view(word).substr(0, MaxShown)) + "...";
}

// The magnitude of the most negative 64-bit value: no larger count of digits is read.
constexpr std::uint64_t MagnitudeLimit = std::uint64_t{1} << 63;

}  // namespace

TSectionReader::TSectionReader(TSectors& sectors, const TCurveSet& laws)
    : Sectors(sectors),
      Laws(laws),
      SectionStartScan(SectionStartMarker),
      TableStartScan("tablestart="),
      SectorStartScan(SectorStartMarker),
      SectionStopScan(SectionStopMarker, false),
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
                if (SectorStartScan.Pending() == 0 && SectionStopScan.Pending() == 0 && UnitsScan.Pending() == 0) {
                    const char* const from = p;
                    p = SkipToQuote(p, end);
                    SectionStopScan.Skipped(std::string_view(from, p - from));
                }
                if (p < end) Step(*p++);
                break;
            default:
                Step(*p++);
                break;
        }
    }
}

const char* TSectionReader::SkipToLineFeed(const char* p, const char* end) {
    // The lines that follow and do not begin with "'" (the table lines, nearly all
    // of a large file) are passed over here too, as ReadLineText would pass them.
    for (;;) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lf) return end;
        ++LineNumber;
        p = lf + 1;
        if (p == end || *p == '\'') {
            BeginLine();
            return p;
        }
    }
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
    if (State == TState::SectorStart) SectionStopScan.Reset(true);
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

bool TSectionReader::InSector() const {
    return State == TState::SkipMarkerLine || State == TState::LineText || State == TState::SkipLineEnd;
}

void TSectionReader::Finish() {
    if (State == TState::TableDigits) EndTableDigits();
    if (State == TState::UnitsText) EndUnitsText(false);
    // A last line without its line end still counts: it may be the stop line.
    if (State == TState::LineText) EndLine();
    if (InSector()) LoseSector(TSectorLossKind::CutShort);
}

void TSectionReader::BeginSector() {
    State = TState::SkipMarkerLine;
    SectorNumber = ++Outcome.SectorStarts;
    Header.clear();
    HeaderLineNumbers.clear();
}

void TSectionReader::LoseSector(TSectorLossKind kind, std::string classWord) {
    Outcome.Losses.push_back({SectorNumber, kind, std::move(classWord)});
    Header.clear();
    HeaderLineNumbers.clear();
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
            // A sector before any "tablestart=" is read as a sector: the initial
            // value is missing, not the sector.
            const bool sector = SectorStartScan.Feed(c);
            if (stop) {
                State = TState::Done;
            } else if (sector) {
                BeginSector();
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
                EndUnitsText(c == '\n');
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
    SectionStopScan.Reset(false);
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

void TSectionReader::EndUnitsText(bool atLineStart) {
    State = TState::SectorStart;
    Outcome.UnitsFound = true;
    SectorStartScan.Reset();
    SectionStopScan.Reset(atLineStart);
    UnitsScan.Reset();
}

void TSectionReader::SectorStartByte(char c) {
    const bool stop = SectionStopScan.Feed(c);
    const bool start = SectorStartScan.Feed(c);
    const bool units = Outcome.SectorStarts == 0 && UnitsScan.Feed(c);
    if (stop) {
        State = TState::Done;
    } else if (units) {
        State = TState::UnitsText;
        Outcome.UnitsText.clear();
    } else if (start) {
        BeginSector();
    }
}

void TSectionReader::EndLine() {
    State = TState::SkipLineEnd;
    if (Line.empty() || Line[0] != '\'') return;  // table and move commands
    if (StartsMarkerLine(Line, SectorStopMarker)) {
        State = TState::SectorStart;
        SectorStartScan.Reset();
        // The stop line's line end comes next, or came with it (the caller says).
        SectionStopScan.Reset(false);
        EndSector();
    } else if (StartsMarkerLine(Line, SectionStopMarker)) {
        // A sector without its stop line is not created, and nothing after the
        // section belongs to it.
        LoseSector(TSectorLossKind::NoStopLine);
        State = TState::Done;
    } else if (StartsMarkerLine(Line, SectorStartMarker)) {
        // The sector before lost its stop line: it ends here, and the one that
        // starts here is read as if nothing had happened to its neighbour.
        LoseSector(TSectorLossKind::NoStopLine);
        BeginSector();
        State = TState::SkipLineEnd;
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
        LoseSector(TSectorLossKind::BeyondLimit);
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
    std::string classWord;
    for (const std::string& line : lines)
        if (StartsWith(line, ClassKey)) classWord = line.substr(std::strlen(ClassKey));
    LoseSector(TSectorLossKind::NoClass, std::move(classWord));
}

std::string SectorLossText(const TSectorLoss& loss) {
    const std::string sector = "sector " + std::to_string(loss.Number);
    switch (loss.Kind) {
        case TSectorLossKind::NoStopLine: return sector + " has no stop line: skipped";
        case TSectorLossKind::CutShort: return sector + " is cut short by the end of the file: skipped";
        case TSectorLossKind::NoClass:
            if (loss.ClassWord.empty()) return sector + " has a header no class reads: skipped";
            return sector + " has the unknown class '" + ShownText(loss.ClassWord) + "': skipped";
        case TSectorLossKind::BeyondLimit:
            return sector + " is beyond the " + std::to_string(MaxSectors) + "th: skipped";
    }
    return sector + ": skipped";
}

std::string SectorLossesText(const std::vector<TSectorLoss>& losses, std::size_t shown) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < losses.size(); ++i) {
        const TSectorLoss& loss = losses[i];
        std::size_t last = i;
        while (loss.Kind == TSectorLossKind::BeyondLimit && last + 1 < losses.size() &&
               losses[last + 1].Kind == TSectorLossKind::BeyondLimit &&
               losses[last + 1].Number == losses[last].Number + 1)
            ++last;
        if (last > i) {
            lines.push_back("sectors " + std::to_string(loss.Number) + " to " +
                            std::to_string(losses[last].Number) + " are beyond the " +
                            std::to_string(MaxSectors) + "th: skipped");
            i = last;
        } else {
            lines.push_back(SectorLossText(loss));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < shown; ++i) text += (i ? "\n" : "") + lines[i];
    if (lines.size() > shown) text += "\nand " + std::to_string(lines.size() - shown) + " more";
    return text;
}

TSectionReadResult ReadSection(std::string_view bytes, TSectors& sectors, const TCurveSet& laws) {
    TSectionReader reader(sectors, laws);
    reader.Feed(bytes);
    reader.Finish();
    return reader.Result();
}

}  // namespace pravix
