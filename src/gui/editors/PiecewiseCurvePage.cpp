#include "editors/PiecewiseCurvePage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "editors/ClosedFormPage.h"
#include "editors/EditNumber.h"
#include "piecewise/PointGridEdit.h"

namespace pravix {

namespace {

constexpr const char* Caption = "Piecewise curve";
constexpr const char* PasteCaption = "Piecewise Curve";
constexpr int SegmentQtColumn = gcSegment - 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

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
    TGridCellDelegate(TPiecewiseCurvePage* page, bool segments)
        : QStyledItemDelegate(page), Page(page), Segments(segments) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (!Segments) edit->setValidator(new TOneFieldValidator(edit));
        edit->installEventFilter(Page);
        Editor = edit;
        EditedIndex = index;
        const int row = index.row();
        const int column = index.column();
        TPiecewiseCurvePage* page = Page;
        if (Segments) {
            QObject::connect(edit, &QLineEdit::textEdited, page, [page, edit, row](const QString& t) {
                page->SegmentEditChanged(edit, row, t.toStdString());
            });
        } else {
            QObject::connect(edit, &QLineEdit::textEdited, page, [page, row, column](const QString& t) {
                page->PointsEditChanged(column + 1, row + 1, t.toStdString());
            });
        }
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        Page->EditStartText = index.data().toString().toStdString();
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
    TPiecewiseCurvePage* Page;
    bool Segments;
    mutable QPointer<QLineEdit> Editor;
};

TPiecewiseCurvePage::TPiecewiseCurvePage(TCurveClass& law, TPointGrid& grid, TPrompts& prompts,
                                         QWidget* parent)
    : TCurvePage(law, prompts, parent), Grid(grid) {
    setWindowTitle("Piecewise Curve");
    BuildForm();
    FillAxisLists();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Opening a menu (the Edit menu itself) is not leaving the grid.
        if (now != nullptr && now->window()->windowType() == Qt::Popup) return;
        // The segment grid lies on the points grid but has Edit menu commands of its own.
        const bool active = now != nullptr &&
                            (now == StringGrid1 || StringGrid1->isAncestorOf(now)) &&
                            now != StringGrid2 && !StringGrid2->isAncestorOf(now);
        if (active == PointsGridActive) return;
        PointsGridActive = active;
        emit ClipboardActiveChanged(active);
    });
}

bool TPiecewiseCurvePage::HasUnappliedEdits() const {
    return Law.Sector != nullptr && Grid.Source == Law.Sector && !GridMatchesSector(Grid, *Law.Sector);
}

TPiecewiseCurvePage::~TPiecewiseCurvePage() {
    // The application still reports focus changes while the widget base is being
    // torn down, when this page's own members are already gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- form

void TPiecewiseCurvePage::BuildForm() {
    resize(276, 264);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);
    BuildMovePage();
    BuildBoundaryPage();
    BuildMoveTypePage();
    BuildCamPages();
}

void TPiecewiseCurvePage::BuildMovePage() {
    tsMove = new QWidget;
    PageControl->addTab(tsMove, "Move");
    auto* layout = new QVBoxLayout(tsMove);
    layout->setContentsMargins(0, 0, 0, 0);

    StringGrid1 = new TPointsTable(tsMove);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setColumnCount(PointGridColumnCount - 1);
    StringGrid1->setHorizontalHeaderLabels({"X", "Y", "Force", "Speed", "Segment"});
    const int widths[] = {40, 40, 40, 44, SegmentColumnWidth};
    for (int c = 0; c < PointGridColumnCount - 1; ++c) StringGrid1->setColumnWidth(c, widths[c]);
    // Widening a column shows long values whole; the segment grid follows its column.
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { PlaceSegmentGrid(); });
    StringGrid1->horizontalHeader()->setFixedHeight(RowPitch);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    {
        // The columns are narrow; a header as large as the cells would be cut.
        QFont small = StringGrid1->horizontalHeader()->font();
        if (small.pointSizeF() > 7.5) small.setPointSizeF(7.5);
        StringGrid1->horizontalHeader()->setFont(small);
    }
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setMinimumSectionSize(RowPitch);
    StringGrid1->verticalHeader()->setDefaultSectionSize(RowPitch);
    StringGrid1->verticalHeader()->setFixedWidth(LabelColumnWidth);
    StringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->verticalHeader()->setHighlightSections(false);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setWordWrap(false);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PointsDelegate = new TGridCellDelegate(this, false);
    StringGrid1->setItemDelegate(PointsDelegate);
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
    layout->addWidget(StringGrid1);

    // Child of the points grid so that it lies over its last column.
    StringGrid2 = new QTableWidget(StringGrid1);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setColumnCount(1);
    StringGrid2->horizontalHeader()->hide();
    StringGrid2->verticalHeader()->hide();
    StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid2->verticalHeader()->setMinimumSectionSize(RowPitch);
    StringGrid2->verticalHeader()->setDefaultSectionSize(RowPitch);
    StringGrid2->setColumnWidth(0, SegmentColumnWidth);
    StringGrid2->setFrameShape(QFrame::NoFrame);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid2->setAutoScroll(false);
    StringGrid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    StringGrid2->setTabKeyNavigation(false);
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    SegmentDelegate = new TGridCellDelegate(this, true);
    StringGrid2->setItemDelegate(SegmentDelegate);
    StringGrid2->installEventFilter(this);
    StringGrid2->viewport()->installEventFilter(this);
    StringGrid2->raise();

    // The model follows every keystroke; an edit given up with Escape puts the
    // cell's text back into it.
    connect(PointsDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const QModelIndex index = PointsDelegate->EditedIndex;
                if (hint != QAbstractItemDelegate::RevertModelCache || !index.isValid()) return;
                Grid.SetCell(index.column() + 1, index.row() + 1,
                             index.data().toString().toStdString());
                EditingOption = false;
            });
    connect(SegmentDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const QModelIndex index = SegmentDelegate->EditedIndex;
                if (hint != QAbstractItemDelegate::RevertModelCache || !index.isValid()) return;
                Grid.SetSegment(index.row(), index.data().toString().toStdString());
                emit RepaintRequested();
            });

    // The segment grid scrolls with the point rows it straddles.
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { StringGrid2->verticalScrollBar()->setValue(v); });
    connect(StringGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        const int wanted = StringGrid1->verticalScrollBar()->value();
        if (v != wanted) StringGrid2->verticalScrollBar()->setValue(wanted);
    });
    connect(StringGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int) { PlaceSegmentGrid(); });

    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                if (Filling || row < 0 || column < 0) return;
                StringGrid1SelectCell(column + 1, row + 1);
            });
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling) return;
        Grid.SetCell(item->column() + 1, item->row() + 1, item->text().toStdString());
    });
    connect(StringGrid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling) return;
        Grid.SetSegment(item->row(), item->text().toStdString());
    });

    PopupMenu1 = new QMenu(this);
    Copy1 = PopupMenu1->addAction("Copy", this, &TPiecewiseCurvePage::Copy);
    Paste1 = PopupMenu1->addAction("Paste", this, &TPiecewiseCurvePage::Paste);
    PopupMenu1->addSeparator();
    Insert1 = PopupMenu1->addAction("Insert", this, &TPiecewiseCurvePage::Insert);
    Delete1 = PopupMenu1->addAction("Delete", this, &TPiecewiseCurvePage::Delete);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PreparePointsMenu(pos);
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
    // A row's label opens the same menu for its row.
    QHeaderView* labels = StringGrid1->verticalHeader();
    labels->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(labels, &QWidget::customContextMenuRequested, this, [this, labels](const QPoint& pos) {
        const int row = labels->logicalIndexAt(pos);
        if (row < 0) return;
        PreparePointsMenuAt(gcLabel, row + 1);
        PopupMenu1->popup(labels->viewport()->mapToGlobal(pos));
    });

    PopupMenu2 = new QMenu(this);
    Linear1 = PopupMenu2->addAction("Linear (Constant acceleration)", this,
                                    [this] { SetAllSegments("L"); });
    Continuous1 = PopupMenu2->addAction("Continuous (8 term spline -> forced continuity)", this,
                                        [this] { SetAllSegments("C"); });
    Spline1 = PopupMenu2->addAction("Spline (2 to 8 terms depending on boundary conditions)",
                                    this, [this] { SetAllSegments("S"); });
    connect(StringGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu2->popup(StringGrid2->viewport()->mapToGlobal(pos));
    });
}

void TPiecewiseCurvePage::BuildBoundaryPage() {
    TabSheet1 = new QWidget;
    PageControl->addTab(TabSheet1, "Boundary Conditions");
    auto* layout = new QVBoxLayout(TabSheet1);
    auto group = [&](const char* title, QCheckBox*& speedBox, QCheckBox*& accelBox,
                     QLineEdit*& speedEdit, QLineEdit*& accelEdit) {
        auto* box = new QGroupBox(title, TabSheet1);
        auto* grid = new QGridLayout(box);
        speedBox = new QCheckBox("Fix speed", box);
        accelBox = new QCheckBox("Fix acceleration", box);
        speedEdit = new QLineEdit("0", box);
        accelEdit = new QLineEdit("0", box);
        speedBox->setChecked(true);
        accelBox->setChecked(true);
        grid->addWidget(speedBox, 0, 0);
        grid->addWidget(speedEdit, 0, 1);
        grid->addWidget(accelBox, 1, 0);
        grid->addWidget(accelEdit, 1, 1);
        layout->addWidget(box);
    };
    group("Lead in", btnLeadInSpeed, btnLeadInAccel, edtLeadInSpeed, edtLeadInAccel);
    group("Lead out", btnLeadOutSpeed, btnLeadOutAccel, edtLeadOutSpeed, edtLeadOutAccel);
    layout->addStretch();

    auto box = [this](QCheckBox* control, bool TSector::*field) {
        connect(control, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!Filling && Law.Sector) Law.Sector->*field = on;
        });
    };
    box(btnLeadInSpeed, &TSector::LeadInSpeedSet);
    box(btnLeadInAccel, &TSector::LeadInAccelSet);
    box(btnLeadOutSpeed, &TSector::LeadOutSpeedSet);
    box(btnLeadOutAccel, &TSector::LeadOutAccelSet);
    OnExit(edtLeadInSpeed, &TPiecewiseCurvePage::edtLeadInSpeedExit);
    OnExit(edtLeadInAccel, &TPiecewiseCurvePage::edtLeadInAccelExit);
    OnExit(edtLeadOutSpeed, &TPiecewiseCurvePage::edtLeadOutSpeedExit);
    OnExit(edtLeadOutAccel, &TPiecewiseCurvePage::edtLeadOutAccelExit);
}

void TPiecewiseCurvePage::BuildMoveTypePage() {
    tsMoveType = new QWidget;
    PageControl->addTab(tsMoveType, "Move Type");
    auto* layout = new QGridLayout(tsMoveType);
    edtTablePoints = new QLineEdit(tsMoveType);
    cbMoveAxis = new QComboBox(tsMoveType);
    layout->addWidget(new QLabel("Points:", tsMoveType), 0, 0);
    layout->addWidget(edtTablePoints, 0, 1);
    layout->addWidget(new QLabel("Move axis:", tsMoveType), 1, 0);
    layout->addWidget(cbMoveAxis, 1, 1);
    btnNoMove = new QRadioButton("No move", tsMoveType);
    btnCam = new QRadioButton("CAM", tsMoveType);
    btnCambox = new QRadioButton("CAMBOX", tsMoveType);
    btnMovePoly = new QRadioButton("MOVEPOLY", tsMoveType);
    btnMovePoly->setEnabled(false);
    btnMovePoly->setVisible(false);
    layout->addWidget(btnNoMove, 2, 0, 1, 2);
    layout->addWidget(btnCam, 3, 0, 1, 2);
    layout->addWidget(btnCambox, 4, 0, 1, 2);
    layout->addWidget(btnMovePoly, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);

    OnExit(edtTablePoints, &TPiecewiseCurvePage::edtTablePointsExit);
    connect(cbMoveAxis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling || !Law.Sector || index < 0) return;
        Law.Sector->MoveAxis = index;
        CheckAxes(cbMoveAxis);
    });
    auto radio = [this](QRadioButton* button, int moveType, const char* title) {
        connect(button, &QRadioButton::toggled, this, [this, moveType, title](bool on) {
            if (on && !Filling && Law.Sector) SetMoveType(moveType, title);
        });
    };
    radio(btnNoMove, 0, "Piecewise curve");
    radio(btnCam, 1, "Piecewise curve: CAM");
    radio(btnCambox, 2, "Piecewise curve: CAMBOX");
    radio(btnMovePoly, 3, "Piecewise curve: MOVEPOLY");
}

void TPiecewiseCurvePage::BuildCamPages() {
    tsCam = new QWidget;
    PageControl->addTab(tsCam, "Cam");
    auto* cam = new QGridLayout(tsCam);
    edtCamLinkDistance = new QLineEdit(tsCam);
    edtCamAxisSpeed = new QLineEdit(tsCam);
    cam->addWidget(new QLabel("Link distance:", tsCam), 0, 0);
    cam->addWidget(edtCamLinkDistance, 0, 1);
    cam->addWidget(new QLabel("Axis speed:", tsCam), 1, 0);
    cam->addWidget(edtCamAxisSpeed, 1, 1);
    cam->setRowStretch(2, 1);

    tsCambox = new QWidget;
    PageControl->addTab(tsCambox, "Cambox");
    auto* cambox = new QGridLayout(tsCambox);
    edtCamboxLinkDistance = new QLineEdit(tsCambox);
    cbLinkAxis = new QComboBox(tsCambox);
    cambox->addWidget(new QLabel("Link distance:", tsCambox), 0, 0);
    cambox->addWidget(edtCamboxLinkDistance, 0, 1);
    cambox->addWidget(new QLabel("Link axis:", tsCambox), 1, 0);
    cambox->addWidget(cbLinkAxis, 1, 1);
    auto* options = new QGroupBox("Move options", tsCambox);
    auto* grid = new QGridLayout(options);
    btnStartOptions = new QCheckBox("Start options", options);
    btnRegistration = new QRadioButton("Start on registration", options);
    btnPosition = new QRadioButton("Start on axis position:", options);
    edtStartPosition = new QLineEdit(options);
    btnRepeat = new QCheckBox("Repeat cyclically", options);
    btnRegistration->setEnabled(false);
    btnPosition->setEnabled(false);
    edtStartPosition->setEnabled(false);
    grid->addWidget(btnStartOptions, 0, 0, 1, 2);
    grid->addWidget(btnRegistration, 1, 0, 1, 2);
    grid->addWidget(btnPosition, 2, 0);
    grid->addWidget(edtStartPosition, 2, 1);
    grid->addWidget(btnRepeat, 3, 0, 1, 2);
    cambox->addWidget(options, 2, 0, 1, 2);
    cambox->setRowStretch(3, 1);

    OnExit(edtCamLinkDistance, &TPiecewiseCurvePage::edtCamLinkDistanceExit);
    OnExit(edtCamAxisSpeed, &TPiecewiseCurvePage::edtCamAxisSpeedExit);
    OnExit(edtCamboxLinkDistance, &TPiecewiseCurvePage::edtCamboxLinkDistanceExit);
    OnExit(edtStartPosition, &TPiecewiseCurvePage::edtStartPositionExit);
    connect(cbLinkAxis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Filling || !Law.Sector || index < 0) return;
        Law.Sector->LinkAxis = index;
        CheckAxes(cbLinkAxis);
    });
    connect(btnStartOptions, &QCheckBox::toggled, this, [this](bool on) {
        if (Filling || !Law.Sector) return;
        btnRegistration->setEnabled(on);
        btnPosition->setEnabled(on);
        if (on) {
            Law.Sector->LinkOptions = 1;
            btnRegistration->setChecked(true);
            edtStartPosition->setEnabled(false);
        } else {
            Law.Sector->LinkOptions = 0;
        }
    });
    connect(btnRegistration, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || Filling || !Law.Sector) return;
        Law.Sector->LinkOptions = 1;
        edtStartPosition->setEnabled(false);
    });
    connect(btnPosition, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || Filling || !Law.Sector) return;
        Law.Sector->LinkOptions = 2;
        edtStartPosition->setEnabled(true);
    });
    connect(btnRepeat, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling && Law.Sector) Law.Sector->LinkRepeat = on;
    });
}

// ---------------------------------------------------------------- showing

void TPiecewiseCurvePage::FillAxisLists() {
    Filling = true;
    for (QComboBox* list : {cbMoveAxis, cbLinkAxis}) {
        list->clear();
        for (int i = 0; i < 16; ++i) list->addItem(QString::number(i));
    }
    Filling = false;
    CloseEditors();
    Grid = TPointGrid();
    ShowGrid();
}

void TPiecewiseCurvePage::FinishEditing() {
    CloseEditors();
    if (Filling || Law.Sector == nullptr) return;
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [edit, handler] : ExitHandlers) {
        if (edit != focus) continue;
        Filling = true;
        (this->*handler)();
        Filling = false;
        break;
    }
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
    CloseEditors();
    Filling = true;
    ShowEditText(edtTablePoints, QString::number(s.TableLength));
    ShowEditText(edtCamLinkDistance, EditText(s.LinkDistance));
    ShowEditText(edtCamAxisSpeed, EditText(s.LinkSpeed));
    ShowEditText(edtCamboxLinkDistance, EditText(s.LinkDistance));
    ShowEditText(edtStartPosition, EditText(s.StartPosition));
    Filling = false;

    const int keepRow = Grid.CurrentRow;
    if (s.UnappliedGrid) {
        Grid = *s.UnappliedGrid;
        Grid.Source = &s;
    } else {
        Grid = GridFromSector(s);
    }
    Grid.CurrentRow = std::clamp(keepRow, 1, std::max(Grid.PointCount(), 1));
    ShowGrid();

    Filling = true;
    cbMoveAxis->setCurrentIndex(s.MoveAxis >= 0 && s.MoveAxis < cbMoveAxis->count() ? s.MoveAxis : -1);
    cbLinkAxis->setCurrentIndex(s.LinkAxis >= 0 && s.LinkAxis < cbLinkAxis->count() ? s.LinkAxis : -1);
    QRadioButton* moveButtons[] = {btnNoMove, btnCam, btnCambox, btnMovePoly};
    if (s.MoveType >= 0 && s.MoveType <= 3) {
        moveButtons[s.MoveType]->setChecked(true);
        ShowMoveTypeState(s.MoveType);
    }
    ShowStartOptions();
    btnRepeat->setChecked(s.LinkRepeat);
    static const char* const titles[] = {"Piecewise curve", "Piecewise curve: Cam",
                                         "Piecewise curve: Cambox", "Piecewise curve: Movepoly"};
    if (s.MoveType >= 0 && s.MoveType <= 3) SetTitle(titles[s.MoveType]);
    btnLeadInSpeed->setChecked(s.LeadInSpeedSet);
    btnLeadInAccel->setChecked(s.LeadInAccelSet);
    btnLeadOutSpeed->setChecked(s.LeadOutSpeedSet);
    btnLeadOutAccel->setChecked(s.LeadOutAccelSet);
    // The texts the grid solves from, as GridFromSector wrote them.
    ShowEditText(edtLeadInSpeed, Q(Grid.LeadInSpeedText));
    ShowEditText(edtLeadInAccel, Q(Grid.LeadInAccelText));
    ShowEditText(edtLeadOutSpeed, Q(Grid.LeadOutSpeedText));
    ShowEditText(edtLeadOutAccel, Q(Grid.LeadOutAccelText));
    Filling = false;
    Law.Shown = true;
}

void TPiecewiseCurvePage::ShowStartOptions() {
    const std::int32_t options = Law.Sector->LinkOptions;
    btnStartOptions->setChecked(options != 0);
    btnRegistration->setEnabled(options != 0);
    btnPosition->setEnabled(options != 0);
    if (options == 1) btnRegistration->setChecked(true);
    if (options == 2) btnPosition->setChecked(true);
    edtStartPosition->setEnabled(options == 2);
}

void TPiecewiseCurvePage::ShowPointRows() {
    const bool wasFilling = Filling;
    Filling = true;
    const int rows = Grid.PointCount();
    StringGrid1->setRowCount(rows);
    QStringList labels;
    labels.reserve(rows);
    for (int r = 1; r <= rows; ++r) labels << Q(Grid.Cell(gcLabel, r));
    StringGrid1->setVerticalHeaderLabels(labels);
    for (int r = 1; r <= rows; ++r) {
        for (int c = gcX; c <= gcSegment; ++c) {
            QTableWidgetItem* item = StringGrid1->item(r - 1, c - 1);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (c == gcSegment) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                StringGrid1->setItem(r - 1, c - 1, item);
            }
            item->setText(c == gcSegment ? QString() : Q(Grid.Cell(c, r)));
        }
    }
    Filling = wasFilling;
}

void TPiecewiseCurvePage::ShowSegmentCell(int s) {
    const bool wasFilling = Filling;
    Filling = true;
    QTableWidgetItem* item = StringGrid2->item(s, 0);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        StringGrid2->setItem(s, 0, item);
    }
    item->setText(Q(Grid.Segment(s)));
    Filling = wasFilling;
}

void TPiecewiseCurvePage::ShowSegmentRows() {
    const bool wasFilling = Filling;
    Filling = true;
    StringGrid2->setRowCount(Grid.SegmentCount());
    for (int s = 0; s < Grid.SegmentCount(); ++s) ShowSegmentCell(s);
    Filling = wasFilling;
}

void TPiecewiseCurvePage::ShowGrid() {
    const int column = std::clamp(Col(), 1, gcSegment - 1);
    ShowPointRows();
    ShowSegmentRows();
    PlaceSegmentGrid();
    if (Grid.PointCount() > 0) {
        Grid.CurrentRow = std::clamp(Grid.CurrentRow, 1, Grid.PointCount());
        const bool wasFilling = Filling;
        Filling = true;
        StringGrid1->setCurrentCell(Grid.CurrentRow - 1, column - 1);
        Filling = wasFilling;
        const int r = Grid.CurrentRow;
        SetSegmentRow(r > 1 ? r - 2 : 0);
    }
}

int TPiecewiseCurvePage::VisiblePointRows() const {
    const int fit = StringGrid1->viewport()->height() / RowPitch;
    return std::max(0, std::min(fit, Grid.PointCount()));
}

void TPiecewiseCurvePage::PlaceSegmentGrid() {
    // The viewport, in the points grid's coordinates, leaves out headers and scroll bars.
    const QRect view = StringGrid1->viewport()->geometry();
    const int left = view.left() + StringGrid1->columnViewportPosition(SegmentQtColumn);
    // Half a row below the header: each segment cell starts half-way down the row
    // of the point it leaves and ends half-way down the row of the point it reaches.
    const int top = StringGrid1->frameWidth() + static_cast<int>(std::trunc(RowPitch * 1.5L + 0.5L));
    // Kept inside the viewport, so no scroll bar lies over it. Ending half a row above
    // the viewport's bottom (not at the last whole row) lets it scroll exactly as far
    // as the points, so the last letter is whole whenever its two points are.
    const int width = std::clamp(view.right() + 1 - left, 0, StringGrid1->columnWidth(SegmentQtColumn));
    const int height = std::clamp(view.height() - RowPitch, 0, Grid.SegmentCount() * RowPitch);
    // The letter is centred in the part of the column that can be seen.
    StringGrid2->setColumnWidth(0, width);
    StringGrid2->setGeometry(left, top, width, height);
    StringGrid2->verticalScrollBar()->setValue(StringGrid1->verticalScrollBar()->value());
}

// ---------------------------------------------------------------- cursors

int TPiecewiseCurvePage::Col() const {
    const int c = StringGrid1->currentColumn();
    return c < 0 ? gcX : c + 1;
}

int TPiecewiseCurvePage::Row() const {
    const int r = StringGrid1->currentRow();
    return r < 0 ? 1 : r + 1;
}

void TPiecewiseCurvePage::MoveTo(int column, int row) {
    if (row < 1 || row > Grid.PointCount()) return;
    column = std::clamp(column, 1, static_cast<int>(gcSegment));
    if (column == Col() && row == Row() && StringGrid1->currentIndex().isValid()) return;
    StringGrid1->setCurrentCell(row - 1, column - 1);
}

void TPiecewiseCurvePage::WriteCell(int column, int row, const std::string& text) {
    QTableWidgetItem* item = StringGrid1->item(row - 1, column - 1);
    if (item == nullptr || column < gcX || column >= gcSegment) return;
    const QString t = Q(text);
    if (item->text() != t) item->setText(t);
}

int TPiecewiseCurvePage::SegmentRow() const { return std::max(StringGrid2->currentRow(), 0); }

void TPiecewiseCurvePage::SetSegmentRow(int s) {
    if (s < 0 || s >= Grid.SegmentCount()) return;
    StringGrid2->setCurrentCell(s, 0);
}

void TPiecewiseCurvePage::StringGrid1SelectCell(int column, int row) {
    Grid.CurrentRow = row;
    if (SyncSuppressed) return;
    if (column == gcSegment) {
        // The segment column belongs to the segment grid laid over it.
        StringGrid1->setCurrentCell(row - 1, gcForce - 1);
        if (row == 1) StringGrid2->setFocus();
        return;
    }
    SetSegmentRow(row > 1 ? row - 2 : 0);
    emit RepaintRequested();
}

void TPiecewiseCurvePage::SelectAt(int boxWidth, int x, int y) {
    Law.SelectAt(boxWidth, x, y);
    const int row = std::clamp(Grid.CurrentRow, 1, std::max(Grid.PointCount(), 1));
    if (row != Row()) {
        MoveTo(std::min(Col(), static_cast<int>(gcSpeed)), row);
    } else {
        StringGrid1SelectCell(Col(), row);
    }
}

void TPiecewiseCurvePage::SectorApplied() {
    if (StringGrid1->rowCount() != Grid.PointCount() ||
        StringGrid2->rowCount() != Grid.SegmentCount()) {
        ShowGrid();
        return;
    }
    // Only the cells Update wrote back differ; an open edit keeps its text.
    const bool wasFilling = Filling;
    Filling = true;
    for (int r = 1; r <= Grid.PointCount(); ++r) {
        for (int c = gcX; c < gcSegment; ++c) {
            if (PointsDelegate->IsOpen() && r == Row() && c == Col()) continue;
            QTableWidgetItem* item = StringGrid1->item(r - 1, c - 1);
            const QString text = Q(Grid.Cell(c, r));
            if (item != nullptr && item->text() != text) item->setText(text);
        }
    }
    Filling = wasFilling;
}

// ---------------------------------------------------------------- keys

bool TPiecewiseCurvePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                           key == Qt::Key_Down;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Shift with an arrow extends the selection (of cells, or of text in an
        // open edit) the usual way and takes no part in the cursor rules.
        const bool extend = arrow && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
        if (watched == StringGrid1) {
            // The segment grid lies inside the points grid, so keys it leaves
            // unused (even those that opened its edit) travel on to here.
            QWidget* focus = QApplication::focusWidget();
            if (focus != nullptr && (focus == StringGrid2 || StringGrid2->isAncestorOf(focus)))
                return true;
            if (extend) {
                EditingOption = false;
                return false;
            }
            if (arrow || enter) return PointsGridKey(key);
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
            StringGrid1->setFocus();
            return PointsGridKey(key);
        }
        if (watched == StringGrid2) {
            if (arrow) return SegmentGridKey(key);
            return false;
        }
        if (SegmentDelegate->Owns(watched)) {
            if (!arrow) return false;
            SegmentDelegate->CommitAndClose();
            StringGrid2->setFocus();
            return SegmentGridKey(key);
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window or opening a menu is not leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        for (const auto& [edit, handler] : ExitHandlers) {
            if (watched != edit) continue;
            if (Filling || Law.Sector == nullptr) return false;
            // A message's refocusing must not count as leaving another field.
            Filling = true;
            (this->*handler)();
            Filling = false;
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == StringGrid1->viewport()) {
        // The right button only opens the menu: a selected range must survive it
        // for Copy, and a single cell is made current by the menu's own rule.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
    } else if (event->type() == QEvent::Wheel && watched == StringGrid2->viewport()) {
        // The segment grid scrolls only with the points it lies on.
        QApplication::sendEvent(StringGrid1->viewport(), event);
        return true;
    } else if (event->type() == QEvent::Resize &&
               (watched == StringGrid1 || watched == StringGrid1->viewport())) {
        PlaceSegmentGrid();
    }
    return QWidget::eventFilter(watched, event);
}

// One step of the cursor per key, the grid's own step included. An arrow pressed
// in an open edit closes it first and then moves exactly as it does without one,
// so typing a value and pressing an arrow always lands on the neighbouring cell.
bool TPiecewiseCurvePage::PointsGridKey(int key) {
    EditingOption = false;
    const int c = Col();
    const int r = Row();
    switch (key) {
        case Qt::Key_Left:
            if (c == gcX && r > 1) {
                SetSegmentRow(r - 2);
                StringGrid2->setFocus();
            } else if (c > gcX) {
                MoveTo(c - 1, r);
            }
            break;
        case Qt::Key_Up:
            SetSegmentRow(r > 2 ? r - 3 : 0);
            if (r > 1) MoveTo(c, r - 1);
            break;
        case Qt::Key_Right:
            if (c == gcSpeed) {
                if (r == 1) {
                    MoveTo(gcX, 2);
                } else {
                    // The grid's own step after the jump lands on the Force column.
                    MoveTo(gcForce, r);
                    StringGrid2->setFocus();
                }
            } else if (c < gcSpeed) {
                MoveTo(c + 1, r);
            }
            break;
        case Qt::Key_Down:
            if (r == Grid.PointCount() && AppendPointFromLast(Grid)) {
                ShowPointRows();
                ShowSegmentRows();
                PlaceSegmentGrid();
            }
            SetSegmentRow(r - 1);
            if (r < Grid.PointCount()) MoveTo(c, r + 1);
            break;
        default:  // Enter only ends the editing
            break;
    }
    return true;
}

bool TPiecewiseCurvePage::SegmentGridKey(int key) {
    SyncSuppressed = true;
    const int s = SegmentRow();
    const int last = Grid.SegmentCount() - 1;
    switch (key) {
        case Qt::Key_Left:
            MoveTo(gcSpeed, s + 1);
            StringGrid1->setFocus();
            break;
        case Qt::Key_Up:
            MoveTo(Col(), s + 1);
            if (s > 0) SetSegmentRow(s - 1);
            break;
        case Qt::Key_Right:
            if (Row() == 1) {
                MoveTo(Col(), 2);
            } else if (s < last) {
                MoveTo(gcX, s + 3);
                StringGrid1->setFocus();
            }
            break;
        case Qt::Key_Down:
            if (s < last) {
                MoveTo(Col(), s + 3);
                SetSegmentRow(s + 1);
            }
            break;
        default:
            break;
    }
    SyncSuppressed = false;
    emit RepaintRequested();
    return true;
}

void TPiecewiseCurvePage::PointsEditChanged(int column, int row, const std::string& text) {
    Grid.SetCell(column, row, text);
    EditingOption = false;
}

void TPiecewiseCurvePage::SegmentEditChanged(QLineEdit* editor, int s, const std::string& text) {
    std::string result = text;
    if (text == " ") {
        result = NextSegmentLetter(EditStartText);
    } else if (!IsSegmentCellText(text)) {
        Prompts.Beep();
        result = EditStartText;
    }
    if (result != text) editor->setText(Q(result));
    Grid.SetSegment(s, result);
    emit RepaintRequested();
}

void TPiecewiseCurvePage::CloseEditors() {
    if (PointsDelegate) PointsDelegate->CommitAndClose();
    if (SegmentDelegate) SegmentDelegate->CommitAndClose();
}

// ---------------------------------------------------------------- commands

void TPiecewiseCurvePage::PreparePointsMenu(const QPoint& pos) {
    const QModelIndex index = StringGrid1->indexAt(pos);
    PreparePointsMenuAt(index.column() + 1, index.isValid() ? index.row() + 1 : 0);
}

void TPiecewiseCurvePage::PreparePointsMenuAt(int column, int row) {
    const auto ranges = StringGrid1->selectedRanges();
    const bool singleCell =
        ranges.isEmpty() ||
        (ranges.size() == 1 && ranges[0].rowCount() == 1 && ranges[0].columnCount() == 1);
    if (singleCell && row >= 1) MoveTo(std::clamp(column, 1, static_cast<int>(gcSpeed)), row);
    const std::string text = WithGridLineBreaks(QGuiApplication::clipboard()->text().toStdString());
    Paste1->setEnabled(!text.empty() && CheckPaste(text, Col()));
    Copy1->setEnabled(true);
    Insert1->setEnabled(true);
    Delete1->setEnabled(true);
}

void TPiecewiseCurvePage::Copy() {
    CloseEditors();
    int top = Row();
    int bottom = top;
    int left = Col();
    int right = left;
    const auto ranges = StringGrid1->selectedRanges();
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

void TPiecewiseCurvePage::Paste() {
    CloseEditors();
    const std::string text = WithGridLineBreaks(QGuiApplication::clipboard()->text().toStdString());
    if (text.empty() || !CheckPaste(text, Col()) || !PasteText(Grid, text, Row(), Col())) {
        Prompts.ShowMessage("Cannot paste data", PasteCaption);
        return;
    }
    ShowGrid();
    emit RepaintRequested();
}

void TPiecewiseCurvePage::Insert() {
    CloseEditors();
    InsertPointRow(Grid, Row());
    ShowGrid();
    emit RepaintRequested();
}

void TPiecewiseCurvePage::Delete() {
    CloseEditors();
    if (!DeletePointRow(Grid, Row())) return;
    ShowGrid();
    emit RepaintRequested();
}

void TPiecewiseCurvePage::SetAllSegments(const std::string& letter) {
    CloseEditors();
    for (int s = 0; s < Grid.SegmentCount(); ++s) {
        Grid.SetSegment(s, letter);
        ShowSegmentCell(s);
    }
    emit RepaintRequested();
}

// ---------------------------------------------------------------- other pages

void TPiecewiseCurvePage::SetTitle(const char* title) {
    if (SummaryPanel) SummaryPanel->setText(title);
}

void TPiecewiseCurvePage::ShowMoveTypeState(int moveType) {
    cbMoveAxis->setEnabled(moveType != 0);
    PageControl->setTabVisible(PageControl->indexOf(tsCam), moveType == 1);
    PageControl->setTabVisible(PageControl->indexOf(tsCambox), moveType == 2);
}

void TPiecewiseCurvePage::SetMoveType(int moveType, const char* title) {
    Law.Sector->MoveType = moveType;
    ShowMoveTypeState(moveType);
    SetTitle(title);
}

void TPiecewiseCurvePage::Complain(QWidget* control, const std::string& text) {
    Prompts.ShowMessage(text, Caption);
    control->setFocus();
}

void TPiecewiseCurvePage::CheckAxes(QComboBox* list) {
    const TSector& s = *Law.Sector;
    if (s.MoveType == 2 && s.MoveAxis == s.LinkAxis)
        Complain(list, "Link axis must be different to move axis");
}

bool TPiecewiseCurvePage::ReadReal(QLineEdit* edit, long double& value) {
    if (ReadEditReal(edit->text(), value)) return true;
    Complain(edit, "Invalid character");
    return false;
}

void TPiecewiseCurvePage::OnExit(QLineEdit* edit, void (TPiecewiseCurvePage::*handler)()) {
    edit->installEventFilter(this);
    ExitHandlers.emplace_back(edit, handler);
}

void TPiecewiseCurvePage::ShowEditText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    HandledText[edit] = text;
}

bool TPiecewiseCurvePage::Unchanged(QLineEdit* edit) const {
    const auto it = HandledText.find(edit);
    return it != HandledText.end() && it->second == edit->text();
}

// A field left as it was shown stores nothing: its text is the four-digit form of
// a value that may be more precise, and reading it back would round that away.
// Its check still runs on the stored value.
bool TPiecewiseCurvePage::ReadChangedReal(QLineEdit* edit, long double TSector::*field,
                                          QLineEdit* twin) {
    if (Unchanged(edit)) return true;
    long double v = 0;
    if (!ReadReal(edit, v)) return false;
    Law.Sector->*field = v;
    HandledText[edit] = edit->text();
    // Both Link distance edits show the one field.
    if (twin != nullptr) ShowEditText(twin, EditText(v));
    return true;
}

void TPiecewiseCurvePage::edtTablePointsExit() {
    if (!Unchanged(edtTablePoints)) {
        std::int32_t points = 0;
        if (!ReadEditInteger(edtTablePoints->text(), points)) {
            Complain(edtTablePoints, "Invalid character");
            return;
        }
        // Update keeps three sample vectors of this length.
        if (points > MaxEditTableLength) {
            Complain(edtTablePoints,
                     "TablePoints must be less than or equal to " + std::to_string(MaxEditTableLength));
            return;
        }
        Law.Sector->TableLength = points;
        HandledText[edtTablePoints] = edtTablePoints->text();
    }
    if (Law.Sector->TableLength < 2) Complain(edtTablePoints, "TablePoints must be greater than 1");
}

void TPiecewiseCurvePage::edtCamLinkDistanceExit() {
    if (!ReadChangedReal(edtCamLinkDistance, &TSector::LinkDistance, edtCamboxLinkDistance)) return;
    if (!(Law.Sector->LinkDistance > 0))
        Complain(edtCamLinkDistance, "Link distance must be greater than 0");
}

void TPiecewiseCurvePage::edtCamboxLinkDistanceExit() {
    if (!ReadChangedReal(edtCamboxLinkDistance, &TSector::LinkDistance, edtCamLinkDistance)) return;
    if (!(Law.Sector->LinkDistance > 0))
        Complain(edtCamboxLinkDistance, "Link distance must be greater than 0");
}

void TPiecewiseCurvePage::edtCamAxisSpeedExit() {
    if (!ReadChangedReal(edtCamAxisSpeed, &TSector::LinkSpeed, nullptr)) return;
    if (!(Law.Sector->LinkSpeed > 0)) Complain(edtCamAxisSpeed, "Axis speed must be greater than 0");
}

void TPiecewiseCurvePage::edtStartPositionExit() {
    ReadChangedReal(edtStartPosition, &TSector::StartPosition, nullptr);
}

void TPiecewiseCurvePage::StoreBoundary(QLineEdit* edit, std::string& gridText,
                                        long double TSector::*field) {
    if (Unchanged(edit)) return;
    gridText = edit->text().toStdString();
    Law.Sector->*field = ParseCell(gridText);
    HandledText[edit] = edit->text();
}

void TPiecewiseCurvePage::edtLeadInSpeedExit() {
    StoreBoundary(edtLeadInSpeed, Grid.LeadInSpeedText, &TSector::LeadInSpeed);
}

void TPiecewiseCurvePage::edtLeadInAccelExit() {
    StoreBoundary(edtLeadInAccel, Grid.LeadInAccelText, &TSector::LeadInAccel);
}

void TPiecewiseCurvePage::edtLeadOutSpeedExit() {
    StoreBoundary(edtLeadOutSpeed, Grid.LeadOutSpeedText, &TSector::LeadOutSpeed);
}

void TPiecewiseCurvePage::edtLeadOutAccelExit() {
    StoreBoundary(edtLeadOutAccel, Grid.LeadOutAccelText, &TSector::LeadOutAccel);
}

}  // namespace pravix
