/*
 * Describes the Move tab and the wiring of six curve pages as data. Each layout function builds
 * its table on the first call and returns the same object from then on, and each page constructor
 * passes its table to TClosedFormPage, which does all the building. The field constants at the top
 * are copied into the layouts that share them, so changing one changes several pages.
 */
#include "editors/ClosedFormPages.h"

namespace pravix {

namespace {

using C = TSectorCheck;

const TMoveField Distance{"edtDistance", "Distance", &TSector::MoveDistance, C::NotZero};
const TMoveField LeadIn{"edtLeadIn", "Lead in phase is [%]:", &TSector::LeadInPercent, C::LeadIn};
const TMoveField LeadOut{"edtLeadOut", "Lead out phase is [%]:", &TSector::LeadOutPercent,
                         C::LeadOut};
// Edits the same sector member as Distance, but under another name and with the check that covers
// the sum of both distances.
const TMoveField BaseDistance{"edtBaseDistance", "Base Distance", &TSector::MoveDistance,
                              C::TotalPositive};
const TMoveField ExcitationDistance{"edtExcitationDistance", "Excitation Distance",
                                    &TSector::ExcitationDistance, C::TotalPositive};
// The null member makes the page create a read-only edit and fill it with the sum. It shares the
// name edtDistance with Distance, and the page looks that name up, so a layout takes one or the
// other.
const TMoveField TotalDistance{"edtDistance", "Total distance", nullptr, C::None};

const TClosedFormLayout& SinLayout() {
    static const TClosedFormLayout l{.Caption = "Sin curve",
                                     .PageControlName = "SinProfile",
                                     .MoveFields = {Distance},
                                     .CheckAxisOnLeave = true};
    return l;
}

// Spells out its fields because its control names and labels differ from the shared constants. The
// two TotalPositive fields feed the total in the third row.
const TClosedFormLayout& SinSpeedLayout() {
    static const TClosedFormLayout l{
        .Caption = "Sin speed curve",
        .PageControlName = "SinSpeedProfile",
        .MoveFields = {{"edtBase", "Base distance:", &TSector::MoveDistance, C::TotalPositive},
                       {"edtExcitation", "Excitation distance:", &TSector::ExcitationDistance,
                        C::TotalPositive},
                       {"edtDistance", "Total distance:", nullptr, C::None}},
        .CheckAxisOnLeave = true};
    return l;
}

// The sine fields plus both lead percentages; this is the one layout that opens with the Table tab
// in front.
const TClosedFormLayout& SinConstLayout() {
    static const TClosedFormLayout l{.Caption = "Sin const curve",
                                     .PageControlName = "SinProfile",
                                     .MoveFields = {Distance, LeadIn, LeadOut},
                                     .CheckAxisOnLeave = true,
                                     .OpenOnTable = true};
    return l;
}

// Has the same fields as SinConstLayout but leaves the flags at their defaults, so it opens on the
// Move tab and does not ask for the axis check on leaving.
const TClosedFormLayout& OffsetSinLayout() {
    static const TClosedFormLayout l{.Caption = "Offset sin curve",
                                     .PageControlName = "SinProfile",
                                     .MoveFields = {Distance, LeadIn, LeadOut}};
    return l;
}

// A click on the "Total distance" label runs edtBaseDistance, because BaseDistance is the first
// TotalPositive field. Putting ExcitationDistance above it would make the click run that edit
// instead.
const TClosedFormLayout& OffsetSinSpeedLayout() {
    static const TClosedFormLayout l{
        .Caption = "Offset sin speed curve",
        .PageControlName = "SinProfile",
        .MoveFields = {BaseDistance, ExcitationDistance, TotalDistance, LeadIn, LeadOut},
        .TotalLabelRunsBase = true};
    return l;
}

// The lead fields are written out again because their labels give percentages of the excitation,
// while the idle fields refer to the base. CheckOnEveryChange has to match a Name in the list
// exactly; a name that matches none would leave every edit checking on leaving.
const TClosedFormLayout& OffsetSinSpeedConstLayout() {
    static const TClosedFormLayout l{
        .Caption = "Offset sin speed const curve",
        .PageControlName = "SinProfile",
        .MoveFields = {BaseDistance,
                       ExcitationDistance,
                       TotalDistance,
                       {"edtIdleIn", "Idle in [% base]:", &TSector::IdleInPercent, C::IdleIn},
                       {"edtIdleOut", "Idle out [% base]:", &TSector::IdleOutPercent, C::IdleOut},
                       {"edtLeadIn", "Lead in [% excitation]:", &TSector::LeadInPercent, C::LeadIn},
                       {"edtLeadOut", "Lead out [% excitation]:", &TSector::LeadOutPercent,
                        C::LeadOut}},
        .CheckOnEveryChange = "edtIdleIn"};
    return l;
}

}  // namespace

// The layout is a function's static object, so it is complete before the base constructor reads
// it, whenever the first page is made.
TSinCurvePage::TSinCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent)
    : TClosedFormPage(SinLayout(), law, prompts, parent) {}

TSinSpeedCurvePage::TSinSpeedCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent)
    : TClosedFormPage(SinSpeedLayout(), law, prompts, parent) {}

TSinConstCurvePage::TSinConstCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent)
    : TClosedFormPage(SinConstLayout(), law, prompts, parent) {}

TOffsetSinCurvePage::TOffsetSinCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent)
    : TClosedFormPage(OffsetSinLayout(), law, prompts, parent) {}

TOffsetSinSpeedCurvePage::TOffsetSinSpeedCurvePage(TCurveClass& law, TPrompts& prompts,
                                                   QWidget* parent)
    : TClosedFormPage(OffsetSinSpeedLayout(), law, prompts, parent) {}

// The longest Move tab of the six: seven rows, six of them editable.
TOffsetSinSpeedConstPage::TOffsetSinSpeedConstPage(TCurveClass& law, TPrompts& prompts,
                                                   QWidget* parent)
    : TClosedFormPage(OffsetSinSpeedConstLayout(), law, prompts, parent) {}

}  // namespace pravix
