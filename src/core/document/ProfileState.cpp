#include "document/ProfileState.h"

#include <cmath>
#include <utility>

#include "piecewise/PiecewiseCurve.h"

namespace pravix {

namespace {

template <class T>
struct TField {
    T TSector::*Member;
    const char* Name;  // what an edit of the field is called in the Edit menu
};

// Every scalar field of a sector: SameSector compares these, so a field left out
// here would be restored by undo but its edits would make no step of their own.
constexpr TField<std::int32_t> IntegerFields[] = {
    {&TSector::ProfileClass, "Set curve class"}, {&TSector::MoveType, "Move type"},
    {&TSector::TableLength, "Table points"},     {&TSector::LinkAxis, "Link axis"},
    {&TSector::MoveAxis, "Move axis"},           {&TSector::OutputType, "Table output"},
    {&TSector::LinkOptions, "Start options"},
};
constexpr TField<bool> FlagFields[] = {
    {&TSector::LinkRepeat, "Repeat cyclically"},
    {&TSector::LeadInSpeedSet, "Fix lead in speed"},
    {&TSector::LeadInAccelSet, "Fix lead in acceleration"},
    {&TSector::LeadOutSpeedSet, "Fix lead out speed"},
    {&TSector::LeadOutAccelSet, "Fix lead out acceleration"},
};
constexpr TField<long double> RealFields[] = {
    {&TSector::LinkDistance, "Link distance"},
    {&TSector::LinkSpeed, "Axis speed"},
    {&TSector::StartPosition, "Start position"},
    {&TSector::MoveDistance, "Distance"},
    {&TSector::ExcitationDistance, "Excitation distance"},
    {&TSector::LeadInPercent, "Lead in"},
    {&TSector::LeadOutPercent, "Lead out"},
    {&TSector::IdleInPercent, "Idle in"},
    {&TSector::IdleOutPercent, "Idle out"},
    {&TSector::LeadInSpeed, "Lead in speed"},
    {&TSector::LeadInAccel, "Lead in acceleration"},
    {&TSector::LeadOutSpeed, "Lead out speed"},
    {&TSector::LeadOutAccel, "Lead out acceleration"},
};

// A value read from a file may be a NaN; it must not count as changed forever.
bool SameValue(long double a, long double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool SameValue(std::int32_t a, std::int32_t b) { return a == b; }
bool SameValue(bool a, bool b) { return a == b; }

bool SamePoints(const TSector& a, const TSector& b) {
    const TPointNode* p = a.Points;
    const TPointNode* q = b.Points;
    for (; p && q; p = p->Next, q = q->Next) {
        if (p->Index != q->Index || !SameValue(p->X, q->X) || !SameValue(p->Y, q->Y) ||
            !SameValue(p->Force, q->Force) || p->ForceSet != q->ForceSet ||
            p->SegmentKind != q->SegmentKind)
            return false;
    }
    return p == q;
}

// The grid's text; its cursor and the sector it was built from are not its content.
bool SameGrid(const TSector& first, const TSector& second) {
    if (first.UnappliedGrid == second.UnappliedGrid) return true;
    const TPointGrid* a = UnappliedGridOf(first);
    const TPointGrid* b = UnappliedGridOf(second);
    if (!a || !b) return false;
    return a->Rows == b->Rows && a->Segments == b->Segments &&
           a->LeadInSpeedText == b->LeadInSpeedText && a->LeadInAccelText == b->LeadInAccelText &&
           a->LeadOutSpeedText == b->LeadOutSpeedText && a->LeadOutAccelText == b->LeadOutAccelText;
}

bool IsSpeedClass(std::int32_t profileClass) {
    return profileClass == pcSinSpeed || profileClass == pcOffsetSinSpeed ||
           profileClass == pcOffsetSinSpeedConst;
}

// Calls visit(name, same) for every scalar field, named as in `b`'s class.
template <class F>
void VisitFields(const TSector& a, const TSector& b, F&& visit) {
    for (const auto& f : IntegerFields) visit(f.Name, SameValue(a.*f.Member, b.*f.Member));
    for (const auto& f : FlagFields) visit(f.Name, SameValue(a.*f.Member, b.*f.Member));
    for (const auto& f : RealFields) {
        const bool base = f.Member == &TSector::MoveDistance && IsSpeedClass(b.ProfileClass);
        visit(base ? "Base distance" : f.Name, SameValue(a.*f.Member, b.*f.Member));
    }
}

// Points typed in the grid became the sector's points.
bool Applied(const TSector& before, const TSector& after) {
    return before.UnappliedGrid && !after.UnappliedGrid && !SamePoints(before, after);
}

// A copy that leaves the samples behind: they may be many and are derived data.
TSector CopyWithoutSamples(TSector& sector) {
    TVector samples[3];
    for (int k = 0; k < 3; ++k) std::swap(samples[k], sector.Samples[k]);
    TSector copy = sector;
    for (int k = 0; k < 3; ++k) std::swap(samples[k], sector.Samples[k]);
    return copy;
}

}  // namespace

bool SameSector(const TSector& a, const TSector& b) {
    if (&a == &b) return true;
    bool same = true;
    VisitFields(a, b, [&](const char*, bool fieldSame) { same = same && fieldSame; });
    return same && SamePoints(a, b) && SameGrid(a, b);
}

TProfileState TProfileState::Of(TProfile& profile, const TProfileState* previous) {
    TProfileState state;
    state.CurrentNumber = profile.Sectors.CurrentNumber;
    state.InitialTableValue = profile.InitialTableValue;
    state.Units = profile.Units;
    const auto& piecewise = static_cast<const TPiecewiseCurve&>(profile.Laws[pcPiecewise]);
    std::size_t i = 0;
    for (TSectorList* node = profile.Sectors.First; node; node = node->Next, ++i) {
        TSector copy = CopyWithoutSamples(*node);
        // The grid on screen holds what was typed for its sector since it was shown;
        // the sector's own copy is brought up to date only when the editor leaves it.
        if (piecewise.IsGridSource(*node)) {
            if (GridMatchesSector(piecewise.Grid, *node))
                copy.UnappliedGrid.reset();
            else
                copy.UnappliedGrid = std::make_shared<const TPointGrid>(piecewise.Grid);
        }
        if (previous && i < previous->Sectors.size() && SameSector(*previous->Sectors[i], copy))
            state.Sectors.push_back(previous->Sectors[i]);
        else
            state.Sectors.push_back(std::make_shared<const TSector>(std::move(copy)));
    }
    return state;
}

void TProfileState::RestoreTo(TProfile& profile) const {
    TSectors rebuilt(profile.Prompts);
    for (const auto& sector : Sectors) {
        rebuilt.InsertSectorAfter();
        static_cast<TSector&>(*rebuilt.Current) = *sector;
    }
    rebuilt.MoveTo(CurrentNumber);
    profile.Sectors.TakeSectorsOf(rebuilt);
    profile.InitialTableValue = InitialTableValue;
    profile.Units = Units;
    // It was built from a sector that is gone; the editor builds it again from the
    // restored one when it shows it.
    static_cast<TPiecewiseCurve&>(profile.Laws[pcPiecewise]).Grid.Source = nullptr;
}

bool TProfileState::SameDocument(const TProfileState& other) const {
    if (InitialTableValue != other.InitialTableValue || !(Units == other.Units) ||
        Sectors.size() != other.Sectors.size())
        return false;
    for (std::size_t i = 0; i < Sectors.size(); ++i)
        if (Sectors[i] != other.Sectors[i] && !SameSector(*Sectors[i], *other.Sectors[i])) return false;
    return true;
}

std::string ChangeName(const TProfileState& before, const TProfileState& after) {
    if (!(before.Units == after.Units)) return "Profile settings";
    if (after.Sectors.size() > before.Sectors.size()) return "Insert sector";
    if (after.Sectors.size() < before.Sectors.size()) return "Delete sector";
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.Sectors.size(); ++i)
        if (before.Sectors[i] != after.Sectors[i] && !SameSector(*before.Sectors[i], *after.Sectors[i]))
            changed.push_back(i);
    if (changed.empty())
        return before.InitialTableValue != after.InitialTableValue ? "Initial table value" : "";
    bool allApplied = true;
    for (std::size_t i : changed) allApplied = allApplied && Applied(*before.Sectors[i], *after.Sectors[i]);
    if (allApplied) return "Apply";
    if (changed.size() > 1) return "Edit sectors";
    const TSector& was = *before.Sectors[changed.front()];
    const TSector& is = *after.Sectors[changed.front()];
    int fields = 0;
    const char* name = nullptr;
    VisitFields(was, is, [&](const char* field, bool same) {
        if (same) return;
        ++fields;
        name = field;
    });
    if (fields == 1) return name;
    return fields == 0 ? "Edit points" : "Edit sector";
}

}  // namespace pravix
