// The program listing as the writers see it: lines appended in order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pravix {

class TListing {
public:
    virtual ~TListing() = default;
    virtual void Add(std::string line) { Lines_.push_back(std::move(line)); }
    // A line a writer built in a buffer it reuses: a listing that packs its lines
    // into bytes of its own takes it without a string of its own.
    virtual void AddText(std::string_view line) { Add(std::string(line)); }
    virtual void Clear() { Lines_.clear(); }
    // The window puts its caret at the start; a plain listing has none.
    virtual void CaretToStart() {}
    const std::vector<std::string>& Lines() const { return Lines_; }
    // The lines, leaving the listing empty.
    std::vector<std::string> TakeLines() { return std::exchange(Lines_, {}); }
    // All lines joined, each followed by `lineEnd`.
    std::string Text(const std::string& lineEnd = "\n") const;

private:
    std::vector<std::string> Lines_;
};

}  // namespace pravix
