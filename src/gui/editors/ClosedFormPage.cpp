#include "editors/ClosedFormPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/EditNumber.h"

namespace pravix {

namespace {

constexpr int AxisCount = 16;

// Selects one radio button of a group, or none: a plain setChecked(false) cannot
// clear an auto-exclusive button.
void SelectRadio(std::initializer_list<QRadioButton*> group, QRadioButton* selected) {
    for (QRadioButton* b : group) {
        if (b == selected) continue;
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (selected) selected->setChecked(true);
}

std::string PercentCheck(long double value, long double other, const char* name,
                         const char* sumMessage) {
    if (value < 0) return std::string(name) + " percentage must be greater than or equal to 0";
    if (value > 100) return std::string(name) + " percentage must be less than or equal to 100";
    if (other + value > 100) return sumMessage;
    return {};
}

}  // namespace

TClosedFormPage::TClosedFormPage(const TClosedFormLayout& layout, TCurveClass& law,
                                 TPrompts& prompts, QWidget* parent)
    : TCurvePage(law, prompts, parent),
      CaptionText(QString::fromUtf8(layout.Caption)),
      CheckAxisOnLeave(layout.CheckAxisOnLeave) {
    SinProfile = new QTabWidget(this);
    SinProfile->setObjectName(QString::fromUtf8(layout.PageControlName));
    tsMove = BuildMoveTab(layout);
    tsTable = BuildTableTab();
    tsCam = BuildCamTab();
    tsCambox = BuildCamboxTab();
    SinProfile->addTab(tsMove, "Move");
    SinProfile->addTab(tsTable, "Table");
    SinProfile->addTab(tsCam, "Cam");
    SinProfile->addTab(tsCambox, "Cambox");
    SinProfile->setCurrentWidget(layout.OpenOnTable ? tsTable : tsMove);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(SinProfile);

    FillAxisLists();
}

QLineEdit* TClosedFormPage::AddEdit(QWidget* parent, const char* name, TEditKind kind,
                                    long double TSector::*field, TEditCheck check, bool onLeave) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    Bindings.push_back({edit, kind, field, check, nullptr, edit->text()});
    if (onLeave) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            if (TEditBinding* b = BindingOf(edit); b && !Handling) RunEdit(*b, false);
        });
    } else {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (TEditBinding* b = BindingOf(edit); b && !Handling) RunEdit(*b, false);
        });
    }
    return edit;
}

QWidget* TClosedFormPage::BuildMoveTab(const TClosedFormLayout& layout) {
    auto* tab = new QWidget;
    tab->setObjectName("tsMove");
    auto* form = new QFormLayout(tab);

    QLineEdit* baseEdit = nullptr;
    for (const TMoveField& f : layout.MoveFields) {
        QLineEdit* edit = nullptr;
        if (f.Field) {
            const bool onLeave =
                !layout.CheckOnEveryChange || std::string_view(layout.CheckOnEveryChange) != f.Name;
            edit = AddEdit(tab, f.Name, TEditKind::Real, f.Field, f.Check, onLeave);
            if (!baseEdit && f.Check == TEditCheck::TotalPositive) baseEdit = edit;
        } else {
            edit = new QLineEdit(tab);
            edit->setObjectName(QString::fromUtf8(f.Name));
            edit->setReadOnly(true);
            // Nothing to type here: it must not look like a field to fill in, and
            // Tab goes on to the next one that is (a click may still select it).
            edit->setFocusPolicy(Qt::ClickFocus);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        if (edit->objectName() == "edtDistance") edtDistance = edit;
        auto* label = new QLabel(QString::fromUtf8(f.Label), tab);
        label->setBuddy(edit);
        if (!f.Field) TotalLabel = label;
        form->addRow(label, edit);
    }
    if (layout.TotalLabelRunsBase && TotalLabel && baseEdit) {
        TotalLabel->installEventFilter(this);
        TotalLabelRuns = baseEdit;
    }

    btnNoMove = new QRadioButton("No move", tab);
    btnNoMove->setObjectName("btnNoMove");
    btnCam = new QRadioButton("CAM", tab);
    btnCam->setObjectName("btnCam");
    btnCambox = new QRadioButton("CAMBOX", tab);
    btnCambox->setObjectName("btnCambox");
    form->addRow(btnNoMove);
    form->addRow(btnCam);
    form->addRow(btnCambox);
    connect(btnNoMove, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MoveTypeSelected(0);
    });
    connect(btnCam, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MoveTypeSelected(1);
    });
    connect(btnCambox, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MoveTypeSelected(2);
    });

    cbMoveAxis = new QComboBox(tab);
    cbMoveAxis->setObjectName("cbMoveAxis");
    form->addRow("Move axis:", cbMoveAxis);
    connect(cbMoveAxis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (TSector* s = EditedSector(); s && index >= 0) {
            s->MoveAxis = index;
            RunAxisCheck(cbMoveAxis, false);
        }
    });
    if (CheckAxisOnLeave) cbMoveAxis->installEventFilter(this);
    return tab;
}

QWidget* TClosedFormPage::BuildTableTab() {
    auto* tab = new QWidget;
    tab->setObjectName("tsTable");
    auto* form = new QFormLayout(tab);
    btnFixed = new QRadioButton("Fixed values", tab);
    btnFixed->setObjectName("btnFixed");
    btnFormula = new QRadioButton("Formula", tab);
    btnFormula->setObjectName("btnFormula");
    form->addRow(btnFixed);
    form->addRow(btnFormula);
    connect(btnFixed, &QRadioButton::toggled, this, [this](bool on) {
        if (TSector* s = EditedSector(); s && on) s->OutputType = 0;
    });
    connect(btnFormula, &QRadioButton::toggled, this, [this](bool on) {
        if (TSector* s = EditedSector(); s && on) s->OutputType = 1;
    });
    edtTablePoints =
        AddEdit(tab, "edtTablePoints", TEditKind::Integer, nullptr, TEditCheck::TablePoints);
    form->addRow("Points:", edtTablePoints);
    return tab;
}

QWidget* TClosedFormPage::BuildCamTab() {
    auto* tab = new QWidget;
    tab->setObjectName("tsCam");
    auto* form = new QFormLayout(tab);
    edtCamLinkDistance = AddEdit(tab, "edtCamLinkDistance", TEditKind::Real, &TSector::LinkDistance,
                                 TEditCheck::LinkDistance);
    edtCamAxisSpeed = AddEdit(tab, "edtCamAxisSpeed", TEditKind::Real, &TSector::LinkSpeed,
                              TEditCheck::AxisSpeed);
    form->addRow("Link distance:", edtCamLinkDistance);
    form->addRow("Axis speed:", edtCamAxisSpeed);
    return tab;
}

QWidget* TClosedFormPage::BuildCamboxTab() {
    auto* tab = new QWidget;
    tab->setObjectName("tsCambox");
    auto* column = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    column->addLayout(form);

    edtCamboxLinkDistance = AddEdit(tab, "edtCamboxLinkDistance", TEditKind::Real,
                                    &TSector::LinkDistance, TEditCheck::LinkDistance);
    form->addRow("Link distance:", edtCamboxLinkDistance);
    BindingOf(edtCamLinkDistance)->Twin = edtCamboxLinkDistance;
    BindingOf(edtCamboxLinkDistance)->Twin = edtCamLinkDistance;

    cbLinkAxis = new QComboBox(tab);
    cbLinkAxis->setObjectName("cbLinkAxis");
    form->addRow("Link axis:", cbLinkAxis);
    connect(cbLinkAxis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (TSector* s = EditedSector(); s && index >= 0) {
            s->LinkAxis = index;
            RunAxisCheck(cbLinkAxis, false);
        }
    });
    if (CheckAxisOnLeave) cbLinkAxis->installEventFilter(this);

    auto* group = new QGroupBox("Move options", tab);
    auto* options = new QVBoxLayout(group);
    btnStartOptions = new QCheckBox("Start options", group);
    btnStartOptions->setObjectName("btnStartOptions");
    btnRegistration = new QRadioButton("Start on registration", group);
    btnRegistration->setObjectName("btnRegistration");
    btnRegistration->setEnabled(false);
    btnPosition = new QRadioButton("Start on axis position:", group);
    btnPosition->setObjectName("btnPosition");
    btnPosition->setEnabled(false);
    edtStartPosition = AddEdit(group, "edtStartPosition", TEditKind::Real, &TSector::StartPosition,
                               TEditCheck::None);
    edtStartPosition->setEnabled(false);
    btnRepeat = new QCheckBox("Repeat cyclically", group);
    btnRepeat->setObjectName("btnRepeat");

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(btnPosition);
    positionRow->addWidget(edtStartPosition, 1);
    options->addWidget(btnStartOptions);
    options->addWidget(btnRegistration);
    options->addLayout(positionRow);
    options->addWidget(btnRepeat);
    column->addWidget(group);
    column->addStretch(1);

    connect(btnStartOptions, &QCheckBox::clicked, this,
            [this](bool on) { StartOptionsClicked(on); });
    connect(btnRegistration, &QRadioButton::toggled, this, [this](bool on) {
        if (on) StartRadioSelected(1);
    });
    connect(btnPosition, &QRadioButton::toggled, this, [this](bool on) {
        if (on) StartRadioSelected(2);
    });
    connect(btnRepeat, &QCheckBox::clicked, this, [this](bool on) {
        if (TSector* s = EditedSector()) s->LinkRepeat = on;
    });
    return tab;
}

TClosedFormPage::TEditBinding* TClosedFormPage::BindingOf(QObject* edit) {
    for (TEditBinding& b : Bindings)
        if (b.Edit == edit) return &b;
    return nullptr;
}

TSector* TClosedFormPage::EditedSector() const {
    return Law.Sector && Law.Sector == ShownSector ? Law.Sector : nullptr;
}

void TClosedFormPage::FillAxisLists() {
    for (QComboBox* list : {cbMoveAxis, cbLinkAxis}) {
        const QSignalBlocker block(list);
        list->clear();
        for (int axis = 0; axis < AxisCount; ++axis) list->addItem(QString::number(axis));
    }
}

void TClosedFormPage::FinishEditing() {
    if (Handling) return;
    if (TEditBinding* b = BindingOf(QApplication::focusWidget())) RunEdit(*b, false);
}

void TClosedFormPage::ShowSector() {
    TSector* s = Law.Sector;
    if (!s) return;
    ShownSector = s;
    AxisWarned = false;

    // Setting controls from the program must not look like the user changing them.
    // Only the page's own controls are blocked: the tab widget and the lists need
    // their internal signals to follow what is set here.
    std::vector<QObject*> controls{edtDistance,     btnNoMove,       btnCam,      btnCambox,
                                   cbMoveAxis,      btnFixed,        btnFormula,  cbLinkAxis,
                                   btnStartOptions, btnRegistration, btnPosition, btnRepeat};
    for (const TEditBinding& b : Bindings) controls.push_back(b.Edit);
    // Each control once: a second blocker would restore "blocked" when it ends.
    std::sort(controls.begin(), controls.end());
    controls.erase(std::unique(controls.begin(), controls.end()), controls.end());
    std::deque<QSignalBlocker> blockers;
    for (QObject* o : controls)
        if (o) blockers.emplace_back(o);

    // The Move tab's fields with the total first, then the other tabs' edits.
    auto showEdits = [&](bool onMoveTab) {
        for (TEditBinding& b : Bindings) {
            if (tsMove->isAncestorOf(b.Edit) != onMoveTab) continue;
            if (b.Kind == TEditKind::Integer)
                b.Edit->setText(QString::number(s->TableLength));
            else
                b.Edit->setText(EditText(s->*b.Field));
            b.HandledText = b.Edit->text();
        }
    };
    showEdits(true);
    ShowTotal(*s);
    showEdits(false);

    cbMoveAxis->setCurrentIndex(s->MoveAxis >= 0 && s->MoveAxis < AxisCount ? s->MoveAxis : -1);
    cbLinkAxis->setCurrentIndex(s->LinkAxis >= 0 && s->LinkAxis < AxisCount ? s->LinkAxis : -1);

    // A move type these laws offer no button for (MOVEPOLY, kept from a piecewise
    // sector whose class was changed) selects none: what was selected for the
    // sector shown before would claim a move the sector does not have.
    SelectRadio({btnNoMove, btnCam, btnCambox}, s->MoveType == 0   ? btnNoMove
                                                : s->MoveType == 1 ? btnCam
                                                : s->MoveType == 2 ? btnCambox
                                                                   : nullptr);
    SetMoveState(s->MoveType);
    SelectRadio({btnFixed, btnFormula}, s->OutputType == 0   ? btnFixed
                                        : s->OutputType == 1 ? btnFormula
                                                             : nullptr);
    ShowStartOptions(*s);
    btnRepeat->setChecked(s->LinkRepeat);

    switch (s->MoveType) {
        case 1: SetTitle(": Cam"); break;
        case 2: SetTitle(": Cambox"); break;
        case 3: SetTitle(": Movepoly"); break;
        default: SetTitle({}); break;
    }
    Law.Shown = true;
}

void TClosedFormPage::ShowTotal(const TSector& sector) {
    if (edtDistance && edtDistance->isReadOnly())
        edtDistance->setText(EditText(sector.MoveDistance + sector.ExcitationDistance));
}

void TClosedFormPage::ShowStartOptions(const TSector& s) {
    const bool on = s.LinkOptions != 0;
    btnStartOptions->setChecked(on);
    SelectRadio({btnRegistration, btnPosition}, s.LinkOptions == 1   ? btnRegistration
                                                : s.LinkOptions == 2 ? btnPosition
                                                                     : nullptr);
    btnRegistration->setEnabled(on);
    btnPosition->setEnabled(on);
    edtStartPosition->setEnabled(s.LinkOptions == 2);
}

void TClosedFormPage::SetTitle(const QString& suffix) {
    if (SummaryPanel) SummaryPanel->setText(CaptionText + suffix);
}

void TClosedFormPage::SetMoveState(int moveType) {
    cbMoveAxis->setEnabled(moveType != 0);
    SinProfile->setTabVisible(SinProfile->indexOf(tsCam), moveType == 1);
    SinProfile->setTabVisible(SinProfile->indexOf(tsCambox), moveType == 2);
}

void TClosedFormPage::MoveTypeSelected(int moveType) {
    TSector* s = EditedSector();
    if (!s) return;
    s->MoveType = moveType;
    SetMoveState(moveType);
    SetTitle(moveType == 0 ? QString() : moveType == 1 ? QString(": CAM") : QString(": CAMBOX"));
}

void TClosedFormPage::StartOptionsClicked(bool checked) {
    TSector* s = EditedSector();
    if (!s) return;
    btnRegistration->setEnabled(checked);
    btnPosition->setEnabled(checked);
    if (checked) {
        {
            const QSignalBlocker block(btnRegistration);
            SelectRadio({btnRegistration, btnPosition}, btnRegistration);
        }
        StartRadioSelected(1);
    } else {
        s->LinkOptions = 0;
    }
}

void TClosedFormPage::StartRadioSelected(int linkOptions) {
    TSector* s = EditedSector();
    if (!s) return;
    s->LinkOptions = linkOptions;
    edtStartPosition->setEnabled(linkOptions == 2);
}

void TClosedFormPage::Complain(const std::string& message, QWidget* offender) {
    Prompts.ShowMessage(message, CaptionText.toStdString());
    offender->setFocus(Qt::OtherFocusReason);
}

void TClosedFormPage::RunAxisCheck(QComboBox* list, bool onLeave) {
    const TSector* s = EditedSector();
    if (!s || Handling) return;
    const TAxisState state{s->MoveType, s->MoveAxis, s->LinkAxis, list};
    // Leaving a list the user was just warned about, with nothing changed since,
    // does not warn again: the user has heard it and may move on.
    if (onLeave && AxisWarned && state == LastAxisWarning) return;
    if (s->MoveType == 2 && s->MoveAxis == s->LinkAxis) {
        Handling = true;
        Complain("Link axis must be different to move axis", list);
        Handling = false;
        AxisWarned = true;
        LastAxisWarning = state;
    } else {
        AxisWarned = false;
    }
}

std::string TClosedFormPage::FailedCheck(TEditCheck check, const TSector& s) const {
    switch (check) {
        case TEditCheck::None: return {};
        case TEditCheck::NotZero:
            return s.MoveDistance == 0 ? "Distance must not be 0" : std::string();
        case TEditCheck::TablePoints:
            return s.TableLength < 2 ? "TablePoints must be greater than 1" : std::string();
        case TEditCheck::LinkDistance:
            return s.LinkDistance > 0 ? std::string() : "Link distance must be greater than 0";
        case TEditCheck::AxisSpeed:
            return s.LinkSpeed > 0 ? std::string() : "Axis speed must be greater than 0";
        case TEditCheck::TotalPositive:
            return s.MoveDistance + s.ExcitationDistance > 0
                       ? std::string()
                       : "The total distance must be greater than 0";
        case TEditCheck::LeadIn:
            return PercentCheck(s.LeadInPercent, s.LeadOutPercent, "Lead in",
                                "Lead out + Lead In percentage must be less than or equal to 100");
        case TEditCheck::LeadOut:
            return PercentCheck(s.LeadOutPercent, s.LeadInPercent, "Lead out",
                                "Lead out + Lead in percentage must be less than or equal to 100");
        case TEditCheck::IdleIn:
            return PercentCheck(s.IdleInPercent, s.IdleOutPercent, "Idle in",
                                "Idle out + Idle In percentage must be less than or equal to 100");
        case TEditCheck::IdleOut:
            return PercentCheck(s.IdleOutPercent, s.IdleInPercent, "Idle out",
                                "Idle out + Idle in percentage must be less than or equal to 100");
    }
    return {};
}

void TClosedFormPage::RunEdit(TEditBinding& b, bool checkUnchanged) {
    TSector* s = EditedSector();
    if (!s) return;
    const QString text = b.Edit->text();
    const bool changed = text != b.HandledText;
    // Leaving an edit without touching it stores nothing: its text may be the
    // four-digit display of a more precise value, which must not be rounded away.
    if (!changed && !checkUnchanged) return;

    Handling = true;
    if (changed) {
        if (b.Kind == TEditKind::Integer) {
            std::int32_t v = 0;
            if (!ReadEditInteger(text, v)) {
                Complain("Invalid character", b.Edit);
                Handling = false;
                return;
            }
            if (v > MaxEditTableLength) {
                Complain("TablePoints must be less than or equal to " +
                             std::to_string(MaxEditTableLength),
                         b.Edit);
                Handling = false;
                return;
            }
            s->TableLength = v;
        } else {
            long double v = 0;
            if (!ReadEditReal(text, v)) {
                Complain("Invalid character", b.Edit);
                Handling = false;
                return;
            }
            s->*b.Field = v;
            if (b.Twin) {
                b.Twin->setText(EditText(v));
                if (TEditBinding* twin = BindingOf(b.Twin)) twin->HandledText = b.Twin->text();
            }
        }
        b.HandledText = text;
    }
    const std::string failed = FailedCheck(b.Check, *s);
    if (!failed.empty())
        Complain(failed, b.Edit);
    else if (b.Check == TEditCheck::TotalPositive)
        ShowTotal(*s);
    Handling = false;
}

bool TClosedFormPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !Handling) {
        // Switching to another window or opening a menu is not leaving the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Opening a list hands the focus to its own popup: that is the user
            // picking from it, not leaving it.
            auto* list = qobject_cast<QComboBox*>(watched);
            if (TEditBinding* b = BindingOf(watched))
                RunEdit(*b, false);
            else if ((list == cbMoveAxis || list == cbLinkAxis) && !list->view()->isVisible())
                RunAxisCheck(list, true);
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == TotalLabel) {
        // Taken here so that the release, where the click counts, comes back to the label.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == TotalLabel && !Handling) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            TotalLabel->rect().contains(mouse->position().toPoint())) {
            if (TEditBinding* b = BindingOf(TotalLabelRuns)) {
                RunEdit(*b, true);
                return true;
            }
        }
    }
    return TCurvePage::eventFilter(watched, event);
}

}  // namespace pravix
