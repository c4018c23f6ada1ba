/*
 * Keeps table values in pages of 1024 indices, each made at the first write into it, with the
 * writing sector's number beside each value. Write compares a new value with the one it replaces
 * and records a disagreement between two sectors before overwriting it. Reads never create a page:
 * an index in no page counts as unwritten and reads as 0.
 */
#include "controller/TableMemory.h"

#include <algorithm>
#include <cmath>

namespace pravix {

const TTableMemory::TPage* TTableMemory::Find(std::int64_t index) const {
    if (index < 0 || index >= TableIndexLimit) return nullptr;
    const std::int64_t number = index >> PageBits;
    if (number == LastPageNumber_) return LastPage_;
    auto it = Pages_.find(number);
    return it == Pages_.end() ? nullptr : it->second.get();
}

bool TTableMemory::IsWritten(std::int64_t index) const {
    const TPage* page = Find(index);
    return page && page->Writer[static_cast<std::size_t>(index & (PageSize - 1))] != Unwritten;
}

double TTableMemory::Value(std::int64_t index) const {
    const TPage* page = Find(index);
    return page ? page->Values[static_cast<std::size_t>(index & (PageSize - 1))] : 0.0;
}

bool TTableMemory::Write(std::int64_t index, double value, int sector) {
    const std::int64_t number = index >> PageBits;
    if (number != LastPageNumber_) {
        auto& slot = Pages_[number];
        if (!slot) {
            // The lookup has already inserted an empty entry, so the size counts the new page:
            // 16384 pages pass, the next is refused. The entry must go again, since ForEachWritten
            // follows every pointer in the map.
            if (static_cast<std::int64_t>(Pages_.size()) * PageSize > MaxTableValues) {
                Pages_.erase(number);
                return false;
            }
            slot = std::make_unique<TPage>();
        }
        LastPageNumber_ = number;
        LastPage_ = slot.get();
    }
    const auto i = static_cast<std::size_t>(index & (PageSize - 1));
    const int before = LastPage_->Writer[i];
    double& held = LastPage_->Values[i];
    // The tolerance is absolute up to size 1 and relative above: 1e-9 at 0.5, about 2e-6 at 2000.
    if (before != Unwritten && before != sector &&
        std::fabs(held - value) > OverlapTolerance * std::max({1.0, std::fabs(held), std::fabs(value)})) {
        const double difference = std::fabs(held - value);
        TTableOverlap* last = Overlaps_.empty() ? nullptr : &Overlaps_.back();
        // Differences at 100, 101 and 103 make two runs, 100 to 101 and 103 alone.
        if (last && last->FirstSector == before && last->SecondSector == sector && last->LastIndex + 1 == index) {
            last->LastIndex = index;
            last->LargestDifference = std::max(last->LargestDifference, difference);
        } else {
            Overlaps_.push_back({before, sector, index, index, difference});
        }
    }
    held = value;
    LastPage_->Writer[i] = sector;
    return true;
}

void TTableMemory::ForEachWritten(const std::function<void(std::int64_t, double)>& visit) const {
    for (const auto& [number, page] : Pages_)
        for (std::int64_t i = 0; i < PageSize; ++i)
            if (page->Writer[static_cast<std::size_t>(i)] != Unwritten)
                visit((number << PageBits) + i, page->Values[static_cast<std::size_t>(i)]);
}

}  // namespace pravix
