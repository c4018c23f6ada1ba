/*
 * Drives a whole TCAM window through its click handlers, menu actions and simulated typing, then
 * checks the profile, listing, pages, status panels, title and files that come out. The fixture
 * builds the window on in-memory settings and scripted prompts and replaces its file and class
 * choosers with lambdas that hand back prepared answers. A test therefore sets its answers, runs a
 * command, and reads both what was asked and what changed. Start has to run before anything that
 * goes through Cam; settings, prompts and the temporary directory outlive a window and carry over
 * to the next one. Parameterised suites derive from the fixture to run one scenario over several
 * settings, deletions, answers or commands.
 */
#include <QAction>
#include <QClipboard>
#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <set>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <sstream>

#include "support/CAMTestAccess.h"
#include "app/ProgramListing.h"
#include "curves/SectorChecks.h"
#include "editors/CurvePage.h"
#include "support/RecordingPrompts.h"
#include "support/Sanitizer.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::ReadBytes;
using pravix::testing::TRecordingPrompts;
using pravix::testing::WriteBytes;

namespace {

// Line ends arrive as they are in the file, so expectations on saved files spell out \r\n, while
// those on Listing() use a plain \n.
std::string ReadFile(const QString& name) { return ReadBytes(name.toStdString()); }

void WriteFile(const QString& name, const std::string& text) { WriteBytes(name.toStdString(), text); }

// The title as the desktop shows it: the modified mark as "*" or not at all.
QString ShownTitle(const TCAM& cam) {
    QString title = cam.windowTitle();
    // windowTitle() returns the text with Qt's placeholder still in it, so the mark has to be
    // filled in here: "untitled.bas[*]" becomes "untitled.bas*" for a modified window and
    // "untitled.bas" otherwise.
    title.replace("[*]", cam.isWindowModified() ? "*" : "");
    return title;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CAMTest : public ::testing::Test {
protected:
    // Declared before Cam and so destroyed after it: the window keeps using this store and the
    // prompts below for as long as it lives.
    TMemorySettingsStore Settings;
    // Answers is a script used up in order; once it is empty, a question gets its default button,
    // which several tests rely on. Errors overlaps the other records: a failed open appears in
    // Messages and in Errors, and a question with the error icon in Questions and in Errors.
    TRecordingPrompts Prompts;
    std::unique_ptr<TCAM> Cam;
    QTemporaryDir Dir;
    // One entry for each time the window asks for a file, holding the name it proposed. The size
    // tells whether a dialog came up at all, the text what it started from.
    std::vector<QString> OpenPresets, SavePresets;
    // An empty answer stands for a cancelled dialog.
    QString OpenAnswer, SaveAnswer;
    int ClassAnswer = -1;  // -1: the chooser is cancelled
    // The view tab handed back with the class: 0 is Position, 1 is Speed.
    int TabAnswer = 0;

    // A second call in the same test builds the new window before the assignment destroys the old
    // one, and a TCAM reference returned earlier dangles from then on. Tests that need the old
    // window gone first call Cam.reset() themselves.
    TCAM& Start() {
        Cam = std::make_unique<TCAM>(Settings, &Prompts);
        // The choosers capture the fixture and read its answers when they are called, so a test
        // may set or change OpenAnswer, SaveAnswer and ClassAnswer after Start.
        Cam->ChooseOpenFile = [this](const QString& preset) {
            OpenPresets.push_back(preset);
            return OpenAnswer;
        };
        Cam->ChooseSaveFile = [this](const QString& preset) {
            SavePresets.push_back(preset);
            return SaveAnswer;
        };
        Cam->ChooseClass = [this](int& classIndex, int& tab) {
            // On a cancel both outputs keep what the window passed in. Tests that want them
            // changed in spite of a cancel install a chooser of their own.
            if (ClassAnswer < 0) return false;
            classIndex = ClassAnswer;
            tab = TabAnswer;
            return true;
        };
        return *Cam;
    }
    QString Path(const char* name) const { return Dir.filePath(name); }
    // Looked up through Cam on every call, so it follows a later Start, unlike a reference to the
    // sectors that a test keeps.
    TSectors& Sectors() { return Cam->Document().Profile.Sectors; }
    std::string Listing() { return Controls(*Cam).ProgramFile->toPlainText().toStdString(); }
    // Which pages are on screen (not hidden), as class numbers.
    std::vector<int> ShownPages() {
        std::vector<int> shown;
        // isHidden rather than isVisible: in a window that was never shown, isVisible is false for
        // each page, while isHidden still tells the pages put away from the one left open.
        for (int i = 0; i < ProfileClassCount; ++i)
            if (!Controls(*Cam).Pages[i]->isHidden()) shown.push_back(i);
        return shown;
    }
    // n sectors numbered 1..n, with MoveDistance 10 × number so each can be told
    // apart; the first is current afterwards.
    void MakeSectors(int n) {
        // Expects a window with a single sector. Each NextClick at the end of the list asks
        // whether to create a sector, so n - 1 answers are needed: for n = 3, two Yes make sectors
        // 2 and 3, and the loop below gives the three the distances 10, 20 and 30.
        Prompts.Answers.assign(n - 1, TPromptResult::Yes);
        for (int i = 1; i < n; ++i) Cam->NextClick();
        int number = 1;
        // Written straight into the sectors, with no window command in between. The sectors'
        // creation does leave undo steps behind, so tests that count steps call ClearHistory
        // afterwards.
        for (TSectorList* s = Sectors().First; s; s = s->Next) s->MoveDistance = 10 * number++;
        Sectors().MoveTo(1);
        // Lets a test count its own questions from zero. QuestionButtons is not emptied with them,
        // so from here on its indexes no longer match those of Questions, and the newest entry is
        // found with back().
        Prompts.Questions.clear();
    }
    // MakeSectors(n) saved as `name`, with the first `part` of the file replaced by
    // `by`; the messages so far forgotten. Returns the damaged file's text.
    std::string SavedAndDamaged(int n, const char* name, const std::string& part, const std::string& by) {
        MakeSectors(n);
        SaveAnswer = Path(name);
        EXPECT_TRUE(Cam->SaveAsClick());
        std::string text = ReadFile(SaveAnswer);
        const auto at = text.find(part);
        // An EXPECT with a guard of its own, because ASSERT macros return without a value and do
        // not compile in a function that returns text. The guard keeps replace from throwing on
        // npos; the file is then written back unchanged and the test has already failed.
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.replace(at, part.size(), by);
        // SaveAnswer goes on naming the damaged file, so a test can open it by that name, and a
        // later save without a new answer goes into the same file.
        WriteFile(SaveAnswer, text);
        Prompts.Messages.clear();
        return text;
    }
};

TEST_F(CAMTest, FirstStartWithoutSettings) {
    TCAM& cam = Start();
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - untitled.bas");
    EXPECT_FALSE(cam.Document().HasFileName());
    EXPECT_TRUE(cam.ShowSplashFlag);
    EXPECT_TRUE(cam.ShowHintFlag);
    EXPECT_FALSE(cam.Document().Profile.CompleteList);
    EXPECT_TRUE(Controls(cam).Hint1->isChecked());
    EXPECT_TRUE(Controls(cam).SplashScreen1->isChecked());
    EXPECT_FALSE(Controls(cam).CompleteProgramList1->isChecked());
    EXPECT_TRUE(Settings.Integers.empty()) << "reading must not write";

    EXPECT_EQ(Sectors().SectorCount, 1);
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSin);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSin});
    EXPECT_EQ(cam.VisibleClass, pcSin);
    EXPECT_FALSE(Controls(cam).iconProfile->pixmap().isNull());
    EXPECT_EQ(Controls(cam).pnlSummary->text(), "Sin curve");
    EXPECT_TRUE(cam.Document().Profile.Laws[pcSin].Shown);
    EXPECT_EQ(cam.View.Tab, TViewTab::Speed);
    EXPECT_EQ(Controls(cam).tbProfile->currentIndex(), 1);
    EXPECT_EQ(Controls(cam).StatusPanels[0]->text(), "Current sector: 1");
    EXPECT_EQ(Controls(cam).StatusPanels[1]->text(), "Total sectors: 1");
    EXPECT_EQ(Controls(cam).StatusPanels[2]->text(), "Sector Zoom: 1");
    EXPECT_EQ(Controls(cam).StatusPanels[3]->text(), "Sector Scroll: (0,0)");

    // Only the current sector is listed: no section, no table start.
    const std::string listing = Listing();
    EXPECT_TRUE(Contains(listing, "'Start Pravix Sector1"));
    EXPECT_FALSE(Contains(listing, "tablestart="));
    EXPECT_EQ(Controls(cam).ProgramFile->font(), TProgramListing::ListingFont());
    EXPECT_TRUE(Controls(cam).ProgramFile->isReadOnly());
    // Copy and Paste follow the focus of the listing, which it cannot have in a window that was
    // never shown.
    EXPECT_FALSE(Controls(cam).Copy1->isEnabled());
    EXPECT_FALSE(Controls(cam).Paste1->isEnabled());
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    EXPECT_TRUE(cam.Created);
}

TEST_F(CAMTest, MenuShortcuts) {
    TCAM& cam = Start();
    // An empty key string checks that the action has no shortcut: QKeySequence("") is the empty
    // sequence, equal to that of an action without one.
    const std::pair<QAction*, const char*> table[] = {
        {Controls(cam).New1, "Ctrl+N"},           {Controls(cam).Open1, "Ctrl+O"},         {Controls(cam).Save1, "Ctrl+S"},
        {Controls(cam).Copy1, "Ctrl+C"},          {Controls(cam).Paste1, "Ctrl+V"},        {Controls(cam).Setcurveclass1, "Ctrl+L"},
        {Controls(cam).Next1, "Ctrl+Alt+N"},      {Controls(cam).Previous1, "Ctrl+Alt+P"}, {Controls(cam).Delete1, "Ctrl+Alt+D"},
        {Controls(cam).ProgramFont1, "Ctrl+F"},   {Controls(cam).SaveAs1, "Ctrl+Shift+S"}, {Controls(cam).Exit1, ""},
    };
    for (const auto& [action, key] : table)
        EXPECT_EQ(action->shortcut(), QKeySequence(key)) << action->text().toStdString();
}

// Each menu as "Title: entry, entry, -, entry" with "-" for a separator.
std::vector<std::string> MenuTexts(const QList<QAction*>& actions) {
    std::vector<std::string> out;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            out.push_back("-");
        } else if (a->menu()) {
            // The entries of a submenu are fetched by recursion and joined with spaces, so a
            // nested menu reads on inside its parent's line, as "Sector zoom: Zoom in Zoom out"
            // does in the line of the Sector menu. Nothing marks where the nested menu ends.
            std::string line = a->text().toStdString() + ":";
            for (const std::string& entry : MenuTexts(a->menu()->actions())) line += " " + entry;
            out.push_back(line);
        } else {
            out.push_back(a->text().toStdString());
        }
    }
    return out;
}

TEST_F(CAMTest, MenusAndToolBar) {
    TCAM& cam = Start();
    // Compared as whole lines, order and separators included, so an entry that is added, dropped,
    // renamed or moved shows up here. The ampersands are part of the text, which puts the keyboard
    // mnemonics under the same check.
    const std::vector<std::string> menus = {
        "&File: New... Open... Save Save as... - Import points... Export samples... Export picture... - Exit",
        "&Edit: Undo Redo - Copy Paste - Profile settings...",
        "&View: Fit 100 %",
        "&Sector: Sector c&lass... Next Previous Delete - Insert before Insert after Duplicate "
        "Move up Move down - Sector zoom: Zoom in Zoom out Profile zoom: Zoom in Zoom out",
        "&Options: Program Font... Hint SplashScreen Complete program list - Options",
        "&Help: Help About...",
    };
    EXPECT_EQ(MenuTexts(cam.menuBar()->actions()), menus);

    std::vector<std::string> tools;
    // Text and tool tip are both recorded because they differ on several buttons, such as
    // "Previous segment" with the tip "Previous sector".
    for (QAction* a : Controls(cam).ToolBar1->actions())
        tools.push_back(a->isSeparator() ? "-"
                                         : a->text().toStdString() + " [" +
                                               a->toolTip().toStdString() + "]");
    const std::vector<std::string> expected = {
        "New... [New...]", "Open... [Open...]", "Save [Save...]", "-",
        "Set curve c&lass... [Sector class...]", "-", "Previous segment [Previous sector]",
        "Next segment [Next sector]"};
    EXPECT_EQ(tools, expected);
    for (QAction* a : Controls(cam).ToolBar1->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
}

// New goes over the page again each time, and the lists must not grow with it: 16 entries appended
// at each New without clearing would make 32 and then 48. The last entry, at index 15, has to read
// "15", so the index of an entry is also its number.
TEST_F(CAMTest, NewTwiceLeavesSixteenAxesInEachList) {
    TCAM& cam = Start();
    cam.NewClick();
    cam.NewClick();
    const auto lists = cam.VisiblePage()->findChildren<QComboBox*>();
    ASSERT_FALSE(lists.isEmpty());
    for (QComboBox* list : lists) {
        ASSERT_EQ(list->count(), 16) << list->objectName().toStdString();
        EXPECT_EQ(list->itemText(15), "15");
    }
}

// ---- settings --------------------------------------------------------------

struct TSettingsCase {
    const char* Name;
    std::map<std::string, std::int32_t> Integers;
    // Goes into the store's texts instead of its integers, so the window finds a value under the
    // key that it cannot take as a number.
    std::map<std::string, std::string> Unreadable;
    bool Splash, Hint, Complete;
};

class CAMSettings : public CAMTest, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(CAMSettings, ReadOnceWithDefaults) {
    const TSettingsCase& c = GetParam();
    // Filled before Start, because the window reads its settings while it is being built; the
    // checks below follow with no further call.
    Settings.Integers = c.Integers;
    Settings.Texts = c.Unreadable;
    TCAM& cam = Start();
    EXPECT_EQ(cam.ShowSplashFlag, c.Splash);
    EXPECT_EQ(cam.ShowHintFlag, c.Hint);
    EXPECT_EQ(cam.Document().Profile.CompleteList, c.Complete);
    EXPECT_EQ(Controls(cam).SplashScreen1->isChecked(), c.Splash);
    EXPECT_EQ(Controls(cam).Hint1->isChecked(), c.Hint);
    EXPECT_EQ(Controls(cam).CompleteProgramList1->isChecked(), c.Complete);
    // The option already acts on the first listing: the tablestart line belongs to the complete
    // section and is missing when a single sector is listed.
    EXPECT_EQ(Contains(Listing(), "tablestart=1000"), c.Complete);
}

// Any integer but 0 turns an option on, so 7, -1 and 2 all count as true. A text that is not a
// number leaves the default standing, which is on for splash and hint and off for the complete
// list: "no" does not switch the splash off, and "yes" does not switch the complete list on.
INSTANTIATE_TEST_SUITE_P(
    Cases, CAMSettings,
    ::testing::Values(
        TSettingsCase{"AllOff", {{"SplashScreen", 0}, {"Hint", 0}, {"CompleteProgramList", 0}},
                      {}, false, false, false},
        TSettingsCase{"NonZeroIsTrue",
                      {{"SplashScreen", 7}, {"Hint", -1}, {"CompleteProgramList", 2}},
                      {}, true, true, true},
        TSettingsCase{"UnreadableGivesDefault", {},
                      {{"SplashScreen", "no"}, {"Hint", ""}, {"CompleteProgramList", "yes"}},
                      true, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The options act at different times. Hint and SplashScreen write their setting and change the
// check mark, but leave the flags read at the start of this run alone. CompleteProgramList also
// changes the profile at once, yet the text on screen follows only with the next Apply.
TEST_F(CAMTest, TogglesWriteAndOnlyTheListingOptionActsNow) {
    TCAM& cam = Start();
    cam.Hint1Click();
    cam.SplashScreen1Click();
    EXPECT_EQ(Settings.Integers.at("Hint"), 0);
    EXPECT_EQ(Settings.Integers.at("SplashScreen"), 0);
    EXPECT_FALSE(Controls(cam).Hint1->isChecked());
    EXPECT_FALSE(Controls(cam).SplashScreen1->isChecked());
    EXPECT_TRUE(cam.ShowHintFlag) << "the next start, not this run";
    EXPECT_TRUE(cam.ShowSplashFlag);
    cam.Hint1Click();
    EXPECT_EQ(Settings.Integers.at("Hint"), 1);

    const std::string before = Listing();
    cam.CompleteProgramList1Click();
    EXPECT_EQ(Settings.Integers.at("CompleteProgramList"), 1);
    EXPECT_TRUE(cam.Document().Profile.CompleteList);
    EXPECT_EQ(Listing(), before) << "the listing changes at the next Apply";
    cam.btnApplyClick();
    EXPECT_TRUE(Contains(Listing(), "'Start Pravix Section\ntablestart=1000\n"));
    cam.CompleteProgramList1Click();
    EXPECT_EQ(Settings.Integers.at("CompleteProgramList"), 0);
    EXPECT_FALSE(cam.Document().Profile.CompleteList);
}

TEST_F(CAMTest, FirstActivationShowsSplashAndHintOnce) {
    TCAM& cam = Start();
    int splashes = 0, hints = 0, choosers = 0;
    cam.ShowSplash = [&] { ++splashes; };
    cam.ShowHint = [&] {
        ++hints;
        return THintAnswer{true, true, true};
    };
    cam.ChooseClass = [&](int&, int&) {
        ++choosers;
        return false;
    };
    // A window is activated each time it comes back to the front; the second call stands for such
    // a return and must not bring the dialogs up again.
    cam.FormActivate();
    cam.FormActivate();
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(choosers, 1) << "OK with \"Select sector class\" runs the chooser";
    EXPECT_EQ(Settings.Integers.at("Hint"), 0);
    EXPECT_TRUE(Controls(cam).Hint1->isChecked()) << "the check mark of this run stays";
}

TEST_F(CAMTest, HintWithNewProfileOrCancelAsksNothingMore) {
    for (const THintAnswer answer : {THintAnswer{true, false, false}, THintAnswer{false, true, true}}) {
        // The store outlives the window, so a Hint value written in one round would be read by the
        // window of the next and keep its hint from coming up.
        Settings.Integers.clear();
        TCAM& cam = Start();
        int choosers = 0;
        cam.ShowHint = [&] { return answer; };
        cam.ChooseClass = [&](int&, int&) { return ++choosers, false; };
        cam.FormActivate();
        EXPECT_EQ(choosers, 0);
        // The setting follows DoNotShowAgain whichever way the hint was left, so a cancelled hint
        // can still switch itself off. Without that wish nothing is written at all: the key stays
        // absent instead of being set to 1.
        EXPECT_EQ(Settings.Integers.count("Hint"), answer.DoNotShowAgain ? 1u : 0u);
    }
}

TEST_F(CAMTest, SettingsOffMeanNoSplashNoHint) {
    Settings.Integers = {{"SplashScreen", 0}, {"Hint", 0}};
    TCAM& cam = Start();
    int shown = 0;
    cam.ShowSplash = [&] { ++shown; };
    cam.ShowHint = [&] { return ++shown, THintAnswer{}; };
    cam.FormActivate();
    EXPECT_EQ(shown, 0);
}

// ---- sector commands -------------------------------------------------------

TEST_F(CAMTest, NextAtTheEndAsksWithYesAsDefault) {
    TCAM& cam = Start();
    Prompts.Answers = {TPromptResult::No};
    cam.NextClick();
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Text, "This Sector does not exist. Create?");
    EXPECT_EQ(Prompts.Questions[0].Caption, "Create new Sector");
    EXPECT_EQ(Sectors().SectorCount, 1);
    cam.NextClick();  // no scripted answer: the default button
    EXPECT_EQ(Sectors().SectorCount, 2);
    // No answer is scripted, so the delete question gets its default, No, and both sectors stay.
    // The scripted Yes below then removes the second one.
    cam.DeleteClick();
    Prompts.Answers = {TPromptResult::Yes};
    cam.DeleteClick();
    ASSERT_EQ(Sectors().SectorCount, 1);

    // Distance and class are moved away from the defaults so that the new sector can be seen to
    // start from them (sine, 100) and not from a copy of its neighbour.
    Sectors().Current->MoveDistance = 250;
    Sectors().Current->ProfileClass = pcSinConst;
    cam.SwitchEditor(pcSin, pcSinConst);
    Prompts.Answers = {TPromptResult::Yes};
    cam.NextClick();
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(Sectors().CurrentNumber, 2);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSin);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100) << "a new sector has the defaults";
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSin});
    EXPECT_EQ(Controls(cam).StatusPanels[0]->text(), "Current sector: 2");
    EXPECT_EQ(Controls(cam).StatusPanels[1]->text(), "Total sectors: 2");
    EXPECT_TRUE(Contains(Listing(), "'Start Pravix Sector2"));
}

TEST_F(CAMTest, PreviousAtTheStartCreatesTheNewFirstSector) {
    TCAM& cam = Start();
    // Held by pointer because its number changes: the new sector goes in front as number 1, and
    // this one, the same object, becomes number 2.
    TSectorList* old = Sectors().Current;
    Prompts.Answers = {TPromptResult::Yes};
    cam.PreviousClick();
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    EXPECT_EQ(Sectors().First, Sectors().Current);
    EXPECT_EQ(Sectors().Current->Next, old);
    Prompts.Answers = {TPromptResult::No};
    cam.PreviousClick();
    EXPECT_EQ(Sectors().SectorCount, 2);
}

TEST_F(CAMTest, SteppingSwitchesThePageOnlyWhenTheClassDiffers) {
    TCAM& cam = Start();
    MakeSectors(3);
    Sectors().SectorAt(2)->ProfileClass = pcPiecewise;
    Sectors().SectorAt(3)->ProfileClass = pcPiecewise;
    TCurvePage* piecewise = Controls(cam).Pages[pcPiecewise];

    cam.NextClick();
    EXPECT_EQ(ShownPages(), std::vector<int>{pcPiecewise});
    EXPECT_EQ(cam.Document().Profile.Laws[pcPiecewise].Sector, Sectors().SectorAt(2));
    // Sectors 2 and 3 share a class, so this step keeps the page on screen. The law behind the
    // page must still be pointed at sector 3, or edits and drawings would go on using sector 2.
    cam.NextClick();
    EXPECT_EQ(ShownPages(), std::vector<int>{pcPiecewise});
    EXPECT_EQ(cam.VisiblePage(), piecewise);
    EXPECT_EQ(cam.Document().Profile.Laws[pcPiecewise].Sector, Sectors().SectorAt(3));
    cam.PreviousClick();
    cam.PreviousClick();
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSin});
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    // All four steps stay between sectors 1 and 3; the question about creating a sector belongs to
    // stepping past an end.
    EXPECT_TRUE(Prompts.Questions.empty());
}

struct TDeleteCase {
    int Count, Deleted;
    int CurrentAfter;       // number of the current sector afterwards
    int DistanceAfter;      // MoveDistance that tells which sector it is
};

class CAMDelete : public CAMTest, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(CAMDelete, NeighbourBecomesCurrent) {
    const TDeleteCase c = GetParam();
    TCAM& cam = Start();
    MakeSectors(c.Count);
    // Moves on the data, so that the question and its count below come from the delete alone.
    Sectors().MoveTo(c.Deleted);
    Prompts.Answers = {TPromptResult::Yes};
    cam.DeleteClick();
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Text, "You are about to delete this sector. Are you sure");
    EXPECT_EQ(Prompts.Questions[0].Caption, "Delete Sector");
    EXPECT_EQ(Sectors().SectorCount, c.Count - 1);
    EXPECT_EQ(Sectors().CurrentNumber, c.CurrentAfter);
    EXPECT_EQ(Sectors().Current->MoveDistance, c.DistanceAfter);
    EXPECT_EQ(Controls(cam).StatusPanels[0]->text().toStdString(),
              "Current sector: " + std::to_string(c.CurrentAfter));
}

// Distances are ten times the original number, so they tell which sector is left as the current
// one. Deleting 3 of 5 makes the one before it current: number 2, distance 20. Deleting the first
// leaves none before it, so old sector 2 moves up to number 1 and keeps its 20. Deleting the last
// of 5 goes back to number 4 with 40.
INSTANTIATE_TEST_SUITE_P(Cases, CAMDelete,
                         ::testing::Values(TDeleteCase{5, 3, 2, 20}, TDeleteCase{5, 1, 1, 20},
                                           TDeleteCase{5, 5, 4, 40}, TDeleteCase{2, 2, 1, 10}),
                         [](const auto& info) {
                             return "Sector" + std::to_string(info.param.Deleted) + "Of" +
                                    std::to_string(info.param.Count);
                         });

TEST_F(CAMTest, DeleteAnsweredNoOrByDefaultKeepsEverything) {
    TCAM& cam = Start();
    MakeSectors(2);
    cam.DeleteClick();  // the default button is No
    Prompts.Answers = {TPromptResult::No};
    cam.DeleteClick();
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(Sectors().CurrentNumber, 1);
}

TEST_F(CAMTest, DeletingTheOnlySectorStartsAfreshWithItsClass) {
    TCAM& cam = Start();
    ClassAnswer = pcOffsetSin;
    cam.Setcurveclass1Click();
    // This and the table start are changed from their defaults, 100 and 1000, to show that the
    // delete brings both back while the class of the deleted sector is kept.
    Sectors().Current->MoveDistance = 42;
    cam.Document().Profile.InitialTableValue = 5;
    Prompts.Answers = {TPromptResult::Yes};
    cam.DeleteClick();
    EXPECT_EQ(Sectors().SectorCount, 1);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcOffsetSin);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100);
    EXPECT_EQ(cam.Document().Profile.InitialTableValue, 1000);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcOffsetSin});
    EXPECT_EQ(Prompts.Questions.size(), 1u) << "no second question on top of the delete";
}

TEST_F(CAMTest, ChoosingTheClass) {
    TCAM& cam = Start();
    Sectors().Current->MoveDistance = 77;
    int presetClass = -1, presetTab = -1;
    cam.ChooseClass = [&](int& classIndex, int& tab) {
        presetClass = classIndex;
        presetTab = tab;
        // Both outputs are changed before the cancel, so the window has to go by the return value;
        // taking over whatever is in the variables would change class and view here.
        classIndex = pcSinConst;
        tab = 0;
        return false;  // Cancel
    };
    cam.Setcurveclass1Click();
    EXPECT_EQ(presetClass, pcSin);
    EXPECT_EQ(presetTab, 1);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSin);
    EXPECT_EQ(cam.View.Tab, TViewTab::Speed);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSin});

    cam.ChooseClass = [&](int& classIndex, int& tab) {
        classIndex = pcSinConst;
        tab = 0;
        return true;
    };
    cam.Setcurveclass1Click();
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSinConst);
    EXPECT_EQ(cam.View.Tab, TViewTab::Position);
    EXPECT_EQ(Controls(cam).tbProfile->currentIndex(), 0);
    EXPECT_EQ(Sectors().Current->MoveDistance, 77) << "only the class changes";
    EXPECT_EQ(Sectors().Current->LeadInPercent, 30);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSinConst});
    EXPECT_EQ(Controls(cam).pnlSummary->text(), "Sin const curve");
    EXPECT_TRUE(Contains(Listing(), "'->ProfileClass=SinConstCurve"));
}

TEST_F(CAMTest, ChooserWithoutSelectionKeepsTheClass) {
    TCAM& cam = Start();
    ClassAnswer = -1;
    // Unlike a cancel this returns true, with -1 for no class selected. Taken over as it is, -1
    // would become the sector's class and an index outside the pages.
    cam.ChooseClass = [](int& classIndex, int&) {
        classIndex = -1;
        return true;
    };
    cam.Setcurveclass1Click();
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSin);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSin});
}

// A closed form that rises by nothing is refused by both doors with one message:
// the chooser leaves the sector as it was, Apply lists its header alone.
TEST_F(CAMTest, ClosedFormOfDistanceZeroIsRefusedByTheChooserAndByApply) {
    TCAM& cam = Start();
    ClassAnswer = pcSinSpeed;
    cam.Setcurveclass1Click();
    Sectors().Current->MoveDistance = 0;  // the base; the excitation of 50 still rises
    cam.ShowCurrentSector();
    ASSERT_TRUE(Contains(Listing(), "TABLE("));
    const TViewTab view = cam.View.Tab;
    Prompts.Messages.clear();

    ClassAnswer = pcSin;
    // Asks for a tab other than the one on screen, 2 while Position is shown and otherwise 0 for
    // Position. The view staying where it was then shows that the refusal drops the chosen tab
    // along with the class.
    TabAnswer = view == TViewTab::Position ? 2 : 0;
    cam.Setcurveclass1Click();
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, DwellRefusal(1));
    EXPECT_EQ(Prompts.Messages[0].Caption, "Curve class");
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSinSpeed);
    EXPECT_EQ(cam.View.Tab, view);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSinSpeed});
    EXPECT_TRUE(Contains(Listing(), "TABLE("));

    // The same sector made a sine by other means meets the same message at Apply.
    Sectors().Current->ProfileClass = pcSin;
    cam.ShowCurrentSector();
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[1].Text, Prompts.Messages[0].Text);
    EXPECT_EQ(Prompts.Messages[1].Caption, "Apply");
    // A refused sector keeps its start and stop lines in the listing but gets no table, which is
    // what the missing "TABLE(" together with the stop line proves.
    EXPECT_FALSE(Contains(Listing(), "TABLE("));
    EXPECT_TRUE(Contains(Listing(), "'Stop Pravix Sector1"));
}

TEST_F(CAMTest, FullListRefusesAndCarriesOn) {
    // The list is filled on the data; going through NextClick would take a question for each of
    // the sectors. The Next below then meets a list that already holds MaxSectors, 100 as the
    // status panel shows it.
    TCAM& cam = Start();
    while (Sectors().SectorCount < MaxSectors) Sectors().InsertSectorAfter();
    Prompts.Answers = {TPromptResult::Yes};
    cam.NextClick();
    EXPECT_EQ(Sectors().SectorCount, MaxSectors);
    EXPECT_EQ(Sectors().CurrentNumber, MaxSectors);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "Cannot create sector");
    EXPECT_EQ(Controls(cam).StatusPanels[1]->text(), "Total sectors: 100");
}

TEST_F(CAMTest, CopyAndPasteFollowTheListingFocus) {
    TCAM& cam = Start();
    // The signal is sent by hand, since the listing of a window that is not shown gets no real
    // focus.
    emit Controls(cam).ProgramFile->FocusChanged(true);
    EXPECT_TRUE(Controls(cam).Copy1->isEnabled());
    EXPECT_TRUE(Controls(cam).Paste1->isEnabled());
    Controls(cam).ProgramFile->selectAll();
    QGuiApplication::clipboard()->setText("pasted text");
    const QString before = Controls(cam).ProgramFile->toPlainText();
    cam.PasteClick();
    EXPECT_EQ(Controls(cam).ProgramFile->toPlainText(), before) << "the listing is read-only";
    // Copying after the paste makes both checks count: the clipboard holds "pasted text" up to
    // here, so finding the listing on it afterwards proves the copy, and the listing compared
    // before proves that the paste was refused.
    cam.CopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), before);
    emit Controls(cam).ProgramFile->FocusChanged(false);
    EXPECT_FALSE(Controls(cam).Copy1->isEnabled());
    EXPECT_FALSE(Controls(cam).Paste1->isEnabled());
}

TEST_F(CAMTest, SectorMenuRunsTheSectorCommands) {
    TCAM& cam = Start();
    const auto actions = Controls(cam).SectorMenu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Next sector");
    EXPECT_EQ(actions[1]->text(), "Previous sector");
    EXPECT_EQ(actions[2]->text(), "Delete sector");
    Prompts.Answers = {TPromptResult::Yes};
    actions[0]->trigger();
    EXPECT_EQ(Sectors().SectorCount, 2);
    // From sector 2 there is a sector to go back to, so this needs no answer. Next at the end and
    // Delete both ask, which is why each of those has a Yes prepared.
    actions[1]->trigger();
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    Prompts.Answers = {TPromptResult::Yes};
    actions[2]->trigger();
    EXPECT_EQ(Sectors().SectorCount, 1);
    // With this policy the listing sends a signal for a right click instead of opening its own
    // edit menu, which leaves room for the sector menu.
    EXPECT_EQ(Controls(cam).ProgramFile->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(CAMTest, CtrlTabStepsOnlyThroughTheShownTabsOfEveryPage) {
    TCAM& cam = Start();
    for (int c = 0; c < ProfileClassCount; ++c) {
        for (int moveType : {0, 1, 2}) {
            Sectors().Current->ProfileClass = c;
            Sectors().Current->MoveType = moveType;
            cam.SwitchEditor(cam.VisibleClass, c);
            cam.RefreshSectorView();
            auto* tabs = cam.VisiblePage()->findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            std::set<QString> reached, shown;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) shown.insert(tabs->tabText(i));
            // Every third key goes backwards. Counted from the starting tab, with four or more
            // tabs shown, the first six keys lead to 1, 2, 1, 2, 3, 2: both directions are used
            // while the loop still gains one tab in three keys. A hidden tab entered from either
            // side would end up in reached and break the comparison with shown.
            for (int i = 0; i < 2 * tabs->count(); ++i) {
                // Sent to the page inside the tab, where the focus would be while editing, so the
                // key has to find its way from there to the tab bar's stepping.
                QTest::keyClick(tabs->currentWidget(), Qt::Key_Tab,
                                i % 3 == 2 ? Qt::ControlModifier | Qt::ShiftModifier
                                           : Qt::ControlModifier);
                reached.insert(tabs->tabText(tabs->currentIndex()));
            }
            SCOPED_TRACE(::testing::Message() << "class " << c << ", move type " << moveType);
            EXPECT_EQ(reached, shown);
            EXPECT_EQ(shown.count("Cam"), moveType == 1 ? 1u : 0u);
            EXPECT_EQ(shown.count("Cambox"), moveType == 2 ? 1u : 0u);
        }
    }
}

TEST_F(CAMTest, AClassChangeShowsTheMoveTheSectorHas) {
    TCAM& cam = Start();
    Sectors().Current->ProfileClass = pcPiecewise;
    Sectors().Current->MoveType = 3;  // MOVEPOLY, as read from a file
    cam.SwitchEditor(pcSin, pcPiecewise);
    cam.RefreshSectorView();
    ASSERT_EQ(Controls(cam).pnlSummary->text(), "Piecewise curve: Movepoly");
    ClassAnswer = pcSin;
    cam.Setcurveclass1Click();
    EXPECT_EQ(Sectors().Current->MoveType, 3);
    EXPECT_EQ(Controls(cam).pnlSummary->text(), "Sin curve: Movepoly");
    // The three buttons stand for the other move types. With type 3 none of them may be checked,
    // as a checked one would show a move that the sector does not have.
    for (const char* name : {"btnNoMove", "btnCam", "btnCambox"}) {
        auto* button = cam.VisiblePage()->findChild<QRadioButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isChecked()) << name;
    }
}

TEST_F(CAMTest, AtTheSmallestSizeEveryPanelAndEveryControlHasItsRoom) {
    TCAM& cam = Start();
    EXPECT_GE(cam.minimumWidth(), 671);
    EXPECT_EQ(cam.minimumHeight(), 553);
    // Shifts and a zoom with a decimal make the status texts long, as in "Sector Scroll:
    // (-100,-100)", so the panel widths are checked below against wide texts and not against
    // "(0,0)".
    cam.View.SectorZoom.Scroll = {-100, -100};
    cam.View.ProfileZoom.Scroll = {-100, -100};
    cam.View.SectorZoom.Zoom = 1.1L;
    cam.show();
    cam.resize(cam.minimumSize());
    // Qt lays widgets out when it handles events. Sizes read before this, or before the same call
    // after a tab change below, would be those of the previous layout.
    QApplication::processEvents();
    ASSERT_EQ(cam.size(), cam.minimumSize());
    for (int c = 0; c < ProfileClassCount; ++c) {
        Sectors().Current->ProfileClass = c;
        Sectors().Current->MoveType = 2;  // the tallest tabs: Cambox and its options
        cam.SwitchEditor(cam.VisibleClass, c);
        cam.RefreshSectorView();
        auto* tabs = cam.VisiblePage()->findChild<QTabWidget*>();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t)) continue;
            tabs->setCurrentIndex(t);
            QApplication::processEvents();
            for (QWidget* w : tabs->currentWidget()->findChildren<QWidget*>()) {
                // isVisibleTo asks about the page alone, so a control that the page itself has
                // hidden is passed over, whatever the state of the windows around it.
                if (!w->isVisibleTo(tabs->currentWidget())) continue;
                // Fields, lists and buttons are what the user has to hit and read, so they are
                // held to their minimum height; labels and plain containers are left out.
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
                    !qobject_cast<QAbstractButton*>(w))
                    continue;
                EXPECT_GE(w->height(), w->minimumSizeHint().height())
                    << "class " << c << ", tab " << tabs->tabText(t).toStdString() << ", "
                    << w->objectName().toStdString();
            }
        }
    }
    // Side by side, each panel wide enough for its text.
    for (std::size_t i = 0; i < Controls(cam).StatusPanels.size(); ++i) {
        const QLabel* panel = Controls(cam).StatusPanels[i];
        SCOPED_TRACE(panel->text().toStdString());
        // contentsRect leaves out the panel's frame, so the whole text has to fit into the room
        // really there for it. The geometry check below adds that neighbouring panels do not
        // overlap.
        EXPECT_GE(panel->contentsRect().width(),
                  panel->fontMetrics().horizontalAdvance(panel->text()));
        if (i + 1 < Controls(cam).StatusPanels.size()) {
            EXPECT_LT(panel->geometry().right(), Controls(cam).StatusPanels[i + 1]->geometry().left());
        }
    }
}

// ---- files -----------------------------------------------------------------

TEST_F(CAMTest, SaveWithoutNameAsksThenSavesInPlace) {
    TCAM& cam = Start();
    SaveAnswer = Path("first.BAS");
    EXPECT_TRUE(cam.SaveClick());
    ASSERT_EQ(SavePresets.size(), 1u);
    EXPECT_EQ(SavePresets[0], "untitled.bas");
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);
    EXPECT_TRUE(cam.Document().HasFileName());
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - " + SaveAnswer);
    const std::string saved = ReadFile(SaveAnswer);
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means that the file begins with these lines. The saved file holds the complete section
    // although the listing option is off by default.
    EXPECT_EQ(saved.rfind("'Start Pravix Section\r\ntablestart=1000\r\n", 0), 0u);

    Sectors().Current->MoveDistance = 12.5L;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(SavePresets.size(), 1u) << "Save with a name asks nothing";
    EXPECT_TRUE(Contains(ReadFile(SaveAnswer), "'->MoveDistance=12.5"));
    EXPECT_FALSE(cam.Document().Profile.IsModified());
}

TEST_F(CAMTest, SaveAsMarksWhatItWroteAsSaved) {
    TCAM& cam = Start();
    MakeSectors(2);
    Sectors().Current->MoveDistance = 33;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
    SaveAnswer = Path("marked.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    Sectors().Current->MoveDistance = 34;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
}

TEST_F(CAMTest, SaveAsIntoANewFileTakesTheUsersProgramAlong) {
    TCAM& cam = Start();
    ASSERT_TRUE(cam.OpenFile(PRAVIX_FIXTURES "/around.BAS"));
    SaveAnswer = Path("copy.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);
    const std::string copy = ReadFile(SaveAnswer);
    // The section comes from the profile, while the text before and after it is the user's own
    // program and has to reach the new file unchanged, including words that merely resemble a
    // marker.
    const std::string section = cam.Document().Profile.SectionText();
    EXPECT_EQ(copy, "' My machine program.\r\n'S is not a marker, nor is 'Start Pravix Sec\r\n"
                    "speed = 10\r\n" + section + "\r\n' after the section\r\nspeed = 20\r\n");
}

// The check compares what would be saved, not how the values were reached.
TEST_F(CAMTest, ChangedMeansTheSavedSectionWouldDiffer) {
    TCAM& cam = Start();
    MakeSectors(3);
    SaveAnswer = Path("print.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    TSector& s = *Sectors().Current;
    const long double distance = s.MoveDistance;
    // The same value again, and a value changed and changed back.
    s.MoveDistance = distance;
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    // Any other length will do here; 101 is what the sector had when it was saved, so going back
    // to it makes the section text the same again.
    s.TableLength = 77;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
    s.TableLength = 101;
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    // Below every digit the section shows: other inputs, the same text.
    s.MoveDistance = std::nextafter(distance, 1000.0L);
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    EXPECT_FALSE(cam.Document().Profile.IsModified()) << "asked twice";
    s.MoveDistance = distance + 1;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
    s.MoveDistance = distance;
    cam.Document().Profile.InitialTableValue = 2000;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
    cam.Document().Profile.InitialTableValue = 1000;
    EXPECT_FALSE(cam.Document().Profile.IsModified());
    // Another class for a sector makes another section.
    Sectors().First->ProfileClass = pcSinSpeed;
    EXPECT_TRUE(cam.Document().Profile.IsModified());
}

// Without the words the user would read the library's "std::bad_alloc".
TEST_F(CAMTest, RunningOutOfMemoryInApplyIsSaidInWords) {
    if (pravix::testing::MemoryChecker) GTEST_SKIP() << "the memory checker needs more memory than the limit";
    TCAM& cam = Start();
    // A table this long needs more memory for its listing than the limit set below leaves.
    Sectors().Current->TableLength = 9000000;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    // The first number in statm is the size of the process's address space in pages, as Linux
    // reports it.
    statm >> pages;
    rlimit saved{};
    ::getrlimit(RLIMIT_AS, &saved);
    // The limit is today's size plus 64 MiB, so small allocations still succeed while the listing
    // of nine million points does not. The hard limit is passed on as it was, because a lowered
    // one could not be raised again by an ordinary process.
    const rlimit tight{static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (64u << 20)), saved.rlim_max};
    ::setrlimit(RLIMIT_AS, &tight);
    // Nothing but the Apply runs under the limit. It is lifted before the first check, since the
    // test library needs memory for its own messages.
    cam.btnApplyClick();
    ::setrlimit(RLIMIT_AS, &saved);
    ASSERT_EQ(Prompts.Errors.size(), 1u);
    EXPECT_EQ(Prompts.Errors[0], OutOfMemoryText);
    EXPECT_EQ(Listing(), "");
}

TEST_F(CAMTest, SaveAsCancelledOrFailingChangesNothing) {
    TCAM& cam = Start();
    SaveAnswer = "";
    EXPECT_FALSE(cam.SaveAsClick());
    EXPECT_TRUE(Prompts.Messages.empty());

    // The folder does not exist, so the save fails after a name was chosen. The document must not
    // take that name over: it stays untitled and a later Save asks again.
    SaveAnswer = Path("no-such-folder/x.BAS");
    EXPECT_FALSE(cam.SaveAsClick());
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Messages[0].Text, SaveAnswer.toStdString()))
        << Prompts.Messages[0].Text;
    EXPECT_EQ(cam.Document().FileName(), "untitled.bas");
    EXPECT_FALSE(cam.Document().HasFileName());
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - untitled.bas");
}

TEST_F(CAMTest, OpenLoadsTheFileAndTakesItsName) {
    TCAM& cam = Start();
    MakeSectors(2);
    ClassAnswer = pcSinSpeed;
    cam.Setcurveclass1Click();  // sector 1 becomes a sine plus speed sector
    cam.Document().Profile.InitialTableValue = 3000;
    SaveAnswer = Path("two.BAS");
    ASSERT_TRUE(cam.SaveAsClick());

    // Another window opens it from a differently shaped profile.
    Cam.reset();
    TCAM& other = Start();
    Sectors().Current->ProfileClass = pcOffsetSin;
    other.SwitchEditor(pcSin, pcOffsetSin);
    OpenAnswer = Path("two.BAS");
    // Meant for the question raised by the direct class change above; with No the open goes ahead
    // without saving it. The second OpenClick further down needs no answer, because the freshly
    // opened profile has no changes.
    Prompts.Answers = {TPromptResult::No};  // its own edit is thrown away
    other.OpenClick();
    ASSERT_EQ(OpenPresets.size(), 1u);
    EXPECT_EQ(OpenPresets[0], "") << "no preset without a file name";
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcSinSpeed);
    EXPECT_EQ(Sectors().SectorAt(2)->MoveDistance, 20);
    EXPECT_EQ(other.Document().Profile.InitialTableValue, 3000);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcSinSpeed});
    EXPECT_EQ(other.Document().FileName(), OpenAnswer);
    EXPECT_TRUE(other.Document().HasFileName());
    EXPECT_EQ(ShownTitle(other), "VEV Evavazu Durudizid - " + OpenAnswer);
    EXPECT_FALSE(other.Document().Profile.IsModified());
    other.OpenClick();
    EXPECT_EQ(OpenPresets.back(), OpenAnswer);

    // New keeps the name, so Save overwrites the opened file.
    other.NewClick();
    EXPECT_EQ(Sectors().SectorCount, 1);
    EXPECT_EQ(other.Document().FileName(), OpenAnswer);
    EXPECT_EQ(other.Document().Profile.InitialTableValue, 1000);
    // SaveAnswer still names two.BAS, so the save ends in that file even when the question about
    // replacing its profile falls to its default, No, and the save dialog is used instead.
    ASSERT_TRUE(other.SaveClick());
    EXPECT_FALSE(Contains(ReadFile(OpenAnswer), "'Start Pravix Sector2"));
}

TEST_F(CAMTest, OpenWithoutSectorsGivesTheDefaultProfile) {
    TCAM& cam = Start();
    MakeSectors(3);
    WriteFile(Path("plain.BAS"), "PRINT 1\r\n");
    OpenAnswer = Path("plain.BAS");
    Prompts.Answers = {TPromptResult::No};  // discard the three sectors
    cam.OpenClick();
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "No valid Sectors in file ");
    EXPECT_EQ(Prompts.Messages[0].Caption, "Load File");
    EXPECT_EQ(Sectors().SectorCount, 1);
    // The plain program's name is not taken over, so the next Save asks for a file and does not
    // write into this one unasked.
    EXPECT_EQ(cam.Document().FileName(), "untitled.bas");
    EXPECT_FALSE(cam.Document().HasFileName());
}

// A copy of the old content that a save cut off left beside the file: the file
// opens as it is, and the user is told where the copy is.
TEST_F(CAMTest, OpenTellsOfARecoveryCopyBesideTheFile) {
    TCAM& cam = Start();
    MakeSectors(2);
    SaveAnswer = Path("kept.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    // Put there by hand, next to the file and with the file's own name inside its name; that is
    // how the open can connect the two. The copy's content is not loaded, as the sector count
    // below shows.
    WriteFile(Path(".kept.BAS.recover-Ab12Cd"), "the old content");
    ASSERT_TRUE(cam.OpenFile(Path("kept.BAS")));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Messages[0].Text, Path(".kept.BAS.recover-Ab12Cd").toStdString()))
        << Prompts.Messages[0].Text;
    EXPECT_EQ(Prompts.Messages[0].Caption, "Load File");
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);
}

TEST_F(CAMTest, OpenFailuresReportTheFileAndKeepWhatCanBeKept) {
    TCAM& cam = Start();
    MakeSectors(2);
    SaveAnswer = Path("good.BAS");
    ASSERT_TRUE(cam.SaveAsClick());

    // Unreadable: nothing changes.
    EXPECT_FALSE(cam.OpenFile(Path("missing.BAS")));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Messages[0].Text, Path("missing.BAS").toStdString()));
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);

    // More table points than a profile may hold: refused whole, the profile stays.
    std::string large = "'Start Pravix Section\r\ntablestart=1\r\n";
    // Each sector's 9,000,000 points would be allowed alone. Three of them make 27,000,000, above
    // the 20,000,000 a profile may hold, so the limit has to be checked on the sum.
    for (int i = 1; i <= 3; ++i)
        large += "'Start Pravix Sector1\r\n'->TableLength=9000000\r\n'Stop Pravix Sector1\r\n";
    WriteFile(Path("large.BAS"), large);
    EXPECT_FALSE(cam.OpenFile(Path("large.BAS")));
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_TRUE(Contains(Prompts.Messages[1].Text, "27000000 table points in all; at most 20000000"))
        << Prompts.Messages[1].Text;
    EXPECT_EQ(Sectors().SectorCount, 2);
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);

    // A malformed number in the second sector: the first stays, but under no name.
    const std::string good = ReadFile(SaveAnswer);
    std::string text = good;
    const auto at = text.find("'->MoveDistance=20");
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the text searched for, so "20" becomes "2x0" and the rest of the file
    // stays as it was. The text is the second sector's, whose distance MakeSectors set to 20.
    text.replace(at, 18, "'->MoveDistance=2x0");
    WriteFile(Path("bad.BAS"), text);
    EXPECT_FALSE(cam.OpenFile(Path("bad.BAS")));
    ASSERT_EQ(Prompts.Messages.size(), 3u);
    EXPECT_TRUE(Contains(Prompts.Messages[2].Text, "2x0")) << Prompts.Messages[2].Text;
    EXPECT_TRUE(Contains(Prompts.Messages[2].Text,
                         "Reading stopped there: 1 sector was read before it. The profile is untitled now"))
        << Prompts.Messages[2].Text;
    EXPECT_GE(Sectors().SectorCount, 1);
    EXPECT_EQ(Sectors().First->MoveDistance, 10);
    EXPECT_EQ(ShownPages().size(), 1u);
    EXPECT_FALSE(cam.Document().HasFileName());
    EXPECT_EQ(cam.Document().FileName(), "untitled.bas");
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - untitled.bas*");
    // What was read is only part of the file, so it counts as changed from the start; that is what
    // makes the close below ask.
    EXPECT_TRUE(cam.Document().Profile.IsModified());

    // Save asks for a name instead of overwriting the file shown before.
    SaveAnswer = "";
    // The profile is untitled now, so Save goes to the dialog, which the empty answer cancels. Had
    // the name of good.BAS been kept, this call would have written one sector over its two.
    EXPECT_FALSE(cam.SaveClick());
    ASSERT_EQ(SavePresets.size(), 2u);
    EXPECT_EQ(SavePresets[1], "untitled.bas");
    EXPECT_EQ(ReadFile(Path("good.BAS")), good);
    EXPECT_EQ(ReadFile(Path("bad.BAS")), text);
    // Leaving it asks first.
    Prompts.Answers = {TPromptResult::Cancel};
    EXPECT_FALSE(cam.close());
    EXPECT_EQ(Prompts.Questions.size(), 1u);
}

// A file read with losses names them; a save into it asks first, since it would
// delete the sectors that could not be read, and once saved it asks no more.
TEST_F(CAMTest, SavingIntoAFileReadWithLossesAsksFirst) {
    TCAM& cam = Start();
    const std::string damaged = SavedAndDamaged(5, "five.BAS", "'Stop Pravix Sector3\r\n", "");

    ASSERT_TRUE(cam.OpenFile(Path("five.BAS")));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Messages[0].Text, "sector 3 has no stop line: skipped")) << Prompts.Messages[0].Text;
    ASSERT_EQ(Sectors().SectorCount, 4);
    // Sector 3 was skipped, so the old sector 4, known by its distance of 40, has moved up to
    // number 3.
    EXPECT_EQ(Sectors().SectorAt(3)->MoveDistance, 40);

    // Elsewhere nothing is lost: no question.
    SaveAnswer = Path("copy.BAS");
    // The question depends on the target: the sectors that could not be read are still in
    // five.BAS, and writing another file does not touch them.
    ASSERT_TRUE(cam.SaveAsClick());
    EXPECT_TRUE(Prompts.Questions.empty());

    // Back into the damaged file: refused, then granted.
    SaveAnswer = Path("five.BAS");
    Prompts.Answers = {TPromptResult::No};
    EXPECT_FALSE(cam.SaveAsClick());
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Questions[0].Text, "held 5 sectors, but only 4 could be read:\nsector 3 has no stop line"))
        << Prompts.Questions[0].Text;
    // Taken from the end, because QuestionButtons still holds the entries from creating the
    // sectors. The default is No, so an Enter pressed by habit deletes nothing.
    EXPECT_EQ(Prompts.QuestionButtons.back().second, TPromptResult::No);
    EXPECT_EQ(ReadFile(Path("five.BAS")), damaged);
    Prompts.Answers = {TPromptResult::Yes};
    ASSERT_TRUE(cam.SaveAsClick());
    // Both files were written from the same four sectors, so they must be equal byte for byte.
    // After that the file holds nothing the profile lacks, and the next Save no longer asks.
    EXPECT_EQ(ReadFile(Path("five.BAS")), ReadFile(Path("copy.BAS")));
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(Prompts.Questions.size(), 2u);
}

// A sector whose file values no page would let through is named on open, keeps
// those values to be mended, and is not saved until it is.
TEST_F(CAMTest, AFaultySectorFromAFileIsNamedKeptAndNotSaved) {
    TCAM& cam = Start();
    // The searched text runs over two lines because both sectors have a table length of 101; the
    // distance of 20 on the second line picks out sector 2.
    const std::string text = SavedAndDamaged(2, "two.BAS", "'->TableLength=101\r\n'->MoveDistance=20",
                                             "'->TableLength=-5\r\n'->MoveDistance=20");

    ASSERT_TRUE(cam.OpenFile(SaveAnswer));
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "Sector 2 is faulty: TablePoints must be greater than 1. It keeps the file's values, but "
              "cannot be saved until they are mended.");
    EXPECT_EQ(Sectors().SectorAt(2)->TableLength, -5);
    EXPECT_FALSE(cam.SaveClick());
    ASSERT_EQ(Prompts.Errors.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Errors[0], "Sector 2 cannot be written: TablePoints must be greater than 1"))
        << Prompts.Errors[0];
    // The refused save must leave the file exactly as it was, the faulty value included. Once the
    // length is 11, above the required 1, the same Save goes through.
    EXPECT_EQ(ReadFile(SaveAnswer), text);
    Sectors().SectorAt(2)->TableLength = 11;
    EXPECT_TRUE(cam.SaveClick());
}

TEST_F(CAMTest, OpenedSectorsOfEveryClassAreReadyForTheCompleteProfile) {
    TCAM& cam = Start();
    ASSERT_TRUE(cam.OpenFile(PRAVIX_FIXTURES "/../../examples/several-classes.BAS"));
    ASSERT_EQ(Sectors().CurrentNumber, 1);
    bool sawPiecewise = false;
    for (TSectorList* s = Sectors().First; s; s = s->Next) {
        // Of gives the law for the sector's own class, so the loop meets the laws of all classes
        // in the file, not just that of the page on screen.
        TCurveClass& law = cam.Document().Profile.Laws.Of(*s);
        // Drawn although only the first sector's page has been on screen.
        EXPECT_TRUE(law.Shown) << s->ProfileClass;
        if (s->ProfileClass != pcPiecewise) continue;
        sawPiecewise = true;
        // Solved from its own points before anybody listed it.
        EXPECT_EQ(s->Samples[0].size(), static_cast<std::size_t>(s->TableLength));
        EXPECT_NE(law.AnalyseRange(*s, TDerivative::Position).Maximum, 0);
    }
    // Guards the loop above: with no piecewise sector in the example its last two checks would be
    // skipped without a word.
    EXPECT_TRUE(sawPiecewise);
}

// ---- the question before edits are thrown away -----------------------------

struct TDiscardCase {
    const char* Name;
    TPromptResult Answer;
    // Whether the command goes on after the answer. Saves below is a separate matter: No goes on
    // without saving, Yes does both, Cancel neither.
    bool Proceeds;
    bool Saves;
};

class CAMDiscard : public CAMTest, public ::testing::WithParamInterface<TDiscardCase> {};

TEST_P(CAMDiscard, NewOpenAndExitAskFirst) {
    const TDiscardCase c = GetParam();
    WriteFile(Path("other.BAS"), "");
    for (int command = 0; command < 3; ++command) {
        // Emptied in place before the window is built, so each command counts its questions from
        // zero while the window still gets a pointer to the same object.
        Prompts = {};
        TCAM& cam = Start();
        SaveAnswer = Path("kept.BAS");
        // Writes the unedited profile into kept.BAS again in every round, so a distance of 55
        // found there afterwards can come only from this round's save.
        ASSERT_TRUE(cam.SaveAsClick());
        Sectors().Current->MoveDistance = 55;
        OpenAnswer = Path("other.BAS");
        Prompts.Answers = {c.Answer};
        bool proceeded = false;
        // Each command shows in its own way that it went on: New by the default distance of 100,
        // Open by having brought up the file dialog, and Exit by close() being accepted.
        switch (command) {
            case 0:
                cam.NewClick();
                proceeded = Sectors().Current->MoveDistance == 100;
                break;
            case 1:
                cam.OpenClick();
                proceeded = !OpenPresets.empty();
                break;
            case 2:
                proceeded = cam.close();
                break;
        }
        SCOPED_TRACE(command);
        ASSERT_EQ(Prompts.Questions.size(), 1u);
        EXPECT_EQ(Prompts.Questions[0].Text, "Save changes to " + SaveAnswer.toStdString() + "?");
        EXPECT_EQ(proceeded, c.Proceeds);
        EXPECT_EQ(Contains(ReadFile(SaveAnswer), "'->MoveDistance=55"), c.Saves);
        if (!c.Proceeds) {
            EXPECT_EQ(Sectors().Current->MoveDistance, 55);
        }
        OpenPresets.clear();
        Cam.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CAMDiscard,
    ::testing::Values(TDiscardCase{"Yes", TPromptResult::Yes, true, true},
                      TDiscardCase{"No", TPromptResult::No, true, false},
                      TDiscardCase{"Cancel", TPromptResult::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CAMTest, AValueTypedButNotLeftCountsAsAnEdit) {
    TCAM& cam = Start();
    cam.show();
    cam.activateWindow();
    // A field cannot get the focus before its window is active, and the unfinished edit depends on
    // that focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cam));
    auto* distance = cam.VisiblePage()->findChild<QLineEdit*>("edtDistance");
    ASSERT_NE(distance, nullptr);
    distance->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), distance);
    // setText changes the field without Enter and without leaving it, so editingFinished is not
    // sent. The command itself has to fetch the value, and does so before it compares the profile
    // with what was saved.
    distance->setText("250");
    Prompts.Answers = {TPromptResult::Cancel};
    cam.NewClick();  // as from its shortcut: the field is never left
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Text, "Save changes to untitled.bas?");
    EXPECT_EQ(Sectors().Current->MoveDistance, 250);

    // Stepping on keeps the typed value with the sector it was typed for.
    TSectorList* first = Sectors().Current;
    distance->setFocus();
    distance->setText("300");
    Prompts.Answers = {TPromptResult::Yes};
    cam.NextClick();
    EXPECT_EQ(first->MoveDistance, 300);
    EXPECT_EQ(Sectors().CurrentNumber, 2);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100);
}

TEST_F(CAMTest, NoQuestionWithoutChanges) {
    TCAM& cam = Start();
    cam.NewClick();
    cam.btnApplyClick();
    EXPECT_TRUE(cam.close());
    EXPECT_TRUE(Prompts.Questions.empty());
}

TEST_F(CAMTest, YesWhoseSaveIsCancelledStopsTheCommand) {
    TCAM& cam = Start();
    Sectors().Current->MoveDistance = 55;
    // The profile is untitled, so Yes leads to the save dialog. Cancelling that dialog has to stop
    // the close as well, or the edit the user wanted to save would be lost.
    Prompts.Answers = {TPromptResult::Yes};
    SaveAnswer = "";  // the save dialog is cancelled
    EXPECT_FALSE(cam.close());
    EXPECT_EQ(SavePresets.size(), 1u);
    EXPECT_EQ(Sectors().Current->MoveDistance, 55);
}

// ---- font, options, help -----------------------------------------------------

TEST_F(CAMTest, ProgramFontKeepsTheLastChoiceOnCancel) {
    TCAM& cam = Start();
    QFont offered;
    cam.ChooseFont = [&](const QFont& current) -> std::optional<QFont> {
        offered = current;
        return QFont("DejaVu Sans", 14);
    };
    cam.ProgramFont1Click();
    EXPECT_EQ(offered, TProgramListing::ListingFont());
    EXPECT_EQ(Controls(cam).ProgramFile->font().pointSize(), 14);
    // An empty optional is a cancelled dialog.
    cam.ChooseFont = [](const QFont&) -> std::optional<QFont> { return std::nullopt; };
    cam.ProgramFont1Click();
    EXPECT_EQ(Controls(cam).ProgramFile->font().pointSize(), 14);
}

TEST_F(CAMTest, ProgramFontDialogStartsFromTheListingsFixedPitchFont) {
    TCAM& cam = Start();
    const QFont listing = Controls(cam).ProgramFile->font();
    EXPECT_TRUE(QFontInfo(listing).fixedPitch());
    // Without Courier New the listing uses the system's fixed-pitch font. QFontInfo turns that
    // font into the family really used, since the system may name it by a general alias.
    if (QFontDatabase::families().contains("Courier New"))
        EXPECT_EQ(listing.family(), "Courier New");
    else
        EXPECT_EQ(listing.family(),
                  QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    // The family has to be one the font database lists. An alias missing from that list could not
    // be selected in the font dialog, which would then start from some other font.
    EXPECT_TRUE(QFontDatabase::families().contains(listing.family()))
        << listing.family().toStdString();
    // OK without a change keeps what the dialog was given.
    QFontDialog dialog(listing);
    EXPECT_EQ(dialog.currentFont().family(), listing.family());
    EXPECT_TRUE(QFontInfo(dialog.currentFont()).fixedPitch());
    EXPECT_EQ(dialog.currentFont().italic(), listing.italic());
    EXPECT_EQ(dialog.currentFont().weight(), listing.weight());
}

TEST_F(CAMTest, OptionsChangeTheNextApplyOnly) {
    TCAM& cam = Start();
    // The tablestart line appears in the complete listing alone, so the option is switched on to
    // make the table start visible.
    cam.CompleteProgramList1Click();
    cam.btnApplyClick();
    long long offered = 0;
    cam.ShowOptions = [&](const TOptionValues& v) -> std::optional<TOptionValues> {
        offered = v.InitialTableValue;
        return TOptionValues{2000, v.JumpTolerance};
    };
    cam.Options1Click();
    EXPECT_EQ(offered, 1000);
    EXPECT_EQ(cam.Document().Profile.InitialTableValue, 2000);
    // The profile already holds 2000, while the text on screen is still that of the last Apply.
    EXPECT_TRUE(Contains(Listing(), "tablestart=1000"));
    cam.btnApplyClick();
    EXPECT_TRUE(Contains(Listing(), "tablestart=2000"));
    cam.ShowOptions = [](const TOptionValues&) -> std::optional<TOptionValues> { return std::nullopt; };
    cam.Options1Click();
    EXPECT_EQ(cam.Document().Profile.InitialTableValue, 2000);
}

TEST(CAMHelpPath, InstalledManualFirstThenTheOneBesideTheProgram) {
    // The order of the list is the order of the search. The paths are built on the program's
    // folder with ".." left as written; a program name without a folder gives relative paths.
    EXPECT_EQ(TCAM::ManualPaths("/opt/pravix/bin/pravix"),
              (QStringList{"/opt/pravix/bin/../share/doc/pravix/manual.html", "/opt/pravix/bin/doc/manual.html"}));
    EXPECT_EQ(TCAM::ManualPaths("pravix"), (QStringList{"../share/doc/pravix/manual.html", "doc/manual.html"}));
}

TEST_F(CAMTest, HelpOpensTheManualInTheBrowserOnlyWhenItIsThere) {
    TCAM& cam = Start();
    std::vector<QStringList> started;
    std::vector<QUrl> opened;
    cam.StartProcess = [&](const QString& program, const QStringList& args) {
        // Program and arguments go into one list, program first, so a single comparison below also
        // shows how the command was split.
        started.push_back(QStringList{program} + args);
        return true;
    };
    cam.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // The folders are created without a manual in them, so the first Help finds neither page. Its
    // message names the installed place, the first one searched.
    QDir().mkpath(Path("prefix/bin"));
    QDir().mkpath(Path("prefix/share/doc/pravix"));
    cam.ProgramPath = Path("prefix/bin/pravix");
    const QString installed = QFileInfo(Path("prefix/share/doc/pravix/manual.html")).absoluteFilePath();
    cam.Help1Click();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Text, "File \"" + installed.toStdString() + "\" does not exist");

    // The build tree's page beside the program serves until one is installed.
    QDir().mkpath(Path("prefix/bin/doc"));
    WriteFile(Path("prefix/bin/doc/manual.html"), "<html></html>");
    cam.Help1Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(Path("prefix/bin/doc/manual.html")).absoluteFilePath()));
    // Now both pages exist, and the installed one has to win.
    WriteFile(installed, "<html></html>");
    cam.Help1Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(installed));
    EXPECT_TRUE(started.empty());

    // A viewer the user set takes the page; its words stay apart, the path is one argument.
    Settings.Texts["HelpViewer"] = "xdg-open --quiet";
    // The viewer's text is split at its space into "xdg-open" and "--quiet", and the path is added
    // as an argument of its own, so a path with spaces would stay whole.
    cam.Help1Click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"xdg-open", "--quiet", installed}));
    cam.StartProcess = [](const QString&, const QStringList&) { return false; };
    cam.Help1Click();
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Messages[0].Text, "xdg-open"));

    // Without the setting, Help goes back to the browser. A viewer that fails is reported by its
    // name, a browser that fails by the page it should have opened.
    Settings.Texts.erase("HelpViewer");
    cam.OpenUrl = [](const QUrl&) { return false; };
    cam.Help1Click();
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_TRUE(Contains(Prompts.Messages[1].Text, installed.toStdString())) << Prompts.Messages[1].Text;
}

}  // namespace

namespace {

// Each question the window asks, with the buttons it offers and the one Enter gives.
struct TQuestionCase {
    const char* Name;
    std::function<void(TCAM&)> Ask;
    std::string Caption;
    TPromptButtons Buttons;
    TPromptResult Default;
    bool Error;  // shown with the error icon
};

class CAMQuestions : public CAMTest, public ::testing::WithParamInterface<TQuestionCase> {};

TEST_P(CAMQuestions, ButtonsAndDefault) {
    TCAM& cam = Start();
    cam.ProgramPath = Path("pravix");  // no help file beside it
    // Neither answer is the Yes or Ok that would carry a command on, so each case ends with its
    // one question, and the buttons recorded at index 0 belong to it.
    Prompts.Answers = {TPromptResult::Cancel, TPromptResult::No};
    GetParam().Ask(cam);
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Caption, GetParam().Caption);
    EXPECT_EQ(Prompts.QuestionButtons[0].first, GetParam().Buttons);
    EXPECT_EQ(Prompts.QuestionButtons[0].second, GetParam().Default);
    // A question with the error icon is also recorded among the errors, which is how the icon is
    // checked.
    EXPECT_EQ(Prompts.Errors.size(), GetParam().Error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    All, CAMQuestions,
    ::testing::Values(
        TQuestionCase{"Next", [](TCAM& c) { c.NextClick(); }, "Create new Sector",
                      TPromptButtons::YesNo, TPromptResult::Yes, false},
        TQuestionCase{"Previous", [](TCAM& c) { c.PreviousClick(); }, "Create new Sector",
                      TPromptButtons::YesNo, TPromptResult::Yes, false},
        TQuestionCase{"Delete", [](TCAM& c) { c.DeleteClick(); }, "Delete Sector",
                      TPromptButtons::YesNo, TPromptResult::No, false},
        TQuestionCase{"HelpMissing", [](TCAM& c) { c.Help1Click(); }, "Pravix",
                      TPromptButtons::OkCancel, TPromptResult::Ok, true},
        TQuestionCase{"UnsavedNew",
                      [](TCAM& c) {
                          // The edit goes straight into the data; without it New would find
                          // nothing to save and ask nothing.
                          c.Document().Profile.Sectors.Current->MoveDistance = 250;
                          c.NewClick();
                      },
                      "Pravix", TPromptButtons::YesNoCancel, TPromptResult::Yes, false}),
    [](const ::testing::TestParamInfo<TQuestionCase>& info) { return info.param.Name; });

TEST_F(CAMTest, FileFailuresComeAsErrors) {
    TCAM& cam = Start();
    cam.OpenFile(Path("missing.bas"));
    ASSERT_EQ(Prompts.Errors.size(), 1u);
    EXPECT_TRUE(Contains(Prompts.Errors[0], "missing.bas"));
}

}  // namespace

// ---- the file New leaves as the target, pending edits, the modified mark ----

TEST_F(CAMTest, SaveAfterNewAsksOnceBeforeReplacingTheFilesProfile) {
    // New keeps the file as the target although the profile is no longer the one stored there, so
    // the next Save asks before replacing it. Saving to a file, or opening one, makes it the
    // profile's own again, and the saves after that go through unasked.
    TCAM& cam = Start();
    Sectors().Current->MoveDistance = 33;
    SaveAnswer = Path("first.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    const std::string first = ReadFile(SaveAnswer);

    cam.NewClick();
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - " + SaveAnswer) << "the target is kept";
    const std::string question = ("Replace the profile in " + SaveAnswer + "?").toStdString();
    // Cancel writes nothing; No saves elsewhere, and that file is the target then.
    Prompts.Answers = {TPromptResult::Cancel};
    EXPECT_FALSE(cam.SaveClick());
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_EQ(Prompts.Questions[0].Text, question);
    EXPECT_EQ(Prompts.QuestionButtons[0],
              std::make_pair(TPromptButtons::YesNoCancel, TPromptResult::No));
    EXPECT_EQ(ReadFile(SaveAnswer), first);
    // After No the save dialog comes up and gets this name; first.BAS must still hold its old text
    // afterwards.
    SaveAnswer = Path("second.BAS");
    Prompts.Answers = {TPromptResult::No};
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(ReadFile(Path("first.BAS")), first);
    EXPECT_EQ(cam.Document().FileName(), SaveAnswer);
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(Prompts.Questions.size(), 2u) << "a file saved to is the profile's own";

    // Yes replaces, and only the first Save asks.
    cam.NewClick();
    Prompts.Questions.clear();
    Prompts.Answers = {TPromptResult::Yes};
    EXPECT_TRUE(cam.SaveClick());
    Sectors().Current->MoveDistance = 44;
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_TRUE(Contains(ReadFile(SaveAnswer), "'->MoveDistance=44"));
    // An opened file is the profile's own again.
    cam.NewClick();
    ASSERT_TRUE(cam.OpenFile(Path("first.BAS")));
    EXPECT_TRUE(cam.SaveClick());
    EXPECT_EQ(Prompts.Questions.size(), 1u);
}

TEST_F(CAMTest, TheTitleMarksAProfileThatDiffersFromItsFile) {
    TCAM& cam = Start();
    EXPECT_TRUE(cam.windowTitle().endsWith("untitled.bas[*]"));
    EXPECT_FALSE(cam.isWindowModified());
    cam.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cam));
    auto* distance = cam.VisiblePage()->findChild<QLineEdit*>("edtDistance");
    ASSERT_NE(distance, nullptr);
    distance->setFocus();
    distance->setText("250");
    cam.FinishEditing();
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - untitled.bas*");
    SaveAnswer = Path("marked.BAS");
    ASSERT_TRUE(cam.SaveClick());
    EXPECT_EQ(ShownTitle(cam), "VEV Evavazu Durudizid - " + SaveAnswer);
    // The mark compares with the file and not with the start of the history: the undo brings the
    // distance back to 100 while the file holds 250, so the older state is the modified one and
    // the redo is clean again.
    cam.UndoClick();  // back to what the file does not hold
    EXPECT_TRUE(cam.isWindowModified());
    cam.RedoClick();
    EXPECT_FALSE(cam.isWindowModified());
    Sectors().Current->MoveDistance = 7;
    cam.NewClick();  // answered by default: saved
    EXPECT_FALSE(cam.isWindowModified());
}

// The digest of an opened profile is made off the window's thread: an edit made at
// once after the Open is still a change to be asked about, an Open left alone is
// not, and a file whose section cannot be written gets the title's mark once that
// is known.
TEST_F(CAMTest, AnEditRightAfterAnOpenIsAChange) {
    TCAM& cam = Start();
    // Two tables of 300,001 points give the background digest enough work that the commands below
    // are likely to arrive before it is finished.
    Sectors().Current->TableLength = 300001;
    Sectors().InsertSectorAfter();
    Sectors().Current->TableLength = 300001;
    SaveAnswer = Path("long.BAS");
    ASSERT_TRUE(cam.SaveAsClick());
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit);
        Prompts = {};
        // OpenFile itself asks nothing, so the second round simply loads over the edit left by the
        // first.
        ASSERT_TRUE(cam.OpenFile(SaveAnswer));
        EXPECT_FALSE(cam.isWindowModified());
        if (edit) Sectors().Current->MoveDistance = 77;
        // In the round without an edit this answer stays unused; there, New has to wait for the
        // digest or otherwise know that nothing changed.
        Prompts.Answers = {TPromptResult::Cancel};
        cam.NewClick();
        EXPECT_EQ(Prompts.Questions.size(), edit ? 1u : 0u);
    }

    // A sine of distance 0 is refused when its table is to be written, so no section can be made
    // of this profile to compare with the file.
    WriteFile(Path("dwell.BAS"),
              "'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n"
              "'->ProfileClass=SinCurve\r\n'->MoveDistance=0\r\n'Stop Pravix Sector1\r\n"
              "'Stop Pravix Section\r\n");
    ASSERT_TRUE(cam.OpenFile(Path("dwell.BAS")));
    // The result comes from another thread after OpenFile has returned, so the check is repeated
    // while events are handled, for up to two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(cam.isWindowModified(), 2000);
    Prompts = {};
    Prompts.Answers = {TPromptResult::Cancel};
    cam.NewClick();
    EXPECT_EQ(Prompts.Questions.size(), 1u);
}

// A value typed and not yet entered goes into the file and every export, and the
// listing and views show the same profile as they do.
struct TPendingCase {
    const char* Name;
    std::function<bool(CAMTest&, TCAM&)> Run;
    const char* Written;  // the file that must hold the typed value, or null
};

class CAMPending : public CAMTest, public ::testing::WithParamInterface<TPendingCase> {};

TEST_P(CAMPending, TakesTheTypedValueFirst) {
    TCAM& cam = Start();
    // The exports have choosers of their own, which Start does not replace; both are answered here
    // for every case, though each case uses one of them at most.
    Cam->ChooseSamplesFile = [this](const QString&) { return Path("samples.csv"); };
    Cam->ChoosePicture = [this](const TPictureRequest&, QSize, QSize) -> std::optional<TPictureRequest> {
        return TPictureRequest{TPictureRequest::SectorView, QSize(40, 30), Path("view.png")};
    };
    SaveAnswer = Path("pending.BAS");
    cam.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cam));
    auto* distance = cam.VisiblePage()->findChild<QLineEdit*>("edtDistance");
    ASSERT_NE(distance, nullptr);
    distance->setFocus();
    distance->setText("250");  // typed, never left
    ASSERT_TRUE(GetParam().Run(*this, cam));
    EXPECT_EQ(Sectors().Current->MoveDistance, 250);
    EXPECT_TRUE(Contains(Listing(), "'->MoveDistance=250")) << Listing();
    // The exports have no entry here: for them the profile and the listing show that the typed
    // value was taken.
    if (GetParam().Written) {
        EXPECT_TRUE(Contains(ReadFile(Path(GetParam().Written)), "'->MoveDistance=250"));
    }
    EXPECT_TRUE(Prompts.Messages.empty());
    cam.UndoClick();
    EXPECT_EQ(Sectors().Current->MoveDistance, 100) << "one step, undone as a whole";
}

INSTANTIATE_TEST_SUITE_P(
    All, CAMPending,
    ::testing::Values(
        TPendingCase{"Save", [](CAMTest&, TCAM& c) { return c.SaveClick(); }, "pending.BAS"},
        TPendingCase{"SaveAs", [](CAMTest&, TCAM& c) { return c.SaveAsClick(); }, "pending.BAS"},
        TPendingCase{"Samples", [](CAMTest&, TCAM& c) { return c.ExportSamples1Click(); }, nullptr},
        TPendingCase{"Picture", [](CAMTest&, TCAM& c) { return c.ExportPicture1Click(); }, nullptr}),
    [](const ::testing::TestParamInfo<TPendingCase>& info) { return info.param.Name; });

// ---- sector commands: insert, duplicate, move -------------------------------

TEST_F(CAMTest, SectorCommandsAreOneStepEachAndKeepTheSectorCurrent) {
    TCAM& cam = Start();
    MakeSectors(3);  // 10 20 30, the first current
    auto distances = [this] {
        std::vector<long double> out;
        for (TSectorList* s = Sectors().First; s; s = s->Next) out.push_back(s->MoveDistance);
        return out;
    };
    // Drops the steps left by creating the three sectors, so the count and the undos below see the
    // commands of this test alone.
    cam.Document().ClearHistory();
    using C = TCAM::TSectorChange;
    Controls(cam).MoveDown1->trigger();
    EXPECT_EQ(distances(), (std::vector<long double>{20, 10, 30}));
    EXPECT_EQ(Sectors().CurrentNumber, 2);
    EXPECT_EQ(Controls(cam).Undo1->text(), "Undo Move sector down");
    // The copy goes behind its original and becomes current, so number 3 is the second of the two
    // tens.
    cam.ChangeSectors(C::Duplicate);
    EXPECT_EQ(distances(), (std::vector<long double>{20, 10, 10, 30}));
    EXPECT_EQ(Sectors().CurrentNumber, 3);
    EXPECT_TRUE(Contains(Listing(), "'Start Pravix Sector3"));
    cam.ChangeSectors(C::InsertBefore);
    // 100 is the default distance of a new sector. It takes number 3 and pushes the copy to 4, so
    // the current number stays 3 although another sector is current.
    EXPECT_EQ(distances(), (std::vector<long double>{20, 10, 100, 10, 30}));
    EXPECT_EQ(Controls(cam).StatusPanels[0]->text(), "Current sector: 3");
    cam.ChangeSectors(C::InsertAfter);
    EXPECT_EQ(Sectors().CurrentNumber, 4);
    Sectors().MoveTo(1);
    cam.ChangeSectors(C::MoveUp);  // at the top: nothing, and no step
    // Four steps: move down, duplicate, insert before, insert after. Neither MoveTo nor the move
    // that had nowhere to go has added one, so four undos lead exactly back to 10, 20, 30.
    EXPECT_EQ(cam.Document().UndoStack().count(), 4);
    for (int i = 0; i < 4; ++i) cam.UndoClick();
    EXPECT_EQ(distances(), (std::vector<long double>{10, 20, 30}));
    EXPECT_FALSE(cam.Document().UndoStack().canUndo());
}

TEST_F(CAMTest, ImportedPointsBecomeAPiecewiseSectorAfterTheCurrentOne) {
    TCAM& cam = Start();
    MakeSectors(2);
    cam.Document().ClearHistory();
    // The first row holds column names and is not counted as a point, which leaves three. The C in
    // the third column of the middle row comes out as the last field of its Segment line in the
    // listing.
    WriteFile(Path("points.csv"), "X,Y\n0,0\n5,20,C\n10,100\n");
    cam.ChoosePointsFile = [this] { return Path("points.csv"); };
    Controls(cam).ImportPoints1->trigger();
    ASSERT_EQ(Sectors().SectorCount, 3);
    EXPECT_EQ(Sectors().CurrentNumber, 2);
    EXPECT_EQ(Sectors().Current->ProfileClass, pcPiecewise);
    EXPECT_EQ(Sectors().Current->PointCount(), 3);
    EXPECT_EQ(ShownPages(), std::vector<int>{pcPiecewise});
    EXPECT_TRUE(Contains(Listing(), "'->Segment=1;5;20;;C")) << Listing();
    EXPECT_TRUE(Prompts.Errors.empty());
    EXPECT_EQ(Controls(cam).Undo1->text(), "Undo Import points");
    // One undo takes back the whole import, both the new sector and its points.
    cam.UndoClick();
    EXPECT_EQ(Sectors().SectorCount, 2);

    WriteFile(Path("bad.csv"), "0,0\n5,x\n");
    EXPECT_FALSE(cam.ImportPoints(Path("bad.csv")));
    ASSERT_EQ(Prompts.Errors.size(), 1u);
    // The message counts lines of the file from 1 and quotes the text it could not read. A failed
    // import leaves the number of sectors as it was.
    EXPECT_EQ(Prompts.Errors[0],
              "Cannot import \"" + Path("bad.csv").toStdString() + "\": line 2: Y \"x\" is not a number");
    EXPECT_FALSE(cam.ImportPoints(Path("missing.csv")));
    EXPECT_EQ(Prompts.Errors.size(), 2u);
    EXPECT_EQ(Sectors().SectorCount, 2);
}
