// The controller's table memory as a run leaves it: each index's value, which
// sector wrote it last, and the places where two sectors disagree.
#pragma once

#include <cstdint>
#include <vector>

namespace pravix {

// Indices from 0 up to this limit are held; the limit bounds the memory a run takes
// (one index costs 12 bytes here), well above the tables of real controllers.
constexpr std::int64_t TableIndexLimit = 1 << 23;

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
    void Write(std::int64_t index, double value, int sector);
    bool IsWritten(std::int64_t index) const {
        return index >= 0 && index < Size() && Writer_[static_cast<std::size_t>(index)] != Unwritten;
    }
    double Value(std::int64_t index) const { return Values_[static_cast<std::size_t>(index)]; }
    int Writer(std::int64_t index) const { return Writer_[static_cast<std::size_t>(index)]; }
    std::int64_t Size() const { return static_cast<std::int64_t>(Values_.size()); }

    const std::vector<TTableOverlap>& Overlaps() const { return Overlaps_; }

private:
    std::vector<double> Values_;
    std::vector<int> Writer_;
    std::vector<TTableOverlap> Overlaps_;
};

}  // namespace pravix
