// The main window: the sector list with one page per curve class, the sector and
// profile views, the program listing, and the commands on sectors and files.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ProfileDocument.h"
#include "app/ViewHost.h"
#include "app/WindowHooks.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

class QAction;
class QLabel;
class QLayout;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;

namespace pravix {

class TCharacteristicsPage;
class TCurvePage;
class TPaintBox;
class TProfileViews;
class TProgramListing;
struct TCAMTestAccess;

// The window only shows its document and passes the user's commands on; the
// hooks it inherits are how it asks for dialogs.
class TCAM : public QMainWindow, public TWindowHooks, public TViewHost {
    Q_OBJECT
public:
    static constexpr const char* TitlePrefix = "VEV Evavazu Durudizid - ";
    static constexpr const char* UntitledName = TProfileDocument::UntitledName;
    static constexpr const char* HelpFileName = "manual.html";

    // Without prompts the window asks and reports through its own message boxes.
    explicit TCAM(TSettingsStore& settings, TPrompts* prompts = nullptr,
                  QWidget* parent = nullptr);
    ~TCAM() override;

private:
    std::unique_ptr<TPrompts> OwnPrompts;  // before Prompts: it may be what Prompts names

public:
    TPrompts& Prompts;
    TSettingsStore& Settings;

private:
    TProfileDocument Doc;  // after Prompts, which it reports through

public:
    TProfileDocument& Document() { return Doc; }
    const TProfileDocument& Document() const { return Doc; }

    // Window state.
    int VisibleClass = -1;  // the class whose page is shown
    // What both views plot and how each is zoomed.
    TViewState View;
    bool ShowSplashFlag = true;
    bool ShowHintFlag = true;
    bool Created = false;

    // The commands. Those that can be refused return whether they went through.
    void btnApplyClick() override;
    void NewClick();
    void OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    // Each writes its file whole or not at all; false (after a message) on failure
    // or when cancelled.
    bool ExportSamples1Click();
    bool ExportPicture1Click();
    // A piecewise sector through the file's points, after the current one; false
    // (after a message naming the file and the refused line) when none was made.
    bool ImportPointsClick();
    bool ImportPoints(const QString& fileName);
    void ExitClick();
    void Setcurveclass1Click();
    void NextClick();
    void PreviousClick();
    void DeleteClick();
    enum class TSectorChange { InsertBefore, InsertAfter, Duplicate, MoveUp, MoveDown };
    // One undo step each; the changed or moved sector is current afterwards.
    void ChangeSectors(TSectorChange change);
    // Put the profile back as it was before or after the step, with its page and
    // views; what was typed but not yet entered in the page is dropped.
    void UndoClick();
    void RedoClick();
    void CopyClick();
    void PasteClick();
    void Hint1Click();
    void SplashScreen1Click();
    void CompleteProgramList1Click();
    void ProgramFont1Click();
    void Options1Click();
    // Edit > Profile settings: the units, as one undo step.
    void ProfileSettings1Click();
    void Help1Click();
    void About1Click();
    void FormActivate();

    // Opens the file as the Open command does once a name is chosen; false (after
    // a message) when nothing could be read from it.
    bool OpenFile(const QString& fileName);
    // A fresh profile of one default sector of the current class, without asking.
    void NewProfile();
    void SwitchEditor(int oldClass, int newClass);
    void RefreshSectorView() override;
    // After a command moved to another sector or changed the current one: its page,
    // the views and the status bar show it, and it is applied.
    void ShowCurrentSector() override;
    TCurvePage* VisiblePage() const override;
    // Stores a value typed into the page but not yet left, as a step of its own.
    void FinishEditing() override;
    // Asks "Save changes to ...?" when needed; false when the caller must stop.
    bool ConfirmDiscard();
    // Where the manual may lie, in the order looked at: where an install puts it
    // (PREFIX/share/doc/pravix beside PREFIX/bin), then beside the program, as the
    // build tree has it.
    static QStringList ManualPaths(const QString& programPath);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // The two views, their zoom commands, and the report's share of their sweeps.
    void CreateViews();
    void ReadSettings();
    void CreatePages();
    void ShowFirstSector();
    void CreateActions();
    // The actions of each menu, in menu order, then the tool bar's own.
    void CreateFileActions();
    void CreateEditActions();
    void CreateSectorActions();
    void CreateOptionActions();
    void CreateToolActions();
    // Each command on every action that gives it.
    void ConnectCommands();
    // The undo and redo actions follow the history: enabled and named by the step.
    void ConnectHistory();
    QAction* NewAction(const QString& text, const QKeySequence& key = {});
    void CreateMenus();
    void CreateToolBar();
    void CreateLayout();
    // The layout's parts, from the top left; each returns what the layout places.
    QWidget* CreateEditorColumn(QWidget& central);
    QLayout* CreateSummaryRow(QWidget& central);
    QWidget* CreateSectorView(QWidget& central);
    QLayout* CreateBottomPages(QWidget& central);
    // The listing's context menu and its share of Copy and Paste.
    void ConnectListing();
    void CreateStatusBar();
    // Shows the page of the current sector's class if another one is shown.
    void SyncEditor();
    void UpdateTitle();
    // The title's modified mark: the section would differ from the one saved.
    void UpdateModified();
    // The same now and again once the digest of the profile just opened, made off
    // this thread, is known: a section that cannot be made shows the mark then.
    void UpdateModifiedWhenSavedKnown();
    // Save and the exports first take what was typed and apply it.
    void TakePendingEdits();
    // Apply's listing and repaint; without `update` the sectors are listed as last
    // applied (Profile.Apply).
    void ListProfile(bool update);
    // The window's part of putting a step back.
    void RestoreState(const TProfileState& state);
    void ShowError(const std::string& text);
    int CurrentClass() const;
    enum class TStep { Next, Previous };
    // To the neighbouring sector, or with the user's consent to a new one there.
    void StepSector(TStep step);

    bool EverShown = false;
    // The profile's fingerprint when it was last listed.
    std::uint64_t ListedPrint = 0;

    // The window's tests reach its controls through this, the program never.
    friend struct TCAMTestAccess;

    std::array<TCurvePage*, ProfileClassCount> Pages{};
    // Controls, by the names the rest of the program knows them.
    QToolBar* ToolBar1 = nullptr;
    QAction* tbNew = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbSetClass = nullptr;
    QAction* tbPrevious = nullptr;
    QAction* tbNext = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* ExportSamples1 = nullptr;
    QAction* ExportPicture1 = nullptr;
    QAction* ImportPoints1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;  // their texts name the step: "Undo Delete sector"
    QAction* Redo1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Setcurveclass1 = nullptr;
    QAction* Next1 = nullptr;
    QAction* Previous1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* InsertBefore1 = nullptr;
    QAction* InsertAfter1 = nullptr;
    QAction* Duplicate1 = nullptr;
    QAction* MoveUp1 = nullptr;
    QAction* MoveDown1 = nullptr;
    QAction* Zoomin1 = nullptr;   // sector zoom; handled with the views
    QAction* Zoomout1 = nullptr;
    QAction* Zoomin2 = nullptr;   // profile zoom; handled with the views
    QAction* Zoomout2 = nullptr;
    QAction* Fit1 = nullptr;      // both views at zoom 1 without shift; with the views
    QAction* ActualSize1 = nullptr;  // the sector view at one table point per pixel
    QAction* ProgramFont1 = nullptr;
    QAction* Hint1 = nullptr;
    QAction* SplashScreen1 = nullptr;
    QAction* CompleteProgramList1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* ProfileSettings1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* About1 = nullptr;
    QMenu* SectorMenu = nullptr;
    QAction* NextSector1 = nullptr;
    QAction* PreviousSector1 = nullptr;
    QAction* DeleteSector1 = nullptr;

    QWidget* EditorArea = nullptr;  // holds the seven pages, one visible
    QLabel* iconProfile = nullptr;
    QLabel* pnlSummary = nullptr;
    QPushButton* btnApply = nullptr;
    QWidget* tbProfileFrame = nullptr;  // the tab bar with the sector view under it
    QTabBar* tbProfile = nullptr;
    TPaintBox* ProfileBox = nullptr;
    QTabWidget* pcProfilePages = nullptr;
    QWidget* tsProgramList = nullptr;
    QWidget* tsProfile = nullptr;
    TProgramListing* ProgramFile = nullptr;
    TPaintBox* CompleteProfileBox = nullptr;
    TCharacteristicsPage* tsCharacteristics = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 6> StatusPanels{};
    TProfileViews* Views = nullptr;  // paints both boxes and handles their mouse and zoom

};

}  // namespace pravix
