/*
 * Keeps the list's links, the current node, its number and the count in step through insertion,
 * deletion, swaps and moves. A change of the current node is followed by PointEditorsAtCurrent,
 * which hands the new one to the callback. An empty list has null First and Current and both
 * counters at 0. These fields are public, so code that sets them directly must keep them
 * consistent itself.
 */
#include "model/SectorList.h"

#include <utility>

namespace pravix {

bool TSectors::CheckLimit() {
    if (SectorCount < MaxSectors) return true;
    Prompts.ShowMessage("Cannot create sector", "Create sector");
    return false;
}

// On an empty list the node becomes sector 1; otherwise it is linked in behind the current one and
// takes the next number.
bool TSectors::InsertSectorAfter() {
    if (!CheckLimit()) return false;
    auto* node = new TSectorList;
    if (!Current) {
        First = node;
        CurrentNumber = 1;
    } else {
        node->Previous = Current;
        node->Next = Current->Next;
        if (Current->Next) Current->Next->Previous = node;
        Current->Next = node;
        ++CurrentNumber;
    }
    Current = node;
    PointEditorsAtCurrent();
    SetSectorDefaults(*node);
    ++SectorCount;
    return true;
}

bool TSectors::InsertSectorBefore() {
    if (!Current) return InsertSectorAfter();
    if (!CheckLimit()) return false;
    auto* node = new TSectorList;
    node->Next = Current;
    node->Previous = Current->Previous;
    if (Current->Previous)
        Current->Previous->Next = node;
    else
        First = node;
    Current->Previous = node;
    // CurrentNumber stays: inserted before sector 3, the new node is 3 and the old one becomes 4.
    Current = node;
    PointEditorsAtCurrent();
    SetSectorDefaults(*node);
    ++SectorCount;
    return true;
}

bool TSectors::DuplicateCurrentSector() {
    if (!Current) return false;
    // Copied first, because the insertion makes the new node current.
    const TSector copy = *Current;
    if (!InsertSectorAfter()) return false;
    // Only the TSector part is assigned, so the new node keeps its own links.
    static_cast<TSector&>(*Current) = copy;
    PointEditorsAtCurrent();
    return true;
}

bool TSectors::SwapCurrentWith(TSectorList* neighbour, int step) {
    if (!Current || !neighbour) return false;
    // The sectors' contents change places; the nodes, and so the list, stay.
    std::swap(static_cast<TSector&>(*Current), static_cast<TSector&>(*neighbour));
    // Current follows its contents to the neighbour's node, so the same sector stays selected.
    Current = neighbour;
    CurrentNumber += step;
    PointEditorsAtCurrent();
    return true;
}

bool TSectors::MoveCurrentUp() { return SwapCurrentWith(Current ? Current->Previous : nullptr, -1); }

bool TSectors::MoveCurrentDown() { return SwapCurrentWith(Current ? Current->Next : nullptr, 1); }

void TSectors::DeleteCurrentSector() {
    TSectorList* old = Current;
    if (!old) return;
    if (old->Previous) old->Previous->Next = old->Next;
    if (old->Next) old->Next->Previous = old->Previous;
    if (First == old) First = old->Next;
    // Deleting sector 3 of 5 makes 2 current; deleting the first leaves number 1 to the node that
    // followed it.
    if (old->Previous) {
        Current = old->Previous;
        --CurrentNumber;
    } else if (old->Next) {
        Current = old->Next;
    } else {
        Current = nullptr;
        CurrentNumber = 0;
    }
    delete old;
    --SectorCount;
    PointEditorsAtCurrent();
}

// Works back from the current node to the first, then on through the rest, with a callback for
// each. The destructor comes here too, so whatever the callback uses must still exist then.
void TSectors::DeleteAllSectors() {
    while (Current) DeleteCurrentSector();
    First = nullptr;
    SectorCount = 0;
    CurrentNumber = 0;
}

void TSectors::TakeSectorsOf(TSectors& other) {
    DeleteAllSectors();
    // This list is empty by now, so the swaps leave `other` empty; its callback is not called.
    std::swap(First, other.First);
    std::swap(Current, other.Current);
    std::swap(CurrentNumber, other.CurrentNumber);
    std::swap(SectorCount, other.SectorCount);
    PointEditorsAtCurrent();
}

void TSectors::PointEditorsAtCurrent() {
    if (OnCurrentChanged) OnCurrentChanged(Current);
}

bool TSectors::MoveNext() {
    if (!Current || !Current->Next) return false;
    Current = Current->Next;
    ++CurrentNumber;
    PointEditorsAtCurrent();
    return true;
}

bool TSectors::MovePrevious() {
    if (!Current || !Current->Previous) return false;
    Current = Current->Previous;
    --CurrentNumber;
    PointEditorsAtCurrent();
    return true;
}

// Number 3 follows Next twice; a number past the end runs into null.
TSectorList* TSectors::SectorAt(int number) const {
    if (number < 1) return nullptr;
    TSectorList* node = First;
    for (int i = 1; node && i < number; ++i) node = node->Next;
    return node;
}

bool TSectors::MoveTo(int number) {
    TSectorList* node = SectorAt(number);
    if (!node) return false;
    Current = node;
    CurrentNumber = number;
    PointEditorsAtCurrent();
    return true;
}

}  // namespace pravix
