// One sector's graph: the black fill, the horizontal axis, the law sampled at the
// sector's table points and, on request, the vertical axis, guide lines and texts.
// Both views draw with it; the law is reached only through its virtual operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/UnitRule.h"

#include "curves/CurveClass.h"
#include "curves/PlotScale.h"
#include "platform/Canvas.h"

namespace pravix {

class TCurveCache;
struct TCurveGeometry;

// A sector's axes told in the profile's units: their captions and, for speed,
// acceleration and jerk, the exact figures at the table points, drawn in place of
// the law's own plot values (whose scale differs from law to law).
struct TAxisUnits {
    std::string Horizontal;         // "Master [°]", "Time [s]"
    long double HorizontalEnd = 0;  // the sector's length along it
    std::string Vertical;           // "Speed [mm/°]"
    TVector Samples;                // in Vertical's unit; empty for the position
    // With a cache the figures are the cache's in place of Samples, and may be
    // still on their way (Pending): there is nothing to draw from yet.
    const TVector* KeptSamples = nullptr;
    bool Pending = false;
    const TVector* Figures() const { return KeptSamples ? KeptSamples : Samples.empty() ? nullptr : &Samples; }
    std::string SecondVertical;     // with a machine speed: "Speed [mm/s]", drawn on the right
    long double SecondFactor = 0;   // a figure in Vertical's unit x SecondFactor: per second
};
// Nothing for an order the laws do not have. With `cache` the figures are the
// ones it keeps (KeptSamples).
std::optional<TAxisUnits> AxisUnitsOf(const TCurveSet& laws, const TUnitRule& rule, const TSector& sector,
                                      TDerivative order, TCurveCache* cache = nullptr);
// The sector's exact derivatives of `order` at its table points, in the scale's
// units, swept on the pool's threads where the law allows it.
TVector FiguresOf(const TCurveSet& laws, const TSectorScale& scale, const TSector& sector, TDerivative order);

constexpr TColor GraphAxisColour = 0xFF0000;   // blue
constexpr TColor GraphGuideColour = 0x808080;  // grey

// The arguments both drawing routines share.
struct TGraphArgs {
    TRect Rect;                 // before zoom
    TPoint Scroll;              // shift of the axes and the curve
    long double Zoom = 1.0L;
    TColor Colour = clWhite;    // handed to PlotColor
    TSectorRange Range;         // the vertical scale is fitted to it
    long double ValueOffset = 0;
    std::int32_t Margin = 0;
    TDerivative Order = TDerivative::Position;
    bool Labels = false;
    // The values at the target's table points, drawn in place of the law's own for
    // an order the laws do not evaluate (the jerk); null: the law's Evaluate.
    const TVector* Samples = nullptr;
    // Sweeps kept from earlier paints; without one the law is swept for this call.
    TCurveCache* Cache = nullptr;
    // The texts in the profile's units; null: as the axes always read.
    const TAxisUnits* Units = nullptr;
};

// The range of values sampled at a sector's table points, by the rules of
// AnalyseRange: the first of equal extremes, the minimum never above 0.
TSectorRange RangeOfSamples(const TVector& samples, long double span);

TRect ZoomRect(const TRect& rect, long double zoom);
TGraphScale GraphScale(const TRect& zoomed, const TGraphArgs& args);
// The horizontal part of the scale DrawCurve finds for these arguments.
TCurveGeometry CurveGeometryOf(const TGraphArgs& args);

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
