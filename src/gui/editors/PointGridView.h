// The piecewise curve's two grids: the points grid and the segment grid laid over
// its last column, each segment cell straddling the line between the two points it
// joins. They display and edit a TPointGrid; the keys move the cursor by the rules of
// PointGridEdit, and the context menus and the clipboard work on whole rows.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "piecewise/PointGrid.h"
#include "piecewise/PointGridEdit.h"
#include "platform/Prompts.h"

class QAction;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace pravix {

class TGridCellDelegate;

class TPointGridView : public QWidget {
    Q_OBJECT
public:
    // Grid geometry in pixels; a row's pitch is its height plus one grid line.
    static constexpr int RowHeight = 18;
    static constexpr int GridLineWidth = 1;
    static constexpr int RowPitch = RowHeight + GridLineWidth;
    static constexpr int LabelColumnWidth = 64;
    static constexpr int SegmentColumnWidth = 44;

    TPointGridView(TPointGrid& grid, TPrompts& prompts, QWidget* parent = nullptr);
    ~TPointGridView() override;

    TPointGrid& Grid;  // what the grids show and edit

    // Cursor of the points grid in grid terms: column 1..5, row 1..points.
    int Col() const;
    int Row() const;
    void MoveTo(int column, int row);
    // Row of the segment grid's cursor (segment s joins point s to point s + 1).
    int SegmentRow() const;
    void SetSegmentRow(int s);
    // Moves the cursor to the grid model's current row (chosen elsewhere, e.g. on
    // the sector view).
    void FollowCurrentRow();

    // Writes one value cell of a point row into the model and shows it: the way
    // values come into the grid from outside the grid itself.
    void WriteCell(int column, int row, const std::string& text);

    // Context-menu and Edit-menu commands.
    void Copy();
    void Paste();
    void Insert();
    void Delete();
    void SetAllSegments(const std::string& letter);
    // Gives segment s the kind of `letter`, as one step.
    void SetOneSegment(int s, const std::string& letter);
    // The points grid's context-menu event without showing the menu: moves the cursor
    // to the cell at `pos` (viewport coordinates) and enables "Paste".
    void PreparePointsMenu(const QPoint& pos);
    // The same for the cell at (column, row) in grid terms; row 0 is no cell.
    void PreparePointsMenuAt(int column, int row);

    // Re-shows the whole grid model (after commands that change many cells).
    void ShowGrid();
    // After the law wrote computed values into the model: shows the cells that
    // changed, keeping an open edit's text.
    void ShowComputedCells();
    // Commits and closes an open in-place edit of either grid.
    void CloseEditors();
    // Puts the segment grid over the points grid's last column.
    void PlaceSegmentGrid();
    // How many point rows the points grid shows in full.
    int VisiblePointRows() const;
    // The points grid (not the segment grid) has the focus: the Edit menu's Copy
    // and Paste are its.
    bool ClipboardActive() const { return PointsGridActive; }

    QTableWidget* PointsGrid = nullptr;
    QTableWidget* SegmentsGrid = nullptr;
    QMenu* PointsMenu = nullptr;
    QAction* CopyAction = nullptr;
    QAction* PasteAction = nullptr;
    QAction* InsertAction = nullptr;
    QAction* DeleteAction = nullptr;
    QMenu* SegmentsMenu = nullptr;
    // In SegmentsMenu: every kind's letter with its law's name, for the segment the
    // menu was opened on.
    QMenu* SegmentKindMenu = nullptr;
    QAction* LinearAction = nullptr;
    QAction* ContinuousAction = nullptr;
    QAction* SplineAction = nullptr;

    std::string EditStartText;    // cell text when an in-place edit began
    bool SyncSuppressed = false;  // the segment grid is handling a key
    bool EditingOption = false;   // arrows move the caret of an open edit, not the cursor

signals:
    void RepaintRequested();
    void ClipboardActiveChanged(bool active);
    // A cell edit ended or a command changed the points (TCurvePage::Edited).
    void Edited(const QString& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TGridCellDelegate;

    // The steps of building the view, in the order the constructor takes them:
    // the order of the connections is the order their slots run in.
    void CreatePointsGrid();
    void CreateSegmentsGrid();
    // Cell edits reach the model, an edit given up puts its text back.
    void ConnectEditing();
    // The segment grid scrolls with the points grid.
    void ConnectScrolling();
    // The cursor and every changed cell reach the model.
    void ConnectCells();
    // The context menus of both grids.
    void CreateMenus();
    // Tells whether the points grid holds the focus.
    void FollowFocus();

    void ShowPointRows();
    void ShowSegmentRows();
    void ShowSegmentCell(int s);
    // Every edit of a cell reaches the model here.
    void StoreCell(int column, int row, const std::string& text);
    void StoreSegment(int s, const std::string& letter);

    bool PointsKey(int key);
    bool SegmentsKey(int key);
    void FollowCursor(const TGridCursor& cursor);
    void PointsSelectCell(int column, int row);
    void PointsEditChanged(int column, int row, const std::string& text);
    void SegmentEditChanged(QLineEdit* editor, int s, const std::string& text);

    TPrompts& Prompts;
    TGridCellDelegate* PointsDelegate = nullptr;
    TGridCellDelegate* SegmentDelegate = nullptr;
    bool Filling = false;  // the grids are being set from the model
    bool PointsGridActive = false;
};

}  // namespace pravix
