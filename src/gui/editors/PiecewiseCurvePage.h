// The page of the piecewise curve: the point grids, the boundary conditions, the
// move type and the Cam and Cambox pages. The grids display and edit the law's
// TPointGrid; the other pages write straight into the current sector.
#pragma once

#include <QWidget>
#include <string>

#include "editors/CurvePage.h"
#include "editors/MoveTabs.h"
#include "editors/PointGridView.h"
#include "piecewise/PointGrid.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace pravix {

class TPiecewiseCurvePage : public TCurvePage, public TMoveControls {
    Q_OBJECT
public:
    static constexpr int RowPitch = TPointGridView::RowPitch;

    TPiecewiseCurvePage(TCurveClass& law, TPointGrid& grid, TPrompts& prompts,
                        QWidget* parent = nullptr);

    void ShowSector() override;
    void FillAxisLists() override;
    void FinishEditing() override;
    bool ClipboardActive() const override { return Points->ClipboardActive(); }
    void ClipboardCopy() override { Points->Copy(); }
    void ClipboardPaste() override { Points->Paste(); }
    void SelectAt(int boxWidth, int x, int y) override;
    void SectorApplied() override { Points->ShowComputedCells(); }
    bool HasUnappliedEdits() const override;

    TPointGrid& Grid;  // the working copy the grids show; the law solves from it
    TPointGridView* Points = nullptr;
    TMoveTabs* Tabs = nullptr;

    // The grids' cursor and commands, by the names the page has always had.
    int Col() const { return Points->Col(); }
    int Row() const { return Points->Row(); }
    void MoveTo(int column, int row) { Points->MoveTo(column, row); }
    // Writes a points grid cell as typing into it does.
    void WriteCell(int column, int row, const std::string& text) { Points->WriteCell(column, row, text); }
    int SegmentRow() const { return Points->SegmentRow(); }
    void SetSegmentRow(int s) { Points->SetSegmentRow(s); }
    void Copy() { Points->Copy(); }
    void Paste() { Points->Paste(); }
    void Insert() { Points->Insert(); }
    void Delete() { Points->Delete(); }
    void SetAllSegments(const std::string& letter) { Points->SetAllSegments(letter); }
    void PreparePointsMenu(const QPoint& pos) { Points->PreparePointsMenu(pos); }
    void PreparePointsMenuAt(int column, int row) { Points->PreparePointsMenuAt(column, row); }
    void ShowGrid() { Points->ShowGrid(); }
    void PlaceSegmentGrid() { Points->PlaceSegmentGrid(); }
    int VisiblePointRows() const { return Points->VisiblePointRows(); }

    // Controls, named as on the form.
    QTabWidget* PageControl = nullptr;
    QWidget* tsMove = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* tsMoveType = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QTableWidget* StringGrid2 = nullptr;
    QCheckBox* btnLeadInSpeed = nullptr;
    QCheckBox* btnLeadInAccel = nullptr;
    QCheckBox* btnLeadOutSpeed = nullptr;
    QCheckBox* btnLeadOutAccel = nullptr;
    QLineEdit* edtLeadInSpeed = nullptr;
    QLineEdit* edtLeadInAccel = nullptr;
    QLineEdit* edtLeadOutSpeed = nullptr;
    QLineEdit* edtLeadOutAccel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Insert1 = nullptr;
    QAction* Delete1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Linear1 = nullptr;
    QAction* Continuous1 = nullptr;
    QAction* Spline1 = nullptr;

private:
    void BuildBoundaryPage();
    void BuildMoveTypePage();
    void KeepUnappliedGrid();
};

}  // namespace pravix
