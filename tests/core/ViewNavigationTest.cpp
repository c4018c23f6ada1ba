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

TEST(ViewNavigationTest, CtrlClickCentresThenZoomsAboutTheCentre) {
    TRecordingPrompts prompts;
    TViewZoom sector;
    sector.Margin = SectorViewMargin;
    const TPoint centre = CentreOn(sector.Scroll, 100, 50, W, H);
    EXPECT_EQ(sector.Scroll, (TPoint{72, 96}));
    EXPECT_EQ(centre, (TPoint{172, 146}));

    sector.Scroll = {};
    EXPECT_TRUE(ZoomAtClick(sector, {100, 50}, W, H, true, prompts));
    EXPECT_EQ(sector.Scroll, (TPoint{64, 95}));
    const auto texts = StatusTexts(1, 1, sector, TViewZoom{});
    EXPECT_EQ(texts[2], "Sector Zoom: 1.1");
    EXPECT_EQ(texts[3], "Sector Scroll: (64,95)");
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

// Where the picture draws a point of its plot, as a share (0 to 1) of the plot's
// width and height, and which point it draws at a pixel: through the scale the
// sector view and the complete profile draw with.
TGraphScale ScaleOf(const TViewZoom& v) {
    TGraphArgs a;
    a.Rect = {0, 0, W, H};
    a.Scroll = v.Scroll;
    a.Zoom = v.Zoom;
    a.Margin = v.Margin;
    a.Range.Maximum = 1;
    return GraphScale(ZoomRect(a.Rect, a.Zoom), a);
}
struct TShare {
    long double X, Y;
};
TShare ShareAt(const TViewZoom& v, TPoint p) {
    const TGraphScale s = ScaleOf(v);
    return {(p.X - s.X0) / static_cast<long double>(s.PlotWidth), (s.ZeroY - p.Y) / s.K};
}
long double Distance(const TViewZoom& v, TShare share, TPoint p) {
    const TGraphScale s = ScaleOf(v);
    return std::hypot(s.Px(share.X) - p.X, s.ZeroY - s.K * share.Y - p.Y);
}

TEST(ViewNavigationTest, EveryZoomStepKeepsTheSpotUnderThePointer) {
    TRecordingPrompts prompts;
    const TPoint pointers[] = {{100, 50}, {0, 0}, {W, H}, {300, 20}, {W / 2, H / 2}};
    for (const int margin : {int(SectorViewMargin), 0}) {
        for (const TPoint p : pointers) {
            TViewZoom v;
            v.Margin = margin;
            v.Scroll = {-37, 12};
            auto keepsSpot = [&](auto zoomStep) {
                const TShare spot = ShareAt(v, p);
                ASSERT_TRUE(zoomStep());
                // Only the rounding of the shift and of the zoomed box to whole
                // pixels may move it (without a margin the box's rounding is not
                // made up for, which at zooms such as 2.14 costs up to 2 pixels).
                EXPECT_LE(Distance(v, spot, p), margin ? 1.5L : 2.0L) << margin << " " << v.Zoom;
            };
            while (v.Zoom < MaxZoom) keepsSpot([&] { return ZoomIn(v, p, W, H, prompts); });
            while (v.Zoom >= 1.2L) keepsSpot([&] { return ZoomOut(v, p, W, H, prompts); });
        }
    }
}

TEST(ViewNavigationTest, HundredPercentPutsOneTablePointInEachPixelColumn) {
    const struct {
        int points, margin;
        long double zoom;
    } cases[] = {
        {1000, SectorViewMargin, (999.0L + 80) / W},  // a table longer than the plot
        {1000, 0, 999.0L / W},
        {100, SectorViewMargin, 1},     // shorter: shown whole, never below the fit
        {1, SectorViewMargin, 1},
        {100000, SectorViewMargin, MaxZoom},  // beyond the zoom limit: the limit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActualSizeZoom(c.points, W, c.margin), c.zoom) << c.points << " " << c.margin;
        // From a zoom and shift of its own, the spot at the centre stays there.
        TViewZoom v;
        v.Margin = c.margin;
        v.Zoom = 1.5L;
        v.Scroll = {-60, 8};
        const TPoint centre = BoxCentre(W, H);
        const TShare spot = ShareAt(v, centre);
        ASSERT_TRUE(ZoomToActualSize(v, c.points, W, H));
        EXPECT_EQ(v.Zoom, c.zoom);
        if (c.zoom == 1) {
            EXPECT_EQ(v.Scroll, (TPoint{0, 0}));
            continue;
        }
        EXPECT_LE(Distance(v, spot, centre), 1.5L) << c.points;
        if (c.zoom < MaxZoom) {
            EXPECT_EQ(ScaleOf(v).PlotWidth, c.points - 1);
        }
        EXPECT_FALSE(ZoomToActualSize(v, c.points, W, H));  // there already
    }
}

TEST(ViewNavigationTest, RepeatedCtrlClicksOnASpotKeepItUnderThePointer) {
    TRecordingPrompts prompts;
    for (const int margin : {int(SectorViewMargin), 0}) {
        TViewZoom v;
        v.Margin = margin;
        const TShare spot = ShareAt(v, {100, 50});
        TPoint click = {100, 50};
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(ZoomAtClick(v, click, W, H, true, prompts));
            // The user clicks again where the pointer now is: on the spot.
            click = BoxCentre(W, H);
            EXPECT_LE(Distance(v, spot, click), 1.5L) << margin << " " << v.Zoom;
        }
        EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 6.73");
    }
}

TEST(ViewNavigationTest, ZoomOneMeansNoShift) {
    TRecordingPrompts prompts;
    TViewZoom v;
    v.Margin = SectorViewMargin;
    // Ctrl + right at zoom 1: nothing to zoom out, so nothing to centre either.
    EXPECT_FALSE(ZoomAtClick(v, {100, 50}, W, H, false, prompts));
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));
    EXPECT_EQ(prompts.Beeps, 1);
    // No drag moves a picture that fits its box.
    v.PanOrigin = {0, 0};
    Pan(v, -30, 10);
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));
    // Back out to 1 by clicks, the shift of the way in is gone.
    for (int i = 0; i < 5; ++i) ZoomAtClick(v, {300, 40}, W, H, true, prompts);
    ASSERT_NE(v.Scroll, (TPoint{0, 0}));
    while (v.Zoom > 1) ASSERT_TRUE(ZoomAtClick(v, {30, 250}, W, H, false, prompts));
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));
    // At the top the click still centres.
    v.Zoom = MaxZoom;
    EXPECT_TRUE(ZoomAtClick(v, {100, 50}, W, H, true, prompts));
    EXPECT_EQ(v.Zoom, MaxZoom);
    EXPECT_EQ(v.Scroll, (TPoint{72, 96}));
    EXPECT_EQ(prompts.Beeps, 2);

    Fit(v);
    EXPECT_EQ(v.Zoom, 1.0L);
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));
    EXPECT_EQ(v.Margin, SectorViewMargin);
}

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
        v.Zoom = 2;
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

    // Every step the same factor: as many steps from 1 to 2 as from 5 to 10.
    int steps = 0;
    int toTwo = 0;
    int fromFive = 0;
    long double previous = v.Zoom;
    while (ZoomIn(v, {10, 10}, W, H, prompts)) {
        ++steps;
        if (v.Zoom <= 2) ++toTwo;
        if (previous >= 5) ++fromFive;
        if (v.Zoom < MaxZoom) {
            EXPECT_NEAR(v.Zoom / previous, ZoomFactor, 1e-15L);
        }
        previous = v.Zoom;
    }
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(toTwo, 7);
    EXPECT_EQ(fromFive, 8) << "the last step stops at the limit";
    EXPECT_EQ(prompts.Beeps, 2);
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 10");
    const TPoint scroll = v.Scroll;
    EXPECT_FALSE(ZoomIn(v, {10, 10}, W, H, prompts));
    EXPECT_EQ(v.Scroll, scroll);
}

TEST(ViewNavigationTest, ZoomOutResetsAt1Point1) {
    TRecordingPrompts prompts;
    TViewZoom v;
    ASSERT_TRUE(ZoomIn(v, {300, 200}, W, H, prompts));
    ASSERT_TRUE(ZoomIn(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.21");
    ASSERT_TRUE(ZoomOut(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.1");
    EXPECT_NE(v.Scroll, (TPoint{0, 0}));
    ASSERT_TRUE(ZoomOut(v, {300, 200}, W, H, prompts));
    EXPECT_EQ(v.Zoom, 1.0L);
    EXPECT_EQ(v.Scroll, (TPoint{0, 0}));

    // Down from higher up, the steps' rounding does not keep it off 1.
    for (int i = 0; i < 5; ++i) ZoomIn(v, {300, 200}, W, H, prompts);
    for (int i = 0; i < 4; ++i) ZoomOut(v, {300, 200}, W, H, prompts);
    EXPECT_EQ(StatusTexts(1, 1, v, v)[2], "Sector Zoom: 1.1");
    ZoomOut(v, {300, 200}, W, H, prompts);
    EXPECT_EQ(v.Zoom, 1.0L);
    EXPECT_EQ(prompts.Beeps, 0);
}

}  // namespace
