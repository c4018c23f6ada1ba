/*
 * Builds the controls shared by the curve pages and keeps them in step with one sector. ShowSector
 * copies the sector into the controls with their signals blocked and remembers it; the handlers
 * write back only while EditedSector finds the law still pointing at that sector. Typed text goes
 * through RunEdit, where StoreEdit converts it and FailedCheck tests the result, ending in a
 * message or the Passed signal. IsHandling is raised around that work so that focus changes made
 * by a message do not start another run. The move type rows, axis row and Cam tabs must exist
 * before ShowSector, which uses them unchecked.
 */
#include "editors/MoveTabs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "editors/EditNumber.h"
#include "piecewise/PointGrid.h"

namespace pravix {

namespace {

// Selects one radio button of a group, or none: a plain setChecked(false) cannot
// clear an auto-exclusive button.
void SelectRadio(std::initializer_list<QRadioButton*> group, QRadioButton* selected) {
    for (QRadioButton* b : group) {
        // Null entries are allowed because btnMovePoly and the output buttons exist only on pages
        // that asked for them.
        if (b == nullptr || b == selected) continue;
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (selected) selected->setChecked(true);
}

// Returns the control with its own type, so it can be created, named and assigned in one
// expression.
template <typename T>
T* Named(T* control, const char* name) {
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

}  // namespace

// The page is the QObject parent, so deleting the page deletes this object as well.
TMoveTabs::TMoveTabs(const TMoveTabsOptions& options, TCurvePage& page)
    : QObject(&page), Page(page), CaptionText(QString::fromUtf8(options.Caption)), Options(options) {}

// The form must already be installed on its tab, because the buttons take the form's parent widget
// as their own parent.
void TMoveTabs::AddMoveTypeRows(QFormLayout* form, bool withMovePoly) {
    QWidget* tab = form->parentWidget();
    btnNoMove = Named(new QRadioButton("No move", tab), "btnNoMove");
    btnCam = Named(new QRadioButton("CAM", tab), "btnCam");
    btnCambox = Named(new QRadioButton("CAMBOX", tab), "btnCambox");
    if (withMovePoly) {
        btnMovePoly = Named(new QRadioButton("MOVEPOLY", tab), "btnMovePoly");
        // Though hidden, the button still belongs to the exclusive group: a sector with this move
        // type checks it, which leaves the visible three unchecked.
        btnMovePoly->setEnabled(false);
        btnMovePoly->setVisible(false);
    }
    // The counter relies on the buttons being listed in the order of the move type constants. Each
    // handler captures its current value, so CAMBOX, the third button, gets mtNone + 2. A missing
    // MOVEPOLY button is skipped without counting.
    int moveType = mtNone;
    for (QRadioButton* button : {btnNoMove, btnCam, btnCambox, btnMovePoly}) {
        if (button == nullptr) continue;
        form->addRow(button);
        connect(button, &QRadioButton::toggled, this, [this, moveType](bool on) {
            if (on) MoveTypeSelected(moveType);
        });
        ++moveType;
    }
}

QComboBox* TMoveTabs::AddAxisList(QWidget* parent, const char* name,
                                  std::int32_t TSector::*field) {
    auto* list = Named(new QComboBox(parent), name);
    // The index is stored directly as the axis number, which holds because FillAxisLists adds the
    // axes in order from 0. An index of -1 means that nothing is selected and must not reach the
    // sector. The axis is stored before the check runs, so a clash is reported but not undone.
    connect(list, &QComboBox::currentIndexChanged, this, [this, list, field](int index) {
        if (TSector* s = EditedSector(); s && index >= 0) {
            s->*field = index;
            RunAxisCheck(list, false);
        }
    });
    if (Options.CheckAxisOnLeave) list->installEventFilter(this);
    return list;
}

void TMoveTabs::AddMoveAxisRow(QFormLayout* form) {
    cbMoveAxis = AddAxisList(form->parentWidget(), "cbMoveAxis", &TSector::MoveAxis);
    form->addRow("Move axis:", cbMoveAxis);
}

void TMoveTabs::AddOutputRows(QFormLayout* form) {
    QWidget* tab = form->parentWidget();
    btnFixed = Named(new QRadioButton("Fixed values", tab), "btnFixed");
    btnFormula = Named(new QRadioButton("Formula", tab), "btnFormula");
    form->addRow(btnFixed);
    form->addRow(btnFormula);
    // Changing the choice toggles both buttons, one off and one on; only the one going on writes
    // the output type.
    connect(btnFixed, &QRadioButton::toggled, this, [this](bool on) {
        if (TSector* s = EditedSector(); s && on) s->OutputType = otPoints;
    });
    connect(btnFormula, &QRadioButton::toggled, this, [this](bool on) {
        if (TSector* s = EditedSector(); s && on) s->OutputType = otFormulae;
    });
}

void TMoveTabs::AddTablePointsRow(QFormLayout* form) {
    // No field is passed because the table length is a 32-bit integer, not a long double;
    // StoreEdit writes it by its own case.
    edtTablePoints = AddEdit(form->parentWidget(), "edtTablePoints", TEditKind::TableLength,
                             nullptr, TSectorCheck::TablePoints);
    form->addRow("Points:", edtTablePoints);
}

void TMoveTabs::AddCamTabs(QTabWidget* tabs) {
    Tabs = tabs;
    tsCam = Named(new QWidget, "tsCam");
    auto* cam = new QFormLayout(tsCam);
    edtCamLinkDistance = AddEdit(tsCam, "edtCamLinkDistance", TEditKind::Real,
                                 &TSector::LinkDistance, TSectorCheck::LinkDistance);
    edtCamAxisSpeed = AddEdit(tsCam, "edtCamAxisSpeed", TEditKind::Real, &TSector::LinkSpeed,
                              TSectorCheck::AxisSpeed);
    cam->addRow("Link distance:", edtCamLinkDistance);
    cam->addRow("Axis speed:", edtCamAxisSpeed);

    tsCambox = Named(new QWidget, "tsCambox");
    auto* column = new QVBoxLayout(tsCambox);
    auto* form = new QFormLayout;
    column->addLayout(form);
    edtCamboxLinkDistance = AddEdit(tsCambox, "edtCamboxLinkDistance", TEditKind::Real,
                                    &TSector::LinkDistance, TSectorCheck::LinkDistance);
    form->addRow("Link distance:", edtCamboxLinkDistance);
    // Both link distance edits write the same sector field. Linking them lets StoreEdit refresh
    // the other tab, which would otherwise go on showing the old distance.
    BindingOf(edtCamLinkDistance)->Twin = edtCamboxLinkDistance;
    BindingOf(edtCamboxLinkDistance)->Twin = edtCamLinkDistance;
    cbLinkAxis = AddAxisList(tsCambox, "cbLinkAxis", &TSector::LinkAxis);
    form->addRow("Link axis:", cbLinkAxis);

    auto* group = new QGroupBox("Move options", tsCambox);
    auto* options = new QVBoxLayout(group);
    btnStartOptions = Named(new QCheckBox("Start options", group), "btnStartOptions");
    btnRegistration = Named(new QRadioButton("Start on registration", group), "btnRegistration");
    btnRegistration->setEnabled(false);
    btnPosition = Named(new QRadioButton("Start on axis position:", group), "btnPosition");
    btnPosition->setEnabled(false);
    edtStartPosition = AddEdit(group, "edtStartPosition", TEditKind::Real,
                               &TSector::StartPosition, TSectorCheck::None);
    edtStartPosition->setEnabled(false);
    btnRepeat = Named(new QCheckBox("Repeat cyclically", group), "btnRepeat");

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(btnPosition);
    positionRow->addWidget(edtStartPosition, 1);
    options->addWidget(btnStartOptions);
    options->addWidget(btnRegistration);
    options->addLayout(positionRow);
    options->addWidget(btnRepeat);
    column->addWidget(group);
    column->addStretch(1);

    // clicked comes only from the user's action, while the toggled signal of the radio buttons
    // below also fires when code checks them. That is why StartOptionsClicked has to block
    // btnRegistration.
    connect(btnStartOptions, &QCheckBox::clicked, this,
            [this](bool on) { StartOptionsClicked(on); });
    connect(btnRegistration, &QRadioButton::toggled, this, [this](bool on) {
        if (on) StartRadioSelected(loRegistrationStart);
    });
    connect(btnPosition, &QRadioButton::toggled, this, [this](bool on) {
        if (on) StartRadioSelected(loPositionStart);
    });
    connect(btnRepeat, &QCheckBox::clicked, this, [this](bool on) {
        if (TSector* s = EditedSector()) s->LinkRepeat = on;
    });

    tabs->addTab(tsCam, "Cam");
    tabs->addTab(tsCambox, "Cambox");
}

// With onLeave the edit is run by the event filter on focus loss and by Return. Without it,
// textEdited runs it at each keystroke; Qt does not emit that signal for setText, so filling the
// edit from code stores nothing.
QLineEdit* TMoveTabs::AddEdit(QWidget* parent, const char* name, TEditKind kind,
                              long double TSector::*field, TSectorCheck check, bool onLeave,
                              std::string* keptText) {
    auto* edit = Named(new QLineEdit(parent), name);
    Bindings.push_back({edit, kind, field, check, keptText, nullptr, edit->text()});
    auto run = [this, edit] {
        if (!IsHandling) RunEdit(edit, false);
    };
    if (onLeave) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, run);
    } else {
        connect(edit, &QLineEdit::textEdited, this, run);
    }
    return edit;
}

// Also serves as the test for whether an object is a registered edit: other widgets, and null when
// nothing has the focus, give null. The address returned stays valid when more edits are added,
// since appending to a deque does not move its elements.
TMoveTabs::TEditBinding* TMoveTabs::BindingOf(QObject* edit) {
    for (TEditBinding& b : Bindings)
        if (b.Edit == edit) return &b;
    return nullptr;
}

// ShownSector is only compared, never read through, so it does no harm if that sector no longer
// exists.
TSector* TMoveTabs::EditedSector() const {
    TSector* s = Page.Law.Sector;
    return s && s == ShownSector ? s : nullptr;
}

void TMoveTabs::FillAxisLists() {
    for (QComboBox* list : {cbMoveAxis, cbLinkAxis}) {
        // Clearing a list and adding its first item both change the current index. Unblocked, the
        // refill would store axis 0 in the shown sector.
        const QSignalBlocker block(list);
        list->clear();
        for (int axis = 0; axis < AxisCount; ++axis) list->addItem(QString::number(axis));
    }
}

void TMoveTabs::FinishEditing() {
    if (IsHandling) return;
    // A command started from a menu or shortcut need not take the focus away, and the event filter
    // ignores popup focus changes, so text still being typed is stored here.
    if (TEditBinding* b = BindingOf(QApplication::focusWidget())) RunEdit(b->Edit, false);
}

void TMoveTabs::ShowSector() {
    TSector* s = Page.Law.Sector;
    if (!s) return;
    ShownSector = s;
    AxisWarned = false;

    // Setting controls from the program must not look like the user changing them.
    // Only the page's own controls are blocked: the tab widget and the lists need
    // their internal signals to follow what is set here.
    std::vector<QObject*> controls{btnNoMove,  btnCam,          btnCambox,       btnMovePoly,
                                   cbMoveAxis, btnFixed,        btnFormula,      cbLinkAxis,
                                   btnStartOptions, btnRegistration, btnPosition, btnRepeat};
    for (const TEditBinding& b : Bindings) controls.push_back(b.Edit);
    // The blockers are built in place and stay until the function returns, so everything set
    // below, including the start options, runs no handler.
    std::deque<QSignalBlocker> blockers;
    for (QObject* o : controls)
        if (o) blockers.emplace_back(o);

    for (TEditBinding& b : Bindings) {
        switch (b.Kind) {
            case TEditKind::TableLength: b.Edit->setText(QString::number(s->TableLength)); break;
            case TEditKind::Real: b.Edit->setText(EditText(s->*b.Field)); break;
            case TEditKind::GridText: b.Edit->setText(QString::fromStdString(*b.KeptText)); break;
        }
        // RunEdit compares against this text to tell whether the user typed something. A value of
        // 1.23456 is shown with four digits as 1.235; leaving the edit finds the same text, and
        // the sector keeps 1.23456.
        b.HandledText = b.Edit->text();
    }

    // An axis outside 0..AxisCount-1 is shown as no selection. The sector keeps its number,
    // because the blocked list cannot write the -1 back.
    cbMoveAxis->setCurrentIndex(s->MoveAxis >= 0 && s->MoveAxis < AxisCount ? s->MoveAxis : -1);
    cbLinkAxis->setCurrentIndex(s->LinkAxis >= 0 && s->LinkAxis < AxisCount ? s->LinkAxis : -1);

    // A move type the page offers no button for (MOVEPOLY on a closed-form page,
    // kept from a piecewise sector whose class was changed) selects none: what was
    // selected for the sector shown before would claim a move the sector does not have.
    SelectRadio({btnNoMove, btnCam, btnCambox, btnMovePoly},
                s->MoveType == mtNone       ? btnNoMove
                : s->MoveType == mtCam      ? btnCam
                : s->MoveType == mtCambox   ? btnCambox
                : s->MoveType == mtMovePoly ? btnMovePoly
                                            : nullptr);
    SetMoveState(s->MoveType);
    // The output buttons are optional; a page that never called AddOutputRows has neither of them.
    if (btnFixed)
        SelectRadio({btnFixed, btnFormula}, s->OutputType == otPoints     ? btnFixed
                                            : s->OutputType == otFormulae ? btnFormula
                                                                          : nullptr);
    ShowStartOptions(*s);
    btnRepeat->setChecked(s->LinkRepeat);

    switch (s->MoveType) {
        case mtCam: SetTitle(": Cam"); break;
        case mtCambox: SetTitle(": Cambox"); break;
        case mtMovePoly: SetTitle(": Movepoly"); break;
        default: SetTitle({}); break;
    }
    Page.Law.Shown = true;
}

// The two radio buttons are usable with any start option, but the position edit only with the
// position start.
void TMoveTabs::ShowStartOptions(const TSector& s) {
    const bool on = s.LinkOptions != loNone;
    btnStartOptions->setChecked(on);
    SelectRadio({btnRegistration, btnPosition},
                s.LinkOptions == loRegistrationStart ? btnRegistration
                : s.LinkOptions == loPositionStart   ? btnPosition
                                                     : nullptr);
    btnRegistration->setEnabled(on);
    btnPosition->setEnabled(on);
    edtStartPosition->setEnabled(s.LinkOptions == loPositionStart);
}

void TMoveTabs::SetTitle(const QString& suffix) {
    if (Page.SummaryPanel) Page.SummaryPanel->setText(CaptionText + suffix);
}

void TMoveTabs::SetMoveState(int moveType) {
    cbMoveAxis->setEnabled(moveType != mtNone);
    // The tab's index is looked up each time because it depends on how many tabs the page placed
    // before these. For mtNone and MOVEPOLY both tabs are hidden.
    Tabs->setTabVisible(Tabs->indexOf(tsCam), moveType == mtCam);
    Tabs->setTabVisible(Tabs->indexOf(tsCambox), moveType == mtCambox);
}

void TMoveTabs::MoveTypeSelected(int moveType) {
    TSector* s = EditedSector();
    if (!s) return;
    s->MoveType = moveType;
    SetMoveState(moveType);
    // Indexed by move type, so the entries must stay in the order in which AddMoveTypeRows numbers
    // its buttons: 2 gives ": CAMBOX".
    static const char* const suffixes[] = {"", ": CAM", ": CAMBOX", ": MOVEPOLY"};
    SetTitle(suffixes[moveType]);
}

void TMoveTabs::StartOptionsClicked(bool checked) {
    TSector* s = EditedSector();
    if (!s) return;
    btnRegistration->setEnabled(checked);
    btnPosition->setEnabled(checked);
    if (checked) {
        {
            // Unticking the start options leaves the radio buttons as they were, so
            // btnRegistration may already be checked when they are ticked again, and toggled would
            // not fire. The signal is therefore blocked and the handler called directly, which
            // sets LinkOptions exactly once in either case.
            const QSignalBlocker block(btnRegistration);
            SelectRadio({btnRegistration, btnPosition}, btnRegistration);
        }
        StartRadioSelected(loRegistrationStart);
    } else {
        s->LinkOptions = loNone;
    }
}

// Only the option changes here: the stored start position survives a switch to registration and is
// there again when position start is chosen.
void TMoveTabs::StartRadioSelected(int linkOptions) {
    TSector* s = EditedSector();
    if (!s) return;
    s->LinkOptions = linkOptions;
    edtStartPosition->setEnabled(linkOptions == loPositionStart);
}

// Callers raise IsHandling first. Both the message and setFocus can move the focus, and
// eventFilter would otherwise take that for the user leaving a field.
void TMoveTabs::Complain(const std::string& message, QWidget* offender) {
    Page.Prompts.ShowMessage(message, CaptionText.toStdString());
    offender->setFocus(Qt::OtherFocusReason);
}

void TMoveTabs::RunAxisCheck(QComboBox* list, bool onLeave) {
    const TSector* s = EditedSector();
    if (!s || IsHandling) return;
    // The list is part of the state, so the silence covers only the list that was warned about.
    // After a clash chosen in cbMoveAxis, leaving that list is quiet, but leaving cbLinkAxis with
    // the same axes warns again.
    const TAxisState state{s->MoveType, s->MoveAxis, s->LinkAxis, list};
    // Leaving a list the user was just warned about, with nothing changed since,
    // does not warn again: the user has heard it and may move on.
    if (onLeave && AxisWarned && state == LastAxisWarning) return;
    if (const std::string clash = LinkAxisClash(*s); !clash.empty()) {
        IsHandling = true;
        Complain(clash, list);
        IsHandling = false;
        AxisWarned = true;
        LastAxisWarning = state;
    } else {
        AxisWarned = false;
    }
}

// The one place where typed text becomes a sector field.
bool TMoveTabs::StoreEdit(TEditBinding& b, TSector& s) {
    // A refused text returns false with the sector and HandledText untouched, so it still counts
    // as changed and is refused again the next time the edit is left.
    const QString text = b.Edit->text();
    switch (b.Kind) {
        case TEditKind::TableLength: {
            std::int32_t v = 0;
            if (!ReadEditInteger(text, v)) {
                Complain("Invalid character", b.Edit);
                return false;
            }
            if (const std::string refused = RefusedTableLength(v); !refused.empty()) {
                Complain(refused, b.Edit);
                return false;
            }
            s.TableLength = v;
            break;
        }
        case TEditKind::Real: {
            long double v = 0;
            if (!ReadEditReal(text, v)) {
                Complain("Invalid character", b.Edit);
                return false;
            }
            s.*b.Field = v;
            if (b.Twin) {
                // The twin's HandledText must follow its new text. If 1.23456 is typed here, the
                // twin shows 1.235; without the update, leaving the twin would look like an edit
                // and store the rounded 1.235.
                b.Twin->setText(EditText(v));
                BindingOf(b.Twin)->HandledText = b.Twin->text();
            }
            break;
        }
        // This kind refuses nothing: the text is kept exactly as typed and the field gets whatever
        // ParseCell makes of it. KeptText must not be null for such an edit.
        case TEditKind::GridText:
            *b.KeptText = text.toStdString();
            s.*b.Field = ParseCell(*b.KeptText);
            break;
    }
    b.HandledText = text;
    return true;
}

void TMoveTabs::RunEdit(QLineEdit* edit, bool checkUnchanged) {
    TEditBinding* b = BindingOf(edit);
    TSector* s = EditedSector();
    if (!b || !s) return;
    // Leaving an edit without touching it stores nothing: its text may be the
    // four-digit display of a more precise value, which must not be rounded away.
    const bool changed = edit->text() != b->HandledText;
    // An unchanged edit goes on only when the caller or the page's options ask for it, and then it
    // is checked without being stored.
    if (!changed && !checkUnchanged && !Options.CheckUnchanged) return;

    IsHandling = true;
    // The value is stored before the check, which reads it from the sector, so a value that fails
    // its check stays there. A text refused by StoreEdit has had its message already and gets
    // neither a check nor Passed. Passed is emitted with IsHandling still set, so focus changes
    // made by its receivers are ignored too.
    if (!changed || StoreEdit(*b, *s)) {
        if (const std::string failed = FailedCheck(b->Check, *s); !failed.empty())
            Complain(failed, edit);
        else
            emit Passed(b->Check);
    }
    IsHandling = false;
}

bool TMoveTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !IsHandling) {
        // Switching to another window or opening a menu is not leaving the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Opening a list hands the focus to its own popup: that is the user
            // picking from it, not leaving it.
            auto* list = qobject_cast<QComboBox*>(watched);
            // The cast holds because only line edits are ever registered as bindings.
            if (BindingOf(watched))
                RunEdit(static_cast<QLineEdit*>(watched), false);
            else if (list && !list->view()->isVisible())
                RunAxisCheck(list, true);
        }
    }
    // The event is passed on in every case, so the control still does its own focus handling after
    // the check.
    return QObject::eventFilter(watched, event);
}

}  // namespace pravix
