#include "views/ViewNavigation.h"

#include <algorithm>

#include "text/FormatGeneral.h"
#include "views/SectorGraph.h"

namespace pravix {

TPoint BoxCentre(int width, int height) {
    return {Rnd(width / 2.0L), Rnd(height / 2.0L)};
}

TPoint CentreOn(TPoint& scroll, int x, int y, int width, int height) {
    const TPoint centre = BoxCentre(width, height);
    // Through Rnd, so a shift grown without bound by drags saturates, never wraps.
    scroll.X = Rnd(static_cast<long double>(scroll.X) + centre.X - x);
    scroll.Y = Rnd(static_cast<long double>(scroll.Y) + centre.Y - y);
    return centre;
}

namespace {

// The shift along one axis that keeps the plot's spot under p there when the zoom
// goes from `zoom` to `next`. The plot spans the zoomed size, rounded as the
// picture rounds it, less both margins; the spot keeps its share of that span.
long double AnchoredShift(int p, long double shift, int size, long double zoom,
                          long double next, int margin) {
    const long double span = Rnd(zoom * size) - 2.0L * margin;
    const long double nextSpan = Rnd(next * size) - 2.0L * margin;
    // Without a margin the plain ratio of the factors, which keeps every existing
    // picture's shift to the bit.
    if (margin == 0 || span <= 0 || nextSpan <= 0) {
        const long double ratio = next / zoom;
        return p - ratio * (static_cast<long double>(p) - shift);
    }
    return p - margin - (static_cast<long double>(p) - margin - shift) * (nextSpan / span);
}

// One zoom step about p with the shift before its rounding to whole pixels.
void ZoomAbout(long double& zoom, long double& x, long double& y, TPoint p, int width,
               int height, long double step, int margin) {
    // Points on the edges count as inside.
    if (p.X < 0 || p.Y < 0 || p.X > width || p.Y > height) p = BoxCentre(width, height);
    const long double next = zoom + step;
    x = AnchoredShift(p.X, x, width, zoom, next, margin);
    y = AnchoredShift(p.Y, y, height, zoom, next, margin);
    zoom = next;
}

// A step from the fine shift the last one left while the shift is still its
// rounding: otherwise each step's rounding would move the spot a little further.
void ZoomView(TViewZoom& v, TPoint p, int width, int height, long double next) {
    long double x = Rnd(v.FineX) == v.Scroll.X ? v.FineX : v.Scroll.X;
    long double y = Rnd(v.FineY) == v.Scroll.Y ? v.FineY : v.Scroll.Y;
    ZoomAbout(v.Zoom, x, y, p, width, height, next - v.Zoom, v.Margin);
    v.Scroll = {Rnd(x), Rnd(y)};
    v.FineX = x;
    v.FineY = y;
}

}  // namespace

void ZoomAboutCursor(long double& zoom, TPoint& scroll, TPoint p, int width, int height,
                     long double step, int margin) {
    long double x = scroll.X;
    long double y = scroll.Y;
    ZoomAbout(zoom, x, y, p, width, height, step, margin);
    scroll = {Rnd(x), Rnd(y)};
}

bool ZoomIn(TViewZoom& v, TPoint pointer, int width, int height, TPrompts& prompts) {
    if (v.Zoom >= MaxZoom) {
        prompts.Beep();
        return false;
    }
    ZoomView(v, pointer, width, height, std::min(v.Zoom * ZoomFactor, MaxZoom));
    return true;
}

bool ZoomOut(TViewZoom& v, TPoint pointer, int width, int height, TPrompts& prompts) {
    if (v.Zoom <= MinZoom) {
        prompts.Beep();
        return false;
    }
    // The steps' rounding may leave a hair above 1 where the step down lands.
    const long double next = v.Zoom / ZoomFactor;
    if (next < 1.0001L) {
        v.Zoom = 1.0L;
        v.Scroll = {0, 0};
        v.FineX = v.FineY = 0;
    } else {
        ZoomView(v, pointer, width, height, next);
    }
    return true;
}

bool ZoomAtClick(TViewZoom& v, TPoint click, int width, int height, bool in,
                 TPrompts& prompts) {
    const TViewZoom before = v;
    const TPoint centre = CentreOn(v.Scroll, click.X, click.Y, width, height);
    const bool zoomed = in ? ZoomIn(v, centre, width, height, prompts)
                           : ZoomOut(v, centre, width, height, prompts);
    if (v.Zoom <= MinZoom) v.Scroll = {0, 0};
    return zoomed || v.Scroll != before.Scroll;
}

void Fit(TViewZoom& v) {
    v.Zoom = 1.0L;
    v.Scroll = {0, 0};
    v.FineX = v.FineY = 0;
    v.Panning = false;
}

long double ActualSizeZoom(int points, int width, int margin) {
    if (width <= 0 || points < 2) return MinZoom;
    const long double zoom =
        (static_cast<long double>(points) - 1 + 2.0L * margin) / static_cast<long double>(width);
    return std::clamp(zoom, MinZoom, MaxZoom);
}

bool ZoomToActualSize(TViewZoom& v, int points, int width, int height) {
    const long double next = ActualSizeZoom(points, width, v.Margin);
    if (next == v.Zoom) return false;
    if (next <= MinZoom) {
        Fit(v);
        return true;
    }
    ZoomView(v, BoxCentre(width, height), width, height, next);
    return true;
}

void Pan(TViewZoom& v, int dx, int dy) {
    if (v.Zoom <= MinZoom) {
        v.Scroll = {0, 0};
        return;
    }
    const long double x = static_cast<long double>(v.PanOrigin.X) + dx;
    v.Scroll.X = x < 0 ? Rnd(x) : 0;
    v.Scroll.Y = Rnd(static_cast<long double>(v.PanOrigin.Y) + dy);
}

std::array<std::string, 6> StatusTexts(int currentNumber, int sectorCount,
                                       const TViewZoom& sector, const TViewZoom& profile) {
    auto point = [](TPoint p) {
        return "(" + FormatInteger(p.X) + "," + FormatInteger(p.Y) + ")";
    };
    return {"Current sector: " + FormatInteger(currentNumber),
            "Total sectors: " + FormatInteger(sectorCount),
            "Sector Zoom: " + FormatGeneral(sector.Zoom, 3, 0),
            "Sector Scroll: " + point(sector.Scroll),
            "Profile Zoom: " + FormatGeneral(profile.Zoom, 3, 0),
            "Profile Scroll: " + point(profile.Scroll)};
}

}  // namespace pravix
