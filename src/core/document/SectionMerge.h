// Putting a newly written section into the text of an existing program file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "fileformat/ByteSink.h"
#include "document/SectionReader.h"

namespace pravix {

enum class TMergeOutcome {
    Replaced,    // the old section gave way to the new one
    Appended,    // the file had no section; the new one follows its text
    NoStopLine,  // the old section has no end line; what was written must be thrown away
};

// Streams the bytes of an existing file, handed over in blocks of any size, into
// `out` byte for byte, except that the first section (from its start marker to the
// end of its stop line, that is a line that begins with the stop marker, up to and
// including its LF) becomes what `writeSection` writes. The reader finds the same
// stop line (TMarkerLineScan). The byte after the start marker (the CR of its
// line) goes with the old section. A stop line at the very end of the file may
// lack its line end.
// A section appended to a file whose last line has no line end first gets CR LF,
// so that its start marker begins a line and is found again.
class TSectionMerge {
public:
    TSectionMerge(TByteSink& out, std::function<void(TByteSink&)> writeSection);

    void Feed(std::string_view bytes);
    // The end of the old file; appends the section if it is not written yet.
    // NoStopLine: an old section without its end would lose everything after its
    // start, so the caller must not keep the output.
    TMergeOutcome Finish();

private:
    void CopyUserBytes(std::string_view bytes);
    void WriteSectionOnce();

    TByteSink& Out;
    std::function<void(TByteSink&)> WriteSection;
    enum class TState { Before, MarkerEnd, OldSection, StopLine, After } State = TState::Before;
    TMarkerScan Start;
    TMarkerLineScan Stop;
    std::string Copy;     // user bytes of the current block not yet written
    char LastCopied = '\n';  // an empty file needs no line end before the section
};

// What merging a section into `old` would give, without writing anything.
TMergeOutcome MergeOutcomeOf(std::string_view old);

}  // namespace pravix
