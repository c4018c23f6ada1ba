/*
 * Drives the sector view and the complete profile view through a real main window and reads the
 * outcome from the status panels, the view state and painted pixels. Mouse events are built by
 * hand and sent straight to a box, so the handlers have finished by the time the next line runs.
 * The expected numbers hold only for the fixed box sizes set in SetUp. Sector zoom and scroll
 * appear in panels 2 and 3, those of the complete profile in 4 and 5. The last test builds its own
 * window, because there the layout has to be free to move.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <utility>

#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "app/ProgramListing.h"
#include "core/PiecewiseTestSupport.h"
#include "editors/CurvePage.h"
#include "piecewise/PiecewiseCurve.h"
#include "platform/SettingsStore.h"
#include "support/RecordingPrompts.h"
#include "views/CompleteProfile.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;

namespace {

class ProfileViewsTest : public ::testing::Test {
protected:
    TMemorySettingsStore settings;
    TRecordingPrompts prompts;
    // Declared after the settings and prompts it is given, so it is destroyed before them.
    std::unique_ptr<TCAM> window;

    void SetUp() override {
        window = std::make_unique<TCAM>(settings, &prompts);
        Controls(*window).ProfileBox->setFixedSize(345, 293);
        Controls(*window).CompleteProfileBox->setFixedSize(400, 100);
        Controls(*window).pcProfilePages->setCurrentIndex(1);
        window->resize(1100, 900);
        window->show();
        // Lets the layout settle first; the assertions below then stop a test whose pixel
        // coordinates would be meaningless at another size.
        QApplication::processEvents();
        ASSERT_EQ(Controls(*window).ProfileBox->size(), QSize(345, 293));
        ASSERT_EQ(Controls(*window).CompleteProfileBox->size(), QSize(400, 100));
    }
    void TearDown() override {
        // A popup menu opened by a right click stays open after the event returns, so it is closed
        // before the window goes.
        if (window) Controls(*window).SectorMenu->hide();
    }

    QString Panel(int i) const { return Controls(*window).StatusPanels[i]->text(); }

    static void Send(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers) {
        // Follows Qt's convention: a release no longer lists its button among those held, while a
        // move names no button of its own and reports the held one only in the buttons set.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(box, &e);
    }
    void Press(QWidget* box, QPoint at, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers m = Qt::NoModifier) {
        Send(box, QEvent::MouseButtonPress, at, b, m);
    }
};

TEST_F(ProfileViewsTest, CtrlClickCentresMovesThePointerAndZooms) {
    Press(Controls(*window).ProfileBox, {100, 50}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Panel(2), "Sector Zoom: 1.1");
    EXPECT_EQ(Panel(3), "Sector Scroll: (64,95)");
    // The pointer is moved to the middle of the box, 345 / 2 and 293 / 2 in whole pixels, so that
    // a second click would land on the same spot of the picture.
    EXPECT_EQ(Controls(*window).ProfileBox->mapFromGlobal(QCursor::pos()), QPoint(172, 146));
    // Ctrl + right on the same view zooms back out, to 1 without shift.
    Press(Controls(*window).ProfileBox, {100, 50}, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(Panel(2), "Sector Zoom: 1");
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
    // Once more at zoom 1: a beep, and no shift left behind.
    Press(Controls(*window).ProfileBox, {100, 50}, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
    EXPECT_EQ(prompts.Beeps, 1);
}

// A window system that does not move the pointer leaves it on the clicked spot,
// which by then sits at the centre: the zoom is about the centre all the same.
TEST_F(ProfileViewsTest, CtrlClickZoomsAboutTheSpotWhereThePointerStays) {
    QPoint pointer = Controls(*window).ProfileBox->mapToGlobal(QPoint(100, 50));
    // Both hooks are replaced: the position read back is still the clicked spot, and the request
    // to move the pointer does nothing. The scroll must equal that of the test above, where the
    // pointer did move.
    Controls(*window).Views->CursorPos = [&] { return pointer; };
    Controls(*window).Views->SetCursorPos = [](const QPoint&) {};
    Press(Controls(*window).ProfileBox, {100, 50}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Panel(3), "Sector Scroll: (64,95)");
}

TEST_F(ProfileViewsTest, AltDragPansWhileTheButtonIsDown) {
    QWidget* box = Controls(*window).ProfileBox;
    // At zoom 1 the picture fits its box: there is nothing to pan.
    Press(box, {200, 100}, Qt::LeftButton, Qt::AltModifier);
    Send(box, QEvent::MouseMove, {230, 90}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
    Send(box, QEvent::MouseButtonRelease, {230, 90}, Qt::LeftButton, Qt::NoModifier);

    // The zoom is set directly, with no command, so the scroll is still (0,0) when the drag
    // starts.
    window->View.SectorZoom.Zoom = 2;
    window->View.ProfileZoom.Zoom = 2;
    Press(box, {200, 100}, Qt::LeftButton, Qt::AltModifier);
    Send(box, QEvent::MouseMove, {230, 90}, Qt::LeftButton, Qt::AltModifier);
    // The scroll runs against the pointer: 200 - 230 = -30 and 100 - 90 = 10.
    EXPECT_EQ(Panel(3), "Sector Scroll: (-30,10)");
    Send(box, QEvent::MouseMove, {150, 100}, Qt::LeftButton, Qt::AltModifier);
    // Measured from the press the difference is 200 - 150 = 50 across and 0 down; the horizontal
    // part is held at 0 instead of reaching 50.
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
    Send(box, QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoModifier);
    // After the release a move with no button held must leave the scroll alone, however far it
    // goes.
    Send(box, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");

    QWidget* profile = Controls(*window).CompleteProfileBox;
    Press(profile, {200, 50}, Qt::LeftButton, Qt::AltModifier);
    Send(profile, QEvent::MouseMove, {260, 40}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(Panel(5), "Profile Scroll: (-60,10)");
    // Each box pans its own view, so the drag on the complete profile leaves the sector scroll as
    // it was.
    EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
}

TEST_F(ProfileViewsTest, FitAndOpenShowBothViewsWhole) {
    // Three steps of 1.1 give 1.331, shown as 1.33. The clicks are off centre, so there is a shift
    // to be undone as well. An ASSERT in here leaves only the lambda, not the test.
    const auto zoomBoth = [&] {
        for (int i = 0; i < 3; ++i) {
            Press(Controls(*window).ProfileBox, {60, 40}, Qt::LeftButton, Qt::ControlModifier);
            Press(Controls(*window).CompleteProfileBox, {350, 20}, Qt::LeftButton, Qt::ControlModifier);
        }
        ASSERT_EQ(Panel(2), "Sector Zoom: 1.33");
        ASSERT_EQ(Panel(4), "Profile Zoom: 1.33");
    };
    const auto expectWhole = [&] {
        EXPECT_EQ(Panel(2), "Sector Zoom: 1");
        EXPECT_EQ(Panel(3), "Sector Scroll: (0,0)");
        EXPECT_EQ(Panel(4), "Profile Zoom: 1");
        EXPECT_EQ(Panel(5), "Profile Scroll: (0,0)");
    };
    zoomBoth();
    Controls(*window).Fit1->trigger();
    expectWhole();

    zoomBoth();
    ASSERT_TRUE(window->OpenFile(QStringLiteral(PRAVIX_FIXTURES "/mixed.BAS")));
    expectWhole();
    // A file that cannot be read leaves the profile shown, and its views.
    zoomBoth();
    EXPECT_FALSE(window->OpenFile(QStringLiteral(PRAVIX_FIXTURES "/no-such-file.BAS")));
    // The zoom survives because a failed open returns without fitting the views.
    EXPECT_EQ(Panel(2), "Sector Zoom: 1.33");
}

TEST_F(ProfileViewsTest, HundredPercentShowsTheSectorAtOneTablePointPerPixel) {
    TSectorList& sector = *window->Document().Profile.Sectors.Current;
    sector.TableLength = 1000;
    Controls(*window).ActualSize1->trigger();
    // A table of 1000 points has 999 gaps, so the plot has to be 999 pixels wide, with a margin on
    // both sides; dividing by the box width of 345 gives the zoom.
    EXPECT_EQ(window->View.SectorZoom.Zoom, (999.0L + 2 * SectorViewMargin) / 345);
    EXPECT_EQ(Panel(2), "Sector Zoom: 3.13");
    EXPECT_EQ(Panel(4), "Profile Zoom: 1");  // the complete profile stays as it was
    // Works the scale out again from the view state, to show that the zoom really yields that plot
    // width and not just the right text in the panel.
    const TGraphScale scale =
        SectorViewScale(window->Document().Profile.Laws, {0, 0, 345, 293}, sector,
                        OrderOf(window->View.Tab), window->View.SectorZoom.Scroll,
                        window->View.SectorZoom.Zoom);
    EXPECT_EQ(scale.PlotWidth, 999);
    Controls(*window).Fit1->trigger();
    EXPECT_EQ(Panel(2), "Sector Zoom: 1");
}

TEST_F(ProfileViewsTest, ZoomMenuBeepsAtTheLimits) {
    // Both views start at zoom 1, the lower limit, so each command only beeps. The upper limit is
    // 10, set directly below to spare the many steps up to it.
    Controls(*window).Zoomout1->trigger();
    Controls(*window).Zoomout2->trigger();
    EXPECT_EQ(prompts.Beeps, 2);
    window->View.SectorZoom.Zoom = 10;
    Controls(*window).Zoomin1->trigger();
    EXPECT_EQ(prompts.Beeps, 3);
    EXPECT_EQ(window->View.SectorZoom.Zoom, 10.0L);

    Controls(*window).Zoomin2->trigger();
    EXPECT_EQ(Panel(4), "Profile Zoom: 1.1");
    Controls(*window).Zoomout2->trigger();
    EXPECT_EQ(Panel(4), "Profile Zoom: 1");
    EXPECT_EQ(Panel(5), "Profile Scroll: (0,0)");
}

// Spans 100, 50 and 50 over 400 pixels; the second sector of another class.
TEST_F(ProfileViewsTest, PlainClickSelectsTheSliceAndSwitchesClass) {
    TSectors& s = window->Document().Profile.Sectors;
    s.Current->TableLength = 100;
    s.InsertSectorAfter();
    s.Current->TableLength = 50;
    s.Current->ProfileClass = pcSinSpeed;
    s.InsertSectorAfter();
    s.Current->TableLength = 50;
    // Sector numbers start at 1. Inserting left the third sector current, so the first is chosen
    // again, and the refresh brings the page and views in line with it.
    s.MoveTo(1);
    window->RefreshSectorView();

    QWidget* profile = Controls(*window).CompleteProfileBox;
    // The 200 units of table length fill 400 pixels, two each, so the slices end at 200, 300 and
    // 400. Pixel 200 still belongs to the first sector and 201 is the first of the second.
    Press(profile, {200, 50});
    EXPECT_EQ(s.CurrentNumber, 1);
    EXPECT_EQ(window->VisibleClass, pcSin);

    Press(profile, {201, 50});
    EXPECT_EQ(s.CurrentNumber, 2);
    EXPECT_EQ(window->VisibleClass, pcSinSpeed);
    EXPECT_FALSE(Controls(*window).Pages[pcSinSpeed]->isHidden());
    EXPECT_TRUE(Controls(*window).Pages[pcSin]->isHidden());
    EXPECT_EQ(Panel(0), "Current sector: 2");
    EXPECT_EQ(Panel(1), "Total sectors: 3");
    EXPECT_TRUE(Controls(*window).ProgramFile->toPlainText().contains("SinSpeedCurve"));

    // One pixel beyond the last slice selects nothing, and the current sector stays.
    Press(profile, {401, 50});
    EXPECT_EQ(s.CurrentNumber, 2);
    Press(profile, {399, 50});
    EXPECT_EQ(s.CurrentNumber, 3);
    EXPECT_EQ(window->VisibleClass, pcSin);
}

// On the sector view a right click goes to the law's SelectAt, which the piecewise
// law answers by choosing the point row under the pointer.
TEST_F(ProfileViewsTest, RightClickOpensTheSectorMenuOnlyOnTheProfile) {
    window->Document().Profile.Sectors.Current->ProfileClass = pcPiecewise;
    auto& law = static_cast<TPiecewiseCurve&>(window->Document().Profile.Laws[pcPiecewise]);
    law.Grid = pravix::testing::MakeGrid({{"0", "0", ""}, {"40", "10", ""}, {"80", "20", ""},
                                          {"100", "30", ""}},
                                         {"L", "L", "L"});
    ASSERT_EQ(law.Grid.CurrentRow, 1);
    // Near the right edge, where the last of the four points lies, so row 4 is chosen. No menu
    // opens, as on this box the right click belongs to the law.
    Press(Controls(*window).ProfileBox, {340, 50}, Qt::RightButton);
    EXPECT_EQ(law.Grid.CurrentRow, 4);
    EXPECT_FALSE(Controls(*window).SectorMenu->isVisible());

    Press(Controls(*window).CompleteProfileBox, {50, 50}, Qt::RightButton);
    EXPECT_TRUE(Controls(*window).SectorMenu->isVisible());
    EXPECT_EQ(window->Document().Profile.Sectors.CurrentNumber, 1);
}

TEST_F(ProfileViewsTest, BothBoxesPaintTheProfile) {
    // Set directly in the view state, so the refresh is needed before the box is grabbed.
    window->View.Tab = TViewTab::Position;
    window->RefreshSectorView();
    const QImage sector = Controls(*window).ProfileBox->grab().toImage();
    EXPECT_EQ(sector.pixelColor(40, 100), QColor(0, 0, 255));
    EXPECT_EQ(sector.pixelColor(340, 5), QColor(0, 0, 0));
    // The only sector is current: white, rising from the bottom left to the top right.
    const QImage profile = Controls(*window).CompleteProfileBox->grab().toImage();
    if (qEnvironmentVariableIsSet("PRAVIX_KEEP_PICTURES")) {
        sector.save("sector-box.png");
        profile.save("profile-box.png");
    }
    EXPECT_EQ(profile.pixelColor(395, 97), QColor(0, 0, 255));  // the arrow head
    // Counts pixels instead of testing fixed ones, because the exact course of the line is not the
    // point: a line across 400 columns easily passes 100.
    int white = 0;
    for (int x = 0; x < profile.width(); ++x)
        for (int y = 0; y < profile.height(); ++y)
            if (profile.pixelColor(x, y) == QColor(255, 255, 255)) ++white;
    EXPECT_GT(white, 100);
}

// The views' commands show the current sector again; a value typed into the page
// but not yet left must reach its sector first, as with the sector commands.
TEST_F(ProfileViewsTest, AValueTypedButNotLeftSurvivesTheViewCommands) {
    TSectors& s = window->Document().Profile.Sectors;
    s.InsertSectorAfter();
    s.MoveTo(1);
    window->RefreshSectorView();
    window->activateWindow();
    // Without an active window the edit field gets no keyboard focus, and focus is what makes its
    // text a value not yet left.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Ctrl-click", [&] { Press(Controls(*window).ProfileBox, {100, 50}, Qt::LeftButton, Qt::ControlModifier); }},
        {"zoom menu", [&] { Controls(*window).Zoomin2->trigger(); }},
        {"Alt-drag", [&] {
             Press(Controls(*window).CompleteProfileBox, {100, 50}, Qt::LeftButton, Qt::AltModifier);
             Send(Controls(*window).CompleteProfileBox, QEvent::MouseMove, {120, 50}, Qt::LeftButton,
                  Qt::AltModifier);
         }},
        {"plain click", [&] { Press(Controls(*window).CompleteProfileBox, {350, 50}); }},
    };
    long double typed = 200;
    for (const auto& [name, command] : commands) {
        // Taken before the command runs: the plain click at 350 makes the second sector current,
        // yet the value has to land in the one being edited.
        TSectorList* edited = s.Current;
        auto* distance = window->VisiblePage()->findChild<QLineEdit*>("edtDistance");
        ASSERT_NE(distance, nullptr);
        distance->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), distance) << name;
        // A new value each round, 210 up to 240, so a value left from the round before cannot pass
        // for this one.
        typed += 10;
        distance->setText(QString::number(static_cast<double>(typed)));
        command();
        EXPECT_EQ(edited->MoveDistance, typed) << name;
    }
    // The last command moved on to the second sector, whose distance is still 100: the typed 240
    // went to the first sector and did not follow the selection.
    EXPECT_EQ(s.CurrentNumber, 2);
    EXPECT_EQ(s.Current->MoveDistance, 100);
    EXPECT_TRUE(prompts.Messages.empty());
}

// The resize rule: the tabs of the sector view reach the right edge, the pages
// below keep equal margins and reach down to the status bar.
TEST(ProfileViewsLayoutTest, ViewsFollowTheWindowSize) {
    TMemorySettingsStore settings;
    TRecordingPrompts prompts;
    TCAM window(settings, &prompts);
    std::vector<int> viewHeights, windowHeights;
    for (QSize size : {QSize(671, 553), QSize(1200, 800), QSize(1200, 1100), QSize(1200, 1300)}) {
        window.resize(size);
        window.show();
        QApplication::processEvents();
        QWidget* client = window.centralWidget();
        const auto inClient = [client](QWidget* w) {
            return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
        };
        const QRect tabs = inClient(Controls(window).tbProfileFrame);
        const QRect pages = inClient(Controls(window).pcProfilePages);
        // QRect::right and bottom give the last pixel inside the rectangle, one less than left
        // plus width, hence the + 1 in these checks.
        EXPECT_EQ(tabs.right() + 1, client->width()) << size.width();
        EXPECT_EQ(pages.left(), client->width() - 1 - pages.right()) << size.width();
        EXPECT_EQ(pages.bottom() + 1, client->height()) << size.height();
        EXPECT_EQ(client->geometry().bottom() + 1, Controls(window).StatusBar1->geometry().top());
        viewHeights.push_back(Controls(window).ProfileBox->height());
        // Read back from the window, since it may not get exactly the size asked for.
        windowHeights.push_back(window.height());
    }
    // The sector view takes its share of every pixel the window grows by, once the
    // pages, squeezed at the smallest size, have the height they ask for.
    EXPECT_GT(viewHeights[1], viewHeights[0]);
    // Starts at 2, leaving out the growth from the smallest size. From 800 to 1100 the window
    // gains 300, so the view must gain at least 120.
    for (std::size_t i = 2; i < viewHeights.size(); ++i)
        EXPECT_GE(viewHeights[i] - viewHeights[i - 1], (windowHeights[i] - windowHeights[i - 1]) * 2 / 5)
            << windowHeights[i];
}

}  // namespace
