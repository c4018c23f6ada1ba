// The program listing as the writers see it: lines appended in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pravix {

class TListing {
public:
    virtual ~TListing() = default;
    virtual void Add(std::string line) {
        Lines_.push_back(std::move(line));
        ++Changes_;
    }
    // A line a writer built in a buffer it reuses: a listing that packs its lines
    // into bytes of its own takes it without a string of its own.
    virtual void AddText(std::string_view line) { Add(std::string(line)); }
    virtual void Clear() {
        Lines_.clear();
        ++Changes_;
    }
    // The window puts its caret at the start; a plain listing has none.
    virtual void CaretToStart() {}
    const std::vector<std::string>& Lines() const { return Lines_; }
    // The lines, leaving the listing empty.
    std::vector<std::string> TakeLines() {
        ++Changes_;
        return std::exchange(Lines_, {});
    }
    // Counts what changed the lines, so that a writer can tell the listing still
    // holds what it wrote last.
    std::uint64_t Changes() const { return Changes_; }
    // All lines joined, each followed by `lineEnd`.
    std::string Text(const std::string& lineEnd = "\n") const;

private:
    // Each listing counts from a start of its own, so that one made where another
    // was destroyed is not taken for it.
    static std::uint64_t FreshCount() {
        static std::atomic<std::uint64_t> next{0};
        return next.fetch_add(1ULL << 32, std::memory_order_relaxed);
    }

    std::vector<std::string> Lines_;
    std::uint64_t Changes_ = FreshCount();
};

}  // namespace pravix
