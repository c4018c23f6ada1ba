#include "controller/TableMemory.h"

#include <algorithm>
#include <cmath>

namespace pravix {

void TTableMemory::Write(std::int64_t index, double value, int sector) {
    const auto i = static_cast<std::size_t>(index);
    if (index >= Size()) {
        // Grown in steps so that a table written upward costs amortised constant time.
        std::size_t size = std::max<std::size_t>(1024, Values_.size());
        while (size <= i) size *= 2;
        size = std::min<std::size_t>(size, static_cast<std::size_t>(TableIndexLimit));
        Values_.resize(size, 0.0);
        Writer_.resize(size, Unwritten);
    }
    const int before = Writer_[i];
    if (before != Unwritten && before != sector &&
        std::fabs(Values_[i] - value) > OverlapTolerance * std::max({1.0, std::fabs(Values_[i]), std::fabs(value)})) {
        const double difference = std::fabs(Values_[i] - value);
        TTableOverlap* last = Overlaps_.empty() ? nullptr : &Overlaps_.back();
        if (last && last->FirstSector == before && last->SecondSector == sector && last->LastIndex + 1 == index) {
            last->LastIndex = index;
            last->LargestDifference = std::max(last->LargestDifference, difference);
        } else {
            Overlaps_.push_back({before, sector, index, index, difference});
        }
    }
    Values_[i] = value;
    Writer_[i] = sector;
}

}  // namespace pravix
