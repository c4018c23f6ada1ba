#include <gtest/gtest.h>

#include "views/CompleteProfile.h"
#include "views/ProfilePictures.h"
#include "support/RecordingCanvas.h"

using namespace pravix;
using pravix::testing::TLineRecord;
using pravix::testing::TRecordingCanvas;

namespace {

// Sine sectors without move, so each span is its table length.
class CompleteProfileTest : public ::testing::Test {
protected:
    TSilentPrompts prompts;
    TSectors sectors{prompts};
    TCurveSet laws;

    CompleteProfileTest() {
        for (int c = 0; c < ProfileClassCount; ++c) laws[c].Shown = true;
    }
    void Add(int tableLength, int profileClass = pcSin) {
        sectors.InsertSectorAfter();
        sectors.Current->TableLength = tableLength;
        sectors.Current->ProfileClass = profileClass;
    }
    int Hit(int x, TPoint scroll = {}, long double zoom = 1) {
        return SectorAtX(laws, sectors, TDerivative::Position, {0, 0, 400, 100}, x, scroll, zoom);
    }
};

TEST_F(CompleteProfileTest, SlicesFollowTheSpansAndClicksTheirBoundaries) {
    Add(100);
    Add(50);
    Add(50);
    const auto slices = ProfileSlices(laws, sectors.First, sectors.Current, TDerivative::Position, {0, 0, 400, 100});
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0].Rect, (TRect{0, 0, 200, 100}));
    EXPECT_EQ(slices[1].Rect, (TRect{200, 0, 300, 100}));
    EXPECT_EQ(slices[2].Rect, (TRect{300, 0, 400, 100}));
    EXPECT_EQ(slices[0].Colour, clGreen);
    EXPECT_EQ(slices[2].Colour, clWhite);

    const struct {
        int X;
        TPoint Scroll;
        long double Zoom;
        int Sector;
    } clicks[] = {
        {0, {0, 0}, 1, 1},     {200, {0, 0}, 1, 1},   {201, {0, 0}, 1, 2},
        {300, {0, 0}, 1, 2},   {400, {0, 0}, 1, 3},   {401, {0, 0}, 1, 0},
        // Zoomed, the boundaries move with the picture...
        {400, {0, 0}, 2, 1},   {401, {0, 0}, 2, 2},   {801, {0, 0}, 2, 0},
        // ...and shifted as well.
        {100, {-100, 0}, 1, 1}, {101, {-100, 0}, 1, 2}, {301, {-100, 0}, 1, 0},
        {300, {-100, 5}, 2, 1}, {301, {-100, 5}, 2, 2},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(Hit(c.X, c.Scroll, c.Zoom), c.Sector);
    }
}

// Records how many lines already drawn a later fill would paint over.
class TOverpaintCanvas : public TRecordingCanvas {
public:
    int Overpainted = 0;
    void FillRect(const TRect& r) override {
        auto inside = [&](int x, int y) {
            return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        };
        for (const auto& l : Lines)
            if (inside(l.X1, l.Y1) || inside(l.X2, l.Y2)) ++Overpainted;
        TRecordingCanvas::FillRect(r);
    }
};

// The curves follow the shift but the fills do not: no slice's fill may blank the
// part of an earlier sector's curve that the shift pushed into it.
TEST_F(CompleteProfileTest, ShiftedCurvesAreNotBlankedByLaterSlices) {
    Add(100);
    Add(50);
    Add(50);
    const struct {
        TPoint Scroll;
        long double Zoom;
    } views[] = {{{0, 0}, 1}, {{60, 0}, 1}, {{96, -20}, 1.2L}, {{-80, 10}, 2}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.Scroll.X);
        TOverpaintCanvas canvas;
        DrawCompleteProfile(laws, canvas, {0, 0, 400, 100}, sectors, TDerivative::Position, v.Scroll, v.Zoom);
        EXPECT_EQ(canvas.Overpainted, 0);
        // Still one fill per slice, zoomed but not shifted, and every sample drawn.
        ASSERT_EQ(canvas.Fills.size(), 3u);
        EXPECT_EQ(canvas.Fills[1].Rect, ZoomRect({200, 0, 300, 100}, v.Zoom));
        EXPECT_EQ(canvas.LinesIn(clGreen).size() + canvas.LinesIn(clWhite).size(), 200u);
    }
}

TEST_F(CompleteProfileTest, ClickOnEmptyProfileSelectsNothing) { EXPECT_EQ(Hit(10), 0); }

TEST_F(CompleteProfileTest, SpansAddingUpToNothingShareTheWidth) {
    Add(0);
    Add(0);
    const auto slices = ProfileSlices(laws, sectors.First, sectors.Current, TDerivative::Position, {0, 0, 400, 100});
    EXPECT_EQ(slices[0].Rect, (TRect{0, 0, 200, 100}));
    EXPECT_EQ(slices[1].Rect, (TRect{200, 0, 400, 100}));
    EXPECT_EQ(Hit(200), 1);
    EXPECT_EQ(Hit(201), 2);
}

TEST_F(CompleteProfileTest, SecondRiseContinuesOnTheSharedScale) {
    Add(101);
    Add(101);
    const TProfileScale scale = AnalyseProfile(laws, sectors.First, TDerivative::Position);
    EXPECT_EQ(scale.Shared.Minimum, 0);
    EXPECT_NEAR(static_cast<double>(scale.Shared.Maximum), 200, 1e-12);
    EXPECT_EQ(scale.TotalSpan, 202);

    TRecordingCanvas canvas;
    sectors.MoveTo(1);
    DrawCompleteProfile(laws, canvas, {0, 0, 400, 200}, sectors, TDerivative::Position, {}, 1);
    ASSERT_EQ(canvas.Fills.size(), 2u);
    EXPECT_EQ(canvas.Fills[1].Rect, (TRect{200, 0, 400, 200}));
    EXPECT_TRUE(canvas.Texts.empty());

    const auto current = canvas.LinesIn(clWhite);
    const auto other = canvas.LinesIn(clGreen);
    ASSERT_EQ(current.size(), 101u);
    ASSERT_EQ(other.size(), 101u);
    // One pixel per unit: the first from 0 up to 100, the second on from 100 to 200.
    EXPECT_EQ(current.front(), (TLineRecord{0, 200, 0, 200, clWhite}));
    EXPECT_EQ(current.back().Y2, 100);
    EXPECT_EQ(other.front(), (TLineRecord{200, 100, 200, 100, clGreen}));
    EXPECT_EQ(other.back().X2, 400);
    EXPECT_EQ(other.back().Y2, 0);
    // Every slice keeps its horizontal axis on the shared zero line.
    for (const auto& l : canvas.LinesIn(GraphAxisColour)) EXPECT_LE(std::abs(l.Y1 - 200), 5);
}

TEST_F(CompleteProfileTest, RisesAddUpForEveryOrder) {
    // Speed of a sine sector starts and ends at 0, so no rise and no offset.
    Add(101);
    Add(101);
    const auto slices = ProfileSlices(laws, sectors.First, sectors.Current, TDerivative::Speed, {0, 0, 400, 100});
    EXPECT_EQ(slices[1].ValueOffset, 0);
    const auto positions =
        ProfileSlices(laws, sectors.First, sectors.Current, TDerivative::Position, {0, 0, 400, 100});
    EXPECT_NEAR(static_cast<double>(positions[1].ValueOffset), 100, 1e-12);
}

TEST_F(CompleteProfileTest, EmptyProfileDrawsNothing) {
    TRecordingCanvas canvas;
    DrawCompleteProfile(laws, canvas, {0, 0, 400, 100}, sectors, TDerivative::Position, {}, 1);
    EXPECT_TRUE(canvas.Fills.empty());
    EXPECT_TRUE(canvas.Lines.empty());
}

TEST_F(CompleteProfileTest, UnshownClassGivesABlackSlice) {
    Add(100);
    Add(100, pcSinSpeed);
    laws[pcSinSpeed].Shown = false;
    TRecordingCanvas canvas;
    DrawCompleteProfile(laws, canvas, {0, 0, 400, 100}, sectors, TDerivative::Position, {}, 1);
    EXPECT_EQ(canvas.Fills.size(), 2u);
    for (const auto& l : canvas.Lines) EXPECT_LE(std::max(l.X1, l.X2), 200);
}

// The jerk each view draws is kept with its sweeps: a repaint, and one after an
// edit of one sector, look as a picture drawn with nothing kept.
TEST_F(CompleteProfileTest, KeptJerkIsDrawnAsAFreshOne) {
    Add(301);
    Add(401, pcSinSpeed);
    Add(201, pcOffsetSin);
    TCurveCache sector, profile;
    auto draw = [&](TCurveCache* profileCache, TCurveCache* sectorCache) {
        TRecordingCanvas canvas;
        DrawProfilePicture(laws, canvas, {0, 0, 400, 100}, sectors, TDerivative::Jerk, {}, 1, nullptr, profileCache);
        DrawSectorPicture(laws, canvas, {0, 0, 300, 200}, *sectors.Current, TDerivative::Jerk, {}, 1, sectorCache);
        return canvas.Lines;
    };
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        if (step == 2) sectors.Current->MoveDistance = 250;
        EXPECT_EQ(draw(&profile, &sector), draw(nullptr, nullptr));
    }
}

// Long sectors are kept as envelopes of their sweeps (and of their jerk): pictures
// at one width and then at others, as a resize and a zoom give them, are those
// drawn with nothing kept, each sample traced in its column.
TEST_F(CompleteProfileTest, KeptLongSectorsAreDrawnAsFreshOnesAtEveryWidth) {
    // More long sectors than the newest sweeps whose samples are kept.
    for (int cls : {pcSin, pcOffsetSinSpeedConst, pcSinConst, pcSinSpeed, pcOffsetSin, pcSin}) Add(20001, cls);
    sectors.Current->MoveDistance = 250;
    for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration, TDerivative::Jerk}) {
        SCOPED_TRACE(order);
        TProfileSamples jerk;
        std::vector<TVector> shapes;
        for (const TSectorList* s = sectors.First; s; s = s->Next) shapes.push_back(JerkShape(laws, *s));
        for (const TVector& v : shapes) jerk.push_back(&v);
        TCurveCache sector, profile;
        sector.ShareSweepsWith(profile);
        for (const auto& [width, zoom] : {std::pair{400, 1.0L}, std::pair{600, 1.0L}, std::pair{600, 2.5L}}) {
            SCOPED_TRACE(::testing::Message() << width << " x" << static_cast<double>(zoom));
            const TRect box{0, 0, width, 100}, view{0, 0, width, 300};
            TRecordingCanvas fresh, kept;
            const TProfileSamples* samples = order == TDerivative::Jerk ? &jerk : nullptr;
            DrawCompleteProfile(laws, fresh,
                                PlanCompleteProfile(laws, box, sectors, order, {}, zoom, samples, nullptr));
            const TSectorList& current = *sectors.Current;
            DrawGraph(laws.Of(current), fresh,
                      SectorViewArgs(laws, view, current, order, {}, zoom, samples ? jerk.back() : nullptr),
                      current);
            DrawProfilePicture(laws, kept, box, sectors, order, {}, zoom, nullptr, &profile);
            DrawSectorPicture(laws, kept, view, *sectors.Current, order, {}, zoom, &sector);
            EXPECT_EQ(kept.Lines, fresh.Lines);
        }
    }
}

}  // namespace
