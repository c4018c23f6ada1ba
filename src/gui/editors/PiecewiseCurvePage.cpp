/*
 * Shows and edits a piecewise law through one working grid, which the point view and the boundary
 * edits both write to. Showing a sector loads that grid, either from the copy of unapplied edits
 * kept with the sector or from the sector's own values. Finishing an edit runs the other way: open
 * editors are closed first, then the grid is stored with its sector if it differs from it.
 * Grid.Source ties the two together, and a grid whose source is not the law's current sector is
 * neither reported nor kept.
 */
#include "editors/PiecewiseCurvePage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace pravix {

TPiecewiseCurvePage::TPiecewiseCurvePage(TCurveClass& law, TPointGrid& grid, TPrompts& prompts,
                                         QWidget* parent)
    : TCurvePage(law, prompts, parent), Grid(grid) {
    setWindowTitle("Piecewise Curve");
    resize(276, 264);
    Tabs = new TMoveTabs({.Caption = "Piecewise curve", .CheckUnchanged = true}, *this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);

    // Created without a parent; addTab below hands it to the tab widget, which then owns it.
    Points = new TPointGridView(Grid, prompts);
    tsMove = Points;
    PageControl->addTab(tsMove, "Move");
    StringGrid1 = Points->PointsGrid;
    StringGrid2 = Points->SegmentsGrid;
    PopupMenu1 = Points->PointsMenu;
    Copy1 = Points->CopyAction;
    Paste1 = Points->PasteAction;
    Insert1 = Points->InsertAction;
    Delete1 = Points->DeleteAction;
    PopupMenu2 = Points->SegmentsMenu;
    Linear1 = Points->LinearAction;
    Continuous1 = Points->ContinuousAction;
    Spline1 = Points->SplineAction;
    connect(Points, &TPointGridView::RepaintRequested, this, &TCurvePage::RepaintRequested);
    connect(Points, &TPointGridView::Edited, this, &TCurvePage::Edited);
    connect(Points, &TPointGridView::ClipboardActiveChanged, this,
            &TCurvePage::ClipboardActiveChanged);

    BuildBoundaryPage();
    BuildMoveTypePage();
    Tabs->AddCamTabs(PageControl);
    // Copies the control pointers, not the controls, so it has to follow every call that adds rows
    // or tabs; a control created later would stay null in the page's own members.
    TMoveControls::operator=(*Tabs);
    FillAxisLists();
}

bool TPiecewiseCurvePage::HasUnappliedEdits() const {
    return Law.Sector != nullptr && Grid.Source == Law.Sector && !GridMatchesSector(Grid, *Law.Sector);
}

void TPiecewiseCurvePage::BuildBoundaryPage() {
    TabSheet1 = new QWidget;
    PageControl->addTab(TabSheet1, "Boundary Conditions");
    auto* layout = new QVBoxLayout(TabSheet1);
    auto box = [this](QCheckBox* control, bool TSector::*field) {
        control->setChecked(true);
        // clicked comes from the user only, so the setChecked calls here and in ShowSector never
        // write to a sector. EditedSector gives null while the law points at a sector this page
        // has not shown, and the click is then not stored.
        connect(control, &QCheckBox::clicked, this, [this, field](bool on) {
            if (TSector* s = Tabs->EditedSector()) s->*field = on;
        });
    };
    auto edit = [this](QWidget* parent, const char* name, long double TSector::*field,
                       std::string& text) {
        // The binding keeps the address of a text inside Grid. This holds because Grid is only
        // assigned to as a whole, which changes the text but not where it lives.
        QLineEdit* e = Tabs->AddEdit(parent, name, TEditKind::GridText, field, TSectorCheck::None,
                                     true, &text);
        e->setText("0");
        return e;
    };
    auto group = [&](const char* title, QCheckBox*& speedBox, QCheckBox*& accelBox,
                     QLineEdit*& speedEdit, QLineEdit*& accelEdit, bool in) {
        auto* frame = new QGroupBox(title, TabSheet1);
        auto* grid = new QGridLayout(frame);
        speedBox = new QCheckBox("Fix speed", frame);
        accelBox = new QCheckBox("Fix acceleration", frame);
        speedEdit = in ? edit(frame, "edtLeadInSpeed", &TSector::LeadInSpeed, Grid.LeadInSpeedText)
                       : edit(frame, "edtLeadOutSpeed", &TSector::LeadOutSpeed, Grid.LeadOutSpeedText);
        accelEdit = in ? edit(frame, "edtLeadInAccel", &TSector::LeadInAccel, Grid.LeadInAccelText)
                       : edit(frame, "edtLeadOutAccel", &TSector::LeadOutAccel, Grid.LeadOutAccelText);
        box(speedBox, in ? &TSector::LeadInSpeedSet : &TSector::LeadOutSpeedSet);
        box(accelBox, in ? &TSector::LeadInAccelSet : &TSector::LeadOutAccelSet);
        grid->addWidget(speedBox, 0, 0);
        grid->addWidget(speedEdit, 0, 1);
        grid->addWidget(accelBox, 1, 0);
        grid->addWidget(accelEdit, 1, 1);
        layout->addWidget(frame);
    };
    group("Lead in", btnLeadInSpeed, btnLeadInAccel, edtLeadInSpeed, edtLeadInAccel, true);
    group("Lead out", btnLeadOutSpeed, btnLeadOutAccel, edtLeadOutSpeed, edtLeadOutAccel, false);
    layout->addStretch();
}

void TPiecewiseCurvePage::BuildMoveTypePage() {
    tsMoveType = new QWidget;
    PageControl->addTab(tsMoveType, "Move Type");
    auto* form = new QFormLayout(tsMoveType);
    Tabs->AddTablePointsRow(form);
    Tabs->AddMoveAxisRow(form);
    Tabs->AddMoveTypeRows(form, true);
}

void TPiecewiseCurvePage::FillAxisLists() {
    Tabs->FillAxisLists();
    // Open cell editors are closed before the grid under them is replaced by an empty one.
    Points->CloseEditors();
    Grid = TPointGrid();
    Points->ShowGrid();
}

void TPiecewiseCurvePage::FinishEditing() {
    Points->CloseEditors();
    Tabs->FinishEditing();
    // Comes last, since the two calls above may still put typed text into the grid and the kept
    // copy must include it.
    KeepUnappliedGrid();
}

// The commands that may show another sector (or drop this one) finish the editing
// first, so the grid is kept with its sector while the sector surely exists.
void TPiecewiseCurvePage::KeepUnappliedGrid() {
    if (Law.Sector == nullptr || Grid.Source != Law.Sector) return;
    if (HasUnappliedEdits())
        Law.Sector->UnappliedGrid = std::make_shared<const TPointGrid>(Grid);
    else
        Law.Sector->UnappliedGrid.reset();
}

void TPiecewiseCurvePage::ShowSector() {
    if (Law.Sector == nullptr) return;
    const TSector& s = *Law.Sector;
    Points->CloseEditors();
    // Read before Grid is overwritten, because the current row is part of the grid.
    const int keepRow = Grid.CurrentRow;
    if (const TPointGrid* kept = UnappliedGridOf(s)) {
        Grid = *kept;
        // The kept grid is tied to the sector now shown; the checks for unapplied edits compare
        // this address with Law.Sector.
        Grid.Source = &s;
    } else {
        Grid = GridFromSector(s);
    }
    // Keeps the selection within the new rows: row 7 becomes 4 in a grid of 4 points. With no
    // points the upper bound is still 1, so clamp gets a valid range and gives row 1.
    Grid.CurrentRow = std::clamp(keepRow, 1, std::max(Grid.PointCount(), 1));
    Points->ShowGrid();

    const std::pair<QCheckBox*, bool> boxes[] = {{btnLeadInSpeed, s.LeadInSpeedSet},
                                                 {btnLeadInAccel, s.LeadInAccelSet},
                                                 {btnLeadOutSpeed, s.LeadOutSpeedSet},
                                                 {btnLeadOutAccel, s.LeadOutAccelSet}};
    for (const auto& [box, on] : boxes) box->setChecked(on);
    // The boundary edits show the texts the grid solves from, as GridFromSector wrote them.
    Tabs->ShowSector();
}

void TPiecewiseCurvePage::SelectAt(int boxWidth, int x, int y) {
    // The law makes its choice first; the view called before it would follow the previous row.
    Law.SelectAt(boxWidth, x, y);
    Points->FollowCurrentRow();
}

}  // namespace pravix
