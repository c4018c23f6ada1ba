// The sector view and the complete profile of the main window: their painting,
// the mouse on them (Ctrl-click zoom, Alt-drag panning, selection by click, the
// sector menu) and the four zoom commands. They show the document as the window's
// view state says; what goes through the pages they hand back to the window.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

#include "views/FigureSweeps.h"
#include "views/SampledCurve.h"

class QMenu;
class QMouseEvent;
class QPainter;
class QWidget;

namespace pravix {

class TPaintBox;
class TPointDragger;
class TProfileDocument;
class TViewHost;
struct TProfileReport;
struct TViewState;
struct TViewZoom;

// One view as the mouse and the zoom commands see it: both views zoom, centre and
// pan alike, and differ in what a plain press does.
struct TViewBinding {
    TPaintBox& Box;
    TViewZoom& Zoom;  // the zoom, shift and Alt-drag of this view
    // A press that neither zooms nor starts a pan, at p in the box.
    std::function<void(QMouseEvent& e, QPoint p)> Click;
};

class TProfileViews : public QObject {
    Q_OBJECT
public:
    // Plugs itself into the two paint boxes; the sector menu pops up on the
    // complete profile.
    TProfileViews(TProfileDocument& document, TViewHost& host, TViewState& view,
                  TPaintBox& sectorBox, TPaintBox& profileBox, QMenu& sectorMenu,
                  QObject* parent = nullptr);
    ~TProfileViews() override;
    // The sweeps made ahead of the paints (the tests and the benchmark wait for them).
    TFigureSweeps& SweepsAhead() { return *Ahead; }

    TProfileDocument& Document;
    TViewHost& Host;
    TViewState& View;
    TPointDragger* Points = nullptr;  // the piecewise points on the sector view

    // The pointer, in screen coordinates; the system cursor unless a test says else.
    std::function<QPoint()> CursorPos;
    std::function<void(const QPoint&)> SetCursorPos;

    TViewBinding Sector;    // the sector view
    TViewBinding Complete;  // the complete profile

    // Either view as it is shown, zoom and shift included, in a picture of any size.
    // The views at `size`; the boxes paint with their kept sweeps, an export without.
    void PaintSector(QPainter& painter, QSize size, TCurveCache* cache = nullptr);
    void PaintProfile(QPainter& painter, QSize size, TCurveCache* cache = nullptr);
    // How long the complete profile's paint waits for the report before it paints
    // without the joints' marks: an Apply of one sector makes it in less.
    static constexpr int WaitForReportMs = 20;
    // Up to this many table points in all its sectors a profile's report is made
    // in a blink: the paint waits for it.
    static constexpr long long ShortProfile = 1 << 18;

    void MouseDown(TViewBinding& view, QMouseEvent& e);
    void MouseMove(TViewBinding& view, QMouseEvent& e);
    void MouseUp(TViewBinding& view);
    enum class TZoomKind { In, Out };
    // The zoom commands: about the pointer, or about the centre when it is outside.
    void Zoom(TViewBinding& view, TZoomKind kind);
    // A Ctrl-click at p: the spot comes to the centre with the pointer, and the view
    // zooms about it.
    void ZoomAtClick(TViewBinding& view, QPoint p, TZoomKind kind);
    // Both views at zoom 1 without shift.
    void Fit();
    // The sector view at one table point of the current sector per pixel column.
    void ActualSize();
    // The tip of the joint mark at p on the complete profile, or none.
    QString JointTipAt(QPoint p);
    // A plain click at x on the complete profile: makes that sector current.
    void SelectSectorAt(int x);

private:
    // The report the complete profile marks its joints by: a short profile's at
    // once, a long one's when it is made within `waitMs`, else none yet.
    const TProfileReport* ReportToDraw(int waitMs);
    // The figures of every long sector in the order shown, swept off the window's
    // thread after each Apply; the boxes repaint when a paint found some missing.
    void SweepAhead();

    // Each box's sweeps of the sectors it drew last.
    TCurveCache SectorCurves;
    TCurveCache ProfileCurves;
    std::shared_ptr<TFigureSweeps> Ahead;

    void ClickSector(QMouseEvent& e, QPoint p);
    void ClickProfile(QMouseEvent& e, QPoint p);
    void Pan(TViewBinding& view, int dx, int dy);
    QPoint PointerIn(QWidget& box) const;
    void FinishEditing();

    QMenu& SectorMenu;
};

}  // namespace pravix
