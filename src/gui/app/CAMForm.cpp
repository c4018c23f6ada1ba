// The window's form: its actions, menus, tool bar, pages and status bar, built
// once at start-up. The commands they call live in CAM.cpp.
#include "app/CAM.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <new>

#include "app/CharacteristicsPage.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "app/ProgramListing.h"
#include "views/CompleteProfile.h"
#include "text/FormatGeneral.h"
#include "dialogs/ClassPictures.h"
#include "views/ViewNavigation.h"
#include "dialogs/ProgramArt.h"
#include "editors/CurvePages.h"
#include "text/Conversion.h"
#include "qtplatform/QtPrompts.h"

namespace pravix {

// The form is the parent of the action and so deletes it. An empty key leaves the action without a
// shortcut, which is how a second action for the same command is kept from claiming the first
// one's key.
QAction* TCAM::NewAction(const QString& text, const QKeySequence& key) {
    auto* a = new QAction(text, this);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

// The order matters. The two Connect steps use the action pointers directly, so the five Create
// steps before them must have filled those members. CreateMenus and CreateToolBar add the same
// pointers and therefore also have to run after this method.
void TCAM::CreateActions() {
    CreateFileActions();
    CreateEditActions();
    CreateSectorActions();
    CreateOptionActions();
    CreateToolActions();
    ConnectCommands();
    ConnectHistory();
}

void TCAM::CreateFileActions() {
    New1 = NewAction("New...", QKeySequence("Ctrl+N"));
    Open1 = NewAction("Open...", QKeySequence("Ctrl+O"));
    Save1 = NewAction("Save", QKeySequence("Ctrl+S"));
    SaveAs1 = NewAction("Save as...", QKeySequence("Ctrl+Shift+S"));
    ExportSamples1 = NewAction("Export samples...");
    ExportPicture1 = NewAction("Export picture...");
    ImportPoints1 = NewAction("Import points...");
    Exit1 = NewAction("Exit");
}

void TCAM::CreateEditActions() {
    Undo1 = NewAction("Undo", QKeySequence("Ctrl+Z"));
    Redo1 = NewAction("Redo");
    // Redo answers to two keys. NewAction takes one, so the pair is set here with setShortcuts,
    // which replaces the action's whole list of keys.
    Redo1->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    // The undo stack signals changes of state, not its state at the time of connecting. An empty
    // stack can neither undo nor redo, so both actions start disabled to match it until
    // ConnectHistory's connections report otherwise.
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    Copy1 = NewAction("Copy", QKeySequence("Ctrl+C"));
    Paste1 = NewAction("Paste", QKeySequence("Ctrl+V"));
    // Copy and Paste start disabled because the listing does not have the focus yet. From then on
    // ConnectListing switches the two together.
    Copy1->setEnabled(false);
    Paste1->setEnabled(false);
}

void TCAM::CreateSectorActions() {
    Setcurveclass1 = NewAction("Sector c&lass...", QKeySequence("Ctrl+L"));
    Next1 = NewAction("Next", QKeySequence("Ctrl+Alt+N"));
    Previous1 = NewAction("Previous", QKeySequence("Ctrl+Alt+P"));
    Delete1 = NewAction("Delete", QKeySequence("Ctrl+Alt+D"));
    InsertBefore1 = NewAction("Insert before");
    InsertAfter1 = NewAction("Insert after");
    Duplicate1 = NewAction("Duplicate");
    MoveUp1 = NewAction("Move up", QKeySequence("Ctrl+Alt+Up"));
    MoveDown1 = NewAction("Move down", QKeySequence("Ctrl+Alt+Down"));
    Zoomin1 = NewAction("Zoom in");
    Zoomout1 = NewAction("Zoom out");
    // These two carry the same texts as Zoomin1 and Zoomout1. What tells them apart for the user
    // is the submenu: CreateMenus puts the first pair under "Sector zoom" and this one under
    // "Profile zoom".
    Zoomin2 = NewAction("Zoom in");
    Zoomout2 = NewAction("Zoom out");
    Fit1 = NewAction("Fit");
    ActualSize1 = NewAction("100 %");
}

void TCAM::CreateOptionActions() {
    ProgramFont1 = NewAction("Program Font...", QKeySequence("Ctrl+F"));
    Hint1 = NewAction("Hint");
    SplashScreen1 = NewAction("SplashScreen");
    CompleteProgramList1 = NewAction("Complete program list");
    // Checkable actions flip their mark on each trigger and pass the new state along with the
    // signal. The handlers in ConnectCommands depend on that argument.
    for (QAction* a : {Hint1, SplashScreen1, CompleteProgramList1}) a->setCheckable(true);
    Options1 = NewAction("Options");
    ProfileSettings1 = NewAction("Profile settings...");
    Help1 = NewAction("Help");
    About1 = NewAction("About...");
    // The listing's and the complete profile's context menu.
    NextSector1 = NewAction("Next sector");
    // The context menu has its own actions because its texts differ from the Sector menu's. They
    // get no keys: Qt treats a key held by two enabled actions in one window as ambiguous and
    // triggers neither.
    PreviousSector1 = NewAction("Previous sector");
    DeleteSector1 = NewAction("Delete sector");
}

void TCAM::CreateToolActions() {
    QStyle* s = style();
    // Tool bar actions are objects of their own beside the menu's, so that each can have an icon
    // and a tip that differs from its text. They have no shortcut. The lambda captures by
    // reference, which holds because it is called only within this method.
    auto tool = [&](const QString& text, const QString& tip, QStyle::StandardPixmap icon) {
        auto* a = new QAction(s->standardIcon(icon), text, this);
        a->setToolTip(tip);
        return a;
    };
    tbNew = tool("New...", "New...", QStyle::SP_FileIcon);
    tbOpen = tool("Open...", "Open...", QStyle::SP_DialogOpenButton);
    tbSave = tool("Save", "Save...", QStyle::SP_DialogSaveButton);
    tbSetClass = tool("Set curve c&lass...", "Sector class...", QStyle::SP_FileDialogListView);
    tbPrevious = tool("Previous segment", "Previous sector", QStyle::SP_ArrowLeft);
    tbNext = tool("Next segment", "Next sector", QStyle::SP_ArrowRight);
}

void TCAM::ConnectCommands() {
    // Actions that stand for one command are looped over and get the same handler, so menu, tool
    // bar and context menu can't drift apart. A new action for an existing command belongs in the
    // matching list. The lambdas take no argument, which drops the checked flag that `triggered`
    // carries.
    for (QAction* a : {New1, tbNew}) connect(a, &QAction::triggered, this, [this] { NewClick(); });
    for (QAction* a : {Open1, tbOpen})
        connect(a, &QAction::triggered, this, [this] { OpenClick(); });
    for (QAction* a : {Save1, tbSave})
        connect(a, &QAction::triggered, this, [this] { SaveClick(); });
    connect(SaveAs1, &QAction::triggered, this, [this] { SaveAsClick(); });
    connect(ExportSamples1, &QAction::triggered, this, [this] { ExportSamples1Click(); });
    connect(ExportPicture1, &QAction::triggered, this, [this] { ExportPicture1Click(); });
    connect(ImportPoints1, &QAction::triggered, this, [this] { ImportPointsClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { ExitClick(); });
    connect(Undo1, &QAction::triggered, this, [this] { UndoClick(); });
    connect(Redo1, &QAction::triggered, this, [this] { RedoClick(); });
    connect(Copy1, &QAction::triggered, this, [this] { CopyClick(); });
    connect(Paste1, &QAction::triggered, this, [this] { PasteClick(); });
    for (QAction* a : {Setcurveclass1, tbSetClass})
        connect(a, &QAction::triggered, this, [this] { Setcurveclass1Click(); });
    // Three actions lead to NextClick: the Sector menu's, the tool bar's and the context menu's.
    // PreviousClick below is reached in the same three ways, DeleteClick in two, as the tool bar
    // has no delete button.
    for (QAction* a : {Next1, tbNext, NextSector1})
        connect(a, &QAction::triggered, this, [this] { NextClick(); });
    for (QAction* a : {Previous1, tbPrevious, PreviousSector1})
        connect(a, &QAction::triggered, this, [this] { PreviousClick(); });
    for (QAction* a : {Delete1, DeleteSector1})
        connect(a, &QAction::triggered, this, [this] { DeleteClick(); });
    // The inner lambda copies `kind`, since it runs long after this parameter has gone. The five
    // sector changes then differ in nothing but the value handed to ChangeSectors.
    const auto change = [this](QAction* action, TSectorChange kind) {
        connect(action, &QAction::triggered, this, [this, kind] { ChangeSectors(kind); });
    };
    change(InsertBefore1, TSectorChange::InsertBefore);
    change(InsertAfter1, TSectorChange::InsertAfter);
    change(Duplicate1, TSectorChange::Duplicate);
    change(MoveUp1, TSectorChange::MoveUp);
    change(MoveDown1, TSectorChange::MoveDown);
    connect(ProgramFont1, &QAction::triggered, this, [this] { ProgramFont1Click(); });
    // The check mark has already flipped when `triggered` arrives; it is what is written.
    connect(Hint1, &QAction::triggered, this,
            [this](bool checked) { Settings.WriteFlag(settings::Hint, checked); });
    connect(SplashScreen1, &QAction::triggered, this,
            [this](bool checked) { Settings.WriteFlag(settings::SplashScreen, checked); });
    // This flag goes to two places: the settings, and the profile that is open now. With the first
    // alone, the open profile's CompleteList would keep its former value.
    connect(CompleteProgramList1, &QAction::triggered, this, [this](bool checked) {
        Settings.WriteFlag(settings::CompleteProgramList, checked);
        Doc.Profile.CompleteList = checked;
    });
    connect(Options1, &QAction::triggered, this, [this] { Options1Click(); });
    connect(ProfileSettings1, &QAction::triggered, this, [this] { ProfileSettings1Click(); });
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
}

// Keeps the Undo and Redo actions in step with the document's stack, both whether they are enabled
// and what they are called. The actions are the receivers, so Qt drops each connection when either
// the stack or the action is destroyed.
void TCAM::ConnectHistory() {
    QUndoStack* history = &Doc.UndoStack();
    connect(history, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    // The menu text names the step that would be undone: a step called "Apply" gives "Undo Apply".
    // An empty name, as when nothing is left to undo, brings back the plain "Undo".
    connect(history, &QUndoStack::undoTextChanged, Undo1, [this](const QString& step) {
        Undo1->setText(step.isEmpty() ? QString("Undo") : "Undo " + step);
    });
    connect(history, &QUndoStack::redoTextChanged, Redo1, [this](const QString& step) {
        Redo1->setText(step.isEmpty() ? QString("Redo") : "Redo " + step);
    });
}

// Menus hold the action objects themselves, not copies, so enabling, checking or renaming an
// action elsewhere shows here at once. Being in a menu of the window's menu bar is also what makes
// an action's shortcut work in the window.
void TCAM::CreateMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&File");
    file->addActions({New1, Open1, Save1, SaveAs1});
    file->addSeparator();
    file->addAction(ImportPoints1);
    file->addActions({ExportSamples1, ExportPicture1});
    file->addSeparator();
    file->addAction(Exit1);
    QMenu* edit = bar->addMenu("&Edit");
    edit->addActions({Undo1, Redo1});
    edit->addSeparator();
    edit->addActions({Copy1, Paste1});
    edit->addSeparator();
    edit->addAction(ProfileSettings1);
    QMenu* view = bar->addMenu("&View");
    view->addActions({Fit1, ActualSize1});
    QMenu* sector = bar->addMenu("&Sector");
    sector->addActions({Setcurveclass1, Next1, Previous1, Delete1});
    sector->addSeparator();
    sector->addActions({InsertBefore1, InsertAfter1, Duplicate1, MoveUp1, MoveDown1});
    sector->addSeparator();
    QMenu* sectorZoom = sector->addMenu("Sector zoom");
    sectorZoom->addActions({Zoomin1, Zoomout1});
    QMenu* profileZoom = sector->addMenu("Profile zoom");
    profileZoom->addActions({Zoomin2, Zoomout2});
    QMenu* options = bar->addMenu("&Options");
    options->addActions({ProgramFont1, Hint1, SplashScreen1, CompleteProgramList1});
    options->addSeparator();
    options->addAction(Options1);
    QMenu* help = bar->addMenu("&Help");
    help->addActions({Help1, About1});

    // This menu hangs on no menu bar entry. The form is its parent and deletes it, and
    // ConnectListing's handler pops it up at the mouse position.
    SectorMenu = new QMenu(this);
    SectorMenu->setObjectName("SectorMenu");
    SectorMenu->addActions({NextSector1, PreviousSector1, DeleteSector1});
}

void TCAM::CreateToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    // Buttons show icons alone, so the tool tips set in CreateToolActions are what names them to
    // the user.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addActions({tbNew, tbOpen, tbSave});
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbSetClass);
    ToolBar1->addSeparator();
    ToolBar1->addActions({tbPrevious, tbNext});
}

// Builds the window from the outside in: the splitter, above it the editor column beside the
// sector view, below it the pages. Each helper is given the holder widget its parts are to live
// in.
void TCAM::CreateLayout() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    // The sector view's tabs reach the right edge; the pages below keep a margin
    // on both sides, as the resize rule has it.
    outer->setContentsMargins(8, 8, 0, 0);

    // The sector view and the pages share the height through a splitter the user
    // can move; both grow with the window, the views a little more.
    auto* split = new QSplitter(Qt::Vertical, central);
    split->setObjectName("ViewSplitter");
    // Neither half can be dragged shut. The splitter stops at their minimum sizes, which come from
    // the sector view and from the page widget's minimum height.
    split->setChildrenCollapsible(false);
    auto* topHolder = new QWidget(split);
    auto* top = new QHBoxLayout(topHolder);
    top->setContentsMargins(0, 0, 0, 0);
    // The editor column has a fixed width and gets no stretch, so all width the window gains goes
    // to the sector view, which has stretch 1.
    top->addWidget(CreateEditorColumn(*topHolder));
    top->addWidget(CreateSectorView(*topHolder), 1);
    auto* pagesHolder = new QWidget(split);
    pagesHolder->setLayout(CreateBottomPages(*pagesHolder));
    // Stretch factors go by index, so the order counts: the upper half must be 0 and the pages 1.
    // Both holders already have the splitter as parent. Adding them again moves each to the end in
    // turn, which settles exactly this order.
    split->addWidget(topHolder);
    split->addWidget(pagesHolder);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);
    // Has to follow CreateBottomPages, which creates the ProgramFile that the connections start
    // from.
    ConnectListing();
}

QWidget* TCAM::CreateEditorColumn(QWidget& central) {
    // The page of the current class, the summary row, Apply.
    auto* left = new QVBoxLayout;
    // EditorArea is the empty frame for the class's page. The scroll area takes it over as its
    // child in setWidget below.
    EditorArea = new QWidget(&central);
    EditorArea->setObjectName("EditorArea");
    auto* editorLayout = new QVBoxLayout(EditorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    // At the window's smallest size the tallest tabs need more room than is left
    // here; squeezed, their edits would be too flat to read or type into.
    auto* editorScroll = new QScrollArea(&central);
    editorScroll->setObjectName("EditorScroll");
    editorScroll->setFrameShape(QFrame::NoFrame);
    // Resizable means that EditorArea fills the scroll area while there is room. Once the space
    // falls below its minimum size it keeps that size and scroll bars appear.
    editorScroll->setWidgetResizable(true);
    editorScroll->setWidget(EditorArea);
    left->addWidget(editorScroll, 1);

    left->addLayout(CreateSummaryRow(central));

    btnApply = new QPushButton("&Apply", &central);
    btnApply->setObjectName("btnApply");
    // Its key Alt+A leaves the focus where it is: the value being typed is taken
    // as the other shortcuts take it.
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // The three calls depend on their order. FinishEditing takes in the value still being
        // typed, btnApplyClick then works with it, and the step is recorded last, when the change
        // has been made.
        FinishEditing();
        btnApplyClick();
        Doc.RecordStep("Apply");  // the piecewise points typed became the sector's
    });
    left->addWidget(btnApply);

    auto* leftHolder = new QWidget(&central);
    // Installing the layout makes the holder the parent of the widgets gathered so far, which were
    // created as children of `central`. The caller thus receives one widget that owns the whole
    // column.
    leftHolder->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    // 304 less three gaps of 8 gives 280 pixels. The width is fixed, so long summaries have to
    // wrap instead of widening the column.
    leftHolder->setFixedWidth(304 - 8 - 8 - 8);
    return leftHolder;
}

QLayout* TCAM::CreateSummaryRow(QWidget& central) {
    // The class's picture beside the sector's summary.
    auto* summaryRow = new QHBoxLayout;
    iconProfile = new QLabel(&central);
    iconProfile->setObjectName("iconProfile");
    iconProfile->setFixedSize(ClassPictureWidth, ClassPictureHeight);
    pnlSummary = new QLabel(&central);
    pnlSummary->setObjectName("pnlSummary");
    pnlSummary->setFrameShape(QFrame::Box);
    pnlSummary->setFrameShadow(QFrame::Plain);
    pnlSummary->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its own background, and the white set in the palette
    // below would not show. Text and background are set together so that a dark colour scheme
    // can't leave light text on white.
    pnlSummary->setAutoFillBackground(true);
    pnlSummary->setWordWrap(true);
    {
        QPalette p = pnlSummary->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        pnlSummary->setPalette(p);
    }
    // The same height as the picture beside it, so the row keeps its height whatever the summary
    // says. The stretch of 1 below gives the summary the width that the picture leaves.
    pnlSummary->setFixedHeight(ClassPictureHeight);
    summaryRow->addWidget(iconProfile);
    summaryRow->addWidget(pnlSummary, 1);
    return summaryRow;
}

QWidget* TCAM::CreateSectorView(QWidget& central) {
    // The tab bar choosing what the sector view plots, the view under it.
    tbProfileFrame = new QWidget(&central);
    tbProfileFrame->setObjectName("tbProfileFrame");
    auto* tabLayout = new QVBoxLayout(tbProfileFrame);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tbProfile = new QTabBar(tbProfileFrame);
    tbProfile->setObjectName("tbProfile");
    // The order of these tabs is part of the logic, because ViewTabAt turns the bare index into
    // the quantity to plot. Moving or inserting a tab here calls for the same change there.
    tbProfile->addTab("Position");
    tbProfile->addTab("Speed");
    tbProfile->addTab("Acceleration");
    tbProfile->addTab("Jerk");
    tbProfile->setExpanding(false);
    ProfileBox = new TPaintBox("ProfileBox", tbProfileFrame);
    ProfileBox->setMinimumSize(SectorViewStartSize.Width, SectorViewStartSize.Height);
    tabLayout->addWidget(tbProfile);
    tabLayout->addWidget(ProfileBox, 1);
    // Connected after the tabs are in place: adding the first tab to an empty bar already emits
    // currentChanged, and that signal should not change the view while the form is being built.
    connect(tbProfile, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar sends -1 when it has no current tab, so the index is checked before it is
        // converted.
        if (!IsViewTab(index)) return;
        View.Tab = ViewTabAt(index);
        // Asks for a repaint and returns. Qt paints later, when View.Tab already has its new
        // value.
        ProfileBox->update();
    });
    return tbProfileFrame;
}

QLayout* TCAM::CreateBottomPages(QWidget& central) {
    // The listing, the whole profile and its characteristics.
    pcProfilePages = new QTabWidget(&central);
    pcProfilePages->setObjectName("pcProfilePages");
    pcProfilePages->setMinimumHeight(153);
    // The pages are created without a parent, because addTab below hands them to the tab widget,
    // which then owns them.
    tsProgramList = new QWidget;
    tsProgramList->setObjectName("tsProgramList");
    auto* listLayout = new QVBoxLayout(tsProgramList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    ProgramFile = new TProgramListing(tsProgramList);
    listLayout->addWidget(ProgramFile);
    tsProfile = new QWidget;
    tsProfile->setObjectName("tsProfile");
    auto* profileLayout = new QVBoxLayout(tsProfile);
    profileLayout->setContentsMargins(0, 0, 0, 0);
    CompleteProfileBox = new TPaintBox("CompleteProfileBox", tsProfile);
    profileLayout->addWidget(CompleteProfileBox);
    pcProfilePages->addTab(tsProgramList, "Program Listing");
    pcProfilePages->addTab(tsProfile, "Profile");
    // This page is given the document itself and follows its changes on its own, so the form needs
    // no code to refill it.
    tsCharacteristics = new TCharacteristicsPage(Doc);
    pcProfilePages->addTab(tsCharacteristics, "Characteristics");
    pcProfilePages->setCurrentIndex(0);
    auto* pagesRow = new QHBoxLayout;
    // The margin of 8 on the right answers the 8 on the left in CreateLayout's outer layout. It is
    // set here and not there because the sector view above has to reach the edge.
    pagesRow->setContentsMargins(0, 0, 8, 0);
    pagesRow->addWidget(pcProfilePages);
    return pagesRow;
}

void TCAM::ConnectListing() {
    // With this policy the listing emits a signal on a right click instead of showing its built-in
    // menu.
    ProgramFile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ProgramFile, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // For a scrolling widget the position counts from the viewport, not from the outer frame.
        // Mapped through the listing itself, the menu would appear off by the frame's width.
        SectorMenu->popup(ProgramFile->viewport()->mapToGlobal(pos));
    });
    // Copy and Paste apply to the listing while it has the focus. Disabled, their shortcuts don't
    // claim Ctrl+C and Ctrl+V, so other fields can use those keys themselves.
    connect(ProgramFile, &TProgramListing::FocusChanged, this, [this](bool hasFocus) {
        Copy1->setEnabled(hasFocus);
        Paste1->setEnabled(hasFocus);
    });
}

void TCAM::CreateStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    // The three arrays here and StatusPanels share one index, so a panel must keep the same place
    // in all of them. The texts are the captions without figures, shown until a panel is given its
    // values.
    const char* texts[6] = {"Current sector:", "Total sectors:", "Sector Zoom:",
                            "Sector Scroll:",  "Profile Zoom:",  "Profile Scroll:"};
    const int widths[6] = {100, 100, 100, 150, 100, 150};
    // Wide enough for a three-digit sector number in any font.
    const char* widest[6] = {"Current sector: 100", "Total sectors: 100", "Sector Zoom: 1.1",
                             "Sector Scroll: (-100,-100)", "Profile Zoom: 1.1",
                             "Profile Scroll: (-100,-100)"};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(texts[i], StatusBar1);
        // The larger of the fixed width and the measured text plus 8 wins. If "Current sector:
        // 100" measures 120 pixels, the panel gets 128 instead of 100; at 80 pixels, 88 is less
        // than 100 and 100 stays. Panels therefore don't shift as the numbers grow.
        panel->setMinimumWidth(
            std::max(widths[i], panel->fontMetrics().horizontalAdvance(widest[i]) + 8));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        StatusPanels[i] = panel;
    }
}

}  // namespace pravix
