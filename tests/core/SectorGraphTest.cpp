#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "model/SectorFingerprint.h"
#include "views/SampledCurve.h"

#include "views/SectorGraph.h"
#include "support/Chunking.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedLaw.h"

using namespace pravix;
using pravix::testing::TLineRecord;
using pravix::testing::TRecordingCanvas;
using pravix::testing::TScriptedLaw;

namespace {

// The sector view of a 345 x 293 box.
class SectorGraphTest : public ::testing::Test {
protected:
    TScriptedLaw law;
    TSector sector;
    TRecordingCanvas canvas;
    TGraphArgs args;

    SectorGraphTest() {
        // The margins leave a plot area with x from 40 to 305 and y from 40 to 253, so 265 by 213
        // pixels. Unless a test changes the box, margin, zoom or scroll, its expected pixels
        // follow from these numbers.
        args.Rect = {0, 0, 345, 293};
        args.Margin = 40;
        args.Labels = true;
        args.Colour = clWhite;
    }
    // Sets a straight line from 0 to `to` for every order alike: the order argument is ignored, so
    // speed and acceleration graphs get the same values as position.
    void Rise(long double to) {
        law.Values = [to](int, long double x) { return to * x; };
    }
    // Pass false when the test has set args.Range itself or taken it from a cache; a fresh
    // analysis would overwrite it. The counter is cleared after the analysis, so Evaluations holds
    // only the samples taken by DrawGraph.
    void Draw(bool analyse = true) {
        if (analyse) args.Range = law.AnalyseRange(sector, args.Order);
        law.Evaluations = 0;
        DrawGraph(law, canvas, args, sector);
    }
    std::vector<TLineRecord> Curve() const { return canvas.LinesIn(clWhite); }
};

TEST(RndTest, RoundsHalfToEvenAndStaysInRange) {
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 172.5 gives 172. Values beyond
    // the 32-bit range stop at its ends and NaN gives 0, where a bare cast would be undefined.
    const struct {
        long double V;
        std::int32_t R;
    } cases[] = {{0.5L, 0},  {1.5L, 2},   {2.5L, 2},     {-0.5L, 0},
                 {-1.5L, -2}, {172.5L, 172}, {146.5L, 146}, {2.4999L, 2},
                 {1e30L, std::numeric_limits<std::int32_t>::max()},
                 {-1e30L, std::numeric_limits<std::int32_t>::min()},
                 {std::numeric_limits<long double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(Rnd(c.V), c.R) << static_cast<double>(c.V);
}

// Around every half and at the ends of the range, as nearbyint rounds in the
// default mode; then random values of every magnitude a pixel can have.
TEST(RndTest, AgreesWithNearbyintOnBoundariesAndRandomValues) {
    // The rounding as it was: clamped, then nearbyint.
    const auto reference = [](long double v) {
        constexpr long double lo = std::numeric_limits<std::int32_t>::min();
        constexpr long double hi = std::numeric_limits<std::int32_t>::max();
        // NaN has to be caught first: it fails both comparisons below and would reach the cast,
        // which is undefined for it.
        if (std::isnan(v)) return 0;
        if (v <= lo) return std::numeric_limits<std::int32_t>::min();
        if (v >= hi) return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::nearbyint(v));
    };
    std::vector<long double> values;
    for (long double base : {0.5L, 1.5L, 2.5L, 1e6L + 0.5L, 2147483646.5L, 4194304.5L}) {
        for (long double v : {base, -base}) {
            values.push_back(v);
            values.push_back(std::nextafter(v, 0.0L));
            // v * 2 lies further from zero for either sign, so this is the neighbour just outside
            // the half, and the line above gives the one just inside. 2.5 rounds to 2, but its
            // outer neighbour to 3.
            values.push_back(std::nextafter(v, v * 2));
        }
    }
    for (long double v : {0.0L, -0.0L, 2147483646.0L, -2147483647.0L, -2147483647.5L,
                          std::nextafter(2147483647.0L, 0.0L), 1e-4000L, -1e-4000L})
        values.push_back(v);
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> exponent(-20, 31);
    for (int i = 0; i < 200000; ++i) {
        // The power of two sets the size, and the last factor, from 1 to just under 2, fills in 53
        // random bits. Results can therefore reach almost 2^32, past the signed 32-bit range, so
        // the clamping is tried as well.
        const long double magnitude = std::pow(2.0L, static_cast<long double>(exponent(random)));
        values.push_back((random() & 1 ? 1 : -1) * magnitude * (1 + (random() >> 11) * 0x1p-53L));
    }
    for (long double v : values) ASSERT_EQ(Rnd(v), reference(v)) << static_cast<double>(v);
}

TEST_F(SectorGraphTest, RiseFrom0To100InTheSectorViewBox) {
    Rise(100);
    Draw();

    ASSERT_EQ(canvas.Fills.size(), 1u);
    EXPECT_EQ(canvas.Fills[0].Rect, (TRect{0, 0, 345, 293}));
    EXPECT_EQ(canvas.Fills[0].Brush, clBlack);
    EXPECT_EQ(canvas.PenWidth, 1);

    // Zero line on the bottom margin; the axis runs past the plot area to the edge.
    const std::vector<TLineRecord> axes = {
        {40, 253, 345, 253, GraphAxisColour}, {335, 248, 345, 253, GraphAxisColour},
        {345, 253, 335, 258, GraphAxisColour}, {35, 10, 40, 0, GraphAxisColour},
        {40, 0, 45, 10, GraphAxisColour},     {40, 0, 40, 293, GraphAxisColour}};
    EXPECT_EQ(canvas.LinesIn(GraphAxisColour), axes);

    const auto curve = Curve();
    // One line per sample: the first goes from the start point to itself, so 101 samples give 101
    // lines and not 100.
    ASSERT_EQ(curve.size(), 101u);
    EXPECT_EQ(curve.front(), (TLineRecord{40, 253, 40, 253, clWhite}));
    EXPECT_EQ(curve.back().X2, 305);
    EXPECT_EQ(curve.back().Y2, 40);
    // n samples and the end value.
    EXPECT_EQ(law.Evaluations, 102);

    // To the first place of the maximum, and up the end of the sector to the end value.
    const std::vector<TLineRecord> guides = {{40, 40, 305, 40, GraphGuideColour},
                                             {305, 253, 305, 40, GraphGuideColour}};
    EXPECT_EQ(canvas.LinesIn(GraphGuideColour), guides);

    // Text metrics of the recording canvas: 6 pixels a character, 13 high.
    struct Expected {
        // Orientation is in tenths of a degree, so 900 is text running upwards. The upright
        // caption has 24 characters, 144 pixels, and is centred on the plot height: 146.5 + 72 =
        // 218.5, rounded to the even 218. The upright "100" is 18 pixels long and starts 9 below
        // the top margin: 40 + 9 = 49.
        const char* Text;
        int Orientation, X, Y;
    } texts[] = {{"Table point", 0, 140, 266},  // rnd(40 + 132.5 - 33), 253 + 13
                 {"0", 0, 42, 254},
                 {"100", 0, 296, 254},  // XSpan - 1, centred under the axis end
                 {"Position [Encoder edges]", 900, 0, 218},
                 {"0", 900, 26, 255},
                 {"100", 900, 26, 49}};
    ASSERT_EQ(canvas.Texts.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const auto& t = canvas.Texts[i];
        SCOPED_TRACE(texts[i].Text);
        EXPECT_EQ(t.Text, texts[i].Text);
        EXPECT_EQ(t.Font.Orientation, texts[i].Orientation);
        EXPECT_EQ(t.X, texts[i].X);
        EXPECT_EQ(t.Y, texts[i].Y);
        EXPECT_EQ(t.Font.Name, "Arial");
        EXPECT_EQ(t.Font.Size, 8);
        EXPECT_TRUE(t.Font.Bold);
        EXPECT_EQ(t.Font.Color, clWhite);
    }
}

TEST_F(SectorGraphTest, ExtremesLieOnTheMargins) {
    // Up to 100 at the middle, down to -113 at the end: one pixel per unit.
    law.Values = [](int, long double x) { return x <= 0.5L ? 200 * x : 100 - 426 * (x - 0.5L); };
    // At x = 0.5 the value is 100 and at x = 1 it is 100 - 213 = -113. The span of 213 equals the
    // plot height, so zero lies 100 pixels below the top margin, at 140. The maximum falls on
    // column 40 + 132.5 = 172.5, rounded to 172.
    Draw();
    EXPECT_EQ(canvas.LinesIn(GraphAxisColour)[0].Y1, 140);
    const std::vector<TLineRecord> guides = {{40, 40, 172, 40, GraphGuideColour},
                                             {40, 253, 305, 253, GraphGuideColour},
                                             {305, 140, 305, 253, GraphGuideColour}};
    EXPECT_EQ(canvas.LinesIn(GraphGuideColour), guides);
    EXPECT_NE(canvas.FindText("100", 900), nullptr);
    EXPECT_NE(canvas.FindText("-113", 900), nullptr);
}

TEST_F(SectorGraphTest, ZoomDoublesTheRectangleFromTheBoxOrigin) {
    Rise(100);
    args.Zoom = 2;
    Draw();
    // The margin is not zoomed and stays 40 pixels: the zero line lies at 586 - 40 = 546 and the
    // curve ends at 690 - 40 = 650.
    EXPECT_EQ(canvas.Fills[0].Rect, (TRect{0, 0, 690, 586}));
    const auto axes = canvas.LinesIn(GraphAxisColour);
    EXPECT_EQ(axes[0], (TLineRecord{40, 546, 690, 546, GraphAxisColour}));
    EXPECT_EQ(axes.back(), (TLineRecord{40, 0, 40, 586, GraphAxisColour}));
    EXPECT_EQ(Curve().back().X2, 650);
    EXPECT_EQ(Curve().back().Y2, 40);
    const auto* caption = canvas.FindText("Table point", 0);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->X, Rnd(40 + 305 - 33.0L));
    EXPECT_EQ(caption->Y, 546 + 13);
}

TEST_F(SectorGraphTest, ScrollMovesAxesAndCurveButNotTheFill) {
    Rise(100);
    args.Scroll = {-30, 10};
    Draw();
    EXPECT_EQ(canvas.Fills[0].Rect, (TRect{0, 0, 345, 293}));
    const auto axes = canvas.LinesIn(GraphAxisColour);
    // The start moves to 40 - 30 = 10 and 253 + 10 = 263, while the far end stays at the right
    // edge, 345.
    EXPECT_EQ(axes[0], (TLineRecord{10, 263, 345, 263, GraphAxisColour}));
    // The vertical axis keeps its tip at the top edge.
    EXPECT_EQ(axes[3], (TLineRecord{5, 10, 10, 0, GraphAxisColour}));
    EXPECT_EQ(Curve().back().X2, 275);
    EXPECT_EQ(Curve().back().Y2, 50);
    EXPECT_EQ(canvas.FindText("Position [Encoder edges]", 900)->X, -30);
}

TEST_F(SectorGraphTest, SmallExtremeGetsNoValueText) {
    // One unit is 213 / 105, about 2 pixels, so the maximum sits only 10 pixels above the zero
    // line and loses its text, while the minimum, about 203 pixels below, keeps its own.
    args.Range.Maximum = 5;
    args.Range.Minimum = -100;
    Draw(false);
    EXPECT_EQ(canvas.FindText("5", 900), nullptr);
    ASSERT_NE(canvas.FindText("-100", 900), nullptr);
    // Zero line: 40 + 213 * 5 / 105.
    const int yz = Rnd(40 + 213 * 5 / 105.0L);
    // The last 12 is half the width of "-100" in the canvas's metrics, 4 characters of 6 pixels,
    // which centres the upright text on its value.
    EXPECT_EQ(canvas.FindText("-100", 900)->Y, Rnd(yz + 213 * 100 / 105.0L + 12));
}

// The horizontal axis ends at the sector's length in the unit its caption names:
// 101 table points end at point 100, a CAM move of 500 at 1000 per s after 0.5 s,
// a CAMBOX move at its link distance, written out in full.
TEST_F(SectorGraphTest, CaptionsAndAxisEndFollowMoveTypeAndOrder) {
    const struct {
        int MoveType, Order;
        long double LinkDistance;
        const char* Horizontal;
        const char* End;
        const char* Vertical;
    } cases[] = {
        {0, 0, 500, "Table point", "100", "Position [Encoder edges]"},
        {1, 1, 500, "Time", "0.5", "Speed [Encoder edges/s] on axis 7"},
        {2, 2, 250, "Position on axis 3", "250", "Acceleration [Encoder edges/s^2] on axis 7"},
        {2, 0, 10000, "Position on axis 3", "10000", "Position [Encoder edges] on axis 7"},
        {2, 0, 123456.7L, "Position on axis 3", "123457", "Position [Encoder edges] on axis 7"},
        {2, 0, 0.123456L, "Position on axis 3", "0.1235", "Position [Encoder edges] on axis 7"},
        {3, 0, 500, nullptr, "500", "Position [Encoder edges] on axis 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.End);
        canvas = TRecordingCanvas();
        sector.MoveType = c.MoveType;
        sector.MoveAxis = 7;
        sector.LinkAxis = 3;
        sector.LinkDistance = c.LinkDistance;
        args.Order = DerivativeAt(c.Order);
        Rise(100);
        Draw();
        std::vector<std::string> flat;
        for (const auto& t : canvas.Texts)
            if (t.Font.Orientation == 0 && t.Text != "0") flat.push_back(t.Text);
        if (c.Horizontal)
            EXPECT_EQ(flat, (std::vector<std::string>{c.Horizontal, c.End}));
        else
            EXPECT_EQ(flat, std::vector<std::string>{c.End});
        EXPECT_NE(canvas.FindText(c.Vertical, 900), nullptr);
    }
}

// Value ends keep four significant digits and every digit of their whole part.
TEST_F(SectorGraphTest, ValueEndsAreWrittenOutInFull) {
    Rise(10000);
    Draw();
    EXPECT_NE(canvas.FindText("10000", 900), nullptr);
    canvas = TRecordingCanvas();
    Rise(-12.34567L);
    Draw();
    EXPECT_NE(canvas.FindText("-12.35", 900), nullptr);
}

TEST_F(SectorGraphTest, WithoutLabelsOnlyFillAxisAndCurve) {
    Rise(100);
    args.Labels = false;
    Draw();
    EXPECT_TRUE(canvas.Texts.empty());
    EXPECT_TRUE(canvas.LinesIn(GraphGuideColour).empty());
    EXPECT_EQ(canvas.LinesIn(GraphAxisColour).size(), 3u);
    EXPECT_EQ(Curve().size(), 101u);
}

TEST_F(SectorGraphTest, ValueOffsetLiftsTheCurveNotTheZeroLine) {
    Rise(100);
    args.Margin = 0;
    args.Labels = false;
    args.Rect = {0, 0, 300, 150};
    args.Range.Maximum = 150;
    args.Range.Minimum = 0;
    // The range of 150 fills the height of 150, one pixel per unit. Values 0 and 100 are drawn as
    // 50 and 150, at y = 100 and y = 0, while the zero line stays at 150.
    args.ValueOffset = 50;
    Draw(false);
    EXPECT_EQ(canvas.LinesIn(GraphAxisColour)[0].Y1, 150);
    const auto curve = Curve();
    EXPECT_EQ(curve.front(), (TLineRecord{0, 100, 0, 100, clWhite}));
    EXPECT_EQ(curve.back().Y2, 0);
    EXPECT_EQ(curve.back().X2, 300);
}

TEST_F(SectorGraphTest, FlatRangePutsTheZeroLineOnTheBottomMargin) {
    args.Scroll = {0, 5};
    // With no span there is nothing to scale by, so the whole curve falls on one row: 293 - 40 + 5
    // of scroll = 258. The caption, having no height to be centred on, starts there too.
    Draw();  // all zero: Maximum = Minimum = 0
    EXPECT_EQ(canvas.LinesIn(GraphAxisColour)[0].Y1, 258);
    EXPECT_EQ(canvas.FindText("Position [Encoder edges]", 900)->Y, 258);
    EXPECT_TRUE(canvas.LinesIn(GraphGuideColour).empty());
    for (const auto& l : Curve()) EXPECT_EQ(l.Y2, 258);
}

TEST_F(SectorGraphTest, NothingButTheFillBeforeTheLawWasShown) {
    Rise(100);
    law.Shown = false;
    Draw();
    EXPECT_EQ(canvas.Fills.size(), 1u);
    EXPECT_TRUE(canvas.Lines.empty());
    EXPECT_TRUE(canvas.Texts.empty());
}

TEST_F(SectorGraphTest, EachSegmentTakesTheColourOfItsEndSample) {
    Rise(100);
    // Five samples at 0, 0.25, 0.5, 0.75 and 1: the last two exceed 0.5, so two of the five lines
    // are red.
    sector.TableLength = 5;
    law.Colours = [](TColor c, long double x) { return x > 0.5L ? clRed : c; };
    const auto pens = [this] {
        std::vector<TColor> out;
        for (const auto& l : canvas.Lines)
            if (l.Pen == clWhite || l.Pen == clRed) out.push_back(l.Pen);
        return out;
    };
    // The sector the law's page shows is coloured by the law.
    law.Sector = &sector;
    Draw();
    EXPECT_EQ(pens(), (std::vector<TColor>{clWhite, clWhite, clWhite, clRed, clRed}));
    // Another sector of the class keeps the colour it is drawn in.
    TSector shown;
    law.Sector = &shown;
    canvas = TRecordingCanvas();
    Draw();
    EXPECT_EQ(pens(), (std::vector<TColor>(5, clWhite)));
}

TEST_F(SectorGraphTest, TablesShorterThanTwoDrawTheirSingleValue) {
    for (int n : {1, 0, -3}) {
        SCOPED_TRACE(n);
        canvas = TRecordingCanvas();
        sector.TableLength = n;
        law.Values = [](int, long double x) { return 20 + x; };
        args.Range = law.AnalyseRange(sector, TDerivative::Position);
        Draw(false);
        const auto curve = Curve();
        ASSERT_EQ(curve.size(), 1u);
        // Range 0..20: the single value sits at the top margin, over position 0.
        EXPECT_EQ(curve[0], (TLineRecord{40, 253, 40, 40, clWhite}));
    }
}

// A law that has more samples than the plot area has columns: the columns keep
// what the polyline covers, and a second paint takes the kept sweep.
TEST_F(SectorGraphTest, CrowdedColumnsKeepTheirRunAndRepaintsSweepNothing) {
    law.Values = [](int, long double x) { return 50 * std::sin(40 * x) + 100 * x; };
    sector.TableLength = 5001;
    args.Labels = false;
    TCurveCache cache;
    args.Cache = &cache;
    const TCurveGeometry g = CurveGeometryOf(args);
    args.Range = cache.Range(law, sector, TDerivative::Position, g);
    EXPECT_EQ(law.Evaluations, 5002) << "each sample once, and the end value";
    const auto range = law.AnalyseRange(sector, TDerivative::Position);
    EXPECT_EQ(args.Range.Maximum, range.Maximum);
    EXPECT_EQ(args.Range.MinimumAt, range.MinimumAt);
    EXPECT_EQ(args.Range.LastValue, range.LastValue);
    Draw(false);
    EXPECT_EQ(law.Evaluations, 0) << "drawn from the sweep of the range";
    const auto curve = Curve();
    EXPECT_LE(curve.size(), 4u * 266);
    // Every column of the full polyline is reached, at its first sample's height.
    const TGraphScale s = GraphScale(args.Rect, args);
    std::map<int, std::pair<int, int>> full;  // column -> lowest, highest row
    const long double step = 1.0L / 5000;
    for (int i = 0; i < 5001; ++i) {
        const int x = Rnd(s.Px(i * step));
        const int y = Rnd(s.BaseY - s.K * law.Values(0, i * step));
        auto [it, fresh] = full.try_emplace(x, y, y);
        it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
    }
    std::map<int, std::pair<int, int>> drawn;
    for (const auto& l : curve) {
        if (l.X1 != l.X2) continue;
        auto [it, fresh] = drawn.try_emplace(l.X1, std::min(l.Y1, l.Y2), std::max(l.Y1, l.Y2));
        it->second = {std::min({it->second.first, l.Y1, l.Y2}),
                      std::max({it->second.second, l.Y1, l.Y2})};
    }
    for (const auto& [x, rows] : full) EXPECT_EQ(drawn[x], rows) << x;

    canvas = TRecordingCanvas();
    cache.EndPaint();
    Draw(false);
    EXPECT_EQ(law.Evaluations, 0);
    EXPECT_EQ(Curve(), curve);
    // Another sector (a changed one) is swept again; what no paint used is forgotten.
    cache.EndPaint();
    sector.TableLength = 5000;
    args.Range = cache.Range(law, sector, TDerivative::Position, g);
    EXPECT_EQ(law.Evaluations, 5001);
}

// A colouring law is asked anew each paint; a column whose samples change colour
// keeps every sample rather than taking one colour for all.
TEST_F(SectorGraphTest, KeptSweepsTakeTheColoursOfThisPaint) {
    Rise(100);
    sector.TableLength = 3001;
    args.Labels = false;
    law.Sector = &sector;
    TColor split = clRed;
    law.Colours = [&](TColor c, long double x) { return x > 0.3L ? split : c; };
    TCurveCache cache;
    args.Cache = &cache;
    args.Range = cache.Range(law, sector, TDerivative::Position, CurveGeometryOf(args));
    Draw(false);
    const auto red = canvas.LinesIn(clRed).size();
    EXPECT_GT(red, 0u);
    EXPECT_GT(canvas.LinesIn(clWhite).size(), 0u);
    split = clYellow;
    canvas = TRecordingCanvas();
    Draw(false);
    EXPECT_EQ(canvas.LinesIn(clRed).size(), 0u);
    EXPECT_EQ(canvas.LinesIn(clYellow).size(), red);
}

}  // namespace

namespace {

// A sector of the class with every phase of the sine laws in it.
TSector SectorOfClass(int profileClass) {
    TSector s;
    s.ProfileClass = profileClass;
    s.MoveDistance = 123.25L;
    s.ExcitationDistance = 40;
    s.LeadInPercent = s.LeadOutPercent = 20;
    s.IdleInPercent = 10;
    return s;
}

void ExpectSameCurve(const TSampledCurve& a, const TSampledCurve& b, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.Vertices.size(), b.Vertices.size());
    for (std::size_t i = 0; i < a.Vertices.size(); ++i) {
        EXPECT_EQ(a.Vertices[i].X, b.Vertices[i].X) << i;
        EXPECT_EQ(a.Vertices[i].Index, b.Vertices[i].Index) << i;
        const long double u = a.Vertices[i].Value, v = b.Vertices[i].Value;
        EXPECT_TRUE(u == v || (std::isnan(u) && std::isnan(v))) << i << ": " << u << " " << v;
    }
    EXPECT_EQ(a.ReducedRuns, b.ReducedRuns);
    EXPECT_EQ(a.End, b.End);
    EXPECT_EQ(a.Range.Minimum, b.Range.Minimum);
    EXPECT_EQ(a.Range.MinimumAt, b.Range.MinimumAt);
    EXPECT_EQ(a.Range.Maximum, b.Range.Maximum);
    EXPECT_EQ(a.Range.MaximumAt, b.Range.MaximumAt);
    EXPECT_EQ(a.Range.FirstValue, b.Range.FirstValue);
    EXPECT_EQ(a.Range.LastValue, b.Range.LastValue);
}

}  // namespace

// Two boxes drawing one sector at different widths: the second takes the first's
// samples, and its vertices are those of a sweep of its own, whichever geometry
// (crowded or not) each has.
TEST(CurveCacheTest, SharingCachesSweepASectorOnceForEveryGeometry) {
    TScriptedLaw law;
    TSector sector;
    sector.TableLength = 5001;
    law.Values = [](int order, long double x) { return (order + 1) * 50 * std::sin(40 * x) + 100 * x; };
    const TCurveGeometry wide{40, 7000}, narrow{-3, 265}, crowded{500, 12};
    for (TDerivative order : {TDerivative::Position, TDerivative::Acceleration}) {
        for (const auto& [first, second] : {std::pair{narrow, wide}, std::pair{wide, crowded},
                                            std::pair{crowded, narrow}}) {
            TCurveCache view, profile;
            view.ShareSweepsWith(profile);
            law.Evaluations = 0;
            view.Range(law, sector, order, first);
            const TSampledCurve& shared = profile.Curve(law, sector, order, second);
            EXPECT_EQ(law.Evaluations, 5002) << "the first box's sweep only";
            ExpectSameCurve(shared, SampleCurve(law, sector, order, second), "second geometry");
            ExpectSameCurve(view.Curve(law, sector, order, first),
                            SampleCurve(law, sector, order, first), "first geometry");
        }
    }
    // Without sharing, each box sweeps; another order or sector is swept anew.
    TCurveCache a, b;
    law.Evaluations = 0;
    a.Curve(law, sector, TDerivative::Position, narrow);
    b.Curve(law, sector, TDerivative::Position, wide);
    EXPECT_EQ(law.Evaluations, 2 * 5002);
    a.ShareSweepsWith(b);
    a.Curve(law, sector, TDerivative::Speed, narrow);
    b.Curve(law, sector, TDerivative::Speed, wide);
    EXPECT_EQ(law.Evaluations, 3 * 5002);
    sector.TableLength = 4001;
    b.Curve(law, sector, TDerivative::Speed, narrow);
    EXPECT_EQ(law.Evaluations, 3 * 5002 + 4002);
}

// Sweeps split over threads, both the evaluation and the tracing of crowded
// columns, give each geometry the curve of one run, whatever the law; so do a
// closed form's position and speed swept through its exact derivatives, which
// are then kept for the report.
TEST(CurveCacheTest, SweepsSplitOverThreadsGiveTheCurvesOfOneRun) {
    TCurveSet laws;
    TScriptedLaw scripted;
    scripted.Values = [](int order, long double x) { return (order + 1) * 50 * std::sin(40 * x) + 100 * x; };
    std::vector<std::pair<TCurveClass*, TSector>> cases;
    for (int cls : {pcSin, pcSinConst, pcOffsetSin, pcOffsetSinSpeedConst}) {
        const TSector s = SectorOfClass(cls);
        cases.emplace_back(&laws.Of(s), s);
    }
    cases.emplace_back(&scripted, TSector{});
    const TCurveGeometry geometries[] = {{40, 7000}, {-3, 265}, {500, 12}, {900, -300}};
    for (auto& [law, sector] : cases) {
        sector.TableLength = 5001;
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration})
            for (const TCurveGeometry& g : geometries) {
                const TSampledCurve one = SampleCurve(*law, sector, order, g);
                const pravix::testing::TScopedChunking split({7, 5});
                for (bool derivatives : {false, true}) {
                    TCurveCache cache;
                    const auto shelf = std::make_shared<TDerivativeShelf>();
                    if (derivatives) cache.KeepDerivativesIn(shelf);
                    ExpectSameCurve(cache.Curve(*law, sector, order, g), one, law->ChooserCaption());
                    const bool kept = shelf->Find(SectorFingerprint(sector), law) != nullptr;
                    EXPECT_EQ(kept, derivatives && Index(order) < 2 && law != &scripted) << law->ChooserCaption();
                }
            }
    }
}

// Long sweeps of laws evaluated in any order are kept as envelopes: every geometry
// traced from one after the first has the vertices of a sweep of its own, with the first of equal extremes, whole runs kept where a value is not
// finite, and widths that run backwards or leave columns of a few samples.
TEST(CurveCacheTest, EnvelopesTraceTheCurveOfAFullSweepAtEveryGeometry) {
    TScriptedLaw scripted;
    scripted.Concurrent = true;
    scripted.Values = [](int order, long double x) {
        if (order == 1 && x > 0.3L && x < 0.3004L) return std::numeric_limits<long double>::quiet_NaN();
        if (order == 1 && x > 0.7L && x < 0.70001L) return std::numeric_limits<long double>::infinity();
        if (order == 2) return std::floor(8 * std::sin(9 * x)) * (x < 0.5L ? -0.0L : 1.0L);  // plateaus, -0
        return 50 * std::sin(40 * x) + 100 * x;
    };
    TCurveSet laws;
    std::vector<std::pair<TCurveClass*, TSector>> cases{{&scripted, TSector{}}};
    for (int cls : {pcSinConst, pcOffsetSinSpeedConst}) {
        const TSector s = SectorOfClass(cls);
        cases.emplace_back(&laws.Of(s), s);
    }
    const TCurveGeometry geometries[] = {{40, 1200}, {-3, 265}, {500, 12}, {900, -300},
                                         {7, 30000}, {0, 0}, {3, 200000}};
    for (auto& [law, sector] : cases) {
        sector.TableLength = law == &scripted ? 100001 : 20001;
        // The closed forms' columns are traced in small pieces on several threads;
        // the scripted law counts its evaluations on one.
        const pravix::testing::TScopedChunking chunking(law == &scripted ? TChunking{4096, 1} : TChunking{7, 5});
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration})
            for (bool derivatives : {false, true}) {
                // Exact derivatives are a closed form's.
                if (derivatives && law == &scripted) continue;
                TCurveCache cache, other;
                if (derivatives) cache.KeepDerivativesIn(std::make_shared<TDerivativeShelf>());
                cache.ShareSweepsWith(other);
                TCurveCache* drawing = &cache;
                for (const TCurveGeometry& g : geometries) {
                    // Half way another box, without the report's shelf, takes the
                    // sweep: it evaluates the exact derivatives again.
                    if (&g == &geometries[3]) drawing = &other;
                    SCOPED_TRACE(::testing::Message() << law->ChooserCaption() << ", order " << order
                                                      << ", width " << g.PlotWidth);
                    const TSampledCurve alone = SampleCurve(*law, sector, order, g);
                    scripted.Evaluations = 0;
                    ExpectSameCurve(drawing->Curve(*law, sector, order, g), alone, "from the envelope");
                    // Newer sweeps push this one's samples off the shelf: only the
                    // envelope is left to trace from.
                    if (&g == &geometries[0])
                        for (int k = 1; k <= 4; ++k) {
                            TSector other = sector;
                            other.TableLength = 9000 + k;
                            drawing->Curve(*law, other, order, g);
                        }
                    // Columns of many finite samples each.
                    if (&g != &geometries[0] && std::abs(g.PlotWidth) < 1000 && order != TDerivative::Speed) {
                        EXPECT_LT(scripted.Evaluations, sector.TableLength / 4)
                            << "a new geometry evaluates the columns' edges only";
                    }
                }
            }
    }
}

// The envelope answers any run of whole blocks as a scan in order would.
TEST(CurveCacheTest, EnvelopeBlocksAgreeWithAScan) {
    std::mt19937 random(7);
    TVector samples(1000);
    for (long double& v : samples) v = static_cast<long double>(random() % 5);  // many ties
    samples[333] = std::numeric_limits<long double>::infinity();
    const TSampleEnvelope envelope(samples);
    const int blocks = static_cast<int>(envelope.Blocks());
    ASSERT_EQ(blocks, 32);
    for (int from = 0; from < blocks; ++from)
        for (int to = from + 1; to <= blocks; ++to) {
            const int first = from * TSampleEnvelope::Block;
            const int end = std::min(to * TSampleEnvelope::Block, 1000);
            int low = first, high = first;
            bool finite = true;
            for (int i = first; i < end; ++i) {
                finite = finite && std::isfinite(samples[i]);
                if (samples[i] < samples[low]) low = i;
                if (samples[i] > samples[high]) high = i;
            }
            const TSampleExtremes e = envelope.OfBlocks(from, to);
            ASSERT_EQ(e.Finite, finite) << from << " " << to;
            if (!finite) continue;
            EXPECT_EQ(e.MinimumAt, low) << from << " " << to;
            EXPECT_EQ(e.MaximumAt, high) << from << " " << to;
            EXPECT_EQ(e.Minimum, samples[low]);
            EXPECT_EQ(e.Maximum, samples[high]);
        }
}
