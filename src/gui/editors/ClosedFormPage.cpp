/*
 * Builds the page of a closed-form law from its layout and keeps the total distance up to date.
 * The constructor creates Tabs first, because both tab builders put their controls in through it,
 * and then copies the finished control set into the page. Later calls to show, fill or finish
 * editing go on to Tabs. The page itself adds the read-only total and the click on its label.
 */
#include "editors/ClosedFormPage.h"

#include <QFormLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <string_view>

#include "editors/EditNumber.h"

namespace pravix {

TClosedFormPage::TClosedFormPage(const TClosedFormLayout& layout, TCurveClass& law,
                                 TPrompts& prompts, QWidget* parent)
    : TCurvePage(law, prompts, parent) {
    Tabs = new TMoveTabs({.Caption = layout.Caption, .CheckAxisOnLeave = layout.CheckAxisOnLeave},
                         *this);
    SinProfile = new QTabWidget(this);
    SinProfile->setObjectName(QString::fromUtf8(layout.PageControlName));
    tsMove = BuildMoveTab(layout);
    tsTable = BuildTableTab();
    SinProfile->addTab(tsMove, "Move");
    SinProfile->addTab(tsTable, "Table");
    Tabs->AddCamTabs(SinProfile);
    // Copies the TMoveControls part of Tabs into this page. It is a snapshot, so it has to follow
    // the builders and AddCamTabs; a control added to Tabs afterwards would not show up here.
    TMoveControls::operator=(*Tabs);
    SinProfile->setCurrentWidget(layout.OpenOnTable ? tsTable : tsMove);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(SinProfile);

    // A passed check on either part of the total means that the sum may have changed, so it is
    // written anew from the sector.
    connect(Tabs, &TMoveTabs::Passed, this, [this](TSectorCheck check) {
        if (check == TSectorCheck::TotalPositive && Law.Sector) ShowTotal(*Law.Sector);
    });
    // In a constructor this virtual call reaches this class's own version, not an override in a
    // derived page.
    FillAxisLists();
}

QWidget* TClosedFormPage::BuildMoveTab(const TClosedFormLayout& layout) {
    auto* tab = new QWidget;
    tab->setObjectName("tsMove");
    auto* form = new QFormLayout(tab);

    QLineEdit* baseEdit = nullptr;
    for (const TMoveField& f : layout.MoveFields) {
        QLineEdit* edit = nullptr;
        if (f.Field) {
            // Compares the text, not the pointers, and tests for null first because a string_view
            // cannot be made from a null pointer. With "edtIdleIn" in the layout, onLeave is false
            // for that edit and true for the others.
            const bool onLeave =
                !layout.CheckOnEveryChange || std::string_view(layout.CheckOnEveryChange) != f.Name;
            edit = Tabs->AddEdit(tab, f.Name, TEditKind::Real, f.Field, f.Check, onLeave);
            // The first field with the TotalPositive check counts as the base edit, so the order
            // of MoveFields matters here.
            if (!baseEdit && f.Check == TSectorCheck::TotalPositive) baseEdit = edit;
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
        // Found by name, so it may be an editable distance or the read-only total; ShowTotal tells
        // them apart.
        if (edit->objectName() == "edtDistance") edtDistance = edit;
        auto* label = new QLabel(QString::fromUtf8(f.Label), tab);
        label->setBuddy(edit);
        if (!f.Field) TotalLabel = label;
        form->addRow(label, edit);
    }
    // The filter and the edit it runs are set together, so a filtered click has an edit to run.
    if (layout.TotalLabelRunsBase && TotalLabel && baseEdit) {
        TotalLabel->installEventFilter(this);
        TotalLabelRuns = baseEdit;
    }
    Tabs->AddMoveTypeRows(form, false);
    Tabs->AddMoveAxisRow(form);
    return tab;
}

QWidget* TClosedFormPage::BuildTableTab() {
    auto* tab = new QWidget;
    tab->setObjectName("tsTable");
    auto* form = new QFormLayout(tab);
    Tabs->AddOutputRows(form);
    Tabs->AddTablePointsRow(form);
    return tab;
}

void TClosedFormPage::FillAxisLists() { Tabs->FillAxisLists(); }

void TClosedFormPage::FinishEditing() { Tabs->FinishEditing(); }

void TClosedFormPage::ShowSector() {
    if (!Law.Sector) return;
    Tabs->ShowSector();
    ShowTotal(*Law.Sector);
}

void TClosedFormPage::ShowTotal(const TSector& sector) {
    // An editable edtDistance holds MoveDistance alone and must not be overwritten with the sum.
    // For a read-only one, 80 base and 20 excitation show as 100.
    if (edtDistance && edtDistance->isReadOnly())
        edtDistance->setText(EditText(sector.MoveDistance + sector.ExcitationDistance));
}

bool TClosedFormPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TotalLabel && event->type() == QEvent::MouseButtonPress) {
        // Taken here so that the release, where the click counts, comes back to the label.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return true;
    } else if (watched == TotalLabel && event->type() == QEvent::MouseButtonRelease &&
               !Tabs->Handling()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // As with a button, letting go outside the label cancels the click.
        if (mouse->button() == Qt::LeftButton &&
            TotalLabel->rect().contains(mouse->position().toPoint())) {
            Tabs->RunEdit(TotalLabelRuns, true);
            return true;
        }
    }
    return TCurvePage::eventFilter(watched, event);
}

}  // namespace pravix
