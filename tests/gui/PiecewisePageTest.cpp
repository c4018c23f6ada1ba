/*
 * Drives a piecewise curve page with synthetic Qt events and direct calls, then compares what the
 * sector, the points grid model and the Qt widgets hold. The fixture owns all the objects the page
 * works on, so a test can change the sector or model behind the page's back and must then call
 * ShowSector or ShowGrid to bring the change on screen. Point rows and columns count from 1 in the
 * model and from 0 in the Qt grids, while segments count from 0 in both. Keyboard tests need the
 * page shown and active, and the wanted grid focused, before they send keys.
 */
#include "editors/PiecewiseCurvePage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QMenu>
#include <QContextMenuEvent>
#include <memory>
#include <string>
#include <vector>

#include "piecewise/PiecewiseCurve.h"
#include "piecewise/PointGridEdit.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

using Strings = std::vector<std::string>;

class PiecewisePageTest : public ::testing::Test {
protected:
    // Builds the page on a default piecewise sector and makes it the active window. Without an
    // active window no widget has the keyboard focus, and the tests that go through Press would
    // find no target. The fixed size matters to the geometry tests, which count on how many rows
    // fit.
    void SetUp() override {
        SetSectorDefaults(Sector);
        Sector.ProfileClass = pcPiecewise;
        Law.Sector = &Sector;
        Page = std::make_unique<TPiecewiseCurvePage>(Law, Grid, Prompts);
        // The page writes its title into this label, which belongs to the fixture, so a test can
        // read the title without a main window.
        Page->SummaryPanel = &Summary;
        Page->resize(276, 264);
        Page->show();
        QApplication::setActiveWindow(Page.get());
        Page->activateWindow();
        QApplication::processEvents();
    }

    // Shows a sector with points at the given X and Y and the given kinds.
    void ShowPoints(const std::vector<std::pair<long double, long double>>& points,
                    const std::vector<int>& kinds) {
        // Earlier points are dropped first, so a test can call this repeatedly and start from the
        // same state. Each kind belongs to the segment that leaves its point: kinds 0, 2, 1 on
        // three points give the segments L and S, and the last point's kind shows nowhere.
        Sector.ClearPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            TPointNode node;
            node.X = points[i].first;
            node.Y = points[i].second;
            // A kinds list shorter than the points is allowed; the remaining points get kind 1,
            // which shows as C.
            node.SegmentKind = i < kinds.size() ? kinds[i] : 1;
            Sector.AppendPoint(node);
        }
        Page->ShowSector();
        QApplication::processEvents();
    }

    // Sends straight to the target whether or not it has the focus, and with no modifiers, so
    // tests that need Shift or Ctrl build their own events. processEvents lets queued work finish
    // before the test looks at the result.
    static void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
    // A key sent where the keyboard focus is, as a user's key press goes.
    static void Press(int key, const QString& text = {}) {
        // Looked up anew for each key, because the first typed character opens an editor that
        // takes the focus from the grid. A failed assertion here ends this helper alone, and the
        // calling test carries on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        Key(target, key, text);
    }
    // Runs what the edit does on losing focus without moving the focus, so the edit need not have
    // been focused or even be on the current tab.
    static void Leave(QLineEdit* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    // Starts at row 1 because row 0 of the model holds no point: row r is the one labelled Point r
    // - 1.
    Strings Column(int column) const {
        Strings cells;
        for (int r = 1; r <= Grid.PointCount(); ++r) cells.push_back(Grid.Cell(column, r));
        return cells;
    }
    // The Qt grid shows what the model holds.
    void ExpectShown() const {
        // These two are fatal because the loops below dereference the items they fetch, and a
        // missing Qt row would give a null item.
        ASSERT_EQ(Page->StringGrid1->rowCount(), Grid.PointCount());
        ASSERT_EQ(Page->StringGrid2->rowCount(), Grid.SegmentCount());
        for (int r = 1; r <= Grid.PointCount(); ++r) {
            EXPECT_EQ(Page->StringGrid1->verticalHeaderItem(r - 1)->text().toStdString(),
                      "Point " + std::to_string(r - 1));
            // Stops at the Speed column, since the segments are shown by the second grid and are
            // compared in the loop below.
            for (int c = gcX; c <= gcSpeed; ++c)
                EXPECT_EQ(Page->StringGrid1->item(r - 1, c - 1)->text().toStdString(),
                          Grid.Cell(c, r));
        }
        for (int s = 0; s < Grid.SegmentCount(); ++s)
            EXPECT_EQ(Page->StringGrid2->item(s, 0)->text().toStdString(), Grid.Segment(s));
    }

    // Members are destroyed in reverse order, so the page goes first, while the law, grid, prompts
    // and label it uses still exist, and the sector outlives the law that points to it. Keep Page
    // last.
    TSector Sector;
    TPiecewiseCurve Law;
    TPointGrid Grid;
    testing::TRecordingPrompts Prompts;
    QLabel Summary;
    std::unique_ptr<TPiecewiseCurvePage> Page;
};

// Looks at the page as SetUp leaves it, before any ShowSector: two points at zero joined by one C
// segment.
TEST_F(PiecewisePageTest, StartsWithTwoDefaultPointsAndAxisLists) {
    EXPECT_EQ(Column(gcX), (Strings{"0", "0"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "0"}));
    EXPECT_EQ(Grid.Segments, Strings{"C"});
    ExpectShown();
    QStringList headers;
    for (int c = 0; c < 5; ++c) headers << Page->StringGrid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"X", "Y", "Force", "Speed", "Segment"}));
    for (QComboBox* list : {Page->cbMoveAxis, Page->cbLinkAxis}) {
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->itemText(0), "0");
        EXPECT_EQ(list->itemText(15), "15");
    }
    // Filling a second time must replace the entries; appending would give 32.
    Page->FillAxisLists();
    EXPECT_EQ(Page->cbMoveAxis->count(), 16);
    // A user cannot pick this button on a fresh page, although showing a sector with move type 3
    // still checks it.
    EXPECT_FALSE(Page->btnMovePoly->isVisible());
    EXPECT_FALSE(Page->btnMovePoly->isEnabled());
}

// Filling the controls makes them emit change signals, which must not be taken for user input. The
// sector is loaded with values that the handlers would complain about, so a handler that ran would
// leave a message in Prompts.
TEST_F(PiecewisePageTest, ShowSectorFillsControlsWithoutChangingTheSector) {
    Sector.MoveType = 2;
    Sector.MoveAxis = 3;
    Sector.LinkAxis = 3;  // would fail the axis check if a handler ran
    Sector.LinkOptions = 2;
    Sector.TableLength = 1;  // would fail the table length check
    Sector.LeadInSpeedSet = false;
    Sector.LeadOutAccel = 12345;
    ShowPoints({{0, 0}, {10, 100}, {20, 50}}, {0, 2, 1});
    Sector.Points->Next->ForceSet = true;  // shown on the next ShowSector
    // Only the second point gets a force, and the cells of the other two stay empty rather than
    // showing 0.
    Sector.Points->Next->Force = 2.5L;
    const TSector before = Sector;
    Page->ShowSector();

    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(Sector.MoveType, before.MoveType);
    EXPECT_EQ(Sector.LinkOptions, 2);
    EXPECT_EQ(Sector.LeadInSpeedSet, false);
    EXPECT_EQ(Column(gcX), (Strings{"0", "10", "20"}));
    EXPECT_EQ(Column(gcForce), (Strings{"", "2.5", ""}));
    EXPECT_EQ(Column(gcSpeed), (Strings{"", "", ""}));
    EXPECT_EQ(Grid.Segments, (Strings{"L", "S"}));
    ExpectShown();
    EXPECT_EQ(Summary.text(), "Piecewise curve: Cambox");
    EXPECT_TRUE(Page->btnCambox->isChecked());
    EXPECT_TRUE(Page->btnPosition->isChecked());
    EXPECT_TRUE(Page->edtStartPosition->isEnabled());
    EXPECT_FALSE(Page->btnLeadInSpeed->isChecked());
    // The edit shows four significant digits, so 12345 becomes 1.2345E004 and is rounded up to
    // 1.235E004. Text read back from an edit can therefore be coarser than the stored value.
    EXPECT_EQ(Page->edtLeadOutAccel->text(), "1.235E004");
    EXPECT_EQ(Page->edtTablePoints->text(), "1");
    EXPECT_EQ(Page->cbLinkAxis->currentIndex(), 3);
    EXPECT_TRUE(Law.Shown);
}

// One row of the move type table: the type put into the sector and what the page must show for it.
struct TMoveTypeCase {
    int MoveType;
    const char* ShownTitle;
    // A pointer to member lets the table name a button without a page at hand; the test applies it
    // to the fixture's page with ->*.
    QRadioButton* TPiecewiseCurvePage::*Button;
    bool CamTab, CamboxTab, AxisList;
};

// Goes both ways: first from the sector to the controls through ShowSector, then from clicked
// buttons back to the sector.
TEST_F(PiecewisePageTest, MoveTypesShowTheirButtonTabsAndTitle) {
    const TMoveTypeCase cases[] = {
        {0, "Piecewise curve", &TPiecewiseCurvePage::btnNoMove, false, false, false},
        {1, "Piecewise curve: Cam", &TPiecewiseCurvePage::btnCam, true, false, true},
        {2, "Piecewise curve: Cambox", &TPiecewiseCurvePage::btnCambox, false, true, true},
        {3, "Piecewise curve: Movepoly", &TPiecewiseCurvePage::btnMovePoly, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MoveType);
        Sector.MoveType = c.MoveType;
        Page->ShowSector();
        EXPECT_EQ(Summary.text(), c.ShownTitle);
        EXPECT_TRUE((Page.get()->*c.Button)->isChecked());
        EXPECT_EQ(Page->PageControl->isTabVisible(Page->PageControl->indexOf(Page->tsCam)), c.CamTab);
        EXPECT_EQ(Page->PageControl->isTabVisible(Page->PageControl->indexOf(Page->tsCambox)),
                  c.CamboxTab);
        EXPECT_EQ(Page->cbMoveAxis->isEnabled(), c.AxisList);
        // Checking a radio button from code also emits signals, so this makes sure that showing
        // the type did not write another one back.
        EXPECT_EQ(Sector.MoveType, c.MoveType);
    }
    Page->btnCam->click();
    EXPECT_EQ(Sector.MoveType, 1);
    // After a click the title carries the type in capitals, whereas ShowSector writes Cam and
    // Cambox. The comparison is exact, so the two spellings must stay as they are.
    EXPECT_EQ(Summary.text(), "Piecewise curve: CAM");
    Page->btnCambox->click();
    EXPECT_EQ(Sector.MoveType, 2);
    EXPECT_EQ(Summary.text(), "Piecewise curve: CAMBOX");
    Page->btnNoMove->click();
    EXPECT_EQ(Sector.MoveType, 0);
    EXPECT_EQ(Summary.text(), "Piecewise curve");
}

// Provokes five messages in a known order and compares text and caption of each. The steps must
// stay in this order, because the messages are matched by position.
TEST_F(PiecewisePageTest, CommonHandlersUseTheClassCaption) {
    Page->ShowSector();
    Page->edtTablePoints->setText("abc");
    Leave(Page->edtTablePoints);
    Page->edtTablePoints->setText("1");
    Leave(Page->edtTablePoints);
    // A length of 1 brings up the message and is stored all the same, as is the axis speed of -5
    // below. The check reports the value but does not hold it back.
    EXPECT_EQ(Sector.TableLength, 1);
    Page->edtCamAxisSpeed->setText("-5");
    Leave(Page->edtCamAxisSpeed);
    EXPECT_EQ(Sector.LinkSpeed, -5);
    Page->edtCamAxisSpeed->setText("5");  // the focus came back here; leave it valid
    Leave(Page->edtCamAxisSpeed);
    Page->btnCambox->click();
    Page->cbLinkAxis->setCurrentIndex(0);  // move axis 0 too
    // Move axis 2 differs from the link axis and adds no message. Choosing link axis 2 next causes
    // the second clash, which makes five messages in all.
    Page->cbMoveAxis->setCurrentIndex(2);
    Page->cbLinkAxis->setCurrentIndex(2);
    ASSERT_EQ(Prompts.Messages.size(), 5u);
    const char* expected[] = {"Invalid character", "TablePoints must be greater than 1",
                              "Axis speed must be greater than 0",
                              "Link axis must be different to move axis",
                              "Link axis must be different to move axis"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Prompts.Messages[i].Text, expected[i]);
        // The caption has a small c here, while a refused paste uses Piecewise Curve with a
        // capital one.
        EXPECT_EQ(Prompts.Messages[i].Caption, "Piecewise curve");
    }
}

// When an edit still holds the text it was given, leaving it must not read that text back. The
// stored values have more digits than the edits show, so a round trip through the text would
// shorten them.
TEST_F(PiecewisePageTest, LeavingAFieldAsShownKeepsTheStoredPrecision) {
    Sector.LinkDistance = 123.456789L;
    Sector.LeadInSpeed = 1.23456L;
    Sector.StartPosition = -0.000123456L;
    Sector.LinkSpeed = 0;  // fails its check
    Page->ShowSector();
    for (QLineEdit* edit : {Page->edtCamLinkDistance, Page->edtCamboxLinkDistance,
                            Page->edtLeadInSpeed, Page->edtStartPosition, Page->edtCamAxisSpeed})
        Leave(edit);
    EXPECT_EQ(Sector.LinkDistance, 123.456789L);
    EXPECT_EQ(Sector.LeadInSpeed, 1.23456L);
    EXPECT_EQ(Sector.StartPosition, -0.000123456L);
    ASSERT_EQ(Prompts.Messages.size(), 1u);  // the check runs on what is stored
    EXPECT_EQ(Prompts.Messages[0].Text, "Axis speed must be greater than 0");

    // A typed value shows in the other Link distance edit, which then stays put.
    Page->edtCamLinkDistance->setText("250");
    Leave(Page->edtCamLinkDistance);
    EXPECT_EQ(Page->edtCamboxLinkDistance->text(), "250");
    Leave(Page->edtCamboxLinkDistance);
    EXPECT_EQ(Sector.LinkDistance, 250);

    // Unlike a length that is too small, one above the limit does not reach the sector: it holds
    // 101 afterwards, neither the typed 100001 nor the limit of 100000.
    Page->edtTablePoints->setText("100001");
    Leave(Page->edtTablePoints);
    EXPECT_EQ(Sector.TableLength, 101);
    EXPECT_EQ(Prompts.Messages.back().Text, "TablePoints must be less than or equal to 100000");
}

TEST_F(PiecewisePageTest, BoundaryConditionsGoStraightIntoTheSector) {
    Page->ShowSector();
    // These conditions start switched on, so one click switches each off. LeadInSpeedSet, whose
    // button is not clicked, shows that the buttons do not affect one another.
    Page->btnLeadInAccel->click();
    Page->btnLeadOutSpeed->click();
    EXPECT_FALSE(Sector.LeadInAccelSet);
    EXPECT_FALSE(Sector.LeadOutSpeedSet);
    EXPECT_TRUE(Sector.LeadInSpeedSet);
    Page->edtLeadInSpeed->setText("2.5");
    Leave(Page->edtLeadInSpeed);
    Page->edtLeadOutAccel->setText("abc");
    // Set to 7 after the text so that the 0 expected below can come only from leaving the edit and
    // not from a default.
    Sector.LeadOutAccel = 7;
    Leave(Page->edtLeadOutAccel);
    // A lone minus sign is no number and counts as 0, like abc. Neither brings up a message, in
    // contrast to the table points edit, which reports an invalid character.
    Page->edtLeadOutSpeed->setText("-");
    Leave(Page->edtLeadOutSpeed);
    EXPECT_EQ(Sector.LeadInSpeed, 2.5L);
    EXPECT_EQ(Sector.LeadOutAccel, 0);
    EXPECT_EQ(Sector.LeadOutSpeed, 0);
    EXPECT_TRUE(Prompts.Messages.empty());
}

// FinishEditing must take in values that are still being typed, since no focus change has happened
// to commit them. The test covers a plain edit first and then an open cell editor.
TEST_F(PiecewisePageTest, FinishEditingTakesTheFocusedFieldAndOpenCell) {
    Page->ShowSector();
    // A widget on a hidden tab cannot take the focus, so the tab has to be switched before
    // setFocus.
    Page->PageControl->setCurrentWidget(Page->TabSheet1);
    Page->edtLeadInAccel->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Page->edtLeadInAccel->hasFocus());
    Page->edtLeadInAccel->setText("4.5");
    Page->FinishEditing();
    EXPECT_EQ(Sector.LeadInAccel, 4.5L);
    // The value goes to the sector and, as text, to the grid model; both must agree after
    // FinishEditing.
    EXPECT_EQ(Grid.LeadInAccelText, "4.5");

    Page->PageControl->setCurrentWidget(Page->tsMove);
    Page->MoveTo(gcY, 1);
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_7, "7");
    Page->FinishEditing();
    EXPECT_EQ(Grid.Cell(gcY, 1), "7");
    EXPECT_EQ(Page->StringGrid1->item(0, 1)->text(), "7");
    // Qt may delete a closed editor later, so it can still be found among the children. What
    // counts is that none is visible.
    for (QLineEdit* editor : Page->StringGrid1->findChildren<QLineEdit*>())
        EXPECT_FALSE(editor->isVisible());
}

TEST_F(PiecewisePageTest, SegmentGridStraddlesThePointRows) {
    ShowPoints({{0, 0}, {10, 1}, {20, 2}}, {1, 1});
    const QRect g = Page->StringGrid2->geometry();
    QHeaderView* header = Page->StringGrid1->verticalHeader();
    // The segment grid lies over the fifth column of the points grid, whose Qt index is 4, so its
    // left edge follows the row labels and the first four columns.
    EXPECT_EQ(g.left(), header->width() + Page->StringGrid1->columnViewportPosition(4));
    EXPECT_EQ(g.width(), 44);
    EXPECT_EQ(g.top(), 29);  // header row plus one and a half rows
    // Three points have two segments between them, which makes the height 2 * 19 = 38. Inserting a
    // point adds one segment and brings it to 57.
    EXPECT_EQ(g.height(), 2 * 19);
    Page->Insert();
    EXPECT_EQ(Page->StringGrid2->geometry().height(), 3 * 19);
    // All four points must fit on the page, otherwise the full height of three segments could not
    // be expected above.
    ASSERT_GE(Page->VisiblePointRows(), 4);
}

// However tall the page and wherever the rows are scrolled to, the segment grid lies
// inside the points grid's viewport, each cell straddling the line between its two
// points, and whole whenever both points are.
TEST_F(PiecewisePageTest, SegmentGridStaysClearOfTheScrollBarsAndWhole) {
    std::vector<std::pair<long double, long double>> points;
    for (int i = 0; i < 30; ++i) points.push_back({i * 10.0L, 1.0L * (i % 7)});
    ShowPoints(points, std::vector<int>(29, 2));
    QTableWidget* points1 = Page->StringGrid1;
    QTableWidget* segments = Page->StringGrid2;
    // The heights differ by 6 and 11 pixels, not by whole rows of 19, so the last visible row is
    // cut at a different place each time.
    for (int height : {264, 270, 281}) {
        Page->resize(276, height);
        QApplication::processEvents();
        // With no scroll bar the loop below would have a single position to try and would prove
        // little.
        ASSERT_TRUE(points1->verticalScrollBar()->isVisible()) << height;
        const QRect view = points1->viewport()->geometry();
        EXPECT_TRUE(view.contains(segments->geometry())) << height;
        const QScrollBar* bar = points1->verticalScrollBar();
        for (int v = bar->minimum(); v <= bar->maximum(); ++v) {
            points1->verticalScrollBar()->setValue(v);
            for (int s = 0; s < 29; ++s) {
                const int from = points1->rowViewportPosition(s);
                // The segment runs between two points, so both rows must be in view: from is the
                // top of the first and to the bottom of the second. Unscrolled, segment 0 gives 0
                // and 19 + 19 = 38.
                const int to = points1->rowViewportPosition(s + 1) + TPiecewiseCurvePage::RowPitch;
                if (from < 0 || to > view.height()) continue;  // a point not wholly shown
                QRect cell = segments->visualRect(segments->model()->index(s, 0));
                // Shifts the cell from the segment grid's coordinates to those of the points
                // viewport, so that its centre can be compared with row positions there.
                cell.translate(segments->geometry().topLeft() - view.topLeft());
                ASSERT_TRUE(QRect(QPoint(), segments->geometry().size())
                                .contains(segments->visualRect(segments->model()->index(s, 0))))
                    << "height " << height << " scroll " << v << " segment " << s;
                // On the grid line that ends the row of the point it leaves.
                EXPECT_EQ(cell.center().y(), points1->rowViewportPosition(s + 1) - 1)
                    << "height " << height << " scroll " << v << " segment " << s;
            }
        }
    }
}

// The user widens a column by dragging its header's right edge; until then a value
// too long for its cell is shown whole in the cell's tip.
TEST_F(PiecewisePageTest, ColumnsWidenAndLongValuesShowInATip) {
    ShowPoints({{0, 0}, {10, 12345.6789012345L}}, {1});
    QTableWidget* grid = Page->StringGrid1;
    const auto tipAt = [grid](int row, int column) {
        // A tip left over from the previous call would otherwise be read as the answer to this
        // one. If it does not go away in time, the word stuck makes the comparison fail visibly.
        QToolTip::hideText();  // goes after a short delay
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) return QString("stuck");
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, gcY - 1), "12345.6789012345");
    EXPECT_EQ(tipAt(1, gcX - 1), "");  // "10" fits

    QHeaderView* header = grid->horizontalHeader();
    // The last pixel that belongs to the Y section, close enough to its border for Qt to treat a
    // press there as the start of a resize.
    const int edge = header->sectionViewportPosition(gcY - 1) + header->sectionSize(gcY - 1) - 1;
    const int y = header->height() / 2;
    const auto mouse = [header](QEvent::Type type, int x, int y, Qt::MouseButton button,
                                Qt::MouseButtons buttons) {
        const QPointF at(x, y);
        QMouseEvent e(type, at, header->viewport()->mapToGlobal(at), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, edge, y, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + 120, y, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, edge + 120, y, Qt::LeftButton, Qt::NoButton);
    // The drag adds its 120 pixels to a column that was 40 wide. At 160 the long value fits, so
    // the tip is no longer offered.
    EXPECT_EQ(grid->columnWidth(gcY - 1), 160);
    EXPECT_EQ(tipAt(1, gcY - 1), "");
    // The segment grid moved with its column, as far as the viewport shows it.
    const QRect view = grid->viewport()->geometry();
    EXPECT_EQ(Page->StringGrid2->geometry().left(),
              view.left() + grid->columnViewportPosition(gcSegment - 1));
    // The wider column pushes the segment column to the right. The segment grid is cut at the
    // viewport's edge, down to a width of 0 once its column is out of sight.
    EXPECT_TRUE(view.contains(Page->StringGrid2->geometry()) || Page->StringGrid2->width() == 0);
}

// A right-click on a row's label opens the points menu for that row.
TEST_F(PiecewisePageTest, RightClickOnARowLabelOpensTheMenuForItsRow) {
    ShowPoints({{0, 0}, {10, 100}, {20, 50}}, {1, 1});
    // The cursor starts in another row and column, so the checks below show that the right-click
    // moved both.
    Page->MoveTo(gcY, 1);
    QHeaderView* labels = Page->StringGrid1->verticalHeader();
    const QPoint at(labels->width() / 2, labels->sectionViewportPosition(2) + 5);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, labels->viewport()->mapToGlobal(at));
    QApplication::sendEvent(labels->viewport(), &menu);
    // sendEvent has returned with the menu still up, so the menu must be opened without waiting
    // for a choice. An exec call in its place would block the test here.
    EXPECT_TRUE(Page->PopupMenu1->isVisible());
    Page->PopupMenu1->hide();
    // Label index 2 is model row 3. The cursor goes to the X column instead of keeping Y, and
    // Delete then removes the point with X 20.
    EXPECT_EQ(Page->Row(), 3);
    EXPECT_EQ(Page->Col(), gcX);
    Page->Delete1->trigger();
    EXPECT_EQ(Column(gcX), (Strings{"0", "10"}));
    ExpectShown();
}

// The arrows and Enter move the grids' cursors and the focus by the rules of
// PointsGridKey and SegmentGridKey, from every cell of either grid.
TEST_F(PiecewisePageTest, KeysFollowTheCursorRules) {
    const std::pair<int, TGridKey> keys[] = {{Qt::Key_Left, TGridKey::Left},
                                             {Qt::Key_Right, TGridKey::Right},
                                             {Qt::Key_Up, TGridKey::Up},
                                             {Qt::Key_Down, TGridKey::Down},
                                             {Qt::Key_Return, TGridKey::Enter}};
    for (bool inSegments : {false, true}) {
        for (int row = 1; row <= 4; ++row) {
            for (int column = gcX; column <= gcSpeed; ++column) {
                for (const auto& [qtKey, key] : keys) {
                    if (inSegments && key == TGridKey::Enter) continue;
                    // Rebuilt for each case because Down on the last row adds a point, which would
                    // spoil the cases after it.
                    ShowPoints({{0, 0}, {10, 1}, {20, 2}, {30, 3}}, {1, 2, 0});
                    Page->MoveTo(column, row);
                    // Picks the segment that ends at the row's point: rows 1 to 4 give segments 0,
                    // 0, 1 and 2. The first point has no segment before it, so it shares segment 0
                    // with the second.
                    const int segment = std::max(row - 2, 0);
                    Page->SetSegmentRow(segment);
                    QWidget* start = inSegments ? Page->StringGrid2 : Page->StringGrid1;
                    start->setFocus();
                    QApplication::processEvents();
                    ASSERT_TRUE(start->hasFocus());
                    const TGridCursor from{column, row, segment, inSegments};
                    const TGridCursor expected =
                        inSegments ? SegmentGridKey(from, key, 4) : PointsGridKey(from, key, 4).Cursor;
                    SCOPED_TRACE(::testing::Message() << "from column " << column << ", row " << row
                                                      << (inSegments ? " in segments" : "")
                                                      << ", key " << qtKey);
                    Key(start, qtKey);
                    EXPECT_EQ(Page->Col(), expected.Column);
                    EXPECT_EQ(Page->Row(), expected.Row);
                    EXPECT_EQ(Page->SegmentRow(), expected.Segment);
                    EXPECT_EQ(Page->StringGrid2->hasFocus(), expected.InSegments);
                    EXPECT_EQ(Grid.CurrentRow, expected.Row);
                    // Down on the last row of the points grid appends a point; the same key in the
                    // segment grid must not.
                    EXPECT_EQ(Grid.PointCount(), row == 4 && key == TGridKey::Down && !inSegments ? 5 : 4);
                }
            }
        }
    }
}

// A single point leaves the segment grid with no rows at all, so each key and command here must
// cope with having no segment to move to.
TEST_F(PiecewisePageTest, OnePointFromAFileSurvivesEveryKeyAndCommand) {
    ShowPoints({{5, 5}}, {});
    ASSERT_EQ(Grid.PointCount(), 1);
    ASSERT_EQ(Grid.SegmentCount(), 0);
    for (QWidget* grid : {static_cast<QWidget*>(Page->StringGrid2), static_cast<QWidget*>(Page->StringGrid1)}) {
        // Down is left out because it would add a point; it gets its own check at the end.
        for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}) {
            grid->setFocus();
            Key(grid, key);
        }
    }
    Page->Delete();
    EXPECT_EQ(Grid.PointCount(), 1);
    Page->StringGrid1->setFocus();
    Key(Page->StringGrid1, Qt::Key_Down);  // the second point gets an empty segment
    EXPECT_EQ(Grid.PointCount(), 2);
    // A new segment normally repeats the last one. Here there is none to repeat, so it stays
    // empty.
    EXPECT_EQ(Grid.Segments, Strings{""});
    ExpectShown();
}

TEST_F(PiecewisePageTest, DownOnLastRowAddsPointsUpToFiftyRows) {
    ShowPoints({{0, 0}, {10, 100}}, {2});
    Grid.SetCell(gcForce, 2, "3");
    // SetCell changes the model alone, and ShowGrid brings the new force into the Qt grid.
    Page->ShowGrid();
    Page->MoveTo(gcY, 2);
    Page->StringGrid1->setFocus();
    Key(Page->StringGrid1, Qt::Key_Down);
    ASSERT_EQ(Grid.PointCount(), 3);
    // The added row repeats X, Y and force of the row above under its own label. The last field
    // stays empty because segment letters are kept in Grid.Segments.
    EXPECT_EQ(Grid.Rows[3], (TPointGridRow{"Point 2", "10", "100", "3", "", ""}));
    EXPECT_EQ(Grid.Segments, (Strings{"S", "S"}));
    EXPECT_EQ(Page->Row(), 3);
    EXPECT_EQ(Page->SegmentRow(), 1);
    ExpectShown();
    EXPECT_EQ(Page->StringGrid2->geometry().height(), 2 * TPiecewiseCurvePage::RowPitch);
    // The 50 rows include row 0, which leaves room for 49 points. From 3 points, 46 presses add
    // one each and the other 14 change nothing.
    for (int i = 0; i < 60; ++i) Key(Page->StringGrid1, Qt::Key_Down);
    EXPECT_EQ(Grid.RowCount(), 50);
    EXPECT_EQ(Page->Row(), 49);
    EXPECT_EQ(Page->StringGrid1->rowCount(), 49);
}

// The fifth column lies under the segment grid, so the cursor must not rest there. It goes to
// Force in the same row and selects the matching segment.
TEST_F(PiecewisePageTest, SelectingTheSegmentColumnGoesToForce) {
    ShowPoints({{0, 0}, {10, 1}, {20, 2}}, {1, 1});
    int repaints = 0;
    QObject::connect(Page.get(), &TCurvePage::RepaintRequested, [&] { ++repaints; });
    Page->StringGrid1->setFocus();
    Page->StringGrid1->setCurrentCell(2, 4);
    EXPECT_EQ(Page->Col(), gcForce);
    EXPECT_EQ(Page->Row(), 3);
    EXPECT_EQ(Page->SegmentRow(), 1);
    // For row 3 the focus stays in the points grid, whereas the same selection in the first row,
    // further down, hands it to the segment grid.
    EXPECT_TRUE(Page->StringGrid1->hasFocus());
    EXPECT_GE(repaints, 1);  // the sector view shows the new selection colours
    Page->StringGrid1->setCurrentCell(0, 4);
    EXPECT_EQ(Page->Col(), gcForce);
    EXPECT_EQ(Page->SegmentRow(), 0);
    EXPECT_TRUE(Page->StringGrid2->hasFocus());
}

TEST_F(PiecewisePageTest, TypingEditsTheCellThenArrowsMoveOn) {
    ShowPoints({{0, 0}, {10, 100}}, {1});
    Page->MoveTo(gcY, 2);
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    // The first character replaces the 100 in the cell and opens an editor, which then receives
    // the second one. The model follows each key, so it holds 42 before the edit is closed.
    Press(Qt::Key_4, "4");
    Press(Qt::Key_2, "2");
    EXPECT_EQ(Grid.Cell(gcY, 2), "42");
    Press(Qt::Key_Right);
    EXPECT_EQ(Page->Col(), gcForce);
    EXPECT_EQ(Page->StringGrid1->item(1, 1)->text(), "42");
    EXPECT_TRUE(Page->StringGrid1->hasFocus());

    // An edit opened without typing keeps Left and Right for its caret until the
    // text changes.
    Press(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    Press(Qt::Key_Left);
    EXPECT_EQ(Page->Col(), gcForce);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    Press(Qt::Key_9, "9");
    // The text has changed since F2, so Left now closes the edit, keeps the 9 and moves to the Y
    // column.
    Press(Qt::Key_Left);
    EXPECT_EQ(Page->Col(), gcY);
    EXPECT_EQ(Grid.Cell(gcForce, 2), "9");
    EXPECT_TRUE(Page->StringGrid1->hasFocus());
}

// The model takes over each typed character at once, so Escape has to put the old text back into
// the model as well as close the editor.
TEST_F(PiecewisePageTest, EscapeGivesTheCellItsTextBack) {
    ShowPoints({{0, 0}, {10, 100}}, {2});
    Page->MoveTo(gcY, 2);
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_5, "5");
    ASSERT_EQ(Grid.Cell(gcY, 2), "5");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid.Cell(gcY, 2), "100");
    EXPECT_EQ(Page->StringGrid1->item(1, 1)->text(), "100");

    Page->StringGrid2->setFocus();
    QApplication::processEvents();
    // Space steps S on to L, and Escape must undo that step too.
    Press(Qt::Key_Space, " ");
    ASSERT_EQ(Grid.Segment(0), "L");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid.Segment(0), "S");
}

TEST_F(PiecewisePageTest, CtrlVInAnOpenEditPastesOneFieldAndHandsRowsToTheGrid) {
    ShowPoints({{0, 0}, {10, 100}}, {1});
    Page->MoveTo(gcX, 2);
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    // Sends Ctrl+V to whatever has the focus, be it an open editor or the grid. The text \x16 is
    // the control character that goes with that key combination.
    const auto ctrlV = [](const QString& clipboard) {
        QGuiApplication::clipboard()->setText(clipboard);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();
    };
    Press(Qt::Key_7, "7");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // One field goes into the text being typed.
    ctrlV("5");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(Grid.Cell(gcX, 2), "75");

    // Rows are the grid's, from the cell being typed on.
    ctrlV("5\t6\r\n7\t8\r\n");
    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(Column(gcX), (Strings{"0", "5", "7"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "6", "8"}));
    ExpectShown();
    EXPECT_TRUE(Page->StringGrid1->hasFocus());

    // Rows the grid's check refuses are refused as a whole.
    Press(Qt::Key_1, "1");
    ctrlV("1\tx\r\n");
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "Cannot paste data");
    // The 1 was typed before the paste. The refused row changed nothing: Y of row 2 is still 6.
    EXPECT_EQ(Column(gcX), (Strings{"0", "1", "7"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "6", "8"}));

    // Rows that reach an open edit another way (its own menu, a drop) stay out.
    Press(Qt::Key_2, "2");
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->insert("3\t4\r\n");
    EXPECT_EQ(editor->text(), "2");
    EXPECT_EQ(Grid.Cell(gcX, 2), "2");
}

// One key typed into the segment cell: the letter before it, the letter expected after it and how
// many beeps it may cause.
struct TSpaceCase {
    const char* Start;
    QString Typed;
    const char* End;
    int Beeps;
};

TEST_F(PiecewisePageTest, SegmentCellCyclesOnSpaceAndRefusesOtherText) {
    // Space cycles through S, L and C and turns an empty cell into C. Other text must be a known
    // capital letter; x and the small c are refused with a beep, and the old letter stays.
    const TSpaceCase cases[] = {
        {"S", " ", "L", 0}, {"L", " ", "C", 0}, {"C", " ", "S", 0}, {"", " ", "C", 0},
        {"C", "L", "L", 0}, {"S", "x", "S", 1}, {"L", "c", "L", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Start) + "+" + c.Typed.toStdString());
        // The untouched grid has two points and so exactly one segment, which is why a list of one
        // letter fits.
        Grid.Segments = {c.Start};
        Page->ShowGrid();
        Prompts.Beeps = 0;
        Page->StringGrid2->setFocus();
        QApplication::processEvents();
        // The key code is the same for all letters, so the outcome rests on the text the event
        // carries.
        Key(Page->StringGrid2, c.Typed == " " ? Qt::Key_Space : Qt::Key_A, c.Typed);
        EXPECT_EQ(Grid.Segment(0), c.End);
        EXPECT_EQ(Prompts.Beeps, c.Beeps);
        EXPECT_EQ(Grid.Rows, TPointGrid().Rows);  // the key went nowhere else
        // The Qt item is compared only after this, once the edit has handed its letter over.
        Press(Qt::Key_Down);  // closes the edit
        EXPECT_EQ(Page->StringGrid2->item(0, 0)->text().toStdString(), c.End);
    }
}

// The segment cell's edit is a drop-down of every letter with its law's name; a
// picked entry reaches the model as the letter alone, as a typed one does.
TEST_F(PiecewisePageTest, SegmentDropDownPicksALetter) {
    ShowPoints({{0, 0}, {10, 100}, {20, 100}}, {0, 1});
    Page->SetSegmentRow(1);
    Page->StringGrid2->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    // The edit part holds the bare letter, while the list entry also has the law's name. Mixing
    // them up would put the long text into the model.
    EXPECT_EQ(box->currentText(), "C");
    EXPECT_EQ(box->itemText(box->currentIndex()), "C  continuous");
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(7), "M  modified sine");

    int edits = 0;
    // Serves as the connection's context. It is destroyed before edits is, which cuts the
    // connection, so the page, which outlives this test body, cannot call a lambda that refers to
    // a dead counter.
    QObject counting;
    QObject::connect(Page->Points, &TPointGridView::Edited, &counting, [&edits] { ++edits; });
    // Picked with the keys of the opened list, as a user does.
    box->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(box->view()->isVisible());
    // The list opens on C at index 1, so six steps down reach M at index 7.
    for (int i = 1; i < 7; ++i) Key(box->view(), Qt::Key_Down);
    Key(box->view(), Qt::Key_Return);
    EXPECT_EQ(Grid.Segments, (Strings{"L", "M"}));
    EXPECT_EQ(Page->StringGrid2->item(1, 0)->text(), "M");
    // Moving through the list must not count as editing. One signal for the whole choice keeps it
    // a single undo step.
    EXPECT_EQ(edits, 1);  // one step to undo
    EXPECT_TRUE(Page->StringGrid2->hasFocus());
    EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);

    // Escape gives up whatever was typed or picked.
    Press(Qt::Key_F2);
    Press(Qt::Key_D, "D");
    // Proves that the model had already changed, so the checks after Escape test a real restore.
    ASSERT_EQ(Grid.Segment(1), "D");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid.Segments, (Strings{"L", "M"}));
    EXPECT_EQ(Page->StringGrid2->item(1, 0)->text(), "M");
}

// Typing into the cell opens the same edit and works as a plain text edit did.
TEST_F(PiecewisePageTest, SegmentDropDownTakesATypedLetter) {
    ShowPoints({{0, 0}, {10, 100}, {20, 100}}, {0, 1});
    Page->SetSegmentRow(1);
    Page->StringGrid2->setFocus();
    QApplication::processEvents();
    Press(Qt::Key_T, "T");
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "T");
    // The model has the letter while the box is still open; Return only closes the edit and
    // updates the Qt item.
    EXPECT_EQ(Grid.Segment(1), "T");
    Press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Grid.Segments, (Strings{"L", "T"}));
    EXPECT_EQ(Page->StringGrid2->item(1, 0)->text(), "T");
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(PiecewisePageTest, SegmentMenuSetsEveryRow) {
    ShowPoints({{0, 0}, {10, 1}, {20, 2}}, {0, 1});
    // These menu entries set all segments at once, whatever the cursor is on, unlike the menu of
    // kinds, which changes one segment.
    Page->Spline1->trigger();
    EXPECT_EQ(Grid.Segments, (Strings{"S", "S"}));
    Page->Linear1->trigger();
    EXPECT_EQ(Grid.Segments, (Strings{"L", "L"}));
    ExpectShown();
}

TEST_F(PiecewisePageTest, CopyThenPasteAtSecondRow) {
    ShowPoints({{0, 0}, {10, 100}}, {2});
    Page->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    Page->Copy();
    // Fields are parted by tabs, and each row ends with a carriage return and line feed, the last
    // one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\t0\r\n10\t100\r\n");
    Page->StringGrid1->clearSelection();
    Page->MoveTo(gcX, 2);
    Page->Paste();
    EXPECT_TRUE(Prompts.Messages.empty());
    // Pasting two rows at row 2 of two overwrites that row with 0, 0 and adds a third for 10, 100.
    // The segment that comes with it repeats the S before it.
    EXPECT_EQ(Column(gcX), (Strings{"0", "0", "10"}));
    EXPECT_EQ(Column(gcY), (Strings{"0", "0", "100"}));
    EXPECT_EQ(Grid.Segments, (Strings{"S", "S"}));
    ExpectShown();
}

TEST_F(PiecewisePageTest, PasteIntoSpeedColumnWritesTheSegment) {
    ShowPoints({{0, 0}, {10, 100}}, {0});
    QGuiApplication::clipboard()->setText("1.5\tC\r\n");
    // The second field falls into the column after Speed, so the C must reach Grid.Segments and
    // replace the L there.
    Page->MoveTo(gcSpeed, 1);
    Page->Paste();
    EXPECT_EQ(Grid.Cell(gcSpeed, 1), "1.5");
    EXPECT_EQ(Grid.Segments, Strings{"C"});
    ExpectShown();
}

TEST_F(PiecewisePageTest, RefusedPasteLeavesTheGridAlone) {
    ShowPoints({{0, 0}, {10, 100}}, {1});
    const auto rowsBefore = Grid.Rows;
    // Pasted from the X column: nothing at all, a letter that lands in Y, a misplaced minus sign
    // and a run of 121 digits. Each is refused as a whole with one message.
    for (const QString& text : {QString(), QString("1.5\tC\t\r\n"), QString("5-\r\n"),
                                QString(121, '7') + "\r\n"}) {
        QGuiApplication::clipboard()->setText(text);
        Page->MoveTo(gcX, 1);
        Page->Paste();
    }
    ASSERT_EQ(Prompts.Messages.size(), 4u);
    for (const auto& m : Prompts.Messages) {
        EXPECT_EQ(m.Text, "Cannot paste data");
        EXPECT_EQ(m.Caption, "Piecewise Curve");
    }
    EXPECT_EQ(Grid.Rows, rowsBefore);
}

TEST_F(PiecewisePageTest, HundredsOfPastedRowsStayUsable) {
    QString text;
    // Bare line feeds, as most programs here put lines on the clipboard.
    for (int i = 0; i < 400; ++i) text += QString("%1\t%2\n").arg(i).arg(i % 7);
    QGuiApplication::clipboard()->setText(text);
    Page->MoveTo(gcX, 1);
    Page->Paste();
    // The 50 rows at which the Down key stops do not limit a paste, nor the Insert at the end of
    // this test.
    ASSERT_EQ(Grid.PointCount(), 400);
    EXPECT_EQ(Grid.Cell(gcX, 400), "399");
    // The last line has i = 399, which is 57 * 7, so its second field is 0.
    EXPECT_EQ(Grid.Cell(gcY, 400), "0");
    ExpectShown();
    Page->StringGrid1->scrollToBottom();
    QApplication::processEvents();
    // The two grids scroll separately, so the page has to pass the position on, or segments would
    // stand beside the wrong points.
    EXPECT_EQ(Page->StringGrid2->verticalScrollBar()->value(),
              Page->StringGrid1->verticalScrollBar()->value());
    Page->MoveTo(gcX, 400);
    Page->Insert();
    EXPECT_EQ(Grid.PointCount(), 401);
}

TEST_F(PiecewisePageTest, PointsMenuMovesToTheCellAndEnablesPaste) {
    ShowPoints({{0, 0}, {10, 100}, {20, 0}}, {1, 1});
    // Qt row 1, column 4 is the segment cell of the second point, in the viewport coordinates that
    // PreparePointsMenu takes.
    const QRect cell = Page->StringGrid1->visualItemRect(Page->StringGrid1->item(1, 4));
    QGuiApplication::clipboard()->setText("C\r\n");
    Page->PreparePointsMenu(cell.center());
    EXPECT_EQ(Page->Row(), 2);
    EXPECT_EQ(Page->Col(), gcSpeed);  // the segment column is kept out
    // The paste would start in the Speed column, where the letter C is no number. Paste is offered
    // only for text that fits the columns it would land in.
    EXPECT_FALSE(Page->Paste1->isEnabled());
    QGuiApplication::clipboard()->setText("1\t2\r\n");  // a number in the segment column
    Page->PreparePointsMenu(cell.center());
    EXPECT_FALSE(Page->Paste1->isEnabled());
    // Fits both columns from the cursor on: 7 as the speed and S as the segment.
    QGuiApplication::clipboard()->setText("7\tS\r\n");
    Page->PreparePointsMenu(cell.center());
    EXPECT_TRUE(Page->Paste1->isEnabled());
    QGuiApplication::clipboard()->clear();
    Page->PreparePointsMenu(cell.center());
    EXPECT_FALSE(Page->Paste1->isEnabled());
    EXPECT_TRUE(Page->Copy1->isEnabled() && Page->Insert1->isEnabled() && Page->Delete1->isEnabled());
}

TEST_F(PiecewisePageTest, ShiftArrowsSelectARangeToCopy) {
    ShowPoints({{0, 0}, {10, 100}, {20, 50}}, {1, 1});
    Page->MoveTo(gcX, 3);
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    // From X in row 3 the selection grows up and then right to two rows by two columns. Copy lists
    // it from top to bottom, although it was made upwards.
    for (int key : {Qt::Key_Up, Qt::Key_Right}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(Page->StringGrid1, &press);
    }
    Page->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "10\t100\r\n20\t50\r\n");
}

TEST_F(PiecewisePageTest, RightClickKeepsASelectedRangeForCopy) {
    ShowPoints({{0, 0}, {10, 100}, {20, 50}}, {1, 1});
    Page->MoveTo(gcX, 1);
    Page->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    // The clicked cell is in the third row, Force column, and so beyond the selected block of two
    // rows by two columns. The block and the cursor in row 1 must survive the click even so.
    const QPoint inside = Page->StringGrid1->visualItemRect(Page->StringGrid1->item(2, 2)).center();
    QMouseEvent press(QEvent::MouseButtonPress, inside, Page->StringGrid1->viewport()->mapToGlobal(inside),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // A plain press would normally reset the selection, so it is sent before the menu is prepared,
    // as a real right-click would do.
    QApplication::sendEvent(Page->StringGrid1->viewport(), &press);
    Page->PreparePointsMenu(inside);
    EXPECT_EQ(Page->Row(), 1);
    Page->Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\t0\r\n10\t100\r\n");
    // Cleared so that the Ctrl+C check cannot pass on what the menu's Copy left behind.
    QGuiApplication::clipboard()->clear();
    Page->StringGrid1->setFocus();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(Page->StringGrid1, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\t0\r\n10\t100\r\n");
}

TEST_F(PiecewisePageTest, InsertAndDeleteRows) {
    ShowPoints({{0, 0}, {10, 100}}, {2});
    Page->MoveTo(gcX, 1);
    Page->Insert();
    // The new point goes after row 1 with X halfway between its neighbours, (0 + 10) / 2 = 5, and
    // the S segment is split into two.
    EXPECT_EQ(Column(gcX), (Strings{"0", "5", "10"}));
    EXPECT_EQ(Grid.Segments, (Strings{"S", "S"}));
    ExpectShown();
    Page->MoveTo(gcX, 3);
    Page->Delete();
    EXPECT_EQ(Column(gcX), (Strings{"0", "5"}));
    // With two points left Delete does nothing, so the page keeps at least one segment.
    Page->Delete();
    EXPECT_EQ(Grid.PointCount(), 2);
    ExpectShown();
    EXPECT_EQ(Page->StringGrid2->geometry().height(), TPiecewiseCurvePage::RowPitch);
}

TEST_F(PiecewisePageTest, EditMenuFollowsThePointsGridFocus) {
    std::vector<bool> changes;
    QObject::connect(Page.get(), &TCurvePage::ClipboardActiveChanged,
                     [&](bool active) { changes.push_back(active); });
    Page->StringGrid1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Page->ClipboardActive());
    Page->StringGrid2->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Page->ClipboardActive());
    // The exact list also rules out repeated signals: one when the points grid gains the focus and
    // one when it loses it to the segment grid.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}


// The segment menu names every kind with its law and sets the segment it was
// opened on alone; a law letter typed into the cell stays.
TEST_F(PiecewisePageTest, SegmentMenuOffersTheLawsByName) {
    ShowPoints({{0, 0}, {10, 5}, {20, 5}}, {skLinear, skLinear});
    QMenu* kinds = Page->Points->SegmentKindMenu;
    ASSERT_NE(kinds, nullptr);
    QStringList names;
    for (QAction* a : kinds->actions()) names << a->text();
    EXPECT_EQ(names, QStringList({"L  linear", "C  continuous", "S  spline", "D  dwell",
                                  "P  quintic with boundary values", "H  simple harmonic", "Y  cycloid",
                                  "M  modified sine", "T  modified trapezoid", "V  modified constant velocity"}));
    QTableWidget* segments = Page->StringGrid2;
    const QPoint second = segments->visualRect(segments->model()->index(1, 0)).center();
    // The signal is emitted directly, with a position in the second segment's cell, because that
    // position tells the page which segment the menu is for.
    emit segments->customContextMenuRequested(second);
    QApplication::processEvents();
    Page->Points->SegmentsMenu->hide();
    // Index 7 is M, as in the cell's drop-down list. The menu is already hidden here, so the page
    // must still remember the segment it was opened on.
    kinds->actions()[7]->trigger();
    EXPECT_EQ(Grid.Segment(0), "L");
    EXPECT_EQ(Grid.Segment(1), "M");
    EXPECT_EQ(segments->item(1, 0)->text(), "M");
}

}  // namespace
}  // namespace pravix
