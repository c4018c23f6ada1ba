// Undo and redo in the main window: every kind of user action is one step that
// puts the profile, the current sector and its page back exactly, the Edit menu
// names it, and the history follows the file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "support/CAMTestAccess.h"
#include "app/ProgramListing.h"
#include "app/PaintBox.h"
#include "views/CompleteProfile.h"
#include "editors/PiecewiseCurvePage.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

// To whichever widget has the focus by then: the grid opens its edit at the first key.
void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    // Events are drained after each key, so an editor that this key opens already has the focus
    // when the next key looks for its target.
    QApplication::processEvents();
}

// Accepts only the characters 0 to 9. Qt numbers the digit keys consecutively, so '5' becomes
// Key_0 + 5, which is Key_5; "15" presses Key_1 and then Key_5.
void TypeDigits(const QString& digits) {
    for (QChar ch : digits) Press(static_cast<Qt::Key>(Qt::Key_0 + (ch.unicode() - '0')));
}

// Ctrl or Ctrl+Shift with a letter, through the shortcut machinery as a keyboard would.
void Chord(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    // Qt offers the key to the target as a shortcut override first. A widget that accepts the
    // override handles the key itself; otherwise the window's shortcuts get it, which is the
    // difference that the test of the undo keys depends on.
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

// Fixture that runs the real main window on in-memory settings, recorded prompts and a temporary
// file. Its members are public because the actions in the parameter table are plain lambdas that
// receive an UndoTest and work on it from outside.
class UndoTest : public ::testing::Test {
public:
    // Three sectors, saved and opened again: sine, piecewise through (0, 0),
    // (10, 100), (20, 50), and sine plus speed.
    void SetUp() override {
        File = Dir.filePath("undo.bas");
        Cam = std::make_unique<TCAM>(Settings, &Prompts);
        // Each chooser is replaced by a callback, so no modal dialog can block the run. Save and
        // open both answer with the same path, so what SetUp saves is what OpenClick later reads
        // back.
        Cam->ChooseSaveFile = [this](const QString&) { return File; };
        Cam->ChooseOpenFile = [this](const QString&) { return File; };
        // Answers with ClassAnswer and leaves the second argument as the window passed it.
        Cam->ChooseClass = [this](int& classIndex, int&) {
            classIndex = ClassAnswer;
            return true;
        };
        // Changes a single value and returns the other options as they were, so the resulting step
        // can only come from the initial table value.
        Cam->ShowOptions = [](const TOptionValues& current) {
            TOptionValues values = current;
            values.InitialTableValue = 2000;
            return std::optional<TOptionValues>(values);
        };
        Cam->show();
        QApplication::setActiveWindow(Cam.get());
        // Focus changes and shortcuts work only in the active window, so nothing may be typed
        // before the activation has arrived.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Cam.get()));

        // The sectors are built directly in the document, not through the window's commands. A new
        // document holds one sector, and each insertion makes the added one current, so two
        // insertions give sectors 2 and 3.
        TSectors& sectors = Cam->Document().Profile.Sectors;
        sectors.InsertSectorAfter();
        sectors.Current->ProfileClass = pcPiecewise;
        for (auto [x, y] : {std::pair{0.0L, 0.0L}, {10.0L, 100.0L}, {20.0L, 50.0L}}) {
            TPointNode p;
            p.X = x;
            p.Y = y;
            p.SegmentKind = 1;
            sectors.Current->AppendPoint(p);
        }
        sectors.InsertSectorAfter();
        sectors.Current->ProfileClass = pcSinSpeed;
        // Saving and reopening turns the built profile into the starting point: it is unmodified
        // and its history is empty. The checks for a disabled Undo and for IsModified rest on
        // this.
        ASSERT_TRUE(Cam->SaveAsClick());
        ASSERT_TRUE(Cam->OpenFile(File));
        // Drops whatever was asked during the set-up, so a test that expects no questions sees
        // only its own.
        Prompts.Questions.clear();
    }

    TSectors& Sectors() { return Cam->Document().Profile.Sectors; }
    // Looked up at each call, because the visible page changes with the class of the current
    // sector.
    TCurvePage& Page() { return *Cam->VisiblePage(); }
    // The cast to a reference throws std::bad_cast on any other page, so sector 2, the piecewise
    // one, has to be current.
    TPiecewiseCurvePage& Piecewise() { return dynamic_cast<TPiecewiseCurvePage&>(Page()); }
    template <class T>
    T* Control(const char* name) {
        // Searches the visible page alone, so a control of the same name on another class's page
        // is not picked up.
        T* control = Page().findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Moving between sectors edits nothing, so it makes no step.
    void GoTo(int number) {
        while (Sectors().CurrentNumber < number) Cam->NextClick();
        while (Sectors().CurrentNumber > number) Cam->PreviousClick();
    }
    // Types the text over the edit's own and leaves it, as a user would.
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // With the old text selected, the first typed character replaces it, so "250" does not end
        // up appended to "100".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Moving the focus away is what makes the line edit report that editing has finished. The
        // program listing serves as a neutral place to go.
        Controls(*Cam).ProgramFile->setFocus();
        QApplication::processEvents();
    }
    // Enters digits by real key presses in the cell and commits them with Return. Rows count from
    // 1 here: pasting three rows at row 2 of three points reaches row 4, which is one row more
    // than there was.
    void TypeIntoCell(int column, int row, const QString& digits) {
        Piecewise().StringGrid1->setFocus();
        Piecewise().MoveTo(column, row);
        QApplication::processEvents();
        TypeDigits(digits);
        Press(Qt::Key_Return);
    }

    // What the user sees of the profile: the sector on screen, its page's controls
    // (the computed Speed column aside) and the section a save would write.
    std::string Seen() {
        // Everything goes into one string, so two states are compared in one step and a failed
        // comparison prints both texts.
        std::string seen = "sector " + std::to_string(Sectors().CurrentNumber) + " of " +
                           std::to_string(Sectors().SectorCount) + ", page " +
                           std::to_string(Cam->VisibleClass) + "\n";
        // The search is recursive and lists the children of an unchanged page in the same order
        // each time, so equal states give equal texts.
        for (QWidget* w : Page().findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString() + " ";
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // The enabled state is recorded as well: an undo that restores the value but
                // leaves the field switched off counts as a difference.
                seen += name + edit->text().toStdString() + (edit->isEnabled() ? "" : " (off)") + "\n";
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                // Plain push buttons hold no state, so only checkable ones are recorded.
                if (button->isCheckable())
                    seen += button->text().toStdString() + (button->isChecked() ? " [x]" : " [ ]") +
                            (button->isEnabled() ? "" : " (off)") + "\n";
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                seen += name + std::to_string(list->currentIndex()) + "\n";
            } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i)) seen += "tab " + tabs->tabText(i).toStdString() + "\n";
            } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                for (int r = 0; r < grid->rowCount(); ++r) {
                    seen += name;
                    for (int c = 0; c < grid->columnCount(); ++c) {
                        const auto* header = grid->horizontalHeaderItem(c);
                        // The Speed column is computed from the points and is not an input, so it
                        // is left out of the comparison.
                        if (header && header->text() == "Speed") continue;
                        // A cell that was never filled has no item and is recorded as empty text.
                        seen += (grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "") + "|";
                    }
                    seen += "\n";
                }
            }
        }
        // The section text covers what the visible page cannot show, such as the data of the other
        // sectors.
        return seen + Cam->Document().Profile.SectionText();
    }

    // Members are destroyed in reverse order, so the window, declared after the settings and the
    // prompts it was given, goes before them.
    TMemorySettingsStore Settings;
    testing::TRecordingPrompts Prompts;
    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TCAM> Cam;
    int ClassAnswer = pcSinConst;
};

// One row of the parameter table: the action to run, where to run it and the name that the menu
// must give the step.
struct TActionCase {
    const char* Step;  // as the Edit menu names it after "Undo"
    int Sector;        // current when the action starts
    std::function<void(UndoTest&)> Action;
    std::function<void(UndoTest&)> Setup = nullptr;  // steps of its own before the action
};

// The test framework finds this overload by argument lookup and prints the step's name for a
// parameter instead of its raw bytes.
void PrintTo(const TActionCase& c, std::ostream* os) { *os << c.Step; }

class UndoActions : public UndoTest, public ::testing::WithParamInterface<TActionCase> {};

// Walks one action through undo, redo and a second undo, comparing complete snapshots of the
// window each time. The second undo shows that a redone step can be taken back like the original
// one.
TEST_P(UndoActions, UndoPutsBackWhatWasAndRedoWhatBecame) {
    const TActionCase& c = GetParam();
    GoTo(c.Sector);
    if (c.Setup) c.Setup(*this);
    QApplication::processEvents();
    // A case with a Setup has steps in its history already, so neither an empty history nor an
    // unmodified profile can be expected of it after the undo.
    const bool fromSaved = !c.Setup;
    if (fromSaved) {
        EXPECT_FALSE(Controls(*Cam).Undo1->isEnabled()) << "moving between sectors is no step";
    }

    const std::string before = Seen();
    c.Action(*this);
    QApplication::processEvents();
    const std::string after = Seen();
    // Stops here if the action changed nothing visible, since the comparisons after undo and redo
    // would then hold without proving anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(Controls(*Cam).Undo1->text().toStdString(), std::string("Undo ") + c.Step);
    EXPECT_TRUE(Controls(*Cam).Undo1->isEnabled());
    // A new step leaves nothing to redo, so the menu shows the bare word without a step name.
    EXPECT_EQ(Controls(*Cam).Redo1->text(), "Redo");
    EXPECT_FALSE(Controls(*Cam).Redo1->isEnabled());

    Cam->UndoClick();
    EXPECT_EQ(Seen(), before);
    EXPECT_EQ(Controls(*Cam).Redo1->text().toStdString(), std::string("Redo ") + c.Step);
    EXPECT_TRUE(Controls(*Cam).Redo1->isEnabled());
    if (fromSaved) {
        EXPECT_FALSE(Controls(*Cam).Undo1->isEnabled());
        EXPECT_FALSE(Cam->Document().Profile.IsModified()) << "back where the file was opened";
    }
    Cam->RedoClick();
    EXPECT_EQ(Seen(), after);
    EXPECT_EQ(Controls(*Cam).Undo1->text().toStdString(), std::string("Undo ") + c.Step);
    Cam->UndoClick();
    EXPECT_EQ(Seen(), before);
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Prompts.Messages.empty()) << Prompts.Messages.front().Text;
}

// Some step names occur more than once because the same name is reached from different pages or
// commands, for instance an insertion before the first sector and one after the last.
INSTANTIATE_TEST_SUITE_P(
    Actions, UndoActions,
    ::testing::Values(
        // The closed-form pages.
        TActionCase{"Distance", 1,
                    [](UndoTest& t) { t.TypeAndLeave(t.Control<QLineEdit>("edtDistance"), "250"); }},
        TActionCase{"Table points", 1,
                    [](UndoTest& t) {
                        auto* edit = t.Control<QLineEdit>("edtTablePoints");
                        edit->setFocus();
                        edit->selectAll();
                        QTest::keyClicks(edit, "51");
                        // Here the value is committed with Return while the focus stays in the
                        // field, unlike the cases that leave the field.
                        QTest::keyClick(edit, Qt::Key_Return);
                    }},
        TActionCase{"Base distance", 3,
                    [](UndoTest& t) { t.TypeAndLeave(t.Control<QLineEdit>("edtBase"), "70"); }},
        TActionCase{"Move type", 1, [](UndoTest& t) { t.Control<QAbstractButton>("btnCam")->click(); }},
        TActionCase{"Table output", 1,
                    [](UndoTest& t) { t.Control<QAbstractButton>("btnFormula")->click(); }},
        TActionCase{"Repeat cyclically", 1,
                    [](UndoTest& t) { t.Control<QAbstractButton>("btnRepeat")->click(); }},
        TActionCase{"Start options", 1,
                    [](UndoTest& t) { t.Control<QAbstractButton>("btnStartOptions")->click(); }},
        TActionCase{"Link axis", 1,
                    [](UndoTest& t) { QTest::keyClick(t.Control<QComboBox>("cbLinkAxis"), Qt::Key_Down); },
                    [](UndoTest& t) { t.Control<QAbstractButton>("btnCambox")->click(); }},
        // The window's commands.
        TActionCase{"Insert sector", 3,
                    [](UndoTest& t) {
                        // Going on from sector 3 of 3 makes the window ask whether to insert a
                        // sector; the queued Yes accepts. The next case does the same by going
                        // back from sector 1.
                        t.Prompts.Answers = {TPromptResult::Yes};
                        t.Cam->NextClick();
                    }},
        TActionCase{"Insert sector", 1,
                    [](UndoTest& t) {
                        t.Prompts.Answers = {TPromptResult::Yes};
                        t.Cam->PreviousClick();
                    }},
        TActionCase{"Delete sector", 2,
                    [](UndoTest& t) {
                        t.Prompts.Answers = {TPromptResult::Yes};
                        t.Cam->DeleteClick();
                    }},
        TActionCase{"Delete sector", 1,
                    [](UndoTest& t) {
                        t.Prompts.Answers = {TPromptResult::Yes};
                        t.Cam->DeleteClick();  // the only one: a new profile of its class
                    },
                    [](UndoTest& t) {
                        // Two deletions reduce three sectors to one, each needing its own Yes. The
                        // base distance is then changed so that this last sector differs from the
                        // fresh profile its deletion creates; without that, the snapshots before
                        // and after could be equal.
                        t.Prompts.Answers = {TPromptResult::Yes, TPromptResult::Yes};
                        t.Cam->DeleteClick();
                        t.Cam->DeleteClick();
                        t.TypeAndLeave(t.Control<QLineEdit>("edtBase"), "70");
                    }},
        TActionCase{"Set curve class", 1, [](UndoTest& t) { t.Cam->Setcurveclass1Click(); }},
        TActionCase{"Initial table value", 1, [](UndoTest& t) { t.Cam->Options1Click(); }},
        // The piecewise page.
        TActionCase{"Edit points", 2, [](UndoTest& t) { t.TypeIntoCell(gcX, 2, "15"); }},
        TActionCase{"Paste points", 2,
                    [](UndoTest& t) {
                        QGuiApplication::clipboard()->setText("5\t7\r\n6\t8\r\n7\t9\r\n");
                        t.Piecewise().MoveTo(gcX, 2);
                        t.Piecewise().Paste();  // one step, though it adds a row
                    }},
        TActionCase{"Insert point", 2,
                    [](UndoTest& t) {
                        t.Piecewise().MoveTo(gcX, 2);
                        t.Piecewise().Insert();
                    }},
        TActionCase{"Delete point", 2,
                    [](UndoTest& t) {
                        t.Piecewise().MoveTo(gcX, 2);
                        t.Piecewise().Delete();
                    }},
        TActionCase{"Add point", 2,
                    [](UndoTest& t) {
                        t.Piecewise().StringGrid1->setFocus();
                        // Row 3 is the last of the three points, and pressing Down there goes past
                        // the end and adds a point.
                        t.Piecewise().MoveTo(gcX, 3);
                        Press(Qt::Key_Down);
                    }},
        TActionCase{"Set segment kinds", 2, [](UndoTest& t) { t.Piecewise().Spline1->trigger(); }},
        TActionCase{"Fix lead in speed", 2,
                    [](UndoTest& t) { t.Piecewise().btnLeadInSpeed->click(); }},
        TActionCase{"Table points", 2,
                    [](UndoTest& t) { t.TypeAndLeave(t.Piecewise().edtTablePoints, "41"); }},
        // Many moves, each applied, and one step.
        TActionCase{"Move point", 2,
                    [](UndoTest& t) {
                        Controls(*t.Cam).tbProfile->setCurrentIndex(0);
                        QWidget* box = Controls(*t.Cam).ProfileBox;
                        // The marker is computed with the box's own size, the plotted order, no
                        // shift and a zoom of 1, so its centre is where the view draws it. Index 1
                        // is the second point, (10, 100).
                        const TPoint centre =
                            SectorViewMarkers(t.Cam->Document().Profile.Laws, {0, 0, box->width(), box->height()},
                                              *t.Sectors().Current, OrderOf(t.Cam->View.Tab), {0, 0}, 1.0L)
                                .at(1)
                                .Centre;
                        const QPoint from(centre.X, centre.Y);
                        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, from);
                        // Screen y grows downwards, so the point is dragged up by 10, 20 and 30
                        // pixels. The button is released at the last position, so the release adds
                        // no further movement.
                        for (int dy : {-10, -20, -30}) QTest::mouseMove(box, from + QPoint(0, dy));
                        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -30));
                    }},
        // A forced speed: Apply writes the computed Y back into the grid.
        TActionCase{"Apply", 2, [](UndoTest& t) { Controls(*t.Cam).btnApply->click(); },
                    [](UndoTest& t) { t.TypeIntoCell(gcForce, 2, "5"); }}),
    [](const auto& info) {
        // Test names must be unique and free of spaces. The index separates repeated steps, so the
        // two insertions become 8_Insert_sector and 9_Insert_sector.
        std::string name = std::to_string(info.index) + "_" + info.param.Step;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// Makes the edit in sector 1 and undoes it from sector 3: the undo has to bring back the sector
// and its page as well as the value, 250 to 100, and the redo has to stay there.
TEST_F(UndoTest, AStepIsUndoneInTheSectorItWasMadeIn) {
    TypeAndLeave(Control<QLineEdit>("edtDistance"), "250");
    Cam->NextClick();
    Cam->NextClick();
    ASSERT_EQ(Sectors().CurrentNumber, 3);
    EXPECT_EQ(Controls(*Cam).Undo1->text(), "Undo Distance");

    Cam->UndoClick();
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    EXPECT_EQ(Cam->VisibleClass, pcSin);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100);
    EXPECT_EQ(Control<QLineEdit>("edtDistance")->text(), "100");
    Cam->RedoClick();
    EXPECT_EQ(Sectors().CurrentNumber, 1);
    EXPECT_EQ(Sectors().Current->MoveDistance, 250);
}

// Leaves first an undoable and then a redoable step pending, so that New and Open are each seen to
// clear something.
TEST_F(UndoTest, NewAndOpenStartTheHistoryAfresh) {
    EXPECT_EQ(Controls(*Cam).Undo1->text(), "Undo");
    EXPECT_EQ(Controls(*Cam).Redo1->text(), "Redo");
    EXPECT_FALSE(Controls(*Cam).Undo1->isEnabled());
    EXPECT_FALSE(Controls(*Cam).Redo1->isEnabled());

    TypeAndLeave(Control<QLineEdit>("edtDistance"), "250");
    Cam->UndoClick();
    // Undone back to the file: nothing to save, and redo is still there.
    EXPECT_TRUE(Cam->ConfirmDiscard());
    // With the edit undone the profile equals the file, so ConfirmDiscard agrees without asking.
    EXPECT_TRUE(Prompts.Questions.empty());
    EXPECT_TRUE(Controls(*Cam).Redo1->isEnabled());

    Cam->RedoClick();
    // The redo has modified the profile again, so NewClick asks; No lets it go on without saving.
    Prompts.Answers = {TPromptResult::No};
    Cam->NewClick();
    EXPECT_FALSE(Controls(*Cam).Undo1->isEnabled());
    EXPECT_FALSE(Controls(*Cam).Redo1->isEnabled());
    EXPECT_EQ(Controls(*Cam).Undo1->text(), "Undo");

    TypeAndLeave(Control<QLineEdit>("edtDistance"), "300");
    Cam->UndoClick();
    ASSERT_TRUE(Controls(*Cam).Redo1->isEnabled());
    Cam->OpenClick();
    EXPECT_FALSE(Controls(*Cam).Undo1->isEnabled());
    EXPECT_FALSE(Controls(*Cam).Redo1->isEnabled());
    // A new profile has one sector, so a count of three shows that the file was really read.
    EXPECT_EQ(Sectors().SectorCount, 3);
}

TEST_F(UndoTest, UndoKeysActOnTheTextTypedInAFieldBeforeTheProfile) {
    auto* distance = Control<QLineEdit>("edtDistance");
    auto* points = Control<QLineEdit>("edtTablePoints");
    // Puts one step in the profile's history, so each chord below shows by the distance, 100 or
    // 250, whether it reached the profile.
    TypeAndLeave(distance, "250");

    // A field with nothing typed into it: the keys reach the profile.
    points->setFocus();
    Chord(points, Qt::Key_Z);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100);
    EXPECT_EQ(distance->text(), "100");
    Chord(points, Qt::Key_Y);
    EXPECT_EQ(Sectors().Current->MoveDistance, 250);

    // Typed into: the keys undo and redo the typing, and the profile stays.
    points->setFocus();
    QTest::keyClicks(points, "7");
    Chord(points, Qt::Key_Z);
    // The field held "101" before the 7 was typed, so the undo takes off just that digit while the
    // menu still names the distance step.
    EXPECT_EQ(points->text(), "101");
    EXPECT_EQ(Controls(*Cam).Undo1->text(), "Undo Distance");
    Chord(points, Qt::Key_Y);
    EXPECT_EQ(points->text(), "1017");
    Chord(points, Qt::Key_Z);
    // Ctrl+Shift+Z is the second chord for redo: the text goes from "1017" to "101" and back.
    Chord(points, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(points->text(), "1017");
    EXPECT_EQ(Sectors().Current->MoveDistance, 250);

    // The listing has no undo of its own: there the keys act on the profile.
    EXPECT_FALSE(Controls(*Cam).ProgramFile->isUndoRedoEnabled());
    Controls(*Cam).ProgramFile->setFocus();
    // The 7 was typed without Return. A single undo here still reaches the distance, so the typing
    // has not become a step of its own.
    Chord(Controls(*Cam).ProgramFile, Qt::Key_Z);
    EXPECT_EQ(Sectors().Current->MoveDistance, 100);
}

}  // namespace
}  // namespace pravix
