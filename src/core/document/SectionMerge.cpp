#include "document/SectionMerge.h"

#include "fileformat/HeaderFormat.h"

namespace pravix {

TSectionMerge::TSectionMerge(TByteSink& out, std::function<void(TByteSink&)> writeSection)
    : Out(out),
      WriteSection(std::move(writeSection)),
      Start(SectionStartMarker),
      Stop(SectionStopMarker, false) {}

void TSectionMerge::CopyUserBytes(std::string_view bytes) {
    // Taking back() of an empty view is undefined, and LastCopied must keep its earlier value.
    if (bytes.empty()) return;
    Copy.append(bytes);
    LastCopied = bytes.back();
}

void TSectionMerge::WriteSectionOnce() {
    // The user's text collected so far has to go out first to stay ahead of the section.
    Out.Write(Copy);
    Copy.clear();
    WriteSection(Out);
}

void TSectionMerge::Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (State) {
            case TState::Before: {
                // Up to the next byte that could begin the start marker, all is the
                // user's: copied at once rather than byte by byte.
                if (Start.Pending() == 0 && c != Start.Text()[0]) {
                    const std::size_t next = bytes.find(Start.Text()[0], i + 1);
                    const std::size_t upTo = next == std::string_view::npos ? bytes.size() : next;
                    CopyUserBytes(bytes.substr(i, upTo - i));
                    i = upTo - 1;
                    break;
                }
                const std::size_t pending = Start.Pending();
                if (Start.Feed(c)) {
                    State = TState::MarkerEnd;
                } else if (Start.Pending() == 0) {
                    // The partial match failed: its bytes and this one are the user's.
                    CopyUserBytes(std::string_view(Start.Text()).substr(0, pending));
                    CopyUserBytes(std::string_view(&c, 1));
                }
                break;
            }
            case TState::MarkerEnd:
                WriteSectionOnce();
                State = TState::OldSection;
                break;
            case TState::OldSection:
                if (Stop.Feed(c)) {
                    State = TState::StopLine;
                } else if (Stop.Pending() == 0 && c != '\n') {
                    // Inside a line that is no stop line: the old bytes up to its
                    // line feed go at once (fed one by one, none would change the
                    // scan, which waits for a line's start).
                    const std::size_t next = bytes.find('\n', i + 1);
                    const std::size_t upTo = next == std::string_view::npos ? bytes.size() : next;
                    Stop.Skipped(bytes.substr(i + 1, upTo - i - 1));
                    i = upTo - 1;
                }
                break;
            case TState::StopLine: {
                // Text after the marker belongs to the stop line, up to its line end.
                const std::size_t end = bytes.find('\n', i);
                if (end == std::string_view::npos) {
                    i = bytes.size() - 1;
                } else {
                    i = end;
                    State = TState::After;
                }
                break;
            }
            case TState::After:
                Out.Write(bytes.substr(i));
                return;
        }
    }
    Out.Write(Copy);
    Copy.clear();
}

TMergeOutcome TSectionMerge::Finish() {
    switch (State) {
        case TState::Before:
            CopyUserBytes(std::string_view(Start.Text()).substr(0, Start.Pending()));
            [[fallthrough]];
        case TState::MarkerEnd:
            // No start marker, or the file ends right after it.
            if (LastCopied == '\r')
                CopyUserBytes("\n");
            else if (LastCopied != '\n')
                CopyUserBytes("\r\n");
            WriteSectionOnce();
            State = TState::After;
            return TMergeOutcome::Appended;
        case TState::OldSection: return TMergeOutcome::NoStopLine;
        case TState::StopLine:
            // A stop line that ends the file without its line end loses nothing.
            State = TState::After;
            return TMergeOutcome::Replaced;
        case TState::After:
            break;
    }
    return TMergeOutcome::Replaced;
}

TMergeOutcome MergeOutcomeOf(std::string_view old) {
    TNullSink none;
    TSectionMerge merge(none, [](TByteSink&) {});
    merge.Feed(old);
    return merge.Finish();
}

}  // namespace pravix
