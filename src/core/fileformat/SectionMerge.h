// Putting a newly written section into the text of an existing program file.
#pragma once

#include <string>
#include <string_view>

namespace pravix {

enum class TMergeOutcome {
    Replaced,    // the old section gave way to the new one
    Appended,    // the file had no section; the new one follows its text
    NoStopLine,  // the old section has no end line; nothing was produced
};

// Copies `old` into `out` byte for byte, except that the first section (from its
// start marker to its stop line with CR LF) becomes `section`. The byte after the
// start marker (the CR of its line) goes with the old section. A section whose
// stop line is missing is not replaced: everything after its start would be lost.
// A stop line at the very end of the file may lack its CR LF.
TMergeOutcome MergeSection(std::string_view old, std::string_view section, std::string& out);

}  // namespace pravix
