// The main window: the sector list with one page per curve class, the sector and
// profile views, the program listing, and the commands on sectors and files.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/ReportCache.h"
#include "dialogs/ExportPictureDlg.h"
#include "document/Profile.h"
#include "document/ProfileState.h"
#include "views/ViewNavigation.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QUndoStack;
class QVBoxLayout;

namespace pravix {

class TCharacteristicsPage;
class TCurvePage;
class TPaintBox;
class TProfileViews;
class TProgramListing;

// How the start-up hint closed.
struct THintAnswer {
    bool Accepted = false;       // closed with OK
    bool SelectClass = true;     // "Select sector class" rather than "New profile"
    bool DoNotShowAgain = false; // "Do not show this dialog again" ticked
};

// What the options dialog edits.
struct TOptionValues {
    long long InitialTableValue = 0;
    long double JumpTolerance = DefaultJumpTolerance;  // relative, as check's --tolerance
};

class TCAM : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* TitlePrefix = "VEV Evavazu Durudizid - ";
    static constexpr const char* UntitledName = "untitled.bas";
    static constexpr const char* HelpFileName = "Pravix.chm";

    // Without prompts the window asks and reports through its own message boxes.
    explicit TCAM(TSettingsStore& settings, TPrompts* prompts = nullptr,
                  QWidget* parent = nullptr);
    ~TCAM() override;

private:
    std::unique_ptr<TPrompts> OwnPrompts;  // before Prompts: it may be what Prompts names

public:
    TPrompts& Prompts;
    TSettingsStore& Settings;
    TProfile Profile;

    // Everything the window asks of a dialog or of the system goes through these, so
    // tests can script them. An unset file, class, font or options hook counts as
    // Cancel; unset splash, hint and about hooks show nothing.
    std::function<QString(const QString& preset)> ChooseOpenFile;  // empty: cancelled
    std::function<QString(const QString& preset)> ChooseSaveFile;  // empty: cancelled
    std::function<bool(int& classIndex, int& pictureTab)> ChooseClass;  // true: OK
    std::function<std::optional<QFont>(const QFont& current)> ChooseFont;
    std::function<std::optional<TOptionValues>(const TOptionValues& current)> ShowOptions;
    std::function<QString(const QString& preset)> ChooseSamplesFile;  // empty: cancelled
    // Offered the current view and each view's size on screen.
    std::function<std::optional<TPictureRequest>(const TPictureRequest& preset, QSize sectorSize,
                                                 QSize profileSize)>
        ChoosePicture;
    std::function<void()> ShowAbout;
    std::function<void()> ShowSplash;
    std::function<THintAnswer()> ShowHint;
    // Starts a program without a shell and without waiting; false if it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProcess;
    // The running program's file; the help file lies in its folder.
    QString ProgramPath;

    // Window state.
    std::array<TCurvePage*, ProfileClassCount> Pages{};
    int VisibleClass = -1;  // the class whose page is shown
    int ProfileView = 1;    // 0 position, 1 speed, 2 acceleration, 3 jerk
    // Kept for this run only, as the initial table value is: every start judges
    // joints by the same default as pravix-cli check.
    long double JumpTolerance = DefaultJumpTolerance;
    QString FileName = UntitledName;
    bool HasFileName = false;
    bool ShowSplashFlag = true;
    bool ShowHintFlag = true;
    // The zoom, shift and Alt-drag of the sector view and of the complete profile.
    TViewZoom SectorZoom;
    TViewZoom ProfileZoom;
    bool Created = false;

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
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;  // their texts name the step: "Undo Delete sector"
    QAction* Redo1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Setcurveclass1 = nullptr;
    QAction* Next1 = nullptr;
    QAction* Previous1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Zoomin1 = nullptr;   // sector zoom; handled with the views
    QAction* Zoomout1 = nullptr;
    QAction* Zoomin2 = nullptr;   // profile zoom; handled with the views
    QAction* Zoomout2 = nullptr;
    QAction* Fit1 = nullptr;      // both views at zoom 1 without shift; with the views
    QAction* ProgramFont1 = nullptr;
    QAction* Hint1 = nullptr;
    QAction* SplashScreen1 = nullptr;
    QAction* CompleteProgramList1 = nullptr;
    QAction* Options1 = nullptr;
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
    // One step per user action that changed the profile, New and Open start it anew.
    QUndoStack* UndoStack = nullptr;

    // The commands. Those that can be refused return whether they went through.
    void btnApplyClick();
    void NewClick();
    void OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    // Each writes its file whole or not at all; false (after a message) on failure
    // or when cancelled.
    bool ExportSamples1Click();
    bool ExportPicture1Click();
    void ExitClick();
    void Setcurveclass1Click();
    void NextClick();
    void PreviousClick();
    void DeleteClick();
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
    void Help1Click();
    void About1Click();
    void FormActivate();

    // Opens the file as the Open command does once a name is chosen; false (after
    // a message) when nothing could be read from it.
    bool OpenFile(const QString& fileName);
    // A fresh profile of one default sector of the current class, without asking.
    void NewProfile();
    void SwitchEditor(int oldClass, int newClass);
    void RefreshSectorView();
    // After a command moved to another sector or changed the current one: its page,
    // the views and the status bar show it, and it is applied.
    void ShowCurrentSector();
    TCurvePage* VisiblePage() const;
    // Records one undo step when the profile has changed since the last one: named
    // `name`, or by what changed when empty. An action that changes the profile
    // over many events (a drag) calls it once, when it ends. Moving to another
    // sector is no step; the next step goes back to the sector it was made in.
    void RecordStep(const std::string& name = {});
    // Stores a value typed into the page but not yet left, as a step of its own.
    void FinishEditing();
    // Asks "Save changes to ...?" when needed; false when the caller must stop.
    bool ConfirmDiscard();
    // The help file's full name: the program's folder, then HelpFileName.
    static QString HelpFilePath(const QString& programPath, const QString& helpName);
    // The characteristic values and joints of the profile as last applied, judged
    // by JumpTolerance; worked out when first asked for after an Apply, since a
    // profile of many long sectors takes a while.
    const TProfileReport& Report();

signals:
    // After every Apply; the views repaint from it.
    void Applied();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateLayout();
    void CreateStatusBar();
    // Shows the page of the current sector's class if another one is shown.
    void SyncEditor();
    void UpdateTitle();
    // Apply's listing and repaint; without `update` the sectors are listed as last
    // applied (Profile.Apply).
    void ListProfile(bool update);
    // The history starts from the profile as it stands.
    void ClearHistory();
    void RestoreState(const TProfileState& state);
    // `aroundFrom`: the file whose text a new target gets around its section.
    bool SaveTo(const QString& fileName, const QString& aroundFrom = {});
    void ShowError(const std::string& text);
    int CurrentClass() const;
    enum class TStep { Next, Previous };
    // To the neighbouring sector, or with the user's consent to a new one there.
    void StepSector(TStep step);

    std::optional<TProfileReport> ReportCache;
    // The sweeps of the sectors, kept from one Apply to the next.
    TReportCache ReportSweeps;
    bool EverShown = false;
    TProfileState Recorded;  // the profile as the last step left it
    bool Restoring = false;
};

}  // namespace pravix
