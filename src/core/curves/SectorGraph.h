// One sector's graph: the black fill, the horizontal axis, the law sampled at the
// sector's table points and, on request, the vertical axis, guide lines and texts.
// Both views draw with it; the law is reached only through its virtual operations.
#pragma once

#include <cstdint>
#include <vector>

#include "curves/CurveClass.h"
#include "platform/Canvas.h"

namespace pravix {

class TCurveCache;
struct TCurveGeometry;

constexpr TColor GraphAxisColour = 0xFF0000;   // blue
constexpr TColor GraphGuideColour = 0x808080;  // grey

// Nearest integer, ties to even; NaN gives 0 and the result stays in 32 bits, so a
// wild value never turns into undefined behaviour on the way to a pixel.
std::int32_t Rnd(long double v);

// The arguments both drawing routines share.
struct TGraphArgs {
    TRect Rect;                 // before zoom
    TPoint Scroll;              // shift of the axes and the curve
    long double Zoom = 1.0L;
    TColor Colour = clWhite;    // handed to PlotColor
    TSectorRange Range;         // the vertical scale is fitted to it
    long double ValueOffset = 0;
    std::int32_t Margin = 0;
    std::int32_t Order = 0;     // 0 position, 1 speed, 2 acceleration, 3 jerk
    bool Labels = false;
    // The values at the target's table points, drawn in place of the law's own for
    // an order the laws do not evaluate (the jerk); null: the law's Evaluate.
    const TVector* Samples = nullptr;
    // Sweeps kept from earlier paints; without one the law is swept for this call.
    TCurveCache* Cache = nullptr;
};

// The scales of a zoomed rectangle, shared by the curve and the texts.
struct TGraphScale {
    std::int32_t X0 = 0;        // left end of the plot area, shifted
    std::int32_t PlotWidth = 0; // xw
    long double K = 1;          // pixels per unit
    std::int32_t ZeroY = 0;     // yz
    std::int32_t BaseY = 0;     // yb
    long double Px(long double x) const { return X0 + PlotWidth * x; }
};

// The range of values sampled at a sector's table points, by the rules of
// AnalyseRange: the first of equal extremes, the minimum never above 0.
TSectorRange RangeOfSamples(const TVector& samples, long double span);

TRect ZoomRect(const TRect& rect, long double zoom);
TGraphScale GraphScale(const TRect& zoomed, const TGraphArgs& args);
// The horizontal part of the scale DrawCurve finds for these arguments.
TCurveGeometry CurveGeometryOf(const TGraphArgs& args);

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

void DrawPointMarkers(TCanvas& canvas, const std::vector<TPointMarker>& markers);
// The index of the marker whose square (with the slack) holds p, the nearest
// centre winning; -1 for none.
int MarkerAt(const std::vector<TPointMarker>& markers, TPoint p);

// Fills the zoomed rectangle and, once the law has shown a sector, draws it.
void DrawGraph(TCurveClass& law, TCanvas& canvas, const TGraphArgs& args, const TSector& target);
// The axes, the curve and the guide lines in the already zoomed rectangle r.
void DrawCurve(TCurveClass& law, TCanvas& canvas, const TRect& r, const TGraphArgs& args,
               const TSector& target);

}  // namespace pravix
