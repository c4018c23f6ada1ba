#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <limits>
#include <QPainter>

#include "views/CompleteProfile.h"
#include "qtplatform/QtCanvas.h"
#include "support/ScriptedLaw.h"

using namespace pravix;

namespace {

// The default sector's speed as the sector view paints it into a picture.
TEST(SectorPictureTest, DefaultSectorOnBlackWithWhiteCurveAndBlueAxes) {
    TCurveSet laws;
    laws[pcSin].Shown = true;
    TSectorList sector;
    QImage image(345, 293, QImage::Format_RGB32);
    image.fill(Qt::magenta);  // anything the graph leaves unpainted shows up
    {
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        DrawSectorView(laws, canvas, {0, 0, 345, 293}, sector, TDerivative::Speed, {}, 1);
    }
    const QColor black(0, 0, 0), white(255, 255, 255), blue(0, 0, 255), grey(128, 128, 128);
    EXPECT_EQ(image.pixelColor(340, 5), black);
    EXPECT_EQ(image.pixelColor(340, 288), black);
    if (qEnvironmentVariableIsSet("PRAVIX_KEEP_PICTURES")) image.save("sector-picture.png");
    // Speed 0..200: zero line at 253, vertical axis at 40.
    EXPECT_EQ(image.pixelColor(150, 253), blue);
    EXPECT_EQ(image.pixelColor(40, 100), blue);
    EXPECT_EQ(image.pixelColor(344, 253), blue);
    // The sample at a quarter: speed 100, half way up.
    EXPECT_EQ(image.pixelColor(106, 146), white);
    // The guide to the maximum at the top margin.
    EXPECT_EQ(image.pixelColor(100, 40), grey);
    // Some white text left of the axis (the value labels).
    int textPixels = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 293; ++y)
            if (image.pixelColor(x, y).lightness() > 128) ++textPixels;
    EXPECT_GT(textPixels, 20);
}

// Values no pixel can hold still give a picture: coordinates are clamped, never
// undefined, and the painter clips them.
TEST(SectorPictureTest, WildValuesStillGiveAPicture) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double values[] = {inf, -inf, std::numeric_limits<long double>::quiet_NaN(),
                                  1e4000L, -1e-4000L};
    for (long double wild : values) {
        pravix::testing::TScriptedLaw law;
        law.Values = [wild](int, long double x) { return x > 0.4L && x < 0.6L ? wild : 100 * x; };
        TSector sector;
        TGraphArgs args;
        args.Rect = {0, 0, 345, 293};
        args.Margin = 40;
        args.Labels = true;
        args.Range = law.AnalyseRange(sector, TDerivative::Position);
        args.Range.Maximum = wild == wild ? std::max(args.Range.Maximum, wild) : args.Range.Maximum;
        QImage image(345, 293, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            TQtCanvas canvas(painter);
            DrawGraph(law, canvas, args, sector);
        }
        EXPECT_EQ(image.pixelColor(340, 288), QColor(0, 0, 0));
    }
}

TEST(SectorPictureTest, ColoursRoundTrip) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x008000), QColor(0, 128, 0));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(TQtCanvas::PixelsOfPoints(8), 11);
}

}  // namespace

namespace {

// Per column, the first and last row holding the curve's colour; -1 for none.
std::vector<std::pair<int, int>> CurveRows(const QImage& image, const QColor& colour) {
    std::vector<std::pair<int, int>> rows(image.width(), {-1, -1});
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) {
                if (rows[x].first < 0) rows[x].first = y;
                rows[x].second = y;
            }
    return rows;
}

// A slice far narrower than its samples, drawn per column, against the polyline
// through every sample: each column covers the same rows, give or take a pixel.
TEST(SectorPictureTest, CrowdedSliceCoversTheRowsOfTheFullPolyline) {
    pravix::testing::TScriptedLaw law;
    law.Values = [](int, long double x) {
        return 80 * std::sin(37 * x) * std::cos(5 * x) + 60 * x + (x > 0.7L ? 30 : 0);
    };
    TSector sector;
    sector.TableLength = 20001;
    TGraphArgs args;
    args.Rect = {0, 0, 300, 200};
    args.Range = law.AnalyseRange(sector, TDerivative::Position);
    const QColor white(255, 255, 255);
    for (long double zoom : {1.0L, 1.3L}) {
        args.Zoom = zoom;
        QImage drawn(400, 260, QImage::Format_RGB32), full(400, 260, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        full.fill(Qt::black);
        {
            QPainter painter(&drawn);
            TQtCanvas canvas(painter);
            DrawGraph(law, canvas, args, sector);
        }
        {
            QPainter painter(&full);
            TQtCanvas canvas(painter);
            const TGraphScale s = GraphScale(ZoomRect(args.Rect, zoom), args);
            canvas.SetPenColor(clWhite);
            canvas.MoveTo(s.X0, s.BaseY);
            const long double step = 1.0L / (sector.TableLength - 1);
            for (int i = 0; i < sector.TableLength; ++i)
                canvas.LineTo(Rnd(s.Px(i * step)), Rnd(s.BaseY - s.K * law.Values(0, i * step)));
        }
        const auto a = CurveRows(drawn, white), b = CurveRows(full, white);
        int covered = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            SCOPED_TRACE(x);
            ASSERT_EQ(a[x].first < 0, b[x].first < 0);
            if (b[x].first < 0) continue;
            ++covered;
            EXPECT_LE(std::abs(a[x].first - b[x].first), 1);
            EXPECT_LE(std::abs(a[x].second - b[x].second), 1);
        }
        EXPECT_GE(covered, Rnd(300 * zoom));
    }
}

}  // namespace
