#include "app/ProfileViews.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/ProfileDocument.h"
#include "app/PaintBox.h"
#include "app/PointDragger.h"
#include "app/ViewHost.h"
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

TProfileViews::TProfileViews(TProfileDocument& document, TViewHost& host, TViewState& view,
                             TPaintBox& sectorBox, TPaintBox& profileBox, QMenu& sectorMenu,
                             QObject* parent)
    : QObject(parent),
      Document(document),
      Host(host),
      View(view),
      Sector{sectorBox, view.SectorZoom, [this](QMouseEvent& e, QPoint p) { ClickSector(e, p); }},
      Complete{profileBox, view.ProfileZoom,
               [this](QMouseEvent& e, QPoint p) { ClickProfile(e, p); }},
      Ahead(std::make_shared<TFigureSweeps>()),
      SectorMenu(sectorMenu) {
    Sector.Zoom.Margin = SectorViewMargin;
    // From the sweeping thread: the boxes repaint on the window's.
    Ahead->OnDelivered([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                Sector.Box.update();
                Complete.Box.update();
            },
            Qt::QueuedConnection);
    });
    SectorCurves.TakeFiguresFrom(Ahead);
    ProfileCurves.TakeFiguresFrom(Ahead);
    connect(&document, &TProfileDocument::Applied, this, [this] { SweepAhead(); });
    // The joints are marked once the report is made.
    connect(&document, &TProfileDocument::ReportReady, this, [this] { Complete.Box.update(); });
    Points = new TPointDragger(document, host, view, sectorBox, parent);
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
    Complete.Box.OnToolTip = [this](QPoint p) { return JointTipAt(p); };
    Complete.Box.OnMouseDown = [this](QMouseEvent& e) { MouseDown(Complete, e); };
    Complete.Box.OnMouseMove = [this](QMouseEvent& e) { MouseMove(Complete, e); };
    Complete.Box.OnMouseUp = [this](QMouseEvent&) { MouseUp(Complete); };
}

TProfileViews::~TProfileViews() {
    // No delivery may reach this object once it is going.
    Ahead->Close();
}

void TProfileViews::SweepAhead() {
    const TProfile& profile = Document.Profile;
    // The sector view's first: it is painted first.
    Ahead->Submit(FigureJobs(profile.Laws, profile.Sectors, OrderOf(View.Tab), TUnitRule(profile.Units, profile.Sectors),
                             profile.Sectors.Current));
}

void TProfileViews::FinishEditing() {
    // The paint boxes take no focus, so an edit the user typed into is never left
    // before a view command shows the current sector again (or another one).
    Host.FinishEditing();
}

void TProfileViews::PaintSector(QPainter& painter, QSize size, TCurveCache* cache) {
    const TSectorList* current = Document.Profile.Sectors.Current;
    if (!current) return;
    TQtCanvas canvas(painter);
    const TProfile& profile = Document.Profile;
    const auto units =
        AxisUnitsOf(profile.Laws, TUnitRule(profile.Units, profile.Sectors), *current, OrderOf(View.Tab), cache);
    DrawSectorPicture(profile.Laws, canvas, {0, 0, size.width(), size.height()}, *current, OrderOf(View.Tab),
                      View.SectorZoom.Scroll, View.SectorZoom.Zoom, cache, units ? &*units : nullptr);
}

void TProfileViews::PaintProfile(QPainter& painter, QSize size, TCurveCache* cache) {
    TQtCanvas canvas(painter);
    const TUnitRule units(Document.Profile.Units, Document.Profile.Sectors);
    // The box paints a long profile without the joints' marks while its report is
    // made, rather than wait for every sector's sweep, and repaints with them
    // (ReportReady). A short one is made in a blink, and an export (no cache) is
    // drawn once: they wait.
    const TProfileReport* report = cache ? ReportToDraw(WaitForReportMs) : &Document.Report();
    DrawProfilePicture(Document.Profile.Laws, canvas, {0, 0, size.width(), size.height()},
                       Document.Profile.Sectors, OrderOf(View.Tab), View.ProfileZoom.Scroll,
                       View.ProfileZoom.Zoom, report, cache, &units);
}

const TProfileReport* TProfileViews::ReportToDraw(int waitMs) {
    long long points = 0;
    for (const TSectorList* s = Document.Profile.Sectors.First; s; s = s->Next) points += s->TableLength;
    if (points <= ShortProfile) return &Document.Report();
    // Sweeps that a paint gave up on come with their own repaint.
    return Document.ReportIfReady(Ahead->Behind() ? 0 : waitMs);
}

QString TProfileViews::JointTipAt(QPoint p) {
    const TUnitRule units(Document.Profile.Units, Document.Profile.Sectors);
    // No mark is drawn before the report is there.
    const TProfileReport* report = ReportToDraw(0);
    if (!report) return {};
    const TJointJump* joint = JointMarkAt(
        Document.Profile.Laws, {0, 0, Complete.Box.width(), Complete.Box.height()},
        Document.Profile.Sectors, OrderOf(View.Tab), View.ProfileZoom.Scroll, View.ProfileZoom.Zoom,
        *report, ToT(p), &units, &ProfileCurves);
    return joint ? QString::fromStdString(JointTip(*joint)) : QString();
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
    const TSectorList* current = Document.Profile.Sectors.Current;
    if (!current) return;
    const bool onPoint =
        e.button() == Qt::LeftButton ? Points->Press(p) : Points->SelectPointAt(p);
    if (onPoint) return;
    // Through the page when it shows this sector, so that its grids follow.
    TCurveClass& law = Document.Profile.Laws.Of(*current);
    TCurvePage* page = Host.VisiblePage();
    const int width = Sector.Box.width();
    if (page && &page->Law == &law) {
        page->SelectAt(width, p.x(), p.y());
    } else {
        law.SelectAt(width, p.x(), p.y());
    }
}

void TProfileViews::ClickProfile(QMouseEvent& e, QPoint p) {
    if (e.button() == Qt::RightButton)
        SectorMenu.popup(Complete.Box.mapToGlobal(p));
    else
        SelectSectorAt(p.x());
}

void TProfileViews::SelectSectorAt(int x) {
    TSectors& sectors = Document.Profile.Sectors;
    // The slice is found in the picture that was clicked, before a pending edit
    // (a new table length, say) could change the spans.
    const int number = SectorAtX(Document.Profile.Laws, sectors, OrderOf(View.Tab),
                                 ClientRect(Complete.Box), x, View.ProfileZoom.Scroll,
                                 View.ProfileZoom.Zoom);
    if (number == 0) return;
    FinishEditing();
    if (!sectors.SectorAt(number)) return;
    sectors.MoveTo(number);
    Host.ShowCurrentSector();
    Document.RecordStep();  // points kept unapplied in the sector shown now, if any
}

QPoint TProfileViews::PointerIn(QWidget& box) const { return box.mapFromGlobal(CursorPos()); }

void TProfileViews::ZoomAtClick(TViewBinding& view, QPoint p, TZoomKind kind) {
    FinishEditing();
    QWidget& box = view.Box;
    // The zoom is about the centre the spot is brought to, not about the pointer
    // read back: a window system may refuse to move the pointer, or move it late.
    if (!pravix::ZoomAtClick(view.Zoom, ToT(p), box.width(), box.height(),
                             kind == TZoomKind::In, Document.Prompts))
        return;
    SetCursorPos(box.mapToGlobal(ToQ(BoxCentre(box.width(), box.height()))));
    Host.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Fit() {
    FinishEditing();
    pravix::Fit(Sector.Zoom);
    pravix::Fit(Complete.Zoom);
    Host.RefreshSectorView();
    Sector.Box.repaint();
    Complete.Box.repaint();
}

void TProfileViews::ActualSize() {
    FinishEditing();
    const TSectorList* current = Document.Profile.Sectors.Current;
    if (current == nullptr) return;
    QWidget& box = Sector.Box;
    if (!ZoomToActualSize(Sector.Zoom, current->TableLength, box.width(), box.height())) return;
    Host.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Zoom(TViewBinding& view, TZoomKind kind) {
    FinishEditing();
    QWidget& box = view.Box;
    const TPoint pointer = ToT(PointerIn(box));
    const bool changed = kind == TZoomKind::In
                             ? ZoomIn(view.Zoom, pointer, box.width(), box.height(),
                                      Document.Prompts)
                             : ZoomOut(view.Zoom, pointer, box.width(), box.height(),
                                       Document.Prompts);
    if (!changed) return;
    Host.RefreshSectorView();
    box.repaint();
}

void TProfileViews::Pan(TViewBinding& view, int dx, int dy) {
    pravix::Pan(view.Zoom, dx, dy);
    Host.RefreshSectorView();
    view.Box.repaint();
}

}  // namespace pravix
