#include "editors/PointGridView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "fileformat/HeaderFormat.h"
#include "piecewise/PointGridEdit.h"
#include "piecewise/SegmentLaws.h"

namespace pravix {

namespace {

constexpr const char* PasteCaption = "Piecewise Curve";
constexpr int SegmentQtColumn = gcSegment - 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// How the drop-down and the menu name a kind: "M  modified sine".
QString KindEntry(int kind) { return Q(std::string(SegmentLetter(kind)) + "  " + SegmentKindName(kind)); }

// The points grid: Tab walks the value columns in reading order and never stops on
// the segment column, which the segment grid covers.
class TPointsTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex current = currentIndex();
        if (!current.isValid() || (action != MoveNext && action != MovePrevious))
            return QTableWidget::moveCursor(action, modifiers);
        int row = current.row();
        int column = current.column();
        if (action == MoveNext) {
            if (++column >= SegmentQtColumn) {
                if (row + 1 >= rowCount()) return current;
                column = 0;
                ++row;
            }
        } else if (--column < 0) {
            if (row == 0) return current;
            column = SegmentQtColumn - 1;
            --row;
        }
        return model()->index(row, column);
    }

    // A cell too narrow for its text shows it elided; the tip shows it whole.
    bool viewportEvent(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QTableWidget::viewportEvent(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data().toString();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QRect cell = visualRect(index);
        if (index.isValid() && !text.isEmpty() &&
            itemDelegateForIndex(index)->sizeHint(option, index).width() > cell.width())
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }
};

TGridKey GridKeyOf(int key) {
    switch (key) {
        case Qt::Key_Left: return TGridKey::Left;
        case Qt::Key_Right: return TGridKey::Right;
        case Qt::Key_Up: return TGridKey::Up;
        case Qt::Key_Down: return TGridKey::Down;
        default: return TGridKey::Enter;
    }
}

bool HoldsGridBreaks(const QString& text) {
    return text.contains('\t') || text.contains('\r') || text.contains('\n');
}

// A cell holds one field: text with tabs or line ends is rows of cells, which only
// the grid's Paste may spread out (and check). Whatever way such text comes into an
// open edit that is not its Ctrl+V (its own menu, a drop), it is refused.
class TOneFieldValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return HoldsGridBreaks(input) ? Invalid : Acceptable;
    }
};

}  // namespace

// In-place editor of both grids: reports every change of the edited text to the page
// and remembers the text the cell held when the edit began.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    TGridCellDelegate(TPointGridView* page, bool segments)
        : QStyledItemDelegate(page), Page(page), Segments(segments) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        EditedIndex = index;
        if (Segments) return CreateSegmentEditor(parent, index.row());
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setValidator(new TOneFieldValidator(edit));
        edit->installEventFilter(Page);
        Editor = edit;
        const int row = index.row();
        const int column = index.column();
        TPointGridView* page = Page;
        QObject::connect(edit, &QLineEdit::textEdited, page, [page, row, column](const QString& t) {
            page->PointsEditChanged(column + 1, row + 1, t.toStdString());
        });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        Page->EditStartText = index.data().toString().toStdString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString letter = index.data().toString();
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(box->findData(letter));
            // The edit holds the letter alone, all of it selected so that a key
            // typed replaces it, as in the points grid.
            box->lineEdit()->setText(letter);
            box->lineEdit()->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
        if (!Segments) Page->EditingOption = true;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == Editor) Editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    mutable QPersistentModelIndex EditedIndex;  // the cell of the last edit opened

    bool IsOpen() const { return Editor != nullptr; }
    bool Owns(QObject* object) const { return object != nullptr && object == Editor; }

    void CommitAndClose() {
        QWidget* editor = Editor;
        if (editor == nullptr) return;
        Editor = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    TPointGridView* Page;
    bool Segments;
    mutable QPointer<QWidget> Editor;

    // The letters with their laws' names to pick from, over a line edit that takes a
    // typed letter exactly as the plain cell edit did.
    QWidget* CreateSegmentEditor(QWidget* parent, int row) const {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setFrame(false);
        // Neither completion nor Enter may turn a typed letter into an entry's text.
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (int kind : SegmentKinds()) box->addItem(KindEntry(kind), Q(SegmentLetter(kind)));
        // The cell is narrow; the list is as wide as its names.
        QAbstractItemView* list = box->view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        box->installEventFilter(Page);
        Editor = box;
        TPointGridView* page = Page;
        QLineEdit* edit = box->lineEdit();
        QObject::connect(edit, &QLineEdit::textEdited, page, [page, edit, row](const QString& t) {
            page->SegmentEditChanged(edit, row, t.toStdString());
        });
        // A picked entry is a typed letter followed by Enter.
        QObject::connect(box, &QComboBox::activated, page, [page, box, edit, row](int i) {
            const QString letter = box->itemData(i).toString();
            edit->setText(letter);
            page->SegmentEditChanged(edit, row, letter.toStdString());
            page->SegmentDelegate->CommitAndClose();
            page->SegmentsGrid->setFocus();
        });
        return box;
    }
};

TPointGridView::TPointGridView(TPointGrid& grid, TPrompts& prompts, QWidget* parent)
    : QWidget(parent), Grid(grid), Prompts(prompts) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CreatePointsGrid();
    layout->addWidget(PointsGrid);
    CreateSegmentsGrid();
    ConnectEditing();
    ConnectScrolling();
    ConnectCells();
    CreateMenus();
    FollowFocus();
}

void TPointGridView::CreatePointsGrid() {
    PointsGrid = new TPointsTable(this);
    PointsGrid->setObjectName("StringGrid1");
    PointsGrid->setFrameShape(QFrame::NoFrame);
    PointsGrid->setColumnCount(PointGridColumnCount - 1);
    PointsGrid->setHorizontalHeaderLabels({"X", "Y", "Force", "Speed", "Segment"});
    const int widths[] = {40, 40, 40, 44, SegmentColumnWidth};
    for (int c = 0; c < PointGridColumnCount - 1; ++c) PointsGrid->setColumnWidth(c, widths[c]);
    // Widening a column shows long values whole; the segment grid follows its column.
    PointsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(PointsGrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { PlaceSegmentGrid(); });
    PointsGrid->horizontalHeader()->setFixedHeight(RowPitch);
    PointsGrid->horizontalHeader()->setHighlightSections(false);
    {
        // The columns are narrow; a header as large as the cells would be cut.
        QFont small = PointsGrid->horizontalHeader()->font();
        if (small.pointSizeF() > 7.5) small.setPointSizeF(7.5);
        PointsGrid->horizontalHeader()->setFont(small);
    }
    PointsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PointsGrid->verticalHeader()->setMinimumSectionSize(RowPitch);
    PointsGrid->verticalHeader()->setDefaultSectionSize(RowPitch);
    PointsGrid->verticalHeader()->setFixedWidth(LabelColumnWidth);
    PointsGrid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PointsGrid->verticalHeader()->setHighlightSections(false);
    PointsGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    PointsGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    PointsGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    PointsGrid->setTabKeyNavigation(true);
    PointsGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    PointsGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    PointsGrid->setWordWrap(false);
    PointsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    PointsDelegate = new TGridCellDelegate(this, false);
    PointsGrid->setItemDelegate(PointsDelegate);
    PointsGrid->installEventFilter(this);
    PointsGrid->viewport()->installEventFilter(this);
}

void TPointGridView::CreateSegmentsGrid() {
    // Child of the points grid so that it lies over its last column.
    SegmentsGrid = new QTableWidget(PointsGrid);
    SegmentsGrid->setObjectName("StringGrid2");
    SegmentsGrid->setColumnCount(1);
    SegmentsGrid->horizontalHeader()->hide();
    SegmentsGrid->verticalHeader()->hide();
    SegmentsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SegmentsGrid->verticalHeader()->setMinimumSectionSize(RowPitch);
    SegmentsGrid->verticalHeader()->setDefaultSectionSize(RowPitch);
    SegmentsGrid->setColumnWidth(0, SegmentColumnWidth);
    SegmentsGrid->setFrameShape(QFrame::NoFrame);
    SegmentsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SegmentsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SegmentsGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    SegmentsGrid->setAutoScroll(false);
    SegmentsGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SegmentsGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    SegmentsGrid->setTabKeyNavigation(false);
    SegmentsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    SegmentDelegate = new TGridCellDelegate(this, true);
    SegmentsGrid->setItemDelegate(SegmentDelegate);
    SegmentsGrid->installEventFilter(this);
    SegmentsGrid->viewport()->installEventFilter(this);
    SegmentsGrid->raise();
}

void TPointGridView::ConnectEditing() {
    // The model follows every keystroke; an edit given up with Escape puts the
    // cell's text back into it.
    connect(PointsDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const QModelIndex index = PointsDelegate->EditedIndex;
                if (hint != QAbstractItemDelegate::RevertModelCache || !index.isValid()) return;
                StoreCell(index.column() + 1, index.row() + 1,
                             index.data().toString().toStdString());
                EditingOption = false;
            });
    connect(SegmentDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const QModelIndex index = SegmentDelegate->EditedIndex;
                if (hint != QAbstractItemDelegate::RevertModelCache || !index.isValid()) return;
                StoreSegment(index.row(), index.data().toString().toStdString());
                emit RepaintRequested();
            });
    // A cell edited is one step, however many keys it took.
    for (TGridCellDelegate* delegate : {PointsDelegate, SegmentDelegate})
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { emit Edited({}); });
}

void TPointGridView::ConnectScrolling() {
    // The segment grid scrolls with the point rows it straddles.
    connect(PointsGrid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { SegmentsGrid->verticalScrollBar()->setValue(v); });
    connect(SegmentsGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        const int wanted = PointsGrid->verticalScrollBar()->value();
        if (v != wanted) SegmentsGrid->verticalScrollBar()->setValue(wanted);
    });
    connect(PointsGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int) { PlaceSegmentGrid(); });
}

void TPointGridView::ConnectCells() {
    connect(PointsGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                if (Filling || row < 0 || column < 0) return;
                PointsSelectCell(column + 1, row + 1);
            });
    connect(PointsGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling) return;
        StoreCell(item->column() + 1, item->row() + 1, item->text().toStdString());
    });
    connect(SegmentsGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling) return;
        StoreSegment(item->row(), item->text().toStdString());
    });
}

void TPointGridView::CreateMenus() {
    PointsMenu = new QMenu(this);
    CopyAction = PointsMenu->addAction("Copy", this, &TPointGridView::Copy);
    PasteAction = PointsMenu->addAction("Paste", this, &TPointGridView::Paste);
    PointsMenu->addSeparator();
    InsertAction = PointsMenu->addAction("Insert", this, &TPointGridView::Insert);
    DeleteAction = PointsMenu->addAction("Delete", this, &TPointGridView::Delete);
    connect(PointsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PreparePointsMenu(pos);
        PointsMenu->popup(PointsGrid->viewport()->mapToGlobal(pos));
    });
    // A row's label opens the same menu for its row.
    QHeaderView* labels = PointsGrid->verticalHeader();
    labels->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(labels, &QWidget::customContextMenuRequested, this, [this, labels](const QPoint& pos) {
        const int row = labels->logicalIndexAt(pos);
        if (row < 0) return;
        PreparePointsMenuAt(gcLabel, row + 1);
        PointsMenu->popup(labels->viewport()->mapToGlobal(pos));
    });

    SegmentsMenu = new QMenu(this);
    LinearAction = SegmentsMenu->addAction("Linear (Constant acceleration)", this,
                                    [this] { SetAllSegments("L"); });
    ContinuousAction = SegmentsMenu->addAction("Continuous (8 term spline -> forced continuity)", this,
                                        [this] { SetAllSegments("C"); });
    SplineAction = SegmentsMenu->addAction("Spline (2 to 8 terms depending on boundary conditions)",
                                    this, [this] { SetAllSegments("S"); });
    SegmentsMenu->addSeparator();
    SegmentKindMenu = SegmentsMenu->addMenu("This segment");
    for (int kind : SegmentKinds()) {
        const std::string letter = SegmentLetter(kind);
        QAction* action = SegmentKindMenu->addAction(KindEntry(kind));
        action->setData(Q(letter));
        connect(action, &QAction::triggered, this, [this, letter] {
            SetOneSegment(SegmentKindMenu->property("segment").toInt(), letter);
        });
    }
    connect(SegmentsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = SegmentsGrid->indexAt(pos);
        SegmentKindMenu->setEnabled(index.isValid() && index.row() < Grid.SegmentCount());
        SegmentKindMenu->setProperty("segment", index.isValid() ? index.row() : -1);
        SegmentsMenu->popup(SegmentsGrid->viewport()->mapToGlobal(pos));
    });
}

void TPointGridView::FollowFocus() {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Opening a menu (the Edit menu itself) is not leaving the grid.
        if (now != nullptr && now->window()->windowType() == Qt::Popup) return;
        // The segment grid lies on the points grid but has Edit menu commands of its own.
        const bool active = now != nullptr &&
                            (now == PointsGrid || PointsGrid->isAncestorOf(now)) &&
                            now != SegmentsGrid && !SegmentsGrid->isAncestorOf(now);
        if (active == PointsGridActive) return;
        PointsGridActive = active;
        emit ClipboardActiveChanged(active);
    });
}

TPointGridView::~TPointGridView() {
    // The application still reports focus changes while the widget base is being
    // torn down, when this view's own members are already gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- showing

void TPointGridView::ShowPointRows() {
    const bool wasFilling = Filling;
    Filling = true;
    const int rows = Grid.PointCount();
    PointsGrid->setRowCount(rows);
    QStringList labels;
    labels.reserve(rows);
    for (int r = 1; r <= rows; ++r) labels << Q(Grid.Cell(gcLabel, r));
    PointsGrid->setVerticalHeaderLabels(labels);
    for (int r = 1; r <= rows; ++r) {
        for (int c = gcX; c <= gcSegment; ++c) {
            QTableWidgetItem* item = PointsGrid->item(r - 1, c - 1);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (c == gcSegment) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                PointsGrid->setItem(r - 1, c - 1, item);
            }
            item->setText(c == gcSegment ? QString() : Q(Grid.Cell(c, r)));
        }
    }
    Filling = wasFilling;
}

void TPointGridView::ShowSegmentCell(int s) {
    const bool wasFilling = Filling;
    Filling = true;
    QTableWidgetItem* item = SegmentsGrid->item(s, 0);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        SegmentsGrid->setItem(s, 0, item);
    }
    item->setText(Q(Grid.Segment(s)));
    Filling = wasFilling;
}

void TPointGridView::ShowSegmentRows() {
    const bool wasFilling = Filling;
    Filling = true;
    SegmentsGrid->setRowCount(Grid.SegmentCount());
    for (int s = 0; s < Grid.SegmentCount(); ++s) ShowSegmentCell(s);
    Filling = wasFilling;
}

void TPointGridView::ShowGrid() {
    const int column = std::clamp(Col(), 1, gcSegment - 1);
    ShowPointRows();
    ShowSegmentRows();
    PlaceSegmentGrid();
    if (Grid.PointCount() > 0) {
        Grid.CurrentRow = std::clamp(Grid.CurrentRow, 1, Grid.PointCount());
        const bool wasFilling = Filling;
        Filling = true;
        PointsGrid->setCurrentCell(Grid.CurrentRow - 1, column - 1);
        Filling = wasFilling;
        const int r = Grid.CurrentRow;
        SetSegmentRow(r > 1 ? r - 2 : 0);
    }
}

int TPointGridView::VisiblePointRows() const {
    const int fit = PointsGrid->viewport()->height() / RowPitch;
    return std::max(0, std::min(fit, Grid.PointCount()));
}

void TPointGridView::PlaceSegmentGrid() {
    // The viewport, in the points grid's coordinates, leaves out headers and scroll bars.
    const QRect view = PointsGrid->viewport()->geometry();
    const int left = view.left() + PointsGrid->columnViewportPosition(SegmentQtColumn);
    // Half a row below the header: each segment cell starts half-way down the row
    // of the point it leaves and ends half-way down the row of the point it reaches.
    const int top = PointsGrid->frameWidth() + static_cast<int>(std::trunc(RowPitch * 1.5L + 0.5L));
    // Kept inside the viewport, so no scroll bar lies over it. Ending half a row above
    // the viewport's bottom (not at the last whole row) lets it scroll exactly as far
    // as the points, so the last letter is whole whenever its two points are.
    const int width = std::clamp(view.right() + 1 - left, 0, PointsGrid->columnWidth(SegmentQtColumn));
    const int height = std::clamp(view.height() - RowPitch, 0, Grid.SegmentCount() * RowPitch);
    // The letter is centred in the part of the column that can be seen.
    SegmentsGrid->setColumnWidth(0, width);
    SegmentsGrid->setGeometry(left, top, width, height);
    SegmentsGrid->verticalScrollBar()->setValue(PointsGrid->verticalScrollBar()->value());
}

// ---------------------------------------------------------------- cursors

int TPointGridView::Col() const {
    const int c = PointsGrid->currentColumn();
    return c < 0 ? gcX : c + 1;
}

int TPointGridView::Row() const {
    const int r = PointsGrid->currentRow();
    return r < 0 ? 1 : r + 1;
}

void TPointGridView::MoveTo(int column, int row) {
    if (row < 1 || row > Grid.PointCount()) return;
    column = std::clamp(column, 1, static_cast<int>(gcSegment));
    if (column == Col() && row == Row() && PointsGrid->currentIndex().isValid()) return;
    PointsGrid->setCurrentCell(row - 1, column - 1);
}

int TPointGridView::SegmentRow() const { return std::max(SegmentsGrid->currentRow(), 0); }

void TPointGridView::SetSegmentRow(int s) {
    if (s < 0 || s >= Grid.SegmentCount()) return;
    SegmentsGrid->setCurrentCell(s, 0);
}

void TPointGridView::PointsSelectCell(int column, int row) {
    Grid.CurrentRow = row;
    if (SyncSuppressed) return;
    if (column == gcSegment) {
        // The segment column belongs to the segment grid laid over it.
        PointsGrid->setCurrentCell(row - 1, gcForce - 1);
        if (row == 1) SegmentsGrid->setFocus();
        return;
    }
    SetSegmentRow(row > 1 ? row - 2 : 0);
    emit RepaintRequested();
}

void TPointGridView::StoreCell(int column, int row, const std::string& text) {
    Grid.SetCell(column, row, text);
}

void TPointGridView::StoreSegment(int s, const std::string& letter) { Grid.SetSegment(s, letter); }

void TPointGridView::WriteCell(int column, int row, const std::string& text) {
    if (row < 1 || row > Grid.PointCount() || column < gcX || column >= gcSegment) return;
    StoreCell(column, row, text);
    if (QTableWidgetItem* item = PointsGrid->item(row - 1, column - 1)) {
        const bool wasFilling = Filling;
        Filling = true;
        item->setText(Q(text));
        Filling = wasFilling;
    }
}

void TPointGridView::FollowCurrentRow() {
    const int row = std::clamp(Grid.CurrentRow, 1, std::max(Grid.PointCount(), 1));
    if (row != Row()) {
        MoveTo(std::min(Col(), static_cast<int>(gcSpeed)), row);
    } else {
        PointsSelectCell(Col(), row);
    }
}

void TPointGridView::ShowComputedCells() {
    if (PointsGrid->rowCount() != Grid.PointCount() ||
        SegmentsGrid->rowCount() != Grid.SegmentCount()) {
        ShowGrid();
        return;
    }
    // Only the cells Update wrote back differ; an open edit keeps its text.
    const bool wasFilling = Filling;
    Filling = true;
    for (int r = 1; r <= Grid.PointCount(); ++r) {
        for (int c = gcX; c < gcSegment; ++c) {
            if (PointsDelegate->IsOpen() && r == Row() && c == Col()) continue;
            QTableWidgetItem* item = PointsGrid->item(r - 1, c - 1);
            const QString text = Q(Grid.Cell(c, r));
            if (item != nullptr && item->text() != text) item->setText(text);
        }
    }
    Filling = wasFilling;
}

// ---------------------------------------------------------------- keys

bool TPointGridView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                           key == Qt::Key_Down;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Shift with an arrow extends the selection (of cells, or of text in an
        // open edit) the usual way and takes no part in the cursor rules.
        const bool extend = arrow && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
        if (watched == PointsGrid) {
            // The segment grid lies inside the points grid, so keys it leaves
            // unused (even those that opened its edit) travel on to here.
            QWidget* focus = QApplication::focusWidget();
            if (focus != nullptr && (focus == SegmentsGrid || SegmentsGrid->isAncestorOf(focus)))
                return true;
            if (extend) {
                EditingOption = false;
                return false;
            }
            if (arrow || enter) return PointsKey(key);
            // The rows, not the view's single cell, whichever sees the keys first.
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            if (keyEvent->matches(QKeySequence::Copy)) {
                Copy();
                return true;
            }
            if (keyEvent->matches(QKeySequence::Paste)) {
                Paste();
                return true;
            }
            EditingOption = true;
            return false;
        }
        if (PointsDelegate->Owns(watched)) {
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
                HoldsGridBreaks(QGuiApplication::clipboard()->text())) {
                Paste();
                return true;
            }
            if (!arrow || extend) return false;
            // Right after the edit opened the arrows move the caret; once the text
            // was changed they move between cells.
            if (EditingOption && (key == Qt::Key_Left || key == Qt::Key_Right)) return false;
            PointsDelegate->CommitAndClose();
            PointsGrid->setFocus();
            return PointsKey(key);
        }
        if (watched == SegmentsGrid) {
            if (arrow) return SegmentsKey(key);
            return false;
        }
        if (SegmentDelegate->Owns(watched)) {
            // Alt with an arrow opens and closes the drop-down.
            if (!arrow || (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)) return false;
            SegmentDelegate->CommitAndClose();
            SegmentsGrid->setFocus();
            return SegmentsKey(key);
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == PointsGrid->viewport()) {
        // The right button only opens the menu: a selected range must survive it
        // for Copy, and a single cell is made current by the menu's own rule.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
    } else if (event->type() == QEvent::Wheel && watched == SegmentsGrid->viewport()) {
        // The segment grid scrolls only with the points it lies on.
        QApplication::sendEvent(PointsGrid->viewport(), event);
        return true;
    } else if (event->type() == QEvent::Resize &&
               (watched == PointsGrid || watched == PointsGrid->viewport())) {
        PlaceSegmentGrid();
    }
    return QWidget::eventFilter(watched, event);
}

// One step of the cursor per key, the grid's own step included. An arrow pressed
// in an open edit closes it first and then moves exactly as it does without one,
// so typing a value and pressing an arrow always lands on the neighbouring cell.
bool TPointGridView::PointsKey(int key) {
    EditingOption = false;
    const TGridKeyMove move =
        PointsGridKey({Col(), Row(), SegmentRow(), false}, GridKeyOf(key), Grid.PointCount());
    if (move.AppendPoint && AppendPointFromLast(Grid)) {
        ShowPointRows();
        ShowSegmentRows();
        PlaceSegmentGrid();
        emit Edited("Add point");
    }
    FollowCursor(move.Cursor);
    return true;
}

bool TPointGridView::SegmentsKey(int key) {
    SyncSuppressed = true;
    FollowCursor(SegmentGridKey({Col(), Row(), SegmentRow(), true}, GridKeyOf(key), Grid.PointCount()));
    SyncSuppressed = false;
    emit RepaintRequested();
    return true;
}

void TPointGridView::FollowCursor(const TGridCursor& cursor) {
    MoveTo(cursor.Column, cursor.Row);
    if (cursor.Segment != SegmentRow()) SetSegmentRow(cursor.Segment);
    if (cursor.InSegments)
        SegmentsGrid->setFocus();
    else
        PointsGrid->setFocus();
}

void TPointGridView::PointsEditChanged(int column, int row, const std::string& text) {
    StoreCell(column, row, text);
    EditingOption = false;
}

void TPointGridView::SegmentEditChanged(QLineEdit* editor, int s, const std::string& text) {
    std::string result = text;
    if (text == " ") {
        result = NextSegmentLetter(EditStartText);
    } else if (!IsSegmentCellText(text)) {
        Prompts.Beep();
        result = EditStartText;
    }
    if (result != text) editor->setText(Q(result));
    StoreSegment(s, result);
    emit RepaintRequested();
}

void TPointGridView::CloseEditors() {
    if (PointsDelegate) PointsDelegate->CommitAndClose();
    if (SegmentDelegate) SegmentDelegate->CommitAndClose();
}

// ---------------------------------------------------------------- commands

void TPointGridView::PreparePointsMenu(const QPoint& pos) {
    const QModelIndex index = PointsGrid->indexAt(pos);
    PreparePointsMenuAt(index.column() + 1, index.isValid() ? index.row() + 1 : 0);
}

void TPointGridView::PreparePointsMenuAt(int column, int row) {
    const auto ranges = PointsGrid->selectedRanges();
    const bool singleCell =
        ranges.isEmpty() ||
        (ranges.size() == 1 && ranges[0].rowCount() == 1 && ranges[0].columnCount() == 1);
    if (singleCell && row >= 1) MoveTo(std::clamp(column, 1, static_cast<int>(gcSpeed)), row);
    const std::string text = WithGridLineBreaks(QGuiApplication::clipboard()->text().toStdString());
    PasteAction->setEnabled(!text.empty() && CheckPaste(text, Col()));
    CopyAction->setEnabled(true);
    InsertAction->setEnabled(true);
    DeleteAction->setEnabled(true);
}

void TPointGridView::Copy() {
    CloseEditors();
    int top = Row();
    int bottom = top;
    int left = Col();
    int right = left;
    const auto ranges = PointsGrid->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges[0].topRow() + 1;
        bottom = ranges[0].bottomRow() + 1;
        left = ranges[0].leftColumn() + 1;
        right = ranges[0].rightColumn() + 1;
        for (const auto& range : ranges) {
            top = std::min(top, range.topRow() + 1);
            bottom = std::max(bottom, range.bottomRow() + 1);
            left = std::min(left, range.leftColumn() + 1);
            right = std::max(right, range.rightColumn() + 1);
        }
    }
    QGuiApplication::clipboard()->setText(Q(CopyText(Grid, top, left, bottom, right)));
}

void TPointGridView::Paste() {
    CloseEditors();
    const std::string text = WithGridLineBreaks(QGuiApplication::clipboard()->text().toStdString());
    if (text.empty() || !CheckPaste(text, Col()) || !PasteText(Grid, text, Row(), Col())) {
        Prompts.ShowMessage("Cannot paste data", PasteCaption);
        return;
    }
    ShowGrid();
    emit RepaintRequested();
    emit Edited("Paste points");
}

void TPointGridView::Insert() {
    CloseEditors();
    InsertPointRow(Grid, Row());
    ShowGrid();
    emit RepaintRequested();
    emit Edited("Insert point");
}

void TPointGridView::Delete() {
    CloseEditors();
    if (!DeletePointRow(Grid, Row())) return;
    ShowGrid();
    emit RepaintRequested();
    emit Edited("Delete point");
}

void TPointGridView::SetOneSegment(int s, const std::string& letter) {
    if (s < 0 || s >= Grid.SegmentCount()) return;
    CloseEditors();
    StoreSegment(s, letter);
    ShowSegmentCell(s);
    emit RepaintRequested();
    emit Edited("Set segment kind");
}

void TPointGridView::SetAllSegments(const std::string& letter) {
    CloseEditors();
    for (int s = 0; s < Grid.SegmentCount(); ++s) {
        StoreSegment(s, letter);
        ShowSegmentCell(s);
    }
    emit RepaintRequested();
    emit Edited("Set segment kinds");
}

}  // namespace pravix
