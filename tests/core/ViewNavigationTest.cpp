/*
 * Checks the arithmetic of scrolling and zooming a view, without a window. A view draws a picture
 * point at scroll + zoom * point, and the tests follow from that: a zoom step must keep the point
 * under the pointer in place, up to pixel rounding. Centring returns the new pointer position,
 * which has to be passed on to the zoom step after it. Zoom moves in steps of 0.1 between 1 and
 * 10, and a step beyond either end beeps and changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "views/SectorGraph.h"
#include "views/ViewNavigation.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingPrompts.h"

using namespace pravix;
using pravix::testing::TRecordingPrompts;

namespace {

// Both sizes are odd, so the centre used below is the halved and truncated 172, 146.
constexpr int W = 345;
constexpr int H = 293;

// Centring shifts the scroll by centre minus click: 172 - 100 = 72 and 146 - 50 = 96. The zoom
// step then stretches the distance from the scroll to the pointer by 1.1: 172 - 100 * 1.1 = 62 and
// 146 - 50 * 1.1 = 91.
TEST(ViewNavigationTest, CtrlClickCentresThenZoomsAboutThePointer) {
    TRecordingPrompts prompts;
    TViewZoom sector;
    const TPoint centre = CentreOn(sector.Scroll, 100, 50, W, H);
    EXPECT_EQ(sector.Scroll, (TPoint{72, 96}));
    EXPECT_EQ(centre, (TPoint{172, 146}));
    EXPECT_TRUE(ZoomIn(sector, centre, W, H, prompts));
    EXPECT_EQ(sector.Scroll, (TPoint{62, 91}));
    const auto texts = StatusTexts(1, 1, sector, TViewZoom{});
    EXPECT_EQ(texts[2], "Sector Zoom: 1.1");
    EXPECT_EQ(texts[3], "Sector Scroll: (62,91)");
    EXPECT_EQ(texts[0], "Current sector: 1");
    EXPECT_EQ(texts[1], "Total sectors: 1");
    EXPECT_EQ(texts[4], "Profile Zoom: 1");
    EXPECT_EQ(texts[5], "Profile Scroll: (0,0)");
    EXPECT_EQ(prompts.Beeps, 0);
}

// A pointer outside the box, even by one pixel, is replaced by the centre in both directions. From
// scroll 0 this gives -17.2 and -14.6 before rounding, although the pointer's Y of 10 would have
// been valid.
TEST(ViewNavigationTest, PointerOffTheBoxZoomsAboutTheCentre) {
    const struct {
        TPoint Pointer;
        TPoint Scroll;
    } cases[] = {
        {{-1, 10}, {Rnd(172 - (1 + 0.1L) * 172), Rnd(146 - (1 + 0.1L) * 146)}},
        {{W + 1, 10}, {Rnd(172 - (1 + 0.1L) * 172), Rnd(146 - (1 + 0.1L) * 146)}},
        // The edges count as inside.
        {{W, H}, {Rnd(W - (1 + 0.1L) * W), Rnd(H - (1 + 0.1L) * H)}},
        {{0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        long double zoom = 1;
        TPoint scroll;
        ZoomAboutCursor(zoom, scroll, c.Pointer, W, H, 0.1L);
        EXPECT_EQ(scroll, c.Scroll) << c.Pointer.X;
    }
}

// The picture point shown at screen position p: the view draws it at
// scroll + zoom * point.
long double PictureX(const TViewZoom& v, int p) { return (p - v.Scroll.X) / v.Zoom; }
long double PictureY(const TViewZoom& v, int p) { return (p - v.Scroll.Y) / v.Zoom; }

TEST(ViewNavigationTest, EveryZoomStepKeepsTheSpotUnderThePointer) {
    TRecordingPrompts prompts;
    const TPoint pointers[] = {{100, 50}, {0, 0}, {W, H}, {300, 20}};
    for (const TPoint p : pointers) {
        TViewZoom v;
        v.Scroll = {-37, 12};
        // Takes the picture point under the pointer before the step and looks where it is drawn
        // afterwards. A failed ASSERT leaves only this lambda, not the loops around it.
        auto keepsSpot = [&](auto zoomStep) {
            const long double x = PictureX(v, p.X), y = PictureY(v, p.Y);
            ASSERT_TRUE(zoomStep());
            // Only the rounding to whole pixels may move it.
            EXPECT_LE(std::abs(v.Scroll.X + v.Zoom * x - p.X), 0.5L) << v.Zoom;
            EXPECT_LE(std::abs(v.Scroll.Y + v.Zoom * y - p.Y), 0.5L) << v.Zoom;
        };
        // Ninety steps of 0.1 lead from 1 to the upper limit of 10. The way back stops below 1.2,
        // because the step down from 1.1 resets the scroll and so doesn't keep the spot.
        for (int i = 0; i < 90; ++i) keepsSpot([&] { return ZoomIn(v, p, W, H, prompts); });
        while (v.Zoom >= 1.2L) keepsSpot([&] { return ZoomOut(v, p, W, H, prompts); });
    }
}

// Twenty steps of 0.1 end at zoom 3. Each click has to use the pointer returned by the last
// centring, since that is where the spot now lies.
TEST(ViewNavigationTest, RepeatedCtrlClicksOnASpotKeepItInView) {
    TRecordingPrompts prompts;
    TViewZoom v;
    const long double spotX = 100, spotY = 50;
    TPoint pointer = CentreOn(v.Scroll, 100, 50, W, H);
    for (int click = 0; click < 20; ++click) {
        ASSERT_TRUE(ZoomIn(v, pointer, W, H, prompts));
        // The user clicks the spot again where it now is: at the centre.
        pointer = CentreOn(v.Scroll, pointer.X, pointer.Y, W, H);
    }
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 3");
    // Rounding may move it by a few pixels over twenty steps, never out of sight.
    EXPECT_LE(std::abs(v.Scroll.X + v.Zoom * spotX - pointer.X), 3);
    EXPECT_LE(std::abs(v.Scroll.Y + v.Zoom * spotY - pointer.Y), 3);
}

// Scroll becomes origin plus from minus to. In the first drag that is 200 - 230 = -30 and 100 - 90
// = 10; in the second, X would be 50 and is held at 0. The limit holds for X alone: the Y values
// 10 and 7 stay positive.
TEST(ViewNavigationTest, AltDragMovesAgainstTheMouseButNeverPastTheStart) {
    const struct {
        TPoint Origin, From, To, Scroll;
    } drags[] = {
        {{0, 0}, {200, 100}, {230, 90}, {-30, 10}},
        {{0, 0}, {200, 100}, {150, 100}, {0, 0}},
        {{-40, 0}, {200, 100}, {230, 150}, {-70, -50}},
        {{-40, 7}, {200, 100}, {160, 100}, {0, 7}},
        {{-40, 7}, {200, 100}, {170, 100}, {-10, 7}},
    };
    for (const auto& d : drags) {
        TViewZoom v;
        v.PanOrigin = d.Origin;
        Pan(v, d.From.X - d.To.X, d.From.Y - d.To.Y);
        EXPECT_EQ(v.Scroll, d.Scroll) << d.To.X << "," << d.To.Y;
    }
}

TEST(ViewNavigationTest, ZoomLimitsBeepAndChangeNothing) {
    TRecordingPrompts prompts;
    TViewZoom v;
    EXPECT_FALSE(ZoomOut(v, {10, 10}, W, H, prompts));
    EXPECT_EQ(prompts.Beeps, 1);
    EXPECT_EQ(v.Zoom, 1.0L);

    int steps = 0;
    while (ZoomIn(v, {10, 10}, W, H, prompts)) ++steps;
    // The call that ends the loop is the refused one. It isn't counted as a step, but it adds the
    // second beep.
    EXPECT_EQ(steps, 90);
    EXPECT_EQ(prompts.Beeps, 2);
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 10");
    const TPoint scroll = v.Scroll;
    EXPECT_FALSE(ZoomIn(v, {10, 10}, W, H, prompts));
    EXPECT_EQ(v.Scroll, scroll);
}

// The last step down is special: from 1.1 the zoom becomes exactly 1 and the scroll returns to the
// origin, wherever the pointer is. Without the exact value, leftovers of the repeated 0.1 would
// remain in the zoom.
TEST(ViewNavigationTest, ZoomOutResetsAt1Point1) {
    TRecordingPrompts prompts;
    TViewZoom v;
    ASSERT_TRUE(ZoomIn(v, {300, 200}, W, H, prompts));
    ASSERT_TRUE(ZoomIn(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.2");
    ASSERT_TRUE(ZoomOut(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.1");
    EXPECT_NE(v.Scroll, (TPoint{0, 0}));
    ASSERT_TRUE(ZoomOut(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(v.Zoom, 1.0L);
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));

    // Down from higher up, 1.2 is again not below the constant.
    for (int i = 0; i < 5; ++i) ZoomIn(v, {300, 200}, W, H, prompts);
    for (int i = 0; i < 4; ++i) ZoomOut(v, {300, 200}, W, H, prompts);
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.1");
    ZoomOut(v, {300, 200}, W, H, prompts);
    EXPECT_EQ(v.Zoom, 1.0L);
    EXPECT_EQ(prompts.Beeps, 0);
}

}  // namespace
