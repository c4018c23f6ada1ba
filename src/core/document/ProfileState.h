// A copy of everything the user edits in a profile, to go back to: each sector with
// its points and the points typed but not yet applied, the current sector and the
// initial table value. Undo and redo move the profile between such copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/Profile.h"

namespace pravix {

class TProfileState {
public:
    // Without their samples, which are worked out again from the points.
    std::vector<std::shared_ptr<const TSector>> Sectors;
    int CurrentNumber = 0;
    long long InitialTableValue = 0;
    TProfileUnits Units;

    // The profile as it stands. The piecewise law's working grid counts as the
    // unapplied points of the sector it was built from when it differs from that
    // sector's points. Sectors equal to those at the same place in `previous` share
    // its copies, so a long history of small edits holds little more than what
    // each edit changed.
    static TProfileState Of(TProfile& profile, const TProfileState* previous = nullptr);

    // Replaces the profile's sectors by copies of these and makes the recorded one
    // current. Samples stay empty, and the law's working grid belongs to no sector
    // any more: the caller readies the sectors and shows the current one again.
    void RestoreTo(TProfile& profile) const;

    // The same sectors, initial table value and units; which sector is current does not
    // count, since moving between sectors edits nothing.
    bool SameDocument(const TProfileState& other) const;
};

// Equal in everything the user can edit or undo: every field, the points and the
// unapplied points. Samples are not compared.
bool SameSector(const TSector& a, const TSector& b);

// A short name of what changed between two states, as an Edit menu shows it after
// "Undo": "Profile settings" for the units, "Insert sector", "Set curve class", the name of the one field that
// changed ("Distance", "Link axis", ...), "Apply" when typed points became the
// sector's points, "Edit points" for the points alone. Empty when nothing changed.
std::string ChangeName(const TProfileState& before, const TProfileState& after);

}  // namespace pravix
