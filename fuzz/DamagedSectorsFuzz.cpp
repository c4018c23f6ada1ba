// Damages the sectors of a program file the way files get damaged (a stop line
// lost, a class word misspelt, the file cut short, a stray start line, far more
// sectors than a profile holds) and reads it. Checks that no sector goes missing
// in silence: the sectors read and the sectors reported lost together make up
// every sector start line of the section, counted here line by line without the
// reader; that the report does not depend on how the bytes are cut into blocks;
// and that each loss names a sector that is there, in file order.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "fileformat/HeaderFormat.h"

using namespace pravix;
using namespace pravix::fuzz;

namespace {

const char* const Markers[] = {SectionStartMarker, SectionStopMarker, SectorStartMarker, SectorStopMarker};

bool Begins(std::string_view line, std::string_view marker) { return line.substr(0, marker.size()) == marker; }

// The reader finds a marker between sectors anywhere in a line, but a count made
// line by line sees only the ones that start a line; a marker inside a line is
// broken here, so that both count the same lines.
void BreakMarkersInsideLines(std::string& text) {
    for (const char* marker : Markers)
        for (std::size_t at = text.find(marker, 1); at != std::string::npos; at = text.find(marker, at + 1))
            if (text[at - 1] != '\n') text[at] = '#';
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1)
        lines.push_back(text.substr(from, lf + 1 - from));
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
}

// The indices of the lines that begin with `marker`.
std::vector<std::size_t> LinesWith(const std::vector<std::string>& lines, const char* marker) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (Begins(lines[i], marker)) found.push_back(i);
    return found;
}

// Applies one to four damages drawn from `random`.
std::string Damaged(std::string text, std::mt19937_64& random) {
    const int damages = 1 + static_cast<int>(random() % 4);
    for (int d = 0; d < damages; ++d) {
        std::vector<std::string> lines = Lines(text);
        const auto pick = [&](const char* marker) -> std::ptrdiff_t {
            const auto found = LinesWith(lines, marker);
            return found.empty() ? -1 : static_cast<std::ptrdiff_t>(found[random() % found.size()]);
        };
        switch (random() % 6) {
            case 0:  // a stop line lost
                if (const auto i = pick(SectorStopMarker); i >= 0) lines.erase(lines.begin() + i);
                break;
            case 1:  // a class word misspelt
                if (const auto i = pick("'->ProfileClass="); i >= 0) lines[i].insert(16, "x");
                break;
            case 2:  // the file cut short
                text = Joined(lines);
                if (!text.empty()) text.resize(random() % text.size());
                continue;
            case 3:  // a stray start line inside a sector
                if (!lines.empty())
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random() % lines.size()),
                                 std::string(SectorStartMarker) + "77\r\n");
                break;
            case 4: {  // one sector many times over, past the list's limit
                const auto i = pick(SectorStartMarker);
                if (i < 0) break;
                std::size_t end = static_cast<std::size_t>(i) + 1;
                while (end < lines.size() && !Begins(lines[end], SectorStopMarker) && end - i < 40) ++end;
                if (end < lines.size()) ++end;
                const std::vector<std::string> block(lines.begin() + i, lines.begin() + end);
                const int copies = 1 + static_cast<int>(random() % 120);
                for (int k = 0; k < copies; ++k) lines.insert(lines.begin() + end, block.begin(), block.end());
                break;
            }
            case 5:  // the section's stop line lost
                if (const auto i = pick(SectionStopMarker); i >= 0) lines.erase(lines.begin() + i);
                break;
        }
        text = Joined(lines);
    }
    return text;
}

// Sector start lines of the first section, counted line by line: from the line
// after the section's start to its stop line; up to `lastLine` (1-based) only.
int SectorStartLines(const std::string& text, int lastLine) {
    const std::vector<std::string> lines = Lines(text);
    int count = 0;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < lastLine; ++i) {
        if (!inSection) {
            inSection = Begins(lines[i], SectionStartMarker);
        } else if (Begins(lines[i], SectionStopMarker)) {
            break;
        } else if (Begins(lines[i], SectorStartMarker)) {
            ++count;
        }
    }
    return count;
}

struct TReading {
    TSectionReadResult Result;
    int ErrorLine = 0;  // of a malformed number, 0 without one
    std::string Print;
};

TReading Read(std::string_view bytes, const std::vector<std::size_t>& cuts) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    TSectionReader reader(profile.Sectors, profile.Laws);
    TReading reading;
    try {
        FeedInBlocks(reader, bytes, cuts);
    } catch (const TConversionError& e) {
        reading.ErrorLine = e.LineNumber;
    }
    reading.Result = reader.Result();
    const TSectionReadResult& r = reading.Result;
    reading.Print = "read " + std::to_string(r.SectorsRead) + " starts " + std::to_string(r.SectorStarts) +
                    " error " + std::to_string(reading.ErrorLine) + "\n" + SectorLossesText(r.Losses, 1000) + "\n";
    for (const TSectorList* s = profile.Sectors.First; s; s = s->Next) reading.Print += SectorPrint(*s);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    for (unsigned char c : text) seed = (seed ^ c) * 0x100000001b3ULL;
    std::mt19937_64 random(seed);
    BreakMarkersInsideLines(text);
    text = Damaged(std::move(text), random);
    BreakMarkersInsideLines(text);

    const TReading whole = Read(text, {});
    const TSectionReadResult& r = whole.Result;
    const int lost = static_cast<int>(r.Losses.size());
    Check(r.SectorsRead + lost == r.SectorStarts || whole.ErrorLine != 0,
          "the sectors read and the sectors lost are not every sector started", whole.Print);
    if (whole.ErrorLine == 0) {
        Check(r.SectorStarts == SectorStartLines(text, static_cast<int>(text.size()) + 1),
              "the reader met another count of sector start lines than the file holds", whole.Print);
    } else if (r.SectorStarts == 0) {
        // The initial table value was malformed: no sector came before it.
        Check(SectorStartLines(text, whole.ErrorLine) == 0, "a sector before a malformed table start", whole.Print);
    } else {
        // The sector that held the malformed number is neither read nor lost.
        Check(r.SectorsRead + lost + 1 == SectorStartLines(text, whole.ErrorLine),
              "the sectors up to a malformed number are not all accounted for", whole.Print);
    }
    int previous = 0;
    for (const TSectorLoss& loss : r.Losses) {
        Check(loss.Number > previous && loss.Number <= r.SectorStarts, "a loss out of order or out of range",
              whole.Print);
        previous = loss.Number;
    }
    Check(Read(text, CutsFor(text)).Print == whole.Print, "reading in blocks reports other losses", whole.Print);
    return 0;
}
