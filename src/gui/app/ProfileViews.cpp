#include "app/ProfileViews.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/CAM.h"
#include "app/PaintBox.h"
#include "app/PointDragger.h"
#include "editors/CurvePage.h"
#include "views/ProfilePictures.h"
#include "views/CompleteProfile.h"
#include "views/ViewNavigation.h"
#include "qtplatform/QtCanvas.h"

namespace pravix {

namespace {

TPoint ToT(const QPoint& p) { return {p.x(), p.y()}; }
QPoint ToQ(const TPoint& p) { return {p.X, p.Y}; }
TRect ClientRect(const QWidget& w) { return {0, 0, w.width(), w.height()}; }

bool IsCtrl(const QMouseEvent& e) { return e.modifiers() & Qt::ControlModifier; }
bool IsAlt(const QMouseEvent& e) { return e.modifiers() & Qt::AltModifier; }

}  // namespace

TProfileViews::TProfileViews(TCAM& window)
    : QObject(&window),
      Window(window),
      Sector{*window.ProfileBox, window.SectorZoom,
             [this](QMouseEvent& e, QPoint p) { ClickSector(e, p); }},
      Complete{*window.CompleteProfileBox, window.ProfileZoom,
               [this](QMouseEvent& e, QPoint p) { ClickProfile(e, p); }} {
    Sector.Zoom.Margin = SectorViewMargin;
    Points = new TPointDragger(window);
    CursorPos = [] { return QCursor::pos(); };
    SetCursorPos = [](const QPoint& p) { QCursor::setPos(p); };
    // The current sector is drawn in both boxes: an edit of it is evaluated once.
    SectorCurves.ShareSweepsWith(ProfileCurves);

    Sector.Box.OnPaint = [this](QPainter& p) {
        PaintSector(p, Sector.Box.size(), &SectorCurves);
        // Queued rather than painted inside this paint: Qt refuses nested repaints.
        // Both boxes still come out of the same pass over the window.
        Complete.Box.update();
    };
    // The piecewise points on the sector view take the mouse first: a press of
    // another button while one is dragged does nothing.
    Sector.Box.OnMouseDown = [this](QMouseEvent& e) {
        if (!Points->Dragging()) MouseDown(Sector, e);
    };
    Sector.Box.OnMouseMove = [this](QMouseEvent& e) {
        if (!Points->Move(e)) MouseMove(Sector, e);
    };
    Sector.Box.OnMouseUp = [this](QMouseEvent&) {
        Points->Release();
        MouseUp(Sector);
    };
    Complete.Box.OnPaint = [this](QPainter& p) {
        PaintProfile(p, Complete.Box.size(), &ProfileCurves);
    };
    Complete.Box.OnMouseDown = [this](QMouseEvent& e) { MouseDown(Complete, e); };
    Complete.Box.OnMouseMove = [this](QMouseEvent& e) { MouseMove(Complete, e); };
    Complete.Box.OnMouseUp = [this](QMouseEvent&) { MouseUp(Complete); };

    const auto zoomBy = [this](QAction* action, TViewBinding& view, TZoomKind kind) {
        connect(action, &QAction::triggered, this, [this, &view, kind] { Zoom(view, kind); });
    };
    zoomBy(Window.Zoomin1, Sector, TZoomKind::In);
    zoomBy(Window.Zoomout1, Sector, TZoomKind::Out);
    zoomBy(Window.Zoomin2, Complete, TZoomKind::In);
    zoomBy(Window.Zoomout2, Complete, TZoomKind::Out);
    connect(Window.Fit1, &QAction::triggered, this, [this] { Fit(); });
}

void TProfileViews::FinishEditing() {
    // The paint boxes take no focus, so an edit the user typed into is never left
    // before a view command shows the current sector again (or another one).
    Window.FinishEditing();
}

void TProfileViews::PaintSector(QPainter& painter, QSize size, TCurveCache* cache) {
    const TSectorList* current = Window.Profile.Sectors.Current;
    if (!current) return;
    TQtCanvas canvas(painter);
    DrawSectorPicture(Window.Profile.Laws, canvas, {0, 0, size.width(), size.height()}, *current,
                      Window.ProfileView, Window.SectorZoom.Scroll, Window.SectorZoom.Zoom, cache);
}

void TProfileViews::PaintProfile(QPainter& painter, QSize size, TCurveCache* cache) {
    TQtCanvas canvas(painter);
    DrawProfilePicture(Window.Profile.Laws, canvas, {0, 0, size.width(), size.height()},
                       Window.Profile.Sectors, Window.ProfileView, Window.ProfileZoom.Scroll,
                       Window.ProfileZoom.Zoom, &Window.Report(), cache);
}

void TProfileViews::MouseDown(TViewBinding& view, QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    if (IsCtrl(e) && (e.button() == Qt::LeftButton || e.button() == Qt::RightButton)) {
        ZoomAtClick(view, p, e.button() == Qt::LeftButton ? TZoomKind::In : TZoomKind::Out);
    } else if (IsAlt(e) && e.button() == Qt::LeftButton) {
        FinishEditing();
        view.Zoom.Panning = true;
        view.Zoom.PanStart = ToT(p);
        view.Zoom.PanOrigin = view.Zoom.Scroll;
    } else {
        view.Click(e, p);
    }
}

void TProfileViews::MouseMove(TViewBinding& view, QMouseEvent& e) {
    if (!view.Zoom.Panning) return;
    const QPoint p = e.position().toPoint();
    Pan(view, view.Zoom.PanStart.X - p.x(), view.Zoom.PanStart.Y - p.y());
}

void TProfileViews::MouseUp(TViewBinding& view) { view.Zoom.Panning = false; }

void TProfileViews::ClickSector(QMouseEvent& e, QPoint p) {
    const TSectorList* current = Window.Profile.Sectors.Current;
    if (!current) return;
    if (e.button() == Qt::LeftButton) Points->Press(p);
    // Through the page when it shows this sector, so that its grids follow.
    TCurveClass& law = Window.Profile.Laws.Of(*current);
    TCurvePage* page = Window.VisiblePage();
    const int width = Sector.Box.width();
    if (page && &page->Law == &law) {
        page->SelectAt(width, p.x(), p.y());
    } else {
        law.SelectAt(width, p.x(), p.y());
    }
}

void TProfileViews::ClickProfile(QMouseEvent& e, QPoint p) {
    if (e.button() == Qt::RightButton)
        Window.SectorMenu->popup(Complete.Box.mapToGlobal(p));
    else
        SelectSectorAt(p.x());
}

void TProfileViews::SelectSectorAt(int x) {
    TSectors& sectors = Window.Profile.Sectors;
    // The slice is found in the picture that was clicked, before a pending edit
    // (a new table length, say) could change the spans.
    const int number = SectorAtX(Window.Profile.Laws, sectors, Window.ProfileView,
                                 ClientRect(Complete.Box), x, Window.ProfileZoom.Scroll,
                                 Window.ProfileZoom.Zoom);
    if (number == 0) return;
    FinishEditing();
    if (!sectors.SectorAt(number)) return;
    sectors.MoveTo(number);
    Window.ShowCurrentSector();
    Window.RecordStep();  // points kept unapplied in the sector shown now, if any
}

QPoint TProfileViews::PointerIn(QWidget& box) const { return box.mapFromGlobal(CursorPos()); }

void TProfileViews::ZoomAtClick(TViewBinding& view, QPoint p, TZoomKind kind) {
    FinishEditing();
    QWidget& box = view.Box;
    // The zoom is about the centre the spot is brought to, not about the pointer
    // read back: a window system may refuse to move the pointer, or move it late.
    if (!pravix::ZoomAtClick(view.Zoom, ToT(p), box.width(), box.height(),
                             kind == TZoomKind::In, Window.Prompts))
        return;
    SetCursorPos(box.mapToGlobal(ToQ(BoxCentre(box.width(), box.height()))));
    Window.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Fit() {
    FinishEditing();
    pravix::Fit(Sector.Zoom);
    pravix::Fit(Complete.Zoom);
    Window.RefreshSectorView();
    Sector.Box.repaint();
    Complete.Box.repaint();
}

void TProfileViews::Zoom(TViewBinding& view, TZoomKind kind) {
    FinishEditing();
    QWidget& box = view.Box;
    const TPoint pointer = ToT(PointerIn(box));
    const bool changed = kind == TZoomKind::In
                             ? ZoomIn(view.Zoom, pointer, box.width(), box.height(), Window.Prompts)
                             : ZoomOut(view.Zoom, pointer, box.width(), box.height(), Window.Prompts);
    if (!changed) return;
    Window.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Pan(TViewBinding& view, int dx, int dy) {
    pravix::Pan(view.Zoom, dx, dy);
    Window.RefreshSectorView();
    view.Box.repaint();
}

}  // namespace pravix
