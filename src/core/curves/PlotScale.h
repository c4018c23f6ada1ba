// Where a graph's values land in pixels: the rounding to a pixel, the scales of a
// zoomed rectangle and the squares drawn on the points of a curve. Plain geometry,
// so a law that places its own points needs none of the drawing.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace pravix {

// Nearest integer, ties to even; NaN gives 0 and the result stays in 32 bits, so a
// wild value never turns into undefined behaviour on the way to a pixel.
std::int32_t Rnd(long double v);

// The scales of a zoomed rectangle, shared by the curve and the texts.
struct TGraphScale {
    std::int32_t X0 = 0;        // left end of the plot area, shifted
    std::int32_t PlotWidth = 0; // xw
    long double K = 1;          // pixels per unit
    std::int32_t ZeroY = 0;     // yz
    std::int32_t BaseY = 0;     // yb
    long double Px(long double x) const { return X0 + PlotWidth * x; }
};

// A point of the curve drawn as a square: small and open, or, for the selected
// point, larger and filled.
struct TPointMarker {
    TPoint Centre;
    bool Selected = false;
    long double Value = 0;  // the plotted value at the point
    int HalfSize() const { return Selected ? SelectedMarkerHalfSize : PointMarkerHalfSize; }
    static constexpr int PointMarkerHalfSize = 3;
    static constexpr int SelectedMarkerHalfSize = 5;
};
constexpr TColor PointMarkerColour = 0xFFFF00;  // cyan
// A marker takes the pointer this many pixels beyond its square too.
constexpr int PointMarkerSlack = 2;

}  // namespace pravix
