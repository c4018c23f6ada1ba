#include <gtest/gtest.h>

#include <limits>

#include "views/CompleteProfile.h"
#include "text/FormatGeneral.h"
#include "piecewise/PointDrag.h"
#include "support/RecordingCanvas.h"
#include "PiecewiseTestSupport.h"

using namespace pravix;
using pravix::testing::MakeGrid;
using pravix::testing::TRecordingCanvas;

namespace {

// A plot area 240 pixels wide from x = 40, 2 pixels per unit, the base line at 250.
TGraphScale Scale() {
    TGraphScale s;
    s.X0 = 40;
    s.PlotWidth = 240;
    s.K = 2;
    s.ZeroY = s.BaseY = 250;
    return s;
}

TPointGrid FourPoints() {
    TPointGrid g = MakeGrid({{"0", "10", ""}, {"30", "50", ""}, {"60", "30", "5"}, {"120", "60", ""}},
                            {"S", "S", "S"});
    g.Rows[2][gcSpeed] = "1.5";
    g.CurrentRow = 3;
    return g;
}

std::vector<TPoint> Centres(const std::vector<TPointMarker>& markers) {
    std::vector<TPoint> out;
    for (const auto& m : markers) out.push_back(m.Centre);
    return out;
}

}  // namespace

TEST(PointDragTest, MarkersSitAtThePointsOnTheDrawnCurve) {
    const TPointGrid grid = FourPoints();
    TSector sector;
    sector.Samples[1] = {0, 10, 20, 30, 40};  // the speed, at X 0, 30, 60, 90, 120

    // Position: at the point's Y above the first point's; X mapped across the plot.
    const auto position = GridMarkers(grid, sector, Scale(), TDerivative::Position);
    EXPECT_EQ(Centres(position), (std::vector<TPoint>{{40, 250}, {100, 170}, {160, 210}, {280, 150}}));
    ASSERT_EQ(position.size(), 4u);
    EXPECT_FALSE(position[1].Selected);
    EXPECT_TRUE(position[2].Selected);  // the grid's current row
    // Speed: on the drawn samples, between two of them where the point falls between.
    TPointGrid between = grid;
    between.Rows[2][gcX] = "45";
    const auto speed = GridMarkers(between, sector, Scale(), TDerivative::Speed);
    EXPECT_EQ(Centres(speed), (std::vector<TPoint>{{40, 250}, {130, 220}, {160, 210}, {280, 170}}));
    EXPECT_EQ(speed[1].Value, 15);
    // Orders the sector holds no samples of, and an empty grid, have no markers.
    EXPECT_TRUE(GridMarkers(grid, sector, Scale(), TDerivative::Jerk).empty());
    TPointGrid empty;
    empty.Rows.resize(1);
    EXPECT_TRUE(GridMarkers(empty, sector, Scale(), TDerivative::Position).empty());
}

TEST(PointDragTest, PointerFindsTheNearestMarkerWithinItsSquare) {
    std::vector<TPointMarker> markers(3);
    markers[0].Centre = {100, 100};
    markers[1].Centre = {108, 100};
    markers[2].Centre = {200, 100};
    markers[2].Selected = true;
    const struct {
        TPoint P;
        int Marker;
    } cases[] = {
        {{100, 100}, 0}, {{103, 97}, 0},  {{104, 100}, 0},  // a tie goes to the earlier
        {{106, 100}, 1}, {{113, 105}, 1}, {{114, 100}, -1}, {{100, 106}, -1},  // half 3, slack 2
        {{207, 93}, 2},  {{208, 100}, -1},                    // the selected one is larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.P.X << "," << c.P.Y);
        EXPECT_EQ(MarkerAt(markers, c.P), c.Marker);
    }
    EXPECT_EQ(MarkerAt({}, {0, 0}), -1);
}

TEST(PointDragTest, PixelMovesBecomeValuesAtThePixelsDecimalStep) {
    const struct {
        long double UnitsPerPixel, Step;
    } steps[] = {{0.37L, 0.1L}, {1, 1}, {2.5L, 1}, {0.01L, 0.01L}, {40, 10}, {0, 0}, {-1, 0},
                 {std::numeric_limits<long double>::infinity(), 0}};
    for (const auto& s : steps) EXPECT_EQ(PixelStep(s.UnitsPerPixel), s.Step) << s.UnitsPerPixel;

    const struct {
        long double Start;
        int Pixels;
        long double UnitsPerPixel;
        const char* Text;
    } moves[] = {
        {10, 6, 0.37L, "12.2"},          // 12.22 at steps of 0.1
        {10, -6, 0.37L, "7.8"},
        {10.123456L, 0, 0.37L, "10.123456"},  // no move: the value stays as it was
        {0, 3, 0.5L, "1.5"},
        {100, 7, 4, "128"},
        {0.5L, 1, 0.0123L, "0.51"},
    };
    for (const auto& m : moves)
        EXPECT_EQ(FormatGeneral(DraggedValue(m.Start, m.Pixels, m.UnitsPerPixel), 15, 0), m.Text)
            << m.Start << " by " << m.Pixels;
}

TEST(PointDragTest, DraggedXStaysStrictlyBetweenItsNeighbours) {
    const struct {
        long double X, Previous, Next, Step;
        std::optional<std::string> Text;
    } cases[] = {
        {35, 30, 60, 1, "35"},
        {30, 30, 60, 1, "31"},   // onto the neighbour: one step inside
        {-80, 30, 60, 1, "31"},  // far past it
        {75, 30, 60, 1, "59"},
        {30.1L, 30, 30.5L, 1, "30.1"},
        {29, 30, 30.5L, 1, "30.25"},  // no step fits: the middle
        {31, 30, 30, 1, std::nullopt},
        {31, 30, 29, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.X << " in " << c.Previous << ".." << c.Next);
        EXPECT_EQ(ClampedXText(c.X, c.Previous, c.Next, c.Step), c.Text);
    }
}

TEST(PointDragTest, DragWritesTheDraggedCellsOnly) {
    const TPointGrid grid = FourPoints();
    // Scale: 120 X over 240 pixels (0.5 per pixel, step 0.1); 2 pixels per unit of Y.
    TPointDrag drag;
    ASSERT_TRUE(drag.Begin(grid, 2, TDerivative::Position, {100, 170}, Scale(), 40));
    EXPECT_EQ(drag.Kind(), TDragKind::Position);
    const std::vector<TCellText> before{{gcX, 2, "30"}, {gcY, 2, "50"}};
    EXPECT_EQ(drag.Before(), before);
    EXPECT_EQ(drag.CellsAt({100, 170}), before);
    EXPECT_EQ(drag.CellsAt({110, 150}), (std::vector<TCellText>{{gcX, 2, "35"}, {gcY, 2, "60"}}));
    EXPECT_EQ(drag.CellsAt({100, 175}), (std::vector<TCellText>{{gcX, 2, "30"}, {gcY, 2, "47.5"}}));
    // Past either neighbour the X stops one step short of it.
    EXPECT_EQ(drag.CellsAt({300, 170})[0].Text, "59.9");
    EXPECT_EQ(drag.CellsAt({-300, 170})[0].Text, "0.1");

    // The first and the last point move only up and down.
    for (int row : {1, 4}) {
        ASSERT_TRUE(drag.Begin(grid, row, TDerivative::Position, {0, 0}, Scale(), 0));
        const auto cells = drag.CellsAt({50, -10});
        EXPECT_EQ(cells[0].Text, grid.Cell(gcX, row));
        EXPECT_EQ(ParseCell(cells[1].Text), ParseCell(grid.Cell(gcY, row)) + 5);
    }

    // On the speed graph a drag forces the speed, starting from the forced one, or
    // from the one Apply wrote back, or from the curve.
    const struct {
        int Row;
        const char* Force;
    } speeds[] = {{3, "10"}, {2, "6.5"}, {1, "12"}};
    for (const auto& s : speeds) {
        ASSERT_TRUE(drag.Begin(grid, s.Row, TDerivative::Speed, {0, 0}, Scale(), 7));
        EXPECT_EQ(drag.Kind(), TDragKind::Speed);
        EXPECT_EQ(drag.Before(), (std::vector<TCellText>{{gcForce, s.Row, grid.Cell(gcForce, s.Row)}}));
        EXPECT_EQ(drag.CellsAt({40, -10}), (std::vector<TCellText>{{gcForce, s.Row, s.Force}}));
    }
    drag.End();
    EXPECT_FALSE(drag.Active());
}

TEST(PointDragTest, NothingToDragIsRefused) {
    const TPointGrid grid = FourPoints();
    TPointDrag drag;
    EXPECT_FALSE(drag.Begin(grid, 2, TDerivative::Acceleration, {0, 0}, Scale(), 0));  // acceleration
    EXPECT_FALSE(drag.Begin(grid, 0, TDerivative::Position, {0, 0}, Scale(), 0));
    EXPECT_FALSE(drag.Begin(grid, 5, TDerivative::Position, {0, 0}, Scale(), 0));
    TPointGrid disordered = grid;
    disordered.Rows[3][gcX] = "20";  // below the point before it
    EXPECT_FALSE(XOrderHolds(disordered));
    EXPECT_TRUE(XOrderHolds(grid));
    EXPECT_FALSE(drag.Begin(disordered, 2, TDerivative::Position, {0, 0}, Scale(), 0));
    EXPECT_FALSE(drag.Active());
}

// A drag starts exactly where the curve can be solved: the first two points may
// share their X, no later two may, and none may go back.
TEST(PointDragTest, TheXOrderIsTheSolvesOwn) {
    struct TCase {
        const char* Name;
        int Row;
        const char* X;
        bool Holds;
    };
    const TSector sector;
    for (const TCase& c : std::vector<TCase>{{"first two share X", 2, "0", true},
                                             {"second before first", 2, "-1", false},
                                             {"third on second", 3, "30", false},
                                             {"last before third", 4, "50", false},
                                             {"as given", 4, "90", true}}) {
        TPointGrid grid = FourPoints();
        grid.Rows[c.Row][gcX] = c.X;
        EXPECT_EQ(XOrderHolds(grid), c.Holds) << c.Name;
        EXPECT_EQ(SolvePiecewise(grid, sector).Solved(), c.Holds) << c.Name;
    }
}

TEST(PointDragTest, TipNamesThePointAndItsValues) {
    const TPointGrid grid = FourPoints();
    EXPECT_EQ(PointTip(grid, 3), "Point 2\nX: 60\nY: 30\nForced speed: 5");
    EXPECT_EQ(PointTip(grid, 1), "Point 0\nX: 0\nY: 10\nForced speed: none");
}

// The sector view of the piecewise sector shown on its page carries the markers,
// zoomed and shifted with the curve; the selected one filled.
TEST(PointDragTest, SectorViewDrawsTheMarkersOfTheShownSector) {
    TSilentPrompts prompts;
    TSectors sectors(prompts);
    TCurveSet laws;
    sectors.InsertSectorAfter();
    sectors.Current->ProfileClass = pcPiecewise;
    sectors.Current->TableLength = 5;
    auto& law = static_cast<TPiecewiseCurve&>(laws[pcPiecewise]);
    laws.PointAt(sectors.Current);
    law.Grid = FourPoints();
    law.Grid.Source = sectors.Current;
    law.Shown = true;
    law.Update(*sectors.Current);

    for (const auto& [scroll, zoom] : {std::pair{TPoint{0, 0}, 1.0L}, {TPoint{-30, 20}, 2.0L}}) {
        TRecordingCanvas c;
        DrawSectorView(laws, c, {0, 0, 345, 293}, *sectors.Current, TDerivative::Position, scroll, zoom);
        const auto markers = SectorViewMarkers(laws, {0, 0, 345, 293}, *sectors.Current, TDerivative::Position, scroll, zoom);
        ASSERT_EQ(markers.size(), 4u);
        const TPoint selected = markers[2].Centre;
        EXPECT_EQ(c.Fills.back().Rect, (TRect{selected.X - 5, selected.Y - 5, selected.X + 6, selected.Y + 6}));
        EXPECT_EQ(c.Fills.back().Brush, PointMarkerColour);
        EXPECT_EQ(c.LinesIn(PointMarkerColour).size(), 3u * 4);
        // The first point sits where the curve starts, the last where it ends.
        const TGraphArgs a = SectorViewArgs(laws, {0, 0, 345, 293}, *sectors.Current, TDerivative::Position, scroll, zoom);
        const TGraphScale s = GraphScale(ZoomRect(a.Rect, zoom), a);
        EXPECT_EQ(markers[0].Centre, (TPoint{s.X0, s.BaseY}));
        EXPECT_EQ(markers[3].Centre.X, s.X0 + s.PlotWidth);
    }

    // Another piecewise sector than the page shows has no markers.
    law.Grid.Source = nullptr;
    TRecordingCanvas c;
    DrawSectorView(laws, c, {0, 0, 345, 293}, *sectors.Current, TDerivative::Position, {}, 1);
    EXPECT_TRUE(c.LinesIn(PointMarkerColour).empty());
}
