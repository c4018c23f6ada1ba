#include "dialogs/ClassPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "document/CurveClasses.h"
#include "model/SectorFault.h"
#include "model/Sector.h"

namespace pravix {

namespace {

// A new piecewise sector has two points on top of each other and would show
// nothing; the picture shows a machine's task instead: a dwell, a rise with a
// modified sine, a dwell.
void AddPicturePoints(TSector& sector) {
    struct P { long double X, Y; std::int32_t Kind; };
    const P points[] = {{0, 0, skDwell}, {120, 0, skModifiedSine}, {380, 100, skDwell}, {500, 100, skDwell}};
    int index = 0;
    for (const P& p : points) {
        TPointNode node;
        node.Index = index++;
        node.X = p.X;
        node.Y = p.Y;
        node.SegmentKind = p.Kind;
        sector.AppendPoint(node);
    }
}

// Samples the law at the sector's own table points, as the graphs do.
std::vector<long double> SampleLaw(int classIndex, TDerivative order) {
    static TCurveSet laws;  // the pictures are drawn on the GUI thread only
    TSector sector;
    SetSectorDefaults(sector);
    sector.ProfileClass = classIndex;
    if (classIndex == pcPiecewise) AddPicturePoints(sector);
    TCurveClass& law = laws[classIndex];
    laws.PointAt(&sector);
    std::vector<long double> values;
    try {
        law.Update(sector);
        const int n = std::max(2, static_cast<int>(sector.TableLength));
        values.reserve(n);
        for (int i = 0; i < n; ++i) {
            const long double v = law.Evaluate(sector, order, static_cast<long double>(i) / (n - 1));
            values.push_back(Finite(v));
        }
    } catch (const std::exception&) {
        values.assign(2, 0);
    }
    laws.PointAt(nullptr);
    return values;
}

}  // namespace

QImage DrawClassPicture(int classIndex, TDerivative order) {
    QImage image(ClassPictureWidth, ClassPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.drawRect(0, 0, ClassPictureWidth - 1, ClassPictureHeight - 1);

    const bool known = classIndex >= 0 && classIndex < ProfileClassCount && Index(order) >= 0 && Index(order) <= 2;
    const std::vector<long double> values =
        known ? SampleLaw(classIndex, order) : std::vector<long double>(2, 0);

    // The zero line is always in view so a speed curve shows where it reverses.
    const long double low = std::min<long double>(0, *std::min_element(values.begin(), values.end()));
    const long double high = std::max<long double>(0, *std::max_element(values.begin(), values.end()));
    const qreal margin = 4;
    const qreal left = margin, right = ClassPictureWidth - 1 - margin;
    const qreal top = margin, bottom = ClassPictureHeight - 1 - margin;
    const long double range = high - low;
    auto py = [&](long double v) -> qreal {
        if (range <= 0) return bottom;
        return bottom - static_cast<qreal>((v - low) / range) * (bottom - top);
    };
    auto px = [&](std::size_t i) -> qreal {
        return left + (right - left) * static_cast<qreal>(i) / static_cast<qreal>(values.size() - 1);
    };

    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(QPointF(left, py(0)), QPointF(right, py(0)));

    QPainterPath path(QPointF(px(0), py(values[0])));
    for (std::size_t i = 1; i < values.size(); ++i) path.lineTo(px(i), py(values[i]));
    const QColor colours[] = {QColor(255, 255, 0), QColor(0, 220, 0), QColor(255, 80, 80)};
    painter.setPen(QPen(known ? colours[Index(order)] : QColor(128, 128, 128), 1.5));
    painter.drawPath(path);
    return image;
}

QPixmap ClassPicture(int classIndex, TDerivative order) {
    return QPixmap::fromImage(DrawClassPicture(classIndex, order));
}

}  // namespace pravix
