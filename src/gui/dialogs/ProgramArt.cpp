/*
 * Paints the splash picture and the program icon into images. For the splash, SampleCycle turns
 * the sine law into one cycle of position and speed samples, CyclePath scales either series into a
 * box, and DrawSplashPicture lays both curves over a gradient and grid and adds the texts. The
 * icon takes a separate path: it is rendered from an SVG resource, which has to be registered
 * before it is opened.
 */
#include "dialogs/ProgramArt.h"

#include <QSvgRenderer>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "curves/SinCurve.h"
#include "model/Sector.h"

// The library is static: its resources are linked in only when something names them.
static bool LoadProgramIcon() {
    // Qt's macro declares a function at the point of use, so it must stand outside any namespace;
    // that is why this helper is global.
    Q_INIT_RESOURCE(ProgramIcon);
    return true;
}

namespace pravix {

namespace {

// Rise, dwell, return, dwell: the classic cam cycle, each move a sine sector.
struct TCycleSample {
    long double Position;
    long double Speed;
};

// Needs a count of at least 2, since the step divides by count - 1.
std::vector<TCycleSample> SampleCycle(int count) {
    TSinCurve law;
    TSector sector;
    SetSectorDefaults(sector);
    std::vector<TCycleSample> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const long double t = static_cast<long double>(i) / (count - 1) * 4;  // four quarters
        // The last sample has t = 4, which would open a fifth quarter; it is kept in the last one
        // with x = 1. With 401 samples, i = 250 gives t = 2.5, so quarter 2 and x = 0.5.
        const int quarter = t >= 4 ? 3 : static_cast<int>(t);
        const long double x = t - quarter;
        const long double d = sector.MoveDistance;
        switch (quarter) {
            case 0:
                samples.push_back({law.Evaluate(sector, TDerivative::Position, x), law.Evaluate(sector, TDerivative::Speed, x)});
                break;
            case 1: samples.push_back({d, 0}); break;
            case 2:
                // The return is the rise taken away from the full distance, so its speed is the
                // rise's with the sign turned.
                samples.push_back(
                    {d - law.Evaluate(sector, TDerivative::Position, x), -law.Evaluate(sector, TDerivative::Speed, x)});
                break;
            default: samples.push_back({0, 0}); break;
        }
    }
    return samples;
}

QPainterPath CyclePath(const std::vector<TCycleSample>& samples, QRectF box, bool speed) {
    // Positions run 0..D, speeds -2D..2D for the sine law; both fill the box.
    const qreal d = 100;
    QPainterPath path;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const qreal x = box.left() + box.width() * i / (samples.size() - 1);
        const qreal v = static_cast<qreal>(speed ? samples[i].Speed : samples[i].Position);
        // Pixel y grows downwards, hence the minus signs. In a box from y 150 to 270, position 50
        // lands at 210, while speed 200 lands at 150 and speed -200 at 270. Speed zero is the
        // middle of the box, position zero its bottom.
        const qreal y = speed ? box.center().y() - v / (4 * d) * box.height()
                              : box.bottom() - v / d * box.height();
        if (i == 0) path.moveTo(x, y); else path.lineTo(x, y);
    }
    return path;
}

}  // namespace

QImage DrawSplashPicture() {
    QImage image(SplashWidth, SplashHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, SplashHeight);
    sky.setColorAt(0, QColor(18, 28, 48));
    sky.setColorAt(1, QColor(4, 6, 12));
    // A new QImage has undefined contents; the gradient covers all of it, so no separate fill is
    // needed.
    painter.fillRect(image.rect(), sky);

    const QRectF plot(40, 150, 400, 120);
    painter.setPen(QPen(QColor(60, 70, 90), 1, Qt::DotLine));
    // Five lines bound the four quarters, at x = 40, 140, 240, 340 and 440.
    for (int i = 0; i <= 4; ++i) {
        const qreal x = plot.left() + plot.width() * i / 4;
        painter.drawLine(QPointF(x, plot.top() - 10), QPointF(x, plot.bottom() + 10));
    }
    painter.setPen(QPen(QColor(120, 130, 150), 1));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right() + 8, plot.bottom()));

    // 400 steps over a plot 400 wide give one sample per pixel, and 100 per quarter, so the
    // quarter limits fall on samples.
    const auto samples = SampleCycle(401);
    painter.setPen(QPen(QColor(0, 200, 0), 1.5));
    painter.drawPath(CyclePath(samples, plot, true));
    painter.setPen(QPen(QColor(255, 230, 0), 3));
    // Drawn after the speed curve so the thicker position curve lies on top where they cross.
    painter.drawPath(CyclePath(samples, plot, false));

    QFont title("DejaVu Sans", 44, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 28, SplashWidth, 70), Qt::AlignHCenter | Qt::AlignVCenter, "Pravix");
    QFont subtitle("DejaVu Sans", 12);
    painter.setFont(subtitle);
    painter.setPen(QColor(190, 200, 220));
    painter.drawText(QRectF(0, 96, SplashWidth, 24), Qt::AlignHCenter | Qt::AlignVCenter,
                     "Cam profiles for motion controllers");
    painter.setPen(QColor(80, 90, 110));
    // The half-pixel offset centres the one-pixel pen on the border pixels; on whole coordinates
    // antialiasing would smear it over two.
    painter.drawRect(QRectF(0.5, 0.5, SplashWidth - 1, SplashHeight - 1));
    return image;
}

QImage DrawProgramIcon(int size) {
    // The icon the desktop shows for the installed program, so the window, the
    // about box and the menu entry look alike.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The static local registers the resource once, on the first call, and must come before the
    // renderer opens the path.
    [[maybe_unused]] static const bool loaded = LoadProgramIcon();
    QSvgRenderer icon(QStringLiteral(":/pravix/pravix.svg"));
    QPainter painter(&image);
    icon.render(&painter, QRectF(0, 0, size, size));
    return image;
}

}  // namespace pravix
