// The page of the piecewise curve: the points grid with the segment grid laid over its
// last column, the boundary conditions, the move type and the Cam and Cambox pages.
// The grids display and edit the law's TPointGrid; the other pages write straight
// into the current sector.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editors/CurvePage.h"
#include "piecewise/PointGrid.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace pravix {

class TGridCellDelegate;

class TPiecewiseCurvePage : public TCurvePage {
    Q_OBJECT
public:
    // Grid geometry in pixels; a row's pitch is its height plus one grid line.
    static constexpr int RowHeight = 18;
    static constexpr int GridLineWidth = 1;
    static constexpr int RowPitch = RowHeight + GridLineWidth;
    static constexpr int LabelColumnWidth = 64;
    static constexpr int SegmentColumnWidth = 44;

    TPiecewiseCurvePage(TCurveClass& law, TPointGrid& grid, TPrompts& prompts,
                        QWidget* parent = nullptr);
    ~TPiecewiseCurvePage() override;

    void ShowSector() override;
    void FillAxisLists() override;
    void FinishEditing() override;
    bool ClipboardActive() const override { return PointsGridActive; }
    void ClipboardCopy() override { Copy(); }
    void ClipboardPaste() override { Paste(); }
    void SelectAt(int boxWidth, int x, int y) override;
    void SectorApplied() override;
    bool HasUnappliedEdits() const override;

    TPointGrid& Grid;  // the working copy the grids show; the law solves from it

    // Cursor of the points grid in grid terms: column 1..5, row 1..points.
    int Col() const;
    int Row() const;
    void MoveTo(int column, int row);
    // Writes a points grid cell as typing into it does: the grid model follows
    // through the cell's item.
    void WriteCell(int column, int row, const std::string& text);
    // Row of the segment grid's cursor (segment s joins point s to point s + 1).
    int SegmentRow() const;
    void SetSegmentRow(int s);

    // Context-menu and Edit-menu commands.
    void Copy();
    void Paste();
    void Insert();
    void Delete();
    void SetAllSegments(const std::string& letter);
    // The points grid's context-menu event without showing the menu: moves the cursor
    // to the cell at `pos` (viewport coordinates) and enables "Paste".
    void PreparePointsMenu(const QPoint& pos);
    // The same for the cell at (column, row) in grid terms; row 0 is no cell.
    void PreparePointsMenuAt(int column, int row);

    // Re-shows the whole grid model (after commands that change many cells).
    void ShowGrid();
    // Puts the segment grid over the points grid's last column, each cell straddling
    // the line between the two points its segment joins.
    void PlaceSegmentGrid();
    // How many point rows the points grid shows in full.
    int VisiblePointRows() const;

    // Controls, named as on the form.
    QTabWidget* PageControl = nullptr;
    QWidget* tsMove = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* tsMoveType = nullptr;
    QWidget* tsCam = nullptr;
    QWidget* tsCambox = nullptr;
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
    QLineEdit* edtTablePoints = nullptr;
    QComboBox* cbMoveAxis = nullptr;
    QRadioButton* btnNoMove = nullptr;
    QRadioButton* btnCam = nullptr;
    QRadioButton* btnCambox = nullptr;
    QRadioButton* btnMovePoly = nullptr;
    QLineEdit* edtCamLinkDistance = nullptr;
    QLineEdit* edtCamAxisSpeed = nullptr;
    QLineEdit* edtCamboxLinkDistance = nullptr;
    QComboBox* cbLinkAxis = nullptr;
    QCheckBox* btnStartOptions = nullptr;
    QRadioButton* btnRegistration = nullptr;
    QRadioButton* btnPosition = nullptr;
    QLineEdit* edtStartPosition = nullptr;
    QCheckBox* btnRepeat = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Insert1 = nullptr;
    QAction* Delete1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Linear1 = nullptr;
    QAction* Continuous1 = nullptr;
    QAction* Spline1 = nullptr;

    std::string EditStartText;    // cell text when an in-place edit began
    bool SyncSuppressed = false;  // the segment grid is handling a key
    bool EditingOption = false;   // arrows move the caret of an open edit, not the cursor

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TGridCellDelegate;

    void BuildForm();
    void BuildMovePage();
    void BuildBoundaryPage();
    void BuildMoveTypePage();
    void BuildCamPages();
    void ShowPointRows();
    void ShowSegmentRows();
    void ShowSegmentCell(int s);

    bool PointsGridKey(int key);
    bool SegmentGridKey(int key);
    void StringGrid1SelectCell(int column, int row);
    void PointsEditChanged(int column, int row, const std::string& text);
    void SegmentEditChanged(QLineEdit* editor, int s, const std::string& text);
    void CloseEditors();
    void KeepUnappliedGrid();

    void SetMoveType(int moveType, const char* title);
    void ShowMoveTypeState(int moveType);
    void ShowStartOptions();
    void SetTitle(const char* title);
    void CheckAxes(QComboBox* list);
    bool ReadReal(QLineEdit* edit, long double& value);
    void Complain(QWidget* control, const std::string& text);
    void OnExit(QLineEdit* edit, void (TPiecewiseCurvePage::*handler)());
    void ShowEditText(QLineEdit* edit, const QString& text);
    bool Unchanged(QLineEdit* edit) const;
    bool ReadChangedReal(QLineEdit* edit, long double TSector::*field, QLineEdit* twin);
    void StoreBoundary(QLineEdit* edit, std::string& gridText, long double TSector::*field);
    void edtTablePointsExit();
    void edtCamLinkDistanceExit();
    void edtCamAxisSpeedExit();
    void edtCamboxLinkDistanceExit();
    void edtStartPositionExit();
    void edtLeadInSpeedExit();
    void edtLeadInAccelExit();
    void edtLeadOutSpeedExit();
    void edtLeadOutAccelExit();

    TGridCellDelegate* PointsDelegate = nullptr;
    TGridCellDelegate* SegmentDelegate = nullptr;
    bool Filling = false;  // controls are being set from the sector or the model
    bool PointsGridActive = false;
    std::vector<std::pair<QLineEdit*, void (TPiecewiseCurvePage::*)()>> ExitHandlers;
    std::map<QLineEdit*, QString> HandledText;  // an edit's text when last shown or stored
};

}  // namespace pravix
