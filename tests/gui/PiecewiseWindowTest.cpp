// The piecewise page inside the main window: typing a sector, applying, saving and
// opening it again, the Edit menu and the press on the sector view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "app/ProgramListing.h"
#include "editors/PiecewiseCurvePage.h"
#include "piecewise/PiecewiseCurve.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

using Strings = std::vector<std::string>;

// The focus widget is looked up anew for each key, because an earlier key may have opened a cell
// editor or moved to another cell. Press and release go to the same widget, even if the press
// moves the focus. ASSERT_NE returns from this helper only, so a missing focus widget fails the
// test but does not stop it.
void Press(int key, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    // Work queued by the key runs here, so the next Press sees the focus where this one left it.
    QApplication::processEvents();
}

void Type(const QString& text) {
    // A digit's key code is Key_0 plus its distance from '0', so '7' becomes Key_7, and the
    // character itself travels as the event's text. Intended for digits and the decimal point; a
    // lowercase letter would get a code that is not its key.
    for (QChar ch : text) Press(ch == '.' ? Qt::Key_Period : Qt::Key_0 + (ch.unicode() - '0'), ch);
}

// The members are public because the free helpers and the leave cases below work on the fixture
// from outside, through a reference to it.
class PiecewiseWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        Cam = std::make_unique<TCAM>(Settings, &Prompts);
        // Stands in for the class dialog and accepts piecewise at once. It has to be in place
        // before Setcurveclass1Click, further down, asks for a class.
        Cam->ChooseClass = [](int& classIndex, int&) {
            classIndex = pcPiecewise;
            return true;
        };
        // Saving and opening use one path in the temporary directory, so OpenClick reads back what
        // SaveAsClick wrote.
        Cam->ChooseSaveFile = [this](const QString&) { return Dir.filePath("piecewise.bas"); };
        Cam->ChooseOpenFile = [this](const QString&) { return Dir.filePath("piecewise.bas"); };
        Cam->show();
        // Keyboard focus belongs to the active window; without this, QApplication::focusWidget()
        // can be null and Press fails.
        QApplication::setActiveWindow(Cam.get());
        QApplication::processEvents();
        Cam->Setcurveclass1Click();
        Page = dynamic_cast<TPiecewiseCurvePage*>(Cam->VisiblePage());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Page
        // without checking it.
        ASSERT_NE(Page, nullptr);
        // A cast to a reference throws std::bad_cast on a wrong type instead of giving null, so
        // Law needs no check of its own.
        Law = &dynamic_cast<TPiecewiseCurve&>(Page->Law);
    }

    // Types (10, 100) into the second row and (20, 50) into a row added by Down,
    // then makes both segments splines.
    void TypeThreePoints() {
        Page->StringGrid1->setFocus();
        Page->MoveTo(gcX, 2);
        QApplication::processEvents();
        Type("10");
        Press(Qt::Key_Right);
        Type("100");
        // Down keeps the column, so the new third row is entered from the Y side: 50 first, then
        // Left and 20. The first row is never touched and stays (0, 0), which gives X 0, 10, 20
        // and Y 0, 100, 50.
        Press(Qt::Key_Down);
        Type("50");
        Press(Qt::Key_Left);
        Type("20");
        Press(Qt::Key_Return);
        Page->Spline1->trigger();
    }

    // Grid numbers its points from 1 and the result counts from 0, so Column(gcX)[1] is the cell
    // of row 2. The length follows PointCount, so comparing with a list checks the number of rows
    // as well.
    Strings Column(int column) const {
        Strings cells;
        for (int r = 1; r <= Page->Grid.PointCount(); ++r) cells.push_back(Page->Grid.Cell(column, r));
        return cells;
    }
    std::string Listing() const { return Controls(*Cam).ProgramFile->toPlainText().toStdString(); }

    // Members are destroyed in reverse order, so the window goes before the settings, prompts and
    // directory it was given. Page and Law are borrowed pointers that the fixture never deletes.
    TMemorySettingsStore Settings;
    testing::TRecordingPrompts Prompts;
    QTemporaryDir Dir;
    std::unique_ptr<TCAM> Cam;
    TPiecewiseCurvePage* Page = nullptr;
    TPiecewiseCurve* Law = nullptr;
};

TEST_F(PiecewiseWindowTest, TypedSectorSurvivesSaveAndOpen) {
    EXPECT_EQ(Controls(*Cam).pnlSummary->text(), "Piecewise curve");
    TypeThreePoints();
    EXPECT_EQ(Column(gcX), (Strings{"0", "10", "20"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "100", "50"}));
    EXPECT_EQ(Page->Grid.Segments, (Strings{"S", "S"}));

    Cam->btnApplyClick();
    const TSector& applied = *Cam->Document().Profile.Sectors.Current;
    ASSERT_EQ(applied.PointCount(), 3);
    // Kept for the comparison after New and Open have replaced the document's contents.
    const TVector samples = applied.Samples[0];
    ASSERT_EQ(samples.size(), 101u);
    // The 101 samples span X from 0 to 20, so sample 50 lies at X = 10, where the second point has
    // Y = 100.
    EXPECT_NEAR(static_cast<double>(samples[50]), 100.0, 1e-9);  // the curve passes the points
    const std::string listing = Listing();
    EXPECT_NE(listing.find("TABLE("), std::string::npos);
    // Update's speeds are shown in the Speed column.
    const Strings speeds = Column(gcSpeed);
    // The table widget counts rows and columns from 0 and the grid model from 1, hence gcSpeed -
    // 1, while r already fits both the widget and the vector.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Page->StringGrid1->item(r, gcSpeed - 1)->text().toStdString(), speeds[r]);
    // Without this the loop above would also pass with both sides empty.
    EXPECT_FALSE(speeds[1].empty());

    ASSERT_TRUE(Cam->SaveAsClick());
    Cam->NewClick();
    EXPECT_EQ(Column(gcX), (Strings{"0", "0"}));  // a new sector shows the default points
    Cam->OpenClick();

    ASSERT_EQ(Cam->Document().Profile.Sectors.SectorCount, 1);
    const TSector& opened = *Cam->Document().Profile.Sectors.Current;
    ASSERT_EQ(opened.ProfileClass, pcPiecewise);
    ASSERT_EQ(Cam->VisiblePage(), Page);
    EXPECT_EQ(Column(gcX), (Strings{"0", "10", "20"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "100", "50"}));
    EXPECT_EQ(Page->Grid.Segments, (Strings{"S", "S"}));
    ASSERT_EQ(opened.PointCount(), 3);
    // The loop stops before the last point, which starts no segment, so it checks two points here.
    // Kind 2 is what the grid shows as S.
    for (const TPointNode* p = opened.Points; p->Next; p = p->Next) EXPECT_EQ(p->SegmentKind, 2);
    // Compared exactly, without a tolerance: the points read from the file have to solve to the
    // very same curve.
    EXPECT_EQ(opened.Samples[0], samples);
    EXPECT_EQ(Listing(), listing);
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(PiecewiseWindowTest, PointsTypedButNotAppliedAreNotThrownAwayWithoutAsking) {
    // Saved as it stands: nothing to ask.
    Cam->btnApplyClick();
    ASSERT_TRUE(Cam->SaveAsClick());
    EXPECT_FALSE(Page->HasUnappliedEdits());
    Cam->NewClick();
    EXPECT_TRUE(Prompts.Questions.empty());

    // Typed only: New asks, and Yes saves what was typed (into the file the first
    // New left as the target, once that is agreed to as well).
    TypeThreePoints();
    EXPECT_TRUE(Page->HasUnappliedEdits());
    // The answers are used in the order of the questions: the first Yes agrees to save, the second
    // to replace the existing file.
    Prompts.Answers = {TPromptResult::Yes, TPromptResult::Yes};
    Cam->NewClick();
    ASSERT_EQ(Prompts.Questions.size(), 2u);
    EXPECT_EQ(Prompts.Questions[0].Text,
              "Save changes to " + Dir.filePath("piecewise.bas").toStdString() + "?");
    EXPECT_EQ(Prompts.Questions[1].Text,
              "Replace the profile in " + Dir.filePath("piecewise.bas").toStdString() + "?");
    // No Apply was clicked after the typing, so three points read back from the file show that the
    // save itself took them from the grid.
    Cam->OpenClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.Current->PointCount(), 3);
    EXPECT_EQ(Column(gcY), (Strings{"0", "100", "50"}));
    EXPECT_FALSE(Page->HasUnappliedEdits());
}

TEST_F(PiecewiseWindowTest, EditMenuCopiesAndPastesPointRowsWhileTheGridHasFocus) {
    EXPECT_FALSE(Controls(*Cam).Copy1->isEnabled());
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Controls(*Cam).Copy1->isEnabled());
    EXPECT_TRUE(Controls(*Cam).Paste1->isEnabled());
    QGuiApplication::clipboard()->setText("5\t6\r\n7\t8\r\n");
    // Pasting starts at row 2: the first pasted line overwrites the second default point and the
    // second line adds a row, which gives X 0, 5, 7.
    Page->MoveTo(gcX, 2);
    Controls(*Cam).Paste1->trigger();
    EXPECT_EQ(Column(gcX), (Strings{"0", "5", "7"}));
    // The range is top, left, bottom, right, counted from 0: table rows 1 and 2 and columns 0 and
    // 1 are the X and Y cells of grid rows 2 and 3.
    Page->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    Controls(*Cam).Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "5\t6\r\n7\t8\r\n");
    Controls(*Cam).ProgramFile->setFocus();  // straight from the grid to the listing
    QApplication::processEvents();
    EXPECT_TRUE(Controls(*Cam).Copy1->isEnabled());
    Page->StringGrid1->setFocus();
    Controls(*Cam).btnApply->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Controls(*Cam).Copy1->isEnabled());
    EXPECT_FALSE(Controls(*Cam).Paste1->isEnabled());
}

TEST_F(PiecewiseWindowTest, PressOnTheSectorViewSelectsTheSegmentAndColoursIt) {
    TypeThreePoints();
    Cam->btnApplyClick();
    // Starts on another row, so that row 2 below can only come from the press.
    Page->MoveTo(gcX, 1);
    QWidget* box = Controls(*Cam).ProfileBox;
    const int width = box->width();
    // The plot leaves 40 pixels free on each side; a box of 80 pixels or less would have no plot
    // to press on.
    ASSERT_GT(width, 80);
    // A quarter of the plot: inside the first segment, which ends at point 1.
    const QPointF at(40 + (width - 80) / 4.0, box->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    // A segment is selected through its end point. With X from 0 to 20, a quarter of the plot is X
    // = 5, inside the segment from 0 to 10, so the row becomes 2 while SegmentRow, counted from 0,
    // gives 0.
    EXPECT_EQ(Page->Row(), 2);
    EXPECT_EQ(Page->Grid.CurrentRow, 2);
    EXPECT_EQ(Page->SegmentRow(), 0);
    // The second argument is a fraction of the plot: 0.25 falls in the selected segment and is
    // red, 0.75 is X = 15 in the other segment and is yellow. The white passed in is returned for
    // neither.
    EXPECT_EQ(Law->PlotColor(clWhite, 0.25L), clRed);
    EXPECT_EQ(Law->PlotColor(clWhite, 0.75L), clYellow);
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

TEST_F(PiecewiseWindowTest, ApplyWithXOutOfOrderTellsThePageUser) {
    // X runs 0, 10, 5, so the third point breaks the strictly rising order.
    QGuiApplication::clipboard()->setText("0\t0\r\n10\t5\r\n5\t7\r\n");
    Page->MoveTo(gcX, 1);
    Page->Paste();
    Cam->btnApplyClick();
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "All X values must be strictly greater than the previous value");
    EXPECT_EQ(Prompts.Messages[0].Caption, "Piecewise curve");
    // The speeds of the first Apply (the two default points) stay; none is written.
    EXPECT_EQ(Column(gcSpeed), (Strings{"0", "0", ""}));
}

TEST_F(PiecewiseWindowTest, PointsOutOfXOrderAreNeverListedOrSavedWithTheOlderTable) {
    TypeThreePoints();
    Cam->btnApplyClick();
    ASSERT_TRUE(Cam->SaveAsClick());
    const std::string file = Dir.filePath("piecewise.bas").toStdString();
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    // Written straight into the model, so ShowGrid is needed to bring the table widget into line.
    // X is now 0, 10, 5.
    Page->Grid.SetCell(gcX, 3, "5");
    Page->ShowGrid();
    Cam->btnApplyClick();
    EXPECT_EQ(Listing().find("TABLE("), std::string::npos) << Listing();
    // The points are still listed as typed although no table is. Points count from 0 here, so
    // Segment=2 is grid row 3 with X 5 and Y 50.
    EXPECT_NE(Listing().find("'->Segment=2;5;50;;"), std::string::npos) << Listing();
    // Apply has already reported the bad order; clearing its message lets the count below cover
    // the save alone.
    Prompts.Messages.clear();
    EXPECT_FALSE(Cam->SaveClick());
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "Cannot save \"" + file +
                  "\": Sector 1 cannot be written: its X values are out of order (All X values must be "
                  "strictly greater than the previous value)");
    // Opening the file again reads it from the start, so the whole content is compared with the
    // bytes taken before the refused save.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

TEST_F(PiecewiseWindowTest, HundredsOfPastedPointsSurviveApplySaveAndOpen) {
    QString text;
    // X is 2 * i, strictly rising from 0 to 598, while Y jumps about between 0 and 49: 0, 37, 24
    // and so on. The two empty fields leave force and speed blank, and the last one makes the
    // segment a spline.
    for (int i = 0; i < 300; ++i) text += QString("%1\t%2\t\t\tS\n").arg(i * 2).arg((i * 37) % 50);
    QGuiApplication::clipboard()->setText(text);
    Page->MoveTo(gcX, 1);
    Page->Paste();
    ASSERT_EQ(Page->Grid.PointCount(), 300);
    Cam->btnApplyClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.Current->PointCount(), 300);
    const TVector samples = Cam->Document().Profile.Sectors.Current->Samples[0];
    const auto rows = Page->Grid.Rows;
    const auto segments = Page->Grid.Segments;

    ASSERT_TRUE(Cam->SaveAsClick());
    Cam->NewClick();
    Cam->OpenClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.Current->PointCount(), 300);
    EXPECT_EQ(Cam->Document().Profile.Sectors.Current->Samples[0], samples);
    EXPECT_EQ(Page->Grid.Segments, segments);
    for (int r = 1; r <= 300; ++r) {
        // Rows is indexed by the same row number as Cell, so r needs no shift. ASSERT stops at the
        // first differing row instead of reporting hundreds.
        ASSERT_EQ(Page->Grid.Cell(gcX, r), rows[r][gcX]) << r;
        ASSERT_EQ(Page->Grid.Cell(gcY, r), rows[r][gcY]) << r;
    }
    EXPECT_TRUE(Prompts.Messages.empty());
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

// Every way of leaving the sector and coming back keeps the points typed into it;
// they are the sector's once an Apply of it has run.
struct TLeaveCase {
    // Becomes part of the gtest test name, so it has to be unique and made of letters and digits.
    const char* Name;
    // May be null when a case needs no preparation; the test checks before calling it.
    std::function<void(PiecewiseWindowTest&)> Prepare;  // before the points are typed
    // Has to end on the sector and page it started from, as the test checks both next. A failed
    // ASSERT inside it leaves only the lambda, and the test goes on.
    std::function<void(PiecewiseWindowTest&)> LeaveAndReturn;
};

class PiecewiseLeaveTest : public PiecewiseWindowTest,
                           public ::testing::WithParamInterface<TLeaveCase> {};

// The position is a fraction of the box width: with the two sectors used here, 0.25 hits the first
// and 0.75 the second.
void PressOnCompleteProfile(TCAM& cam, double fraction) {
    QWidget* box = Controls(cam).CompleteProfileBox;
    const QPointF at(box->width() * fraction, box->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

// Changes the document behind the window's back, so RefreshSectorView has to follow. MoveTo(1)
// leaves the first sector current, the one the points are then typed into.
void AddSecondSector(PiecewiseWindowTest& t) {
    TSectors& s = t.Cam->Document().Profile.Sectors;
    s.InsertSectorAfter();
    s.MoveTo(1);
    t.Cam->RefreshSectorView();
    t.Cam->btnApplyClick();
}

TEST_P(PiecewiseLeaveTest, KeepsTheTypedPointsInTheirSector) {
    if (GetParam().Prepare) GetParam().Prepare(*this);
    // Read after Prepare, which may change the current sector. The address is kept rather than the
    // number, because a sector inserted in front shifts the numbers.
    TSectorList* typedFor = Cam->Document().Profile.Sectors.Current;
    TypeThreePoints();
    GetParam().LeaveAndReturn(*this);

    ASSERT_EQ(Cam->Document().Profile.Sectors.Current, typedFor);
    ASSERT_EQ(Cam->VisiblePage(), Page);
    EXPECT_EQ(Column(gcX), (Strings{"0", "10", "20"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "100", "50"}));
    EXPECT_EQ(Page->Grid.Segments, (Strings{"S", "S"}));
    Cam->btnApplyClick();
    ASSERT_EQ(typedFor->PointCount(), 3);
    EXPECT_EQ(typedFor->Points->Next->Y, 100);
    EXPECT_NE(Listing().find("'->Segment=1;10;100;;S"), std::string::npos);
    EXPECT_FALSE(Page->HasUnappliedEdits());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PiecewiseLeaveTest,
    ::testing::Values(
        TLeaveCase{"NextCreatesASectorThenPrevious", nullptr,
                   [](PiecewiseWindowTest& t) {
                       t.Prompts.Answers = {TPromptResult::Yes};
                       t.Cam->NextClick();
                       ASSERT_EQ(t.Cam->Document().Profile.Sectors.CurrentNumber, 2);
                       t.Cam->PreviousClick();
                   }},
        TLeaveCase{"PreviousCreatesASectorThenNext", nullptr,
                   [](PiecewiseWindowTest& t) {
                       t.Prompts.Answers = {TPromptResult::Yes};
                       t.Cam->PreviousClick();
                       // The new sector goes in front and the typed one becomes number 2, so the
                       // count is checked here and Next is the way back.
                       ASSERT_EQ(t.Cam->Document().Profile.Sectors.SectorCount, 2);
                       t.Cam->NextClick();
                   }},
        TLeaveCase{"ClickOnTheCompleteProfile", AddSecondSector,
                   [](PiecewiseWindowTest& t) {
                       Controls(*t.Cam).pcProfilePages->setCurrentIndex(1);
                       // Lets the newly shown page be laid out first, since the press position is
                       // computed from the box's size.
                       QApplication::processEvents();
                       PressOnCompleteProfile(*t.Cam, 0.75);
                       ASSERT_EQ(t.Cam->Document().Profile.Sectors.CurrentNumber, 2);
                       PressOnCompleteProfile(*t.Cam, 0.25);
                   }},
        TLeaveCase{"DeleteOfTheNextSector", AddSecondSector,
                   [](PiecewiseWindowTest& t) {
                       t.Cam->NextClick();
                       t.Prompts.Answers = {TPromptResult::Yes};
                       t.Cam->DeleteClick();
                   }},
        TLeaveCase{"ClassChangeAndBack", nullptr,
                   [](PiecewiseWindowTest& t) {
                       for (int chosen : {int(pcSin), int(pcPiecewise)}) {
                           t.Cam->ChooseClass = [chosen](int& classIndex, int&) {
                               classIndex = chosen;
                               return true;
                           };
                           t.Cam->Setcurveclass1Click();
                           // The piecewise page has to be gone after the sine class is chosen and
                           // back, as the same object, after the second choice.
                           EXPECT_EQ(t.Cam->VisiblePage() == t.Page, chosen == pcPiecewise);
                       }
                   }},
        TLeaveCase{"ZoomOnTheSectorView", nullptr,
                   [](PiecewiseWindowTest& t) { Controls(*t.Cam).Zoomin1->trigger(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PiecewiseWindowTest, PointsKeptInAnotherSectorAreAskedForAndSaved) {
    AddSecondSector(*this);
    ASSERT_TRUE(Cam->SaveAsClick());
    TypeThreePoints();
    Cam->NextClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.CurrentNumber, 2);
    Prompts.Answers = {TPromptResult::Yes};
    Cam->NewClick();
    // One question is enough here: SaveAsClick already made this file the profile's own, so
    // replacing it is not asked about.
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    Cam->OpenClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.SectorCount, 2);
    EXPECT_EQ(Column(gcY), (Strings{"0", "100", "50"}));
    // Asks the sector itself, not the page, whether typed points are still waiting for an Apply.
    EXPECT_FALSE(TPiecewiseCurve::HasUnappliedPoints(Cam->Document().Profile.Sectors.First));
}

TEST_F(PiecewiseWindowTest, CompleteListingSolvesPointsKeptInASectorNotShown) {
    Controls(*Cam).CompleteProgramList1->trigger();
    AddSecondSector(*this);
    TypeThreePoints();
    Cam->NextClick();
    ASSERT_EQ(Cam->Document().Profile.Sectors.CurrentNumber, 2);
    // No Apply has run since the typing and sector 2 is on screen, so these points can only come
    // from what was kept for sector 1.
    EXPECT_NE(Listing().find("'->Segment=1;10;100;;S"), std::string::npos);
    // Building the listing has also put the three points into the sector itself.
    EXPECT_EQ(Cam->Document().Profile.Sectors.First->PointCount(), 3);
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

// Apply's key leaves the focus in the field, as every shortcut does; the value being
// typed is still the one listed.
TEST_F(PiecewiseWindowTest, AltATakesTheValueBeingTyped) {
    // Sends Alt+A to whatever has the focus, then polls the listing for up to two seconds while
    // events are processed. Returns false if the text never appears.
    const auto altA = [this](const std::string& expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        return QTest::qWaitFor([&] { return Listing().find(expected) != std::string::npos; }, 2000);
    };
    Page->StringGrid1->setFocus();
    Page->MoveTo(gcY, 2);
    QApplication::processEvents();
    Type("100");
    // No Return was typed, so the cell's editor must still be open; otherwise the test would not
    // cover a value in the middle of being typed.
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_TRUE(altA("'->Segment=1;0;100;;"));
    EXPECT_EQ(Cam->Document().Profile.Sectors.Current->Points->Next->Y, 100);

    Prompts.Answers = {TPromptResult::Yes};
    Cam->NextClick();
    // Next has created a sector with a page of another class, and its distance field is found by
    // object name; findChild gives null if there is none.
    auto* distance = Cam->VisiblePage()->findChild<QLineEdit*>("edtDistance");
    ASSERT_NE(distance, nullptr);
    distance->setFocus();
    distance->setText("250");
    EXPECT_TRUE(altA("'->MoveDistance=250"));
    EXPECT_EQ(QApplication::focusWidget(), distance);
}

}  // namespace
}  // namespace pravix
