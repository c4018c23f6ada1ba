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
#include "analysis/ProfilePictures.h"
#include "curves/CompleteProfile.h"
#include "document/ViewNavigation.h"
#include "qtplatform/QtCanvas.h"

namespace pravix {

namespace {

TPoint ToT(const QPoint& p) { return {p.x(), p.y()}; }
QPoint ToQ(const TPoint& p) { return {p.X, p.Y}; }
TRect ClientRect(const QWidget& w) { return {0, 0, w.width(), w.height()}; }

bool IsCtrl(const QMouseEvent& e) { return e.modifiers() & Qt::ControlModifier; }
bool IsAlt(const QMouseEvent& e) { return e.modifiers() & Qt::AltModifier; }

}  // namespace

TProfileViews::TProfileViews(TCAM& window) : QObject(&window), Window(window) {
    Points = new TPointDragger(window);
    CursorPos = [] { return QCursor::pos(); };
    SetCursorPos = [](const QPoint& p) { QCursor::setPos(p); };

    TPaintBox& box = *Window.ProfileBox;
    box.OnPaint = [this](QPainter& p) { ProfileBoxPaint(p); };
    box.OnMouseDown = [this](QMouseEvent& e) { ProfileBoxMouseDown(e); };
    box.OnMouseMove = [this](QMouseEvent& e) { ProfileBoxMouseMove(e); };
    box.OnMouseUp = [this](QMouseEvent& e) { ProfileBoxMouseUp(e); };
    TPaintBox& profile = *Window.CompleteProfileBox;
    profile.OnPaint = [this](QPainter& p) { CompleteProfileBoxPaint(p); };
    profile.OnMouseDown = [this](QMouseEvent& e) { CompleteProfileBoxMouseDown(e); };
    profile.OnMouseMove = [this](QMouseEvent& e) { CompleteProfileBoxMouseMove(e); };
    profile.OnMouseUp = [this](QMouseEvent& e) { CompleteProfileBoxMouseUp(e); };

    connect(Window.Zoomin1, &QAction::triggered, this, [this] { Zoomin1Click(); });
    connect(Window.Zoomout1, &QAction::triggered, this, [this] { Zoomout1Click(); });
    connect(Window.Zoomin2, &QAction::triggered, this, [this] { Zoomin2Click(); });
    connect(Window.Zoomout2, &QAction::triggered, this, [this] { Zoomout2Click(); });
}

void TProfileViews::FinishEditing() {
    // The paint boxes take no focus, so an edit the user typed into is never left
    // before a view command shows the current sector again (or another one).
    Window.FinishEditing();
}

void TProfileViews::ProfileBoxPaint(QPainter& painter) {
    PaintSector(painter, Window.ProfileBox->size(), &SectorCurves);
    // Queued rather than painted inside this paint: Qt refuses nested repaints. Both
    // boxes still come out of the same pass over the window.
    Window.CompleteProfileBox->update();
}

void TProfileViews::CompleteProfileBoxPaint(QPainter& painter) {
    PaintProfile(painter, Window.CompleteProfileBox->size(), &ProfileCurves);
}

void TProfileViews::PaintSector(QPainter& painter, QSize size, TCurveCache* cache) {
    const TSectorList* current = Window.Profile.Sectors.Current;
    if (!current) return;
    TQtCanvas canvas(painter);
    DrawSectorPicture(Window.Profile.Laws, canvas, {0, 0, size.width(), size.height()}, *current,
                      Window.ProfileView, ToT(Window.SectorScroll), Window.SectorZoom, cache);
}

void TProfileViews::PaintProfile(QPainter& painter, QSize size, TCurveCache* cache) {
    TQtCanvas canvas(painter);
    DrawProfilePicture(Window.Profile.Laws, canvas, {0, 0, size.width(), size.height()},
                       Window.Profile.Sectors, Window.ProfileView, ToT(Window.ProfileScroll),
                       Window.ProfileZoom, &Window.Report(), cache);
}

void TProfileViews::ProfileBoxMouseDown(QMouseEvent& e) {
    if (Points->Dragging()) return;  // another button while a point is dragged
    const QPoint p = e.position().toPoint();
    QWidget& box = *Window.ProfileBox;
    if (IsCtrl(e) && e.button() == Qt::LeftButton) {
        CentreOn(Window.SectorScroll, p.x(), p.y(), box);
        Zoomin1Click();
    } else if (IsCtrl(e) && e.button() == Qt::RightButton) {
        CentreOn(Window.SectorScroll, p.x(), p.y(), box);
        Zoomout1Click();
    } else if (IsAlt(e) && e.button() == Qt::LeftButton) {
        FinishEditing();
        Window.SectorPanning = true;
        Window.SectorPanStart = p;
        Window.SectorPanOrigin = Window.SectorScroll;
    } else if (const TSectorList* current = Window.Profile.Sectors.Current) {
        if (e.button() == Qt::LeftButton) Points->Press(p);
        // Through the page when it shows this sector, so that its grids follow.
        TCurveClass& law = Window.Profile.Laws.Of(*current);
        TCurvePage* page = Window.VisiblePage();
        if (page && &page->Law == &law) {
            page->SelectAt(box.width(), p.x(), p.y());
        } else {
            law.SelectAt(box.width(), p.x(), p.y());
        }
    }
}

void TProfileViews::ProfileBoxMouseMove(QMouseEvent& e) {
    if (Points->Move(e)) return;
    if (!Window.SectorPanning) return;
    const QPoint p = e.position().toPoint();
    PanSector(Window.SectorPanStart.x() - p.x(), Window.SectorPanStart.y() - p.y());
}

void TProfileViews::ProfileBoxMouseUp(QMouseEvent&) {
    Points->Release();
    Window.SectorPanning = false;
}

void TProfileViews::CompleteProfileBoxMouseDown(QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    QWidget& box = *Window.CompleteProfileBox;
    if (IsCtrl(e) && e.button() == Qt::LeftButton) {
        CentreOn(Window.ProfileScroll, p.x(), p.y(), box);
        Zoomin2Click();
    } else if (IsCtrl(e) && e.button() == Qt::RightButton) {
        CentreOn(Window.ProfileScroll, p.x(), p.y(), box);
        Zoomout2Click();
    } else if (IsAlt(e) && e.button() == Qt::LeftButton) {
        FinishEditing();
        Window.ProfilePanning = true;
        Window.ProfilePanStart = p;
        Window.ProfilePanOrigin = Window.ProfileScroll;
    } else if (e.button() == Qt::RightButton) {
        Window.SectorMenu->popup(box.mapToGlobal(p));
    } else {
        SelectSectorAt(p.x());
    }
}

void TProfileViews::CompleteProfileBoxMouseMove(QMouseEvent& e) {
    if (!Window.ProfilePanning) return;
    const QPoint p = e.position().toPoint();
    PanProfile(Window.ProfilePanStart.x() - p.x(), Window.ProfilePanStart.y() - p.y());
}

void TProfileViews::CompleteProfileBoxMouseUp(QMouseEvent&) { Window.ProfilePanning = false; }

void TProfileViews::SelectSectorAt(int x) {
    TSectors& sectors = Window.Profile.Sectors;
    // The slice is found in the picture that was clicked, before a pending edit
    // (a new table length, say) could change the spans.
    const int number = SectorAtX(Window.Profile.Laws, sectors, Window.ProfileView,
                                 ClientRect(*Window.CompleteProfileBox), x,
                                 ToT(Window.ProfileScroll), Window.ProfileZoom);
    if (number == 0) return;
    FinishEditing();
    const TSectorList* chosen = sectors.SectorAt(number);
    if (!chosen) return;
    const int oldClass = sectors.Current ? ClassIndexOf(sectors.Current->ProfileClass) : pcSin;
    const int newClass = ClassIndexOf(chosen->ProfileClass);
    if (newClass != oldClass) Window.SwitchEditor(oldClass, newClass);
    sectors.MoveTo(number);
    Window.RefreshSectorView();
    Window.btnApplyClick();
    Window.RecordStep();  // points kept unapplied in the sector shown now, if any
}

QPoint TProfileViews::PointerIn(QWidget& box) const { return box.mapFromGlobal(CursorPos()); }

void TProfileViews::CentreOn(QPoint& scroll, int x, int y, QWidget& box) {
    TPoint s = ToT(scroll);
    const TPoint centre = pravix::CentreOn(s, x, y, box.width(), box.height());
    scroll = ToQ(s);
    SetCursorPos(box.mapToGlobal(ToQ(centre)));
}

void TProfileViews::ZoomAboutCursor(long double& zoom, QPoint& scroll, QWidget& box,
                                    long double step) {
    TPoint s = ToT(scroll);
    pravix::ZoomAboutCursor(zoom, s, ToT(PointerIn(box)), box.width(), box.height(), step);
    scroll = ToQ(s);
}

void TProfileViews::Zoom(long double& zoom, QPoint& scroll, QWidget& box, TZoomKind kind) {
    FinishEditing();
    TViewZoom v;
    v.Zoom = zoom;
    v.Scroll = ToT(scroll);
    const TPoint pointer = ToT(PointerIn(box));
    const bool changed = kind == TZoomKind::In
                             ? ZoomIn(v, pointer, box.width(), box.height(), Window.Prompts)
                             : ZoomOut(v, pointer, box.width(), box.height(), Window.Prompts);
    if (!changed) return;
    zoom = v.Zoom;
    scroll = ToQ(v.Scroll);
    Window.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Zoomin1Click() {
    Zoom(Window.SectorZoom, Window.SectorScroll, *Window.ProfileBox, TZoomKind::In);
}
void TProfileViews::Zoomout1Click() {
    Zoom(Window.SectorZoom, Window.SectorScroll, *Window.ProfileBox, TZoomKind::Out);
}
void TProfileViews::Zoomin2Click() {
    Zoom(Window.ProfileZoom, Window.ProfileScroll, *Window.CompleteProfileBox, TZoomKind::In);
}
void TProfileViews::Zoomout2Click() {
    Zoom(Window.ProfileZoom, Window.ProfileScroll, *Window.CompleteProfileBox, TZoomKind::Out);
}

void TProfileViews::Pan(QPoint& scroll, const QPoint& origin, int dx, int dy, QWidget& box) {
    TViewZoom v;
    v.PanOrigin = ToT(origin);
    pravix::Pan(v, dx, dy);
    scroll = ToQ(v.Scroll);
    Window.RefreshSectorView();
    box.repaint();
}

void TProfileViews::PanSector(int dx, int dy) {
    Pan(Window.SectorScroll, Window.SectorPanOrigin, dx, dy, *Window.ProfileBox);
}

void TProfileViews::PanProfile(int dx, int dy) {
    Pan(Window.ProfileScroll, Window.ProfilePanOrigin, dx, dy, *Window.CompleteProfileBox);
}

}  // namespace pravix
