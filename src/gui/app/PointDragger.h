// The points of a piecewise sector moved with the mouse on the sector view: a hand
// and a tooltip over a marker, and the drag that writes the point's cells as typing
// would and applies after every step while the button is held. Escape gives the
// drag up. One drag is one edit of the point's cells (TPointDrag).
#pragma once

#include <QObject>
#include <QPoint>
#include <vector>

#include "views/SectorGraph.h"
#include "piecewise/PointDrag.h"

class QMouseEvent;

namespace pravix {

class TPaintBox;
class TPiecewiseCurvePage;
class TProfileDocument;
class TViewHost;
struct TViewState;
struct TSectorList;

class TPointDragger : public QObject {
    Q_OBJECT
public:
    // On the sector view's box, plotting as `view` says.
    TPointDragger(TProfileDocument& document, TViewHost& host, const TViewState& view,
                  TPaintBox& box, QObject* parent = nullptr);

    // A plain left press at p: remembers the marker under it and selects that
    // marker's point, true then. A drag starts only once the pointer has moved far
    // enough.
    bool Press(const QPoint& p);
    // Any other click: selects the point whose marker is under p, true then.
    bool SelectPointAt(const QPoint& p);
    // True when the move belongs to a point's drag.
    bool Move(QMouseEvent& e);
    // Ends a drag under way, keeping it.
    void Release();
    // Puts the point back as it was before the drag, and applies that.
    void Cancel();
    bool Dragging() const { return Drag.Active(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page when it shows the current sector, which is piecewise.
    TPiecewiseCurvePage* Page() const;
    // The sector view's box, as it is drawn.
    TRect Client() const;
    std::vector<TPointMarker> Markers() const;
    bool SelectMarker(int index);
    void Begin(const QPoint& p);
    void Hover(const QPoint& p);
    void Write(const std::vector<TCellText>& cells);
    void Finish();

    TProfileDocument& Document;
    TViewHost& Host;
    const TViewState& View;
    TPaintBox& Box;
    TPointDrag Drag;
    const TSectorList* DragSector = nullptr;  // the sector whose point is dragged
    int PressedMarker = -1;
    QPoint PressPos;
};

}  // namespace pravix
