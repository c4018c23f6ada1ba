// The points of a piecewise sector on its graph: where their markers lie, and how a
// drag of one marker with the mouse turns into the texts of that point's cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "curves/PlotScale.h"
#include "model/Derivative.h"
#include "piecewise/PointGrid.h"

namespace pravix {

// The markers of the grid's points on the sector's graph of that order drawn with
// `scale`: for the position at the point's Y (relative to the first point's, as the
// curve is drawn), for the other orders on the drawn curve at the point's X. The
// grid's current row is the selected marker. Orders without samples have none.
std::vector<TPointMarker> GridMarkers(const TPointGrid& grid, const TSector& sector,
                                      const TGraphScale& scale, TDerivative order);

// The tooltip of a point row: its label, X, Y and forced speed as the grid shows them.
std::string PointTip(const TPointGrid& grid, int row);

// The decimal step one pixel spans at this many units per pixel (the power of ten
// at or below it); 0 where no step fits.
long double PixelStep(long double unitsPerPixel);
// `start` moved by `pixels` at that scale and rounded to the pixel's step, so a
// dragged value reads as the user would type it; no move leaves `start` as it is.
long double DraggedValue(long double start, int pixels, long double unitsPerPixel);
// The grid text of x when it reads back strictly between the neighbours' X, else of
// the nearest value one step inside them, else of their middle; none when no value
// between them can be written.
std::optional<std::string> ClampedXText(long double x, long double previous, long double next,
                                        long double step);
// The X order as the solve checks it (FollowsInXOrder), so that no drag starts on
// a curve that could not be solved.
bool XOrderHolds(const TPointGrid& grid);

struct TCellText {
    int Column = 0;
    int Row = 0;
    std::string Text;
    friend bool operator==(const TCellText&, const TCellText&) = default;
};

enum class TDragKind {
    Position,  // X and Y of the point; the first and last point keep their X
    Speed,     // the point's forced speed
};

// One drag of a point, from the press on its marker to the release: one edit of the
// point's cells from Before() to the last CellsAt(), which an undo command can take
// as it is. The values follow the pointer at the scale the view had when the drag
// began, so the view refitting itself to the moving curve does not feed back.
class TPointDrag {
public:
    // Starts dragging the point of `row` from the pointer at `press` on a graph of
    // that order drawn with `scale`; `markerValue` is the plotted value at the
    // point. False, and nothing begun, for an order without drag (acceleration), a
    // row outside the grid or a grid whose X order is already broken.
    bool Begin(const TPointGrid& grid, int row, TDerivative order, TPoint press, const TGraphScale& scale,
               long double markerValue);
    bool Active() const { return Active_; }
    int Row() const { return Row_; }
    TDragKind Kind() const { return Kind_; }
    // The dragged cells with the pointer at p; a cell the move leaves alone keeps
    // its text from the start.
    std::vector<TCellText> CellsAt(TPoint p) const;
    // The dragged cells as they were when the drag began.
    const std::vector<TCellText>& Before() const { return Before_; }
    // Ends the drag, whether kept or given up.
    void End() { Active_ = false; }

private:
    bool Active_ = false;
    int Row_ = 0;
    TDragKind Kind_ = TDragKind::Position;
    TPoint Press_;
    long double StartX_ = 0, StartValue_ = 0;
    long double UnitsX_ = 0;  // X per pixel; 0 where X does not move
    long double UnitsY_ = 0;  // Y or speed per pixel upwards
    long double PreviousX_ = 0, NextX_ = 0;
    std::vector<TCellText> Before_;
};

}  // namespace pravix
