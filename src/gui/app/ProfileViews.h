// The sector view and the complete profile of the main window: their painting,
// the mouse on them (Ctrl-click zoom, Alt-drag panning, selection by click, the
// sector menu) and the four zoom commands. Works on the window's own fields.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

#include "curves/SampledCurve.h"

class QMouseEvent;
class QPainter;
class QWidget;

namespace pravix {

class TCAM;
class TPointDragger;
struct TViewZoom;

class TProfileViews : public QObject {
    Q_OBJECT
public:
    // Plugs itself into the window's paint boxes and zoom menu entries.
    explicit TProfileViews(TCAM& window);

    TCAM& Window;
    TPointDragger* Points = nullptr;  // the piecewise points on the sector view

    // The pointer, in screen coordinates; the system cursor unless a test says else.
    std::function<QPoint()> CursorPos;
    std::function<void(const QPoint&)> SetCursorPos;

    void ProfileBoxPaint(QPainter& painter);
    void CompleteProfileBoxPaint(QPainter& painter);
    // Either view as it is shown, zoom and shift included, in a picture of any size.
    // The views at `size`; the boxes paint with their kept sweeps, an export without.
    void PaintSector(QPainter& painter, QSize size, TCurveCache* cache = nullptr);
    void PaintProfile(QPainter& painter, QSize size, TCurveCache* cache = nullptr);
    void ProfileBoxMouseDown(QMouseEvent& e);
    void ProfileBoxMouseMove(QMouseEvent& e);
    void ProfileBoxMouseUp(QMouseEvent& e);
    void CompleteProfileBoxMouseDown(QMouseEvent& e);
    void CompleteProfileBoxMouseMove(QMouseEvent& e);
    void CompleteProfileBoxMouseUp(QMouseEvent& e);

    void Zoomin1Click();
    void Zoomout1Click();
    void Zoomin2Click();
    void Zoomout2Click();

    void CentreOn(QPoint& scroll, int x, int y, QWidget& box);
    void ZoomAboutCursor(long double& zoom, QPoint& scroll, QWidget& box, long double step);
    void PanSector(int dx, int dy);
    void PanProfile(int dx, int dy);
    // A plain click at x on the complete profile: makes that sector current.
    void SelectSectorAt(int x);

private:
    // Each box's sweeps of the sectors it drew last.
    TCurveCache SectorCurves;
    TCurveCache ProfileCurves;

    enum class TZoomKind { In, Out };
    void Zoom(long double& zoom, QPoint& scroll, QWidget& box, TZoomKind kind);
    void Pan(QPoint& scroll, const QPoint& origin, int dx, int dy, QWidget& box);
    QPoint PointerIn(QWidget& box) const;
    void FinishEditing();
};

}  // namespace pravix
