#include "app/PointDragger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "app/ProfileDocument.h"
#include "app/PaintBox.h"
#include "app/ViewHost.h"
#include "views/CompleteProfile.h"
#include "editors/PiecewiseCurvePage.h"

namespace pravix {

TPointDragger::TPointDragger(TProfileDocument& document, TViewHost& host, const TViewState& view,
                             TPaintBox& box, QObject* parent)
    : QObject(parent), Document(document), Host(host), View(view), Box(box) {
    // Moves without a button show the hand and the tooltip over a marker.
    Box.setMouseTracking(true);
}

TPiecewiseCurvePage* TPointDragger::Page() const {
    const TSectorList* current = Document.Profile.Sectors.Current;
    auto* page = dynamic_cast<TPiecewiseCurvePage*>(Host.VisiblePage());
    if (current == nullptr || page == nullptr || page->Law.Sector != current) return nullptr;
    return page;
}

TRect TPointDragger::Client() const {
    return {0, 0, Box.width(), Box.height()};
}

std::vector<TPointMarker> TPointDragger::Markers() const {
    if (Page() == nullptr) return {};
    return SectorViewMarkers(Document.Profile.Laws, Client(), *Document.Profile.Sectors.Current,
                             OrderOf(View.Tab), View.SectorZoom.Scroll, View.SectorZoom.Zoom);
}

bool TPointDragger::Press(const QPoint& p) {
    PressedMarker = MarkerAt(Markers(), {p.x(), p.y()});
    PressPos = p;
    return SelectMarker(PressedMarker);
}

bool TPointDragger::SelectPointAt(const QPoint& p) {
    return SelectMarker(MarkerAt(Markers(), {p.x(), p.y()}));
}

bool TPointDragger::SelectMarker(int index) {
    TPiecewiseCurvePage* page = Page();
    if (index < 0 || page == nullptr) return false;
    // The square is the point itself: a click there means that point, where a click
    // on the curve between squares means the segment under it.
    page->MoveTo(std::min(page->Col(), static_cast<int>(gcSpeed)), index + 1);
    return true;
}

bool TPointDragger::Move(QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    if (Drag.Active()) {
        Write(Drag.CellsAt({p.x(), p.y()}));
        return true;
    }
    if (!(e.buttons() & Qt::LeftButton)) {
        PressedMarker = -1;
        if (e.buttons() == Qt::NoButton) Hover(p);
        return false;
    }
    if (PressedMarker < 0 || (p - PressPos).manhattanLength() < QApplication::startDragDistance())
        return false;
    Begin(p);
    return Drag.Active();
}

void TPointDragger::Begin(const QPoint& p) {
    TPiecewiseCurvePage* page = Page();
    const std::vector<TPointMarker> markers = Markers();
    const int index = PressedMarker;
    PressedMarker = -1;
    if (page == nullptr || index >= static_cast<int>(markers.size())) return;
    // An open cell edit ends first, so the drag starts from what the grid holds.
    page->FinishEditing();
    const TGraphScale scale = SectorViewScale(Document.Profile.Laws, Client(),
                                              *Document.Profile.Sectors.Current, OrderOf(View.Tab),
                                              View.SectorZoom.Scroll, View.SectorZoom.Zoom);
    if (!Drag.Begin(page->Grid, index + 1, OrderOf(View.Tab), {PressPos.x(), PressPos.y()}, scale,
                    markers[index].Value))
        return;
    DragSector = Document.Profile.Sectors.Current;
    // The dragged point becomes the selected one.
    page->MoveTo(std::min(page->Col(), static_cast<int>(gcSpeed)), Drag.Row());
    qApp->installEventFilter(this);
    Write(Drag.CellsAt({p.x(), p.y()}));
}

void TPointDragger::Write(const std::vector<TCellText>& cells) {
    TPiecewiseCurvePage* page = Page();
    // A command reached from the keyboard may have shown another sector meanwhile;
    // its cells are not the dragged point's.
    if (page == nullptr || Document.Profile.Sectors.Current != DragSector) return;
    for (const TCellText& c : cells) page->WriteCell(c.Column, c.Row, c.Text);
    Host.btnApplyClick();
}

void TPointDragger::Release() {
    PressedMarker = -1;
    if (!Drag.Active()) return;
    Finish();
    // The whole drag is one step, however many moves it applied.
    Document.RecordStep("Move point");
}

void TPointDragger::Cancel() {
    if (!Drag.Active()) return;
    Write(Drag.Before());
    Finish();
    Document.RecordStep();  // nothing, unless the drag applied points typed before it
}

void TPointDragger::Finish() {
    Drag.End();
    qApp->removeEventFilter(this);
}

bool TPointDragger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && Drag.Active() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TPointDragger::Hover(const QPoint& p) {
    QWidget& box = Box;
    TPiecewiseCurvePage* page = Page();
    const int index = page ? MarkerAt(Markers(), {p.x(), p.y()}) : -1;
    if (index < 0) {
        box.unsetCursor();
        box.setToolTip(QString());
        return;
    }
    box.setCursor(Qt::PointingHandCursor);
    const QString tip = QString::fromStdString(PointTip(page->Grid, index + 1));
    if (tip == box.toolTip()) return;
    box.setToolTip(tip);
    // A tip already showing follows the pointer to the next marker.
    if (QToolTip::isVisible()) QToolTip::showText(box.mapToGlobal(p), tip, &box);
}

}  // namespace pravix
