/*
 * Drives the pages for the six closed-form curve classes through live Qt widgets and checks what
 * reaches the sector, which message is prompted and where the focus ends up. Most tests build a
 * host that ties one sector, one page, a recording prompt object and a spare edit together. They
 * adjust the sector, have the page show it, type or click, and then read the sector and the
 * recorded messages. Order matters: an edit usually commits when it loses the focus, so its tab
 * has to be in front and the edit focused before the text is set and left. The later tests swap
 * the recorder for real message boxes and call the page factory directly.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "document/CurveClasses.h"
#include "editors/ClosedFormPages.h"
#include "editors/CurvePages.h"
#include "qtplatform/QtPrompts.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

using testing::TRecordingPrompts;

// A window holding one page, a summary label and a spare edit that takes the focus
// when the test leaves a control.
class PageHost {
public:
    // The C locale fixes the decimal point, so texts such as "-2.5e1" and "123.456" read the same
    // on any machine. ProfileClass is set after the defaults so that they cannot overwrite it. The
    // law is pointed at the host's own Sector, which is why tests can change Sector directly, call
    // Show and later read back what the page stored.
    explicit PageHost(int classIndex) {
        QLocale::setDefault(QLocale::c());
        SetSectorDefaults(Sector);
        Sector.ProfileClass = classIndex;
        Laws[classIndex].Sector = &Sector;
        Window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(Window.get());
        // The cast is unchecked, so the host may only be built with one of the classes in
        // ClosedFormClasses. CurvePageFactoryTest confirms with qobject_cast that the factory
        // returns this page type for them.
        Page = static_cast<TClosedFormPage*>(
            CreateCurvePage(classIndex, Laws[classIndex], Prompts, Window.get()));
        Summary = new QLabel(Window.get());
        Page->SummaryPanel = Summary;
        Elsewhere = new QLineEdit(Window.get());
        column->addWidget(Page);
        column->addWidget(Summary);
        column->addWidget(Elsewhere);
        // Qt gives a widget the keyboard focus only inside a shown, active window. Without these
        // steps hasFocus() would stay false and no edit would notice being left.
        Window->show();
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
        QApplication::processEvents();
    }

    TClosedFormPage& P() { return *Page; }
    TCurveClass& Law() { return Page->Law; }

    // Finds the edit by its object name. EXPECT is used because the ASSERT macros return void and
    // cannot stand in a function that returns a value, so a wrong name is reported here but the
    // caller still receives null.
    QLineEdit* Edit(const char* name) {
        auto* e = Page->findChild<QLineEdit*>(name);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }

    void Show() { Page->ShowSector(); }

    // Brings the control's tab to the front, as the user must before typing.
    void Reach(QWidget* control) {
        // A control on a tab page that is not in front is hidden and cannot take the focus. A
        // control outside the four tabs leaves the current tab as it is.
        for (QWidget* tab : {Page->tsMove, Page->tsTable, Page->tsCam, Page->tsCambox})
            if (tab->isAncestorOf(control)) Page->SinProfile->setCurrentWidget(tab);
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // The user types into an edit and then clicks elsewhere.
    void Type(const char* name, const QString& text) {
        // setText replaces the whole text at once and, unlike real key presses, does not emit
        // textEdited. Tests that depend on single keystrokes use SendKey instead.
        QLineEdit* e = Edit(name);
        Reach(e);
        e->setText(text);
        Leave();
    }
    void Leave() {
        // Moving the focus away is what makes the page read and check the edit. The event loop
        // then runs once so that queued work finishes; after a refused value the focus is back on
        // the edit by the time this returns.
        Elsewhere->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Laws, Sector and Prompts are declared before Window on purpose. Members are destroyed in
    // reverse order, so the window and its page go first, while the objects they were given still
    // exist.
    TCurveSet Laws;
    TSector Sector;
    TRecordingPrompts Prompts;
    std::unique_ptr<QWidget> Window;
    // This page and the two widgets below are children of Window, which deletes them. The pointers
    // are only for access and must not be deleted here.
    TClosedFormPage* Page = nullptr;
    QLabel* Summary = nullptr;
    QLineEdit* Elsewhere = nullptr;
};

// Expected caption of a class, used both as the message box caption and as the start of the
// summary title. A class outside the six yields an empty string.
const char* CaptionOf(int classIndex) {
    switch (classIndex) {
        case pcSin: return "Sin curve";
        case pcSinSpeed: return "Sin speed curve";
        case pcSinConst: return "Sin const curve";
        case pcOffsetSin: return "Offset sin curve";
        case pcOffsetSinSpeed: return "Offset sin speed curve";
        case pcOffsetSinSpeedConst: return "Offset sin speed const curve";
    }
    return "";
}

// Feeds the parameterised tests and the factory test. A class added here also needs a case in
// CaptionOf, or the comparisons would expect an empty caption.
constexpr int ClosedFormClasses[] = {pcSin,       pcSinSpeed,       pcSinConst,
                                     pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst};

// ---------------------------------------------------------------------------
// Every edit: what is stored and what is said when the user leaves it.

struct TEditCase {
    int ClassIndex;
    const char* Edit;
    // Runs on the sector before the page shows it, so the page is filled from the adjusted values.
    void (*Preset)(TSector&);
    const char* Text;
    long double TSector::*Field;  // nullptr: TableLength
    // Unreadable text leaves the old value, so this is then the default, such as 100 for "abc" in
    // a distance. A readable value that fails a range check is mostly stored all the same: "0"
    // gives 0 together with a message.
    long double Stored;           // the field afterwards
    const char* Message;          // "" for none
};

void NoPreset(TSector&) {}
// The Cam tab is visible only for move type 1, so the edits on it can be reached only with this
// preset.
void CamSector(TSector& s) {
    s.MoveType = 1;
}
void CamboxSector(TSector& s) {
    s.MoveType = 2;
}
// Link option 2 is what enables the start position edit. A disabled edit cannot take the focus, so
// nothing typed into it would be committed on leaving.
void StartOnPosition(TSector& s) {
    s.MoveType = 2;
    s.LinkOptions = 2;
}
// Makes a lead in of 70 pass its own limit but break the sum: 70 + 40 = 110.
void LeadOut40(TSector& s) {
    s.LeadOutPercent = 40;
}
// Leaves the full 100 to the lead in. Then 100 is accepted exactly at the limit, and 100.5 is
// refused by the limit on the single value.
void LeadOut0(TSector& s) {
    s.LeadOutPercent = 0;
}
// With an idle out of 80 the sum is 30 + 80 = 110, which is over the limit although both values
// are valid alone.
void IdleIn30(TSector& s) {
    s.IdleInPercent = 30;
}

class PageEditTest : public ::testing::TestWithParam<TEditCase> {};

TEST_P(PageEditTest, StoresReadableValuesAndNamesTheFailedCheck) {
    const TEditCase& c = GetParam();
    PageHost host(c.ClassIndex);
    c.Preset(host.Sector);
    host.Show();
    host.Type(c.Edit, QString::fromUtf8(c.Text));

    // The comparison is exact, so the page has to read text at long double precision. Where long
    // double is wider than double, "1e-3" read as a double would differ from 0.001L.
    const long double stored = c.Field ? host.Sector.*c.Field : host.Sector.TableLength;
    EXPECT_EQ(stored, c.Stored);
    if (*c.Message) {
        // Exactly one message is expected although the focus leaves the edit and comes back, since
        // that return must not start a second check. ASSERT stops the test before the list is
        // indexed.
        ASSERT_EQ(host.Prompts.Messages.size(), 1u);
        EXPECT_EQ(host.Prompts.Messages[0].Text, c.Message);
        EXPECT_EQ(host.Prompts.Messages[0].Caption, CaptionOf(c.ClassIndex));
        EXPECT_TRUE(host.Edit(c.Edit)->hasFocus()) << "focus returns to the edit";
        // The rejected text stays for the user to correct.
        EXPECT_EQ(host.Edit(c.Edit)->text(), QString::fromUtf8(c.Text));
    } else {
        // The streamed operand is evaluated only when the expectation fails, so Messages[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(host.Prompts.Messages.empty()) << host.Prompts.Messages[0].Text;
        EXPECT_TRUE(host.Elsewhere->hasFocus());
    }
}

// Short names for the member pointers keep the rows of the table below readable.
constexpr auto MD = &TSector::MoveDistance;
constexpr auto ED = &TSector::ExcitationDistance;
constexpr auto LI = &TSector::LeadInPercent;
constexpr auto LO = &TSector::LeadOutPercent;
constexpr auto II = &TSector::IdleInPercent;
constexpr auto IO = &TSector::IdleOutPercent;
constexpr auto LD = &TSector::LinkDistance;
constexpr auto LS = &TSector::LinkSpeed;
constexpr auto SP = &TSector::StartPosition;

// The speed pages check the sum of base and excitation, 100 and 50 by default. A base of -100
// gives -50 and an excitation of -100 gives 0; both are refused because the total has to be above
// 0. For percentages the limit of the single value wins over the sum: a lead out of 101 is
// reported as over 100, not as a sum that is too large. The table point count is the exception to
// storing refused values: 1 and -4 are kept, 100001 is not.
INSTANTIATE_TEST_SUITE_P(
    Checks, PageEditTest,
    ::testing::Values(
        TEditCase{pcSin, "edtDistance", NoPreset, "250", MD, 250, ""},
        TEditCase{pcSin, "edtDistance", NoPreset, " -2.5e1 ", MD, -25, ""},
        TEditCase{pcSin, "edtDistance", NoPreset, "0", MD, 0, "Distance must not be 0"},
        TEditCase{pcSin, "edtDistance", NoPreset, "abc", MD, 100, "Invalid character"},
        TEditCase{pcSin, "edtDistance", NoPreset, "", MD, 100, "Invalid character"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "2", nullptr, 2, ""},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "1", nullptr, 1,
                  "TablePoints must be greater than 1"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "-4", nullptr, -4,
                  "TablePoints must be greater than 1"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "abc", nullptr, 101, "Invalid character"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "50.5", nullptr, 101, "Invalid character"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "3000000000", nullptr, 101,
                  "Invalid character"},
        TEditCase{pcSin, "edtTablePoints", NoPreset, "100000", nullptr, 100000, ""},
        // Refused, not kept: a count this large would hang every repaint.
        TEditCase{pcSin, "edtTablePoints", NoPreset, "100001", nullptr, 101,
                  "TablePoints must be less than or equal to 100000"},
        TEditCase{pcSin, "edtCamLinkDistance", CamSector, "0", LD, 0,
                  "Link distance must be greater than 0"},
        TEditCase{pcSin, "edtCamAxisSpeed", CamSector, "-5", LS, -5,
                  "Axis speed must be greater than 0"},
        TEditCase{pcSin, "edtCamAxisSpeed", CamSector, "12345", LS, 12345, ""},
        TEditCase{pcSin, "edtCamboxLinkDistance", CamboxSector, "-1", LD, -1,
                  "Link distance must be greater than 0"},
        TEditCase{pcSin, "edtStartPosition", StartOnPosition, "-7.5", SP, -7.5L, ""},
        TEditCase{pcSin, "edtStartPosition", StartOnPosition, "x", SP, 0, "Invalid character"},
        TEditCase{pcSinSpeed, "edtBase", NoPreset, "-100", MD, -100,
                  "The total distance must be greater than 0"},
        TEditCase{pcSinSpeed, "edtExcitation", NoPreset, "-100", ED, -100,
                  "The total distance must be greater than 0"},
        TEditCase{pcSinSpeed, "edtExcitation", NoPreset, "1e-3", ED, 0.001L, ""},
        TEditCase{pcSinConst, "edtDistance", NoPreset, "0", MD, 0, "Distance must not be 0"},
        TEditCase{pcSinConst, "edtLeadIn", LeadOut40, "70", LI, 70,
                  "Lead out + Lead In percentage must be less than or equal to 100"},
        TEditCase{pcSinConst, "edtLeadIn", LeadOut0, "100", LI, 100, ""},
        TEditCase{pcSinConst, "edtLeadIn", NoPreset, "-1", LI, -1,
                  "Lead in percentage must be greater than or equal to 0"},
        TEditCase{pcSinConst, "edtLeadIn", LeadOut0, "100.5", LI, 100.5L,
                  "Lead in percentage must be less than or equal to 100"},
        TEditCase{pcSinConst, "edtLeadOut", NoPreset, "80", LO, 80,
                  "Lead out + Lead in percentage must be less than or equal to 100"},
        TEditCase{pcSinConst, "edtLeadOut", NoPreset, "-0.1", LO, -0.1L,
                  "Lead out percentage must be greater than or equal to 0"},
        TEditCase{pcSinConst, "edtLeadOut", NoPreset, "101", LO, 101,
                  "Lead out percentage must be less than or equal to 100"},
        TEditCase{pcOffsetSin, "edtDistance", NoPreset, "0", MD, 0, "Distance must not be 0"},
        TEditCase{pcOffsetSin, "edtLeadOut", NoPreset, "70", LO, 70, ""},
        TEditCase{pcOffsetSinSpeed, "edtBaseDistance", NoPreset, "-50", MD, -50,
                  "The total distance must be greater than 0"},
        TEditCase{pcOffsetSinSpeed, "edtExcitationDistance", NoPreset, "abc", ED, 50,
                  "Invalid character"},
        TEditCase{pcOffsetSinSpeed, "edtLeadIn", NoPreset, "71", LI, 71,
                  "Lead out + Lead In percentage must be less than or equal to 100"},
        TEditCase{pcOffsetSinSpeedConst, "edtIdleOut", IdleIn30, "80", IO, 80,
                  "Idle out + Idle in percentage must be less than or equal to 100"},
        TEditCase{pcOffsetSinSpeedConst, "edtIdleOut", NoPreset, "-1", IO, -1,
                  "Idle out percentage must be greater than or equal to 0"},
        TEditCase{pcOffsetSinSpeedConst, "edtIdleOut", NoPreset, "150", IO, 150,
                  "Idle out percentage must be less than or equal to 100"},
        TEditCase{pcOffsetSinSpeedConst, "edtLeadOut", NoPreset, "70", LO, 70, ""},
        TEditCase{pcOffsetSinSpeedConst, "edtExcitationDistance", NoPreset, "-100", ED, -100,
                  "The total distance must be greater than 0"}));

// ---------------------------------------------------------------------------

class EveryPageTest : public ::testing::TestWithParam<int> {};

// Runs the EveryPageTest bodies below once for each closed-form class, with the class index as the
// parameter.
INSTANTIATE_TEST_SUITE_P(Classes, EveryPageTest, ::testing::ValuesIn(ClosedFormClasses));

// Compares field by field with exact equality, so even a rounding difference from a trip through
// an edit's text is caught. A new sector field that the pages can change needs a line here, or the
// tests would not notice it being altered.
void ExpectSameSector(const TSector& a, const TSector& b) {
    EXPECT_EQ(a.MoveType, b.MoveType);
    EXPECT_EQ(a.TableLength, b.TableLength);
    EXPECT_EQ(a.LinkAxis, b.LinkAxis);
    EXPECT_EQ(a.MoveAxis, b.MoveAxis);
    EXPECT_EQ(a.OutputType, b.OutputType);
    EXPECT_EQ(a.LinkOptions, b.LinkOptions);
    EXPECT_EQ(a.LinkRepeat, b.LinkRepeat);
    EXPECT_EQ(a.LinkDistance, b.LinkDistance);
    EXPECT_EQ(a.LinkSpeed, b.LinkSpeed);
    EXPECT_EQ(a.StartPosition, b.StartPosition);
    EXPECT_EQ(a.MoveDistance, b.MoveDistance);
    EXPECT_EQ(a.ExcitationDistance, b.ExcitationDistance);
    EXPECT_EQ(a.LeadInPercent, b.LeadInPercent);
    EXPECT_EQ(a.LeadOutPercent, b.LeadOutPercent);
    EXPECT_EQ(a.IdleInPercent, b.IdleInPercent);
    EXPECT_EQ(a.IdleOutPercent, b.IdleOutPercent);
}

TEST_P(EveryPageTest, ShowingAndTabbingThroughNeverChangesTheSector) {
    PageHost host(GetParam());
    // Values the checks reject and values the display rounds, one sector after
    // another as the window shows them.
    TSector odd;
    odd.ProfileClass = GetParam();
    // Move type 2 with both axes set to 3 is the combination that the axis check refuses. A table
    // length of 1, a link distance of 0 and a lead out of 140 likewise break the checks made on
    // leaving an edit.
    odd.MoveType = 2;
    odd.TableLength = 1;
    odd.MoveAxis = 3;
    odd.LinkAxis = 3;
    odd.OutputType = 1;
    odd.LinkOptions = 2;
    odd.LinkRepeat = true;
    odd.LinkDistance = 0;
    odd.LinkSpeed = -1;
    odd.StartPosition = 1.23456789L;
    odd.MoveDistance = 123.456L;
    odd.ExcitationDistance = -500;
    odd.LeadInPercent = 70.123456L;
    odd.LeadOutPercent = 140;
    odd.IdleInPercent = -3;
    odd.IdleOutPercent = 99.99999L;
    // The defaults are shown first so that the second Show has to change almost every control. If
    // filling a control were taken for user input, values would be written back into the sector
    // here.
    host.Show();
    host.Sector = odd;
    host.Show();
    ExpectSameSector(host.Sector, odd);
    // A control left with blocked signals would look normal but ignore later input without a word.
    for (QWidget* w : host.P().findChildren<QWidget*>())
        EXPECT_FALSE(w->signalsBlocked()) << w->objectName().toStdString();

    // Leaving every edit and list without typing keeps the precise values: the
    // edits show no more digits than a file keeps.
    for (QWidget* tab : {host.P().tsMove, host.P().tsTable, host.P().tsCam, host.P().tsCambox}) {
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
            // Disabled controls cannot take the focus, so there is no leaving to test.
            if (!w->isEnabled()) continue;
            host.Reach(w);
            host.Leave();
        }
    }
    ExpectSameSector(host.Sector, odd);
    // The one list left that was just set equal is the only thing worth a word.
    for (const auto& m : host.Prompts.Messages)
        EXPECT_EQ(m.Text, "Link axis must be different to move axis");
    // The speed classes show the sum in this edit: 123.456 + (-500) = -376.544. The other classes
    // show the move distance itself. The values appear although the checks would refuse them.
    EXPECT_EQ(host.Edit("edtDistance")->text(),
              GetParam() == pcSin || GetParam() == pcSinConst || GetParam() == pcOffsetSin
                  ? "123.456"
                  : "-376.544");
    EXPECT_EQ(host.Edit("edtTablePoints")->text(), "1");
    EXPECT_EQ(host.Edit("edtStartPosition")->text(), "1.23456789");
}

TEST_P(EveryPageTest, TitleAndTabsFollowTheMoveType) {
    PageHost host(GetParam());
    const std::string caption = CaptionOf(GetParam());
    auto title = [&] { return host.Summary->text().toStdString(); };
    auto tabShown = [&](QWidget* tab) {
        return host.P().SinProfile->isTabVisible(host.P().SinProfile->indexOf(tab));
    };
    // Before anything is shown all four tabs are there.
    for (QWidget* tab : {host.P().tsMove, host.P().tsTable, host.P().tsCam, host.P().tsCambox})
        EXPECT_TRUE(tabShown(tab));
    // Tab pages are looked up by widget and not by index, because the page for pcSinConst opens on
    // the Table tab and the others on the Move tab.
    EXPECT_EQ(host.P().SinProfile->currentWidget(),
              GetParam() == pcSinConst ? host.P().tsTable : host.P().tsMove);

    // The spelling in the title depends on the route: showing a sector writes "Cam" or "Cambox",
    // while clicking a button writes "CAM" or "CAMBOX". Both routes are compared literally.
    host.Sector.MoveType = 1;
    host.Show();
    EXPECT_EQ(title(), caption + ": Cam");
    EXPECT_TRUE(tabShown(host.P().tsCam));
    EXPECT_FALSE(tabShown(host.P().tsCambox));
    EXPECT_TRUE(host.P().cbMoveAxis->isEnabled());
    EXPECT_TRUE(host.Law().Shown);

    // Without a move there is no move axis to choose, so the list is disabled and both move tabs
    // disappear. The click also stores the type at once, with no need to leave a control.
    host.P().btnNoMove->click();
    EXPECT_EQ(host.Sector.MoveType, 0);
    EXPECT_EQ(title(), caption);
    EXPECT_FALSE(tabShown(host.P().tsCam));
    EXPECT_FALSE(tabShown(host.P().tsCambox));
    EXPECT_FALSE(host.P().cbMoveAxis->isEnabled());

    host.P().btnCam->click();
    EXPECT_EQ(host.Sector.MoveType, 1);
    EXPECT_EQ(title(), caption + ": CAM");

    host.P().btnCambox->click();
    EXPECT_EQ(host.Sector.MoveType, 2);
    EXPECT_EQ(title(), caption + ": CAMBOX");
    EXPECT_FALSE(tabShown(host.P().tsCam));
    EXPECT_TRUE(tabShown(host.P().tsCambox));
    EXPECT_TRUE(host.P().cbMoveAxis->isEnabled());

    host.Show();
    EXPECT_EQ(title(), caption + ": Cambox");

    // MOVEPOLY, kept from a piecewise sector given this class, has no button here:
    // none stays selected from the sector before, no move tab is shown, and the
    // title says what the sector holds.
    host.Sector.MoveType = 3;
    // A foreign title is planted so that the check below proves that Show rewrites the label.
    host.Summary->setText("Piecewise curve: Movepoly");
    host.Show();
    // Radio buttons are exclusive by default, and then setChecked(false) does not clear the one
    // that is on. Ending with none selected therefore takes more than unchecking each button.
    for (QRadioButton* b : {host.P().btnNoMove, host.P().btnCam, host.P().btnCambox})
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_FALSE(tabShown(host.P().tsCam));
    EXPECT_FALSE(tabShown(host.P().tsCambox));
    EXPECT_TRUE(host.P().cbMoveAxis->isEnabled());
    EXPECT_EQ(title(), caption + ": Movepoly");
    EXPECT_EQ(host.Sector.MoveType, 3);
    EXPECT_TRUE(host.Prompts.Messages.empty());
    // From the state with no button selected, a click must still choose a type and bring its tab
    // back.
    host.P().btnCam->click();
    EXPECT_EQ(host.Sector.MoveType, 1);
    EXPECT_TRUE(tabShown(host.P().tsCam));
}

TEST(SpeedPagesTest, TotalDistanceLooksReadOnlyAndTabGoesPast) {
    for (int classIndex : {pcSinSpeed, pcOffsetSinSpeed, pcOffsetSinSpeedConst}) {
        SCOPED_TRACE(classIndex);
        PageHost host(classIndex);
        host.Show();
        QLineEdit* total = host.P().edtDistance;
        ASSERT_TRUE(total->isReadOnly());
        // The edit's base colour equals the window's background, so the field does not look like
        // one that accepts typing.
        EXPECT_EQ(total->palette().color(QPalette::Base),
                  total->palette().color(QPalette::Window));
        QLineEdit* above =
            host.Edit(classIndex == pcSinSpeed ? "edtExcitation" : "edtExcitationDistance");
        host.Reach(above);
        QTest::keyClick(above, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), total);
        // Guards the check above: if the Tab key moved nothing, the focus would still be on the
        // edit above and the first expectation would pass for the wrong reason.
        EXPECT_NE(QApplication::focusWidget(), above);
    }
}

TEST_P(EveryPageTest, AxisListsHoldSixteenAxesHoweverOftenFilled) {
    PageHost host(GetParam());
    // Filling has to replace the old entries. If it only appended, the count would grow by 16 with
    // each call.
    host.P().FillAxisLists();
    host.P().FillAxisLists();
    for (QComboBox* list : {host.P().cbMoveAxis, host.P().cbLinkAxis}) {
        ASSERT_EQ(list->count(), 16);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(list->itemText(i), QString::number(i));
    }
    // Emptying and refilling a combo box changes its current index. None of those changes may
    // reach the sector, which keeps its axes 0 and 1.
    EXPECT_EQ(host.Sector.MoveAxis, 0);
    EXPECT_EQ(host.Sector.LinkAxis, 1);
}

TEST_P(EveryPageTest, EqualAxesAreRefusedOnlyForCambox) {
    PageHost host(GetParam());
    // A reference to the live list, so the sizes checked below include messages added later.
    const auto& said = host.Prompts.Messages;
    host.Sector.MoveType = 1;
    host.Sector.MoveAxis = 3;
    host.Show();
    host.Reach(host.P().cbLinkAxis);
    host.P().cbLinkAxis->setCurrentIndex(3);  // as the user picks it
    EXPECT_EQ(host.Sector.LinkAxis, 3);
    EXPECT_TRUE(said.empty()) << "CAM may link to its own axis";
    // The axes are made different again before the switch to CAMBOX, so that the click itself has
    // nothing to refuse.
    host.P().cbLinkAxis->setCurrentIndex(4);

    host.P().btnCambox->click();
    EXPECT_TRUE(said.empty());
    host.P().cbLinkAxis->setCurrentIndex(3);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Text, "Link axis must be different to move axis");
    EXPECT_EQ(said[0].Caption, CaptionOf(GetParam()));
    EXPECT_EQ(host.Sector.LinkAxis, 3) << "kept although refused";
    EXPECT_TRUE(host.P().cbLinkAxis->hasFocus());

    // Leaving right after the warning does not repeat it.
    host.Reach(host.P().cbMoveAxis);
    EXPECT_EQ(said.size(), 1u);
    // Choosing the index that is already current emits no change signal, so the list first moves
    // to 5, which differs from link axis 3 and is accepted. Going back to 3 is then a real change
    // and brings the second warning.
    host.P().cbMoveAxis->setCurrentIndex(5);
    host.P().cbMoveAxis->setCurrentIndex(3);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1].Text, "Link axis must be different to move axis");
    EXPECT_EQ(host.Sector.MoveAxis, 3);
    EXPECT_TRUE(host.P().cbMoveAxis->hasFocus());
}

// The equal axes come from the sector and not from a choice, so nothing has warned about them yet.
// The three sine pages then complain when the list is left; the three offset pages check only when
// the choice changes.
TEST_P(EveryPageTest, LeavingAListChecksItOnlyOnTheSinePages) {
    PageHost host(GetParam());
    host.Sector.MoveType = 2;
    host.Sector.MoveAxis = 5;
    host.Sector.LinkAxis = 5;
    host.Show();
    host.Reach(host.P().cbLinkAxis);
    host.Leave();
    const bool checksOnLeave =
        GetParam() == pcSin || GetParam() == pcSinSpeed || GetParam() == pcSinConst;
    ASSERT_EQ(host.Prompts.Messages.size(), checksOnLeave ? 1u : 0u);
    if (checksOnLeave) {
        EXPECT_TRUE(host.P().cbLinkAxis->hasFocus());
    }
}

TEST_P(EveryPageTest, OpeningAnAxisListChecksNothing) {
    const bool checksOnLeave =
        GetParam() == pcSin || GetParam() == pcSinSpeed || GetParam() == pcSinConst;
    for (bool link : {false, true}) {
        PageHost host(GetParam());
        host.Sector.MoveType = 2;
        host.Sector.MoveAxis = 5;
        host.Sector.LinkAxis = 5;
        host.Show();
        QComboBox* list = link ? host.P().cbLinkAxis : host.P().cbMoveAxis;
        // This first visit makes the sine pages warn once and remember it. Show must forget that,
        // which the final count of 1 proves: without the reset, the last Leave would stay silent.
        host.Reach(list);
        host.Leave();
        host.Prompts.Messages.clear();
        host.Show();  // a sector shown afresh has not been warned about
        // The first click opens the list; only a change or leaving it may complain.
        QTest::mouseClick(list, Qt::LeftButton);
        // Opening the popup takes the focus to another widget, and hiding it gives the focus back.
        // Neither step may count as leaving the list, so the messages stay empty until the real
        // Leave.
        QApplication::processEvents();
        EXPECT_TRUE(host.Prompts.Messages.empty()) << link;
        EXPECT_TRUE(list->view()->isVisible()) << link;
        list->hidePopup();
        QApplication::processEvents();
        EXPECT_TRUE(host.Prompts.Messages.empty()) << link;
        host.Leave();
        EXPECT_EQ(host.Prompts.Messages.size(), checksOnLeave ? 1u : 0u) << link;
    }
}

// LinkOptions is 0 for no start option, 1 for registration and 2 for a start position. The test
// follows the field and the enabled state of the controls through showing and clicking, because
// the two routes do not treat the start position edit alike.
TEST_P(EveryPageTest, StartOptionsFollowTheSectorAndTheClicks) {
    PageHost host(GetParam());
    host.Sector.MoveType = 2;
    host.Show();
    EXPECT_FALSE(host.P().btnStartOptions->isChecked());
    EXPECT_FALSE(host.P().btnRegistration->isEnabled());
    EXPECT_FALSE(host.P().edtStartPosition->isEnabled());

    // Replaces the whole sector, as when the window moves on to another one, so that the controls
    // have to follow from Show alone.
    TSector next = host.Sector;
    next.LinkOptions = 2;
    host.Sector = next;
    host.Show();
    EXPECT_TRUE(host.P().btnStartOptions->isChecked());
    EXPECT_TRUE(host.P().btnPosition->isChecked());
    EXPECT_TRUE(host.P().btnPosition->isEnabled());
    EXPECT_TRUE(host.P().btnRegistration->isEnabled());
    EXPECT_TRUE(host.P().edtStartPosition->isEnabled());
    EXPECT_EQ(host.Sector.LinkOptions, 2);

    host.P().btnStartOptions->click();  // off
    EXPECT_EQ(host.Sector.LinkOptions, 0);
    EXPECT_FALSE(host.P().btnRegistration->isEnabled());
    EXPECT_FALSE(host.P().btnPosition->isEnabled());
    EXPECT_TRUE(host.P().edtStartPosition->isEnabled()) << "keeps its state";

    // Switching on selects registration even though position was chosen before, and that choice
    // disables the edit which the switch off had left enabled.
    host.P().btnStartOptions->click();  // on: registration with its own effect
    EXPECT_EQ(host.Sector.LinkOptions, 1);
    EXPECT_TRUE(host.P().btnRegistration->isChecked());
    EXPECT_FALSE(host.P().edtStartPosition->isEnabled());

    host.P().btnPosition->click();
    EXPECT_EQ(host.Sector.LinkOptions, 2);
    EXPECT_TRUE(host.P().edtStartPosition->isEnabled());

    host.P().btnRepeat->click();
    EXPECT_TRUE(host.Sector.LinkRepeat);
    host.P().btnFormula->click();
    EXPECT_EQ(host.Sector.OutputType, 1);
    host.P().btnFixed->click();
    EXPECT_EQ(host.Sector.OutputType, 0);

    // Back to a sector without options: nothing selected, nothing enabled.
    host.Sector.LinkOptions = 0;
    // Unlike the click that switches the options off, showing a sector without options also
    // disables the start position edit.
    host.Show();
    EXPECT_FALSE(host.P().btnRegistration->isChecked());
    EXPECT_FALSE(host.P().btnPosition->isChecked());
    EXPECT_FALSE(host.P().edtStartPosition->isEnabled());
    EXPECT_TRUE(host.Prompts.Messages.empty());
}

TEST_P(EveryPageTest, BothLinkDistanceEditsShowTheStoredValue) {
    PageHost host(GetParam());
    host.Sector.MoveType = 1;
    host.Show();
    // Both edits stand for the one LinkDistance field. The value is typed on the Cam tab, and the
    // Cambox edit has to show it after the button click alone, with no further Show.
    host.Type("edtCamLinkDistance", "600");
    EXPECT_EQ(host.Sector.LinkDistance, 600);
    host.P().btnCambox->click();
    EXPECT_EQ(host.Edit("edtCamboxLinkDistance")->text(), "600");
}

TEST_P(EveryPageTest, WritesNothingIntoASectorItHasNotShown) {
    PageHost host(GetParam());
    host.Show();
    QLineEdit* points = host.Edit("edtTablePoints");
    host.Reach(points);
    points->setText("7");
    // The window moves on to another sector before the page is told to show it.
    TSector other;
    // Leaving the edit would now commit 7 through a pointer to a different sector. The page has to
    // notice that this is not the sector it has shown and drop the text, so both table lengths
    // stay at 101.
    host.Law().Sector = &other;
    host.Leave();
    EXPECT_EQ(other.TableLength, 101);
    EXPECT_EQ(host.Sector.TableLength, 101);
}

// ---------------------------------------------------------------------------
// The wiring that only some pages have.

TEST(SinSpeedPageTest, TotalFollowsOnlyAcceptedSums) {
    PageHost host(pcSinSpeed);
    host.Show();
    EXPECT_EQ(host.Edit("edtDistance")->text(), "150");
    EXPECT_TRUE(host.Edit("edtDistance")->isReadOnly());
    // The base of -100 makes the sum -100 + 50 = -50, so the total stays at 150, but the base
    // itself is stored. That is why an excitation of 300 then gives -100 + 300 = 200, and why only
    // one message is recorded.
    host.Type("edtBase", "-100");
    EXPECT_EQ(host.Edit("edtDistance")->text(), "150") << "keeps the old total";
    host.Type("edtExcitation", "300");
    EXPECT_EQ(host.Edit("edtDistance")->text(), "200");
    EXPECT_EQ(host.Prompts.Messages.size(), 1u);
}

// Delivers a press and a release straight to the widget, so the line edit runs its own key
// handling and emits textEdited. The text is what gets inserted, so editing keys such as Backspace
// pass none. sendEvent is synchronous, which allows the events to live on the stack.
void SendKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

TEST(OffsetSinSpeedConstPageTest, IdleInChecksEveryKeystroke) {
    PageHost host(pcOffsetSinSpeedConst);
    host.Show();
    QLineEdit* idleIn = host.Edit("edtIdleIn");
    host.Reach(idleIn);
    idleIn->selectAll();
    // Deleting the selection leaves an empty text, which is refused on the spot, and the stored 30
    // stays.
    SendKey(idleIn, Qt::Key_Backspace);
    ASSERT_EQ(host.Prompts.Messages.size(), 1u);
    EXPECT_EQ(host.Prompts.Messages[0].Text, "Invalid character");
    EXPECT_EQ(host.Sector.IdleInPercent, 30);
    EXPECT_TRUE(idleIn->hasFocus());

    SendKey(idleIn, Qt::Key_8, "8");
    EXPECT_EQ(host.Sector.IdleInPercent, 8);
    // The second digit turns 8 into 80. With an idle out of 30 the sum goes from 38 to 110, so
    // only this keystroke is refused, and 80 is stored nevertheless.
    SendKey(idleIn, Qt::Key_0, "0");
    EXPECT_EQ(host.Sector.IdleInPercent, 80);
    ASSERT_EQ(host.Prompts.Messages.size(), 2u);
    EXPECT_EQ(host.Prompts.Messages[1].Text,
              "Idle out + Idle In percentage must be less than or equal to 100");
    // Leaving it adds nothing: it has already been checked.
    host.Leave();
    EXPECT_EQ(host.Prompts.Messages.size(), 2u);
}

// The idle-in edit checks as the user types, so its range checks show up on the
// keystroke that breaks them and the value is stored all the same.
TEST(OffsetSinSpeedConstPageTest, IdleInRangeChecksOnTheKeystroke) {
    const struct {
        const char* Typed;
        long double Stored;
        const char* LastMessage;  // "" for none
    } cases[] = {
        {"-1", -1, "Idle in percentage must be greater than or equal to 0"},
        {"150", 150, "Idle in percentage must be less than or equal to 100"},
        {"70", 70, ""},  // with idle out 30 the sum is exactly 100
    };
    // A fresh host per case starts with an empty message list. Only the last message is compared,
    // since the keystrokes before it are checked too: typing "-1" first leaves a lone minus in the
    // edit. For "70" the list must stay empty throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        PageHost host(pcOffsetSinSpeedConst);
        host.Show();
        QLineEdit* idleIn = host.Edit("edtIdleIn");
        host.Reach(idleIn);
        idleIn->selectAll();
        // For digits and the minus sign the Qt key code equals the character code, so the
        // character can serve as both key and text. The first key replaces the selected old value.
        for (const QChar ch : QString(c.Typed)) SendKey(idleIn, ch.unicode(), QString(ch));
        EXPECT_EQ(idleIn->text(), QString(c.Typed));
        EXPECT_EQ(host.Sector.IdleInPercent, c.Stored);
        if (*c.LastMessage) {
            ASSERT_FALSE(host.Prompts.Messages.empty());
            EXPECT_EQ(host.Prompts.Messages.back().Text, c.LastMessage);
            EXPECT_EQ(host.Prompts.Messages.back().Caption, "Offset sin speed const curve");
            EXPECT_TRUE(idleIn->hasFocus());
        } else {
            EXPECT_TRUE(host.Prompts.Messages.empty()) << host.Prompts.Messages[0].Text;
        }
    }
}

TEST(OffsetSinSpeedPageTest, ClickOnTotalLabelRunsTheBaseDistance) {
    PageHost host(pcOffsetSinSpeed);
    host.Show();
    QLabel* label = nullptr;
    for (QLabel* l : host.P().findChildren<QLabel*>())
        if (l->text() == "Total distance") label = l;
    ASSERT_NE(label, nullptr);
    // The text is set without focusing the edit, so no focus change can commit it. Whatever is
    // stored below comes from the click on the label.
    host.Edit("edtBaseDistance")->setText("-80");  // typed, not yet left
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    // The base of -80 with the excitation of 50 gives a total of -30, so the click stores the
    // value, warns and puts the focus into the base edit, just as leaving that edit would.
    EXPECT_EQ(host.Sector.MoveDistance, -80);
    ASSERT_EQ(host.Prompts.Messages.size(), 1u);
    EXPECT_EQ(host.Prompts.Messages[0].Text, "The total distance must be greater than 0");
    EXPECT_TRUE(host.Edit("edtBaseDistance")->hasFocus());
}

TEST(PageLabelsTest, MoveTabsListTheirFieldsTopToBottom) {
    struct {
        int ClassIndex;
        QStringList Labels;
    } cases[] = {
        {pcSin, {"Distance", "Move axis:"}},
        {pcSinSpeed, {"Base distance:", "Excitation distance:", "Total distance:", "Move axis:"}},
        {pcSinConst, {"Distance", "Lead in phase is [%]:", "Lead out phase is [%]:", "Move axis:"}},
        {pcOffsetSin,
         {"Distance", "Lead in phase is [%]:", "Lead out phase is [%]:", "Move axis:"}},
        {pcOffsetSinSpeed,
         {"Base Distance", "Excitation Distance", "Total distance",
          "Lead in phase is [%]:", "Lead out phase is [%]:", "Move axis:"}},
        {pcOffsetSinSpeedConst,
         {"Base Distance", "Excitation Distance", "Total distance",
          "Idle in [% base]:", "Idle out [% base]:", "Lead in [% excitation]:",
          "Lead out [% excitation]:", "Move axis:"}},
    };
    for (const auto& c : cases) {
        PageHost host(c.ClassIndex);
        QStringList labels;
        // findChildren returns the labels in the order in which they were added to their parent.
        // The expected lists therefore depend on the page creating its rows from top to bottom.
        for (QLabel* l : host.P().tsMove->findChildren<QLabel*>()) labels << l->text();
        EXPECT_EQ(labels, c.Labels) << c.ClassIndex;
        QStringList tabs;
        // The count includes hidden tabs, so all four names are compared whatever the move type.
        for (int i = 0; i < host.P().SinProfile->count(); ++i)
            tabs << host.P().SinProfile->tabText(i);
        EXPECT_EQ(tabs, QStringList({"Move", "Table", "Cam", "Cambox"}));
    }
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

// With real message boxes: the box takes the focus from the edit and gives it back;
// neither may count as leaving the edit again.
TEST(PageMessageBoxTest, OneBoxPerLeaveAndTheFocusComesBack) {
    // Built by hand because PageHost records prompts instead of opening boxes. The locals are
    // declared so that the window and its page are destroyed before the sector and the laws.
    TCurveSet laws;
    TSector sector;
    laws[pcSin].Sector = &sector;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    TQtPrompts prompts(&window);
    auto* page =
        static_cast<TClosedFormPage*>(CreateCurvePage(pcSin, laws[pcSin], prompts, &window));
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(page);
    column->addWidget(elsewhere);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    page->ShowSector();

    QStringList boxes;
    QTimer closer;
    // A modal box runs its own event loop and holds up the code that opened it, so only a timer
    // firing inside that loop can close it. Title and text are noted before accepting, and the
    // repeating timer also catches a box that should not have appeared.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + ": " + box->text();
            box->accept();
        }
    });
    closer.start(10);

    QLineEdit* distance = page->edtDistance;
    distance->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    distance->setText("0");
    elsewhere->setFocus(Qt::MouseFocusReason);
    // Several rounds give late focus events the chance to open a second box, which would then show
    // up in the exact comparison below.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    // The offscreen platform does not hand the activation back as a desktop does.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_EQ(boxes, QStringList({"Sin curve: Distance must not be 0"}));
    EXPECT_EQ(sector.MoveDistance, 0);
    EXPECT_TRUE(distance->hasFocus());

    // Return commits as leaving does; unreadable text warns each time.
    distance->setText("x");
    // Return is sent without moving the focus, so the commit comes from the key alone. The text
    // "x" cannot be read, so the distance keeps the 0 stored earlier.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(distance, &enter);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 2);
    // value() returns an empty string when the index is out of range, so a missing second box
    // fails the comparison without stopping the test run.
    EXPECT_EQ(boxes.value(1), "Sin curve: Invalid character");
    EXPECT_EQ(sector.MoveDistance, 0);
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_TRUE(distance->hasFocus());
}

TEST(PageFinishEditingTest, HandlesTextTypedButNotLeft) {
    PageHost host(pcSinConst);
    host.Show();
    QLineEdit* leadIn = host.Edit("edtLeadIn");
    host.Reach(leadIn);
    leadIn->setText("12.5");
    // Commits the text while the edit still has the focus, for callers that cannot wait for it to
    // be left. The second call and the later Leave find nothing new to do and must stay silent.
    host.P().FinishEditing();
    EXPECT_EQ(host.Sector.LeadInPercent, 12.5L);
    host.P().FinishEditing();
    host.Leave();
    EXPECT_TRUE(host.Prompts.Messages.empty());
}

}  // namespace
}  // namespace pravix

namespace pravix {
namespace {

// The piecewise page must not belong to the closed-form family, while each of the six classes
// must. Here the factory gets no parent, so the unique_ptr owns the page, and prompts is declared
// first so that it outlives the page using it.
TEST(CurvePageFactoryTest, PiecewiseClassKeepsItsOwnPage) {
    TCurveSet laws;
    testing::TRecordingPrompts prompts;
    std::unique_ptr<TCurvePage> page(CreateCurvePage(pcPiecewise, laws[pcPiecewise], prompts));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<TClosedFormPage*>(page.get()), nullptr);
    for (int c : ClosedFormClasses) {
        std::unique_ptr<TCurvePage> p(CreateCurvePage(c, laws[c], prompts));
        auto* family = qobject_cast<TClosedFormPage*>(p.get());
        ASSERT_NE(family, nullptr) << c;
        EXPECT_EQ(family->Caption().toStdString(), CaptionOf(c));
    }
}

}  // namespace
}  // namespace pravix
