/*
 * Implements the owning point list of a sector and the sector's thin calls into it. Append and
 * CutAfter change the links between nodes and keep First_ and Last_ both null when the list is
 * empty. Copying goes through Append, while moving and assignment only exchange the two end
 * pointers.
 */
#include "model/Sector.h"

#include <utility>

namespace pravix {

// Delegating, so that the destructor frees what was copied when a node cannot be.
TPointList::TPointList(const TPointList& other) : TPointList() {
    for (const TPointNode* p = other.First_; p; p = p->Next) Append(*p);
}

TPointList::TPointList(TPointList&& other) noexcept
    : First_(std::exchange(other.First_, nullptr)), Last_(std::exchange(other.Last_, nullptr)) {}

// The parameter already holds the new nodes; after the swap it carries the old ones away and frees
// them.
TPointList& TPointList::operator=(TPointList other) noexcept {
    std::swap(First_, other.First_);
    std::swap(Last_, other.Last_);
    return *this;
}

TPointNode* TPointList::Append(const TPointNode& data) {
    auto* node = new TPointNode(data);
    // The copy brought along its source's neighbours, so both links are set anew.
    node->Next = nullptr;
    node->Previous = Last_;
    if (Last_)
        Last_->Next = node;
    else
        First_ = node;
    Last_ = node;
    return node;
}

void TPointList::CutAfter(TPointNode* last) {
    TPointNode* p = last ? last->Next : First_;
    while (p) {
        TPointNode* next = p->Next;
        delete p;
        p = next;
    }
    if (last)
        last->Next = nullptr;
    else
        First_ = nullptr;
    Last_ = last;
}

TPointNode* TSector::AppendPoint(const TPointNode& data) { return Points.Append(data); }

void TSector::ClearPoints() { Points.Clear(); }

int TSector::PointCount() const {
    int n = 0;
    for (const TPointNode* p = Points; p; p = p->Next) ++n;
    return n;
}

TPointNode* TSector::LastPoint() const { return Points.Last(); }

void SetSectorDefaults(TSector& sector) {
    sector = TSector();
}

}  // namespace pravix
