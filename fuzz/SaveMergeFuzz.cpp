// Saves a profile into any bytes as the existing target file, the way a save
// streams it, and checks the result: the user's text outside the old section is
// kept byte for byte, the saved file opens to the section that was written, and
// saving the same profile again changes nothing. The profile is the one the bytes
// themselves hold (a user opens a file and saves it back), once written and read
// so that its values are those a file can hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "fileformat/HeaderFormat.h"
#include "document/SectionMerge.h"

using namespace pravix;
using namespace pravix::fuzz;

namespace {

struct TMerged {
    std::string Bytes;
    TMergeOutcome Outcome;
};

TMerged Merge(TProfile& profile, std::string_view old, const std::vector<std::size_t>& cuts) {
    TStringSink out;
    TListing work;
    TSectionMerge merge(out, [&](TByteSink& file) { profile.WriteSection(file, work); });
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        merge.Feed(old.substr(from, cut - from));
        from = cut;
    }
    merge.Feed(old.substr(from));
    const TMergeOutcome outcome = merge.Finish();
    return {std::move(out.Text), outcome};
}

// A profile whose section reads back to itself: the bytes' own if they hold a
// usable one, else one default sector.
std::string PrepareProfile(TProfile& profile, std::string_view bytes, TPrompts& prompts) {
    TProfile read(prompts);
    ReadInto(read, bytes, {});
    std::string first;
    if (read.Sectors.SectorCount == 0 || TablePointsOf(read) > MaxFuzzTablePoints || !WriteAfterUpdate(read, first)) {
        read.Sectors.DeleteAllSectors();
        read.Sectors.InsertSectorAfter();
        WriteAfterUpdate(read, first);
    }
    ReadInto(profile, first, {});
    std::string section;
    Check(WriteAfterUpdate(profile, section), "a written section is refused once read back", first);
    return section;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TSilentPrompts prompts;
    TProfile profile(prompts);
    const std::string section = PrepareProfile(profile, bytes, prompts);

    const TMerged saved = Merge(profile, bytes, {});
    Check(MergeOutcomeOf(bytes) == saved.Outcome, "the outcome told beforehand is not the save's");
    const TMerged inBlocks = Merge(profile, bytes, CutsFor(bytes));
    Check(inBlocks.Bytes == saved.Bytes && inBlocks.Outcome == saved.Outcome,
          "saving from blocks differs from saving at once", saved.Bytes);
    // The save refuses such a file and leaves it alone.
    if (saved.Outcome == TMergeOutcome::NoStopLine) return 0;

    // Where the user's text ends: the old section begins at the first start marker.
    const std::string_view marker = SectionStartMarker;
    TMarkerScan scan(SectionStartMarker);
    std::size_t markerEnd = std::string_view::npos;
    for (std::size_t i = 0; i < size && markerEnd == std::string_view::npos; ++i)
        if (scan.Feed(bytes[i])) markerEnd = i + 1;

    if (saved.Outcome == TMergeOutcome::Appended) {
        // No section, or only its start marker at the very end of the file.
        Check(markerEnd == std::string_view::npos || markerEnd == size, "a section was appended, not replaced");
        std::string expected(bytes.substr(0, markerEnd == size ? size - marker.size() : size));
        if (!expected.empty() && expected.back() == '\r')
            expected += '\n';
        else if (!expected.empty() && expected.back() != '\n')
            expected += "\r\n";
        expected += section;
        Check(saved.Bytes == expected, "an appended section does not follow the user's text", saved.Bytes);
    } else {
        Check(markerEnd != std::string_view::npos, "a section replaced where the file has none");
        const std::size_t at = markerEnd - marker.size();
        Check(saved.Bytes.compare(0, at, bytes.substr(0, at)) == 0, "the text before the section changed",
              saved.Bytes);
        Check(saved.Bytes.compare(at, section.size(), section) == 0, "the section is not where the old one was",
              saved.Bytes);
        const std::string_view after = std::string_view(saved.Bytes).substr(at + section.size());
        Check(EndsWith(bytes, after), "the text after the section changed", saved.Bytes);
        std::string_view old = bytes.substr(at, size - after.size() - at);
        // What was dropped ends with the first line after the start marker's own
        // that begins with the stop marker, with its line end unless the file ends.
        Check(after.empty() || EndsWith(old, "\n"), "the save dropped part of a line", std::string(old));
        if (EndsWith(old, "\n")) old.remove_suffix(1);
        std::vector<std::string_view> lines;
        for (std::size_t from = 0;;) {
            const std::size_t lf = old.find('\n', from);
            lines.push_back(old.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from));
            if (lf == std::string_view::npos) break;
            from = lf + 1;
        }
        Check(lines.size() >= 2 && StartsMarkerLine(lines.back(), SectionStopMarker),
              "what the save dropped does not end with the old section's stop line", std::string(old));
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            Check(!StartsMarkerLine(lines[i], SectionStopMarker), "the save went past the old section's stop line",
                  std::string(old));
    }

    TProfile opened(prompts);
    const std::string reading = ReadInto(opened, saved.Bytes, CutsFor(saved.Bytes));
    Check(reading.rfind("error", 0) != 0, "the saved file does not open", reading);
    std::string reopened;
    Check(WriteAfterUpdate(opened, reopened), "the saved file's sectors are refused", reading);
    if (reopened != section) Fail("the saved file opens to another section", section + "\n----\n" + reopened);

    const TMerged twice = Merge(profile, saved.Bytes, {});
    Check(twice.Outcome == TMergeOutcome::Replaced, "a second save does not find the section the first wrote");
    if (twice.Bytes != saved.Bytes) Fail("a second save changes the file", saved.Bytes + "\n----\n" + twice.Bytes);
    return 0;
}
