// Points of a piecewise sector dragged with the mouse on the window's sector view:
// the cells follow, the curve and the listing are re-solved, Escape puts the point
// back, and a click without movement still selects as it did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "app/PointDragger.h"
#include "app/ProfileViews.h"
#include "app/ProgramListing.h"
#include "views/CompleteProfile.h"
#include "editors/PiecewiseCurvePage.h"
#include "piecewise/PiecewiseCurve.h"
#include "support/RecordingPrompts.h"

namespace pravix {
namespace {

using Strings = std::vector<std::string>;

class PointDragWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Cam = std::make_unique<TCAM>(Settings, &Prompts);
        Cam->ChooseClass = [](int& classIndex, int&) {
            classIndex = pcPiecewise;
            return true;
        };
        Controls(*Cam).ProfileBox->setFixedSize(345, 293);
        Cam->resize(1100, 900);
        Cam->show();
        QApplication::processEvents();
        Cam->Setcurveclass1Click();
        Page = dynamic_cast<TPiecewiseCurvePage*>(Cam->VisiblePage());
        ASSERT_NE(Page, nullptr);
        QGuiApplication::clipboard()->setText("0\t0\r\n30\t40\r\n60\t20\r\n120\t50\r\n");
        Page->MoveTo(gcX, 1);
        Page->Paste();
        Page->Spline1->trigger();
        Controls(*Cam).tbProfile->setCurrentIndex(0);
        Cam->btnApplyClick();
        QApplication::processEvents();
        ASSERT_TRUE(Prompts.Messages.empty());
        Box = Controls(*Cam).ProfileBox;
    }

    std::vector<TPointMarker> Markers() const {
        return SectorViewMarkers(Cam->Document().Profile.Laws, {0, 0, Box->width(), Box->height()},
                                 *Cam->Document().Profile.Sectors.Current, OrderOf(Cam->View.Tab),
                                 Cam->View.SectorZoom.Scroll, Cam->View.SectorZoom.Zoom);
    }
    QPoint MarkerOf(int row) const {
        const TPoint c = Markers().at(row - 1).Centre;
        return {c.X, c.Y};
    }
    TGraphScale Scale() const {
        return SectorViewScale(Cam->Document().Profile.Laws, {0, 0, Box->width(), Box->height()},
                               *Cam->Document().Profile.Sectors.Current, OrderOf(Cam->View.Tab),
                               Cam->View.SectorZoom.Scroll, Cam->View.SectorZoom.Zoom);
    }
    long double Cell(int column, int row) const { return ParseCell(Page->Grid.Cell(column, row)); }
    Strings Point(int row) const {
        return {Page->Grid.Cell(gcX, row), Page->Grid.Cell(gcY, row), Page->Grid.Cell(gcForce, row)};
    }
    Strings Row(int row) const {
        Strings cells;
        for (int c = gcX; c <= gcSpeed; ++c) cells.push_back(Page->Grid.Cell(c, row));
        return cells;
    }
    // What the item of the points grid shows, which must be what the model holds.
    std::string Shown(int column, int row) const {
        return Page->StringGrid1->item(row - 1, column - 1)->text().toStdString();
    }
    std::string Listing() const { return Controls(*Cam).ProgramFile->toPlainText().toStdString(); }

    // A left-button drag from `from` through `steps`, released at the last.
    void Drag(QPoint from, const std::vector<QPoint>& steps, bool release = true) {
        QTest::mousePress(Box, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& p : steps) QTest::mouseMove(Box, p);
        if (release) QTest::mouseRelease(Box, Qt::LeftButton, Qt::NoModifier, steps.back());
    }

    TMemorySettingsStore Settings;
    testing::TRecordingPrompts Prompts;
    std::unique_ptr<TCAM> Cam;
    TPiecewiseCurvePage* Page = nullptr;
    QWidget* Box = nullptr;
};

TEST_F(PointDragWindowTest, DragMovesThePointAndNeverPastItsNeighbours) {
    const TGraphScale s = Scale();
    const long double xPerPixel = 120.0L / s.PlotWidth;
    const QPoint start = MarkerOf(2);
    const std::string listingBefore = Listing();

    // A few pixels are still a click: nothing moves.
    Drag(start, {start + QPoint(1, -1)}, false);
    EXPECT_EQ(Row(2)[0], "30");
    EXPECT_EQ(Row(2)[1], "40");
    // Beyond the drag distance the point follows: right and up.
    QTest::mouseMove(Box, start + QPoint(20, -30));
    EXPECT_NEAR(static_cast<double>(Cell(gcX, 2)), static_cast<double>(30 + 20 * xPerPixel), 0.1);
    EXPECT_NEAR(static_cast<double>(Cell(gcY, 2)), static_cast<double>(40 + 30 / s.K), 0.1);
    EXPECT_EQ(Shown(gcX, 2), Page->Grid.Cell(gcX, 2));
    EXPECT_EQ(Page->Row(), 2);  // the dragged point is the selected one
    // Re-solved while the button is held: the sector, its curve and the listing.
    const TSector& sector = *Cam->Document().Profile.Sectors.Current;
    EXPECT_EQ(sector.Points->Next->X, Cell(gcX, 2));
    EXPECT_EQ(sector.Points->Next->Y, Cell(gcY, 2));
    EXPECT_NE(Listing(), listingBefore);
    EXPECT_FALSE(Page->HasUnappliedEdits());

    // Far past either neighbour the X stops short of it.
    for (int dx : {1000, -1000}) {
        QTest::mouseMove(Box, start + QPoint(dx, -30));
        EXPECT_GT(Cell(gcX, 2), Cell(gcX, 1));
        EXPECT_LT(Cell(gcX, 2), Cell(gcX, 3));
    }
    QTest::mouseRelease(Box, Qt::LeftButton, Qt::NoModifier, start + QPoint(-1000, -30));
    EXPECT_FALSE(Controls(*Cam).Views->Points->Dragging());
    EXPECT_TRUE(Prompts.Messages.empty());  // the X order never broke

    // The first and the last point move only up and down.
    for (int row : {1, 4}) {
        const std::string x = Page->Grid.Cell(gcX, row);
        const long double y = Cell(gcY, row);
        const QPoint at = MarkerOf(row);
        Drag(at, {at + QPoint(row == 1 ? 40 : -40, 20)});
        EXPECT_EQ(Page->Grid.Cell(gcX, row), x);
        EXPECT_LT(Cell(gcY, row), y);
    }
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(PointDragWindowTest, EscapePutsThePointBack) {
    const Strings before = Row(3);
    const TVector samples = Cam->Document().Profile.Sectors.Current->Samples[0];
    const std::string listing = Listing();
    const QPoint start = MarkerOf(3);
    Drag(start, {start + QPoint(10, 10), start + QPoint(25, 40)}, false);
    ASSERT_NE(Row(3), before);
    QTest::keyClick(Page->StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(Controls(*Cam).Views->Points->Dragging());
    EXPECT_EQ(Row(3), before);
    EXPECT_EQ(Shown(gcY, 3), before[1]);
    EXPECT_EQ(Cam->Document().Profile.Sectors.Current->Samples[0], samples);
    EXPECT_EQ(Listing(), listing);
    // The rest of the gesture moves nothing.
    QTest::mouseMove(Box, start + QPoint(30, 50));
    QTest::mouseRelease(Box, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 50));
    EXPECT_EQ(Row(3), before);
}

TEST_F(PointDragWindowTest, OnTheSpeedGraphADragForcesTheSpeed) {
    Controls(*Cam).tbProfile->setCurrentIndex(1);
    QApplication::processEvents();
    const long double speed = Cell(gcSpeed, 3);
    const long double k = Scale().K;
    const QPoint start = MarkerOf(3);
    Drag(start, {start + QPoint(15, -40)});
    ASSERT_FALSE(Page->Grid.Cell(gcForce, 3).empty());
    EXPECT_NEAR(static_cast<double>(Cell(gcForce, 3)), static_cast<double>(speed + 40 / k),
                static_cast<double>(0.02L * (1 + std::fabs(speed + 40 / k))));
    EXPECT_EQ(Page->Grid.Cell(gcX, 3), "60");  // sideways means nothing here
    // The curve passes the forced speed at the point.
    EXPECT_NEAR(static_cast<double>(Cell(gcSpeed, 3)), static_cast<double>(Cell(gcForce, 3)), 0.001);

    // Acceleration: markers, but no drag.
    Controls(*Cam).tbProfile->setCurrentIndex(2);
    QApplication::processEvents();
    const Strings before = Row(2);
    const QPoint at = MarkerOf(2);
    Drag(at, {at + QPoint(0, -40)});
    EXPECT_EQ(Row(2), before);
}

TEST_F(PointDragWindowTest, ClicksKeepTheirMeaning) {
    // A click on a point's square selects that point, with either button and
    // wherever in the square; nothing moves.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        for (int row = 1; row <= 4; ++row)
            for (QPoint offset : {QPoint(0, 0), QPoint(-3, 2)}) {
                const Strings before = Point(row);
                Page->MoveTo(gcX, row == 1 ? 4 : 1);
                QTest::mouseClick(Box, button, Qt::NoModifier, MarkerOf(row) + offset);
                EXPECT_EQ(Page->Row(), row) << "button " << button << " offset " << offset.x();
                EXPECT_EQ(Point(row), before);
            }
    // Between squares a click still picks the segment under it by its end point.
    const QPoint between((MarkerOf(2).x() + MarkerOf(3).x()) / 2, Box->height() - 5);
    TPiecewiseCurve reference;
    reference.Grid = Page->Grid;
    reference.SelectAt(Box->width(), between.x(), between.y());
    ASSERT_EQ(reference.Grid.CurrentRow, 3);
    Page->MoveTo(gcX, 1);
    QTest::mouseClick(Box, Qt::LeftButton, Qt::NoModifier, between);
    EXPECT_EQ(Page->Row(), 3);

    const QPoint at = MarkerOf(3);
    const Strings before = Point(3);

    // Ctrl zooms and Alt pans, on a marker as anywhere.
    QTest::mouseClick(Box, Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(Cam->View.SectorZoom.Zoom, 1.1L);
    QTest::mousePress(Box, Qt::LeftButton, Qt::AltModifier, MarkerOf(3));
    const QPoint pan = MarkerOf(3);
    QTest::mouseMove(Box, pan + QPoint(-20, 30));
    QTest::mouseRelease(Box, Qt::LeftButton, Qt::AltModifier, pan + QPoint(-20, 30));
    EXPECT_EQ(Point(3), before);
    EXPECT_FALSE(Controls(*Cam).Views->Points->Dragging());
}

TEST_F(PointDragWindowTest, HoverShowsTheHandAndThePointsValues) {
    // Sent as it is: without a button QTest moves the system pointer instead.
    auto hover = [this](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), Box->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Box, &e);
    };
    hover(MarkerOf(2) + QPoint(2, -1));
    EXPECT_EQ(Box->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Box->toolTip(), "Point 1\nX: 30\nY: 40\nForced speed: none");
    hover(MarkerOf(2) + QPoint(30, 30));
    EXPECT_NE(Box->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(Box->toolTip().isEmpty());
}

}  // namespace
}  // namespace pravix
