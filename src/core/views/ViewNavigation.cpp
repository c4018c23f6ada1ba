#include "views/ViewNavigation.h"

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

void ZoomAboutCursor(long double& zoom, TPoint& scroll, TPoint p, int width, int height,
                     long double step) {
    // Points on the edges count as inside.
    if (p.X < 0 || p.Y < 0 || p.X > width || p.Y > height) p = BoxCentre(width, height);
    // The picture grows by the ratio of the two factors, not by the step itself:
    // only that keeps the spot under the pointer in place at every zoom.
    const long double ratio = (zoom + step) / zoom;
    zoom += step;
    scroll.X = Rnd(p.X - ratio * (static_cast<long double>(p.X) - scroll.X));
    scroll.Y = Rnd(p.Y - ratio * (static_cast<long double>(p.Y) - scroll.Y));
}

bool ZoomIn(TViewZoom& v, TPoint pointer, int width, int height, TPrompts& prompts) {
    if (v.Zoom >= MaxZoom) {
        prompts.Beep();
        return false;
    }
    ZoomAboutCursor(v.Zoom, v.Scroll, pointer, width, height, ZoomStep);
    return true;
}

bool ZoomOut(TViewZoom& v, TPoint pointer, int width, int height, TPrompts& prompts) {
    if (v.Zoom <= MinZoom) {
        prompts.Beep();
        return false;
    }
    // 1.2 reached by steps is never below the constant, so the reset comes at 1.1.
    if (v.Zoom < 1.2L) {
        v.Zoom = 1.0L;
        v.Scroll = {0, 0};
    } else {
        ZoomAboutCursor(v.Zoom, v.Scroll, pointer, width, height, -ZoomStep);
    }
    return true;
}

void Pan(TViewZoom& v, int dx, int dy) {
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
            "Sector Zoom: " + FormatGeneral(sector.Zoom, 15, 0),
            "Sector Scroll: " + point(sector.Scroll),
            "Profile Zoom: " + FormatGeneral(profile.Zoom, 15, 0),
            "Profile Scroll: " + point(profile.Scroll)};
}

}  // namespace pravix
