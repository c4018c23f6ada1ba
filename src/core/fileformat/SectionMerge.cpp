#include "fileformat/SectionMerge.h"

#include <string_view>

#include "fileformat/HeaderFormat.h"
#include "fileformat/SectionReader.h"

namespace pravix {

TMergeOutcome MergeSection(std::string_view old, std::string_view section, std::string& out) {
    out.clear();
    out.reserve(old.size() + section.size());
    TMarkerScan start(SectionStartMarker);
    TMarkerScan stop(std::string(SectionStopMarker) + "\r\n");
    enum { Before, MarkerEnd, OldSection, After } state = Before;
    bool written = false;
    for (char c : old) {
        switch (state) {
            case Before: {
                const std::size_t pending = start.Pending();
                if (start.Feed(c)) {
                    state = MarkerEnd;
                } else if (start.Pending() == 0) {
                    // The partial match failed: its bytes and this one are the user's.
                    out.append(start.Text(), 0, pending);
                    out += c;
                }
                break;
            }
            case MarkerEnd:
                out.append(section);
                written = true;
                state = OldSection;
                break;
            case OldSection:
                if (stop.Feed(c)) state = After;
                break;
            case After:
                out += c;
                break;
        }
    }
    if (state == Before) out.append(start.Text(), 0, start.Pending());
    if (state == OldSection) {
        // A stop line that ends the file without its line end loses nothing.
        if (stop.Pending() >= std::string_view(SectionStopMarker).size()) return TMergeOutcome::Replaced;
        out.clear();
        return TMergeOutcome::NoStopLine;
    }
    if (!written) {
        // No start marker, or the file ends right after it.
        out.append(section);
        return TMergeOutcome::Appended;
    }
    return TMergeOutcome::Replaced;
}

}  // namespace pravix
