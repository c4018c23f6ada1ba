// The controller's table memory as a run leaves it: each index's value, which
// sector wrote it last, and the places where two sectors disagree.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pravix {

// Indices from 0 up to this limit are held.
constexpr std::int64_t TableIndexLimit = std::int64_t{1} << 31;
// The memory holds indices in pages, as many as this many indices need: a run
// writing more is stopped, so that a program cannot take the machine's memory (one
// index costs 12 bytes), while a profile of 100 sectors of 100,000 points fits.
constexpr std::int64_t MaxTableValues = std::int64_t{1} << 24;

// Two sectors' values at one index differ when they differ by more than this share
// of their size: a formula's end and the next sector's start, each computed in
// doubles, may part in their last bits.
constexpr double OverlapTolerance = 1e-9;

// A run of indices that one sector wrote after another sector had written other
// values there.
struct TTableOverlap {
    int FirstSector = 0;  // the earlier writer
    int SecondSector = 0;
    std::int64_t FirstIndex = 0;
    std::int64_t LastIndex = 0;
    double LargestDifference = 0;
};

class TTableMemory {
public:
    static constexpr int Unwritten = -1;

    // Stores the value; `sector` is the writing sector's number, 0 outside one.
    // False, and nothing stored, when the index would need a page beyond
    // MaxTableValues.
    bool Write(std::int64_t index, double value, int sector);
    bool IsWritten(std::int64_t index) const;
    // The value at a written index.
    double Value(std::int64_t index) const;

    // Every written index in rising order with its value.
    void ForEachWritten(const std::function<void(std::int64_t index, double value)>& visit) const;

    const std::vector<TTableOverlap>& Overlaps() const { return Overlaps_; }

private:
    static constexpr int PageBits = 10;
    static constexpr std::int64_t PageSize = std::int64_t{1} << PageBits;
    struct TPage {
        std::array<double, PageSize> Values{};
        std::array<int, PageSize> Writer;
        TPage() { Writer.fill(Unwritten); }
    };
    const TPage* Find(std::int64_t index) const;

    std::map<std::int64_t, std::unique_ptr<TPage>> Pages_;
    std::int64_t LastPageNumber_ = -1;
    TPage* LastPage_ = nullptr;  // the page written last, as tables are written in order
    std::vector<TTableOverlap> Overlaps_;
};

}  // namespace pravix
