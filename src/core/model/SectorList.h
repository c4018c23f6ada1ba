// The profile's sectors: a doubly linked list with a current node, its 1-based
// number and the count, limited to MaxSectors.
#pragma once

#include <functional>

#include "model/Sector.h"
#include "platform/Prompts.h"

namespace pravix {

constexpr int MaxSectors = 100;

// One node of the sector list: the whole sector, then its neighbours.
struct TSectorList : TSector {
    TSectorList* Previous = nullptr;
    TSectorList* Next = nullptr;
};

class TSectors {
public:
    explicit TSectors(TPrompts& prompts) : Prompts(prompts) {}
    TSectors(const TSectors&) = delete;
    TSectors& operator=(const TSectors&) = delete;
    ~TSectors() { DeleteAllSectors(); }

    TSectorList* First = nullptr;
    TSectorList* Current = nullptr;
    int CurrentNumber = 0;
    int SectorCount = 0;

    // Called with the new current sector (or nullptr) whenever Current changes; the
    // window points its editors at it.
    std::function<void(TSector*)> OnCurrentChanged;

    // Both return false, after "Cannot create sector", when the list is full.
    bool InsertSectorAfter();
    bool InsertSectorBefore();
    // A copy of the current sector after it, made current; false, after "Cannot
    // create sector", when the list is full.
    bool DuplicateCurrentSector();
    // The current sector changes places with its neighbour and stays current;
    // false (nothing changed) at the end of the list.
    bool MoveCurrentUp();
    bool MoveCurrentDown();
    void DeleteCurrentSector();
    void DeleteAllSectors();
    // Deletes every sector, then takes over those of `other` with its current one;
    // `other` is left empty.
    void TakeSectorsOf(TSectors& other);
    void PointEditorsAtCurrent();
    // Follow Next / Previous; false (nothing changed) at the end of the list.
    bool MoveNext();
    bool MovePrevious();
    // Makes the node at 1-based number current; false if there is none.
    bool MoveTo(int number);

    TSectorList* SectorAt(int number) const;

private:
    bool CheckLimit();
    bool SwapCurrentWith(TSectorList* neighbour, int step);
    TPrompts& Prompts;
};

}  // namespace pravix
