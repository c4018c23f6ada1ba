// Zoom, shift and panning of the two views, and the status bar texts that show
// them; the widgets only supply the pointer and the box size.
#pragma once

#include <array>
#include <string>

#include "platform/Canvas.h"
#include "platform/Prompts.h"

namespace pravix {

// Each zoom step changes the zoom by the same factor, so a step looks the same at
// any zoom.
constexpr long double ZoomFactor = 1.1L;
constexpr long double MaxZoom = 10.0L;
constexpr long double MinZoom = 1.0L;

// The zoom and shift of one view and its Alt-drag. At zoom 1 the picture fits its
// box and there is no shift.
struct TViewZoom {
    long double Zoom = 1.0L;
    TPoint Scroll;
    // The pixels at each side of the box that the zoom leaves as they are (the
    // sector view's room for its axis texts): the plot spans the zoomed box less
    // twice this, from this plus the shift on.
    int Margin = 0;
    // The shift before its rounding to whole pixels, as the last zoom step left
    // it; the next step starts from it while Scroll is still its rounding.
    long double FineX = 0;
    long double FineY = 0;
    bool Panning = false;
    TPoint PanStart;
    TPoint PanOrigin;
};

// The centre of a box of that size, where the pointer is put after centring.
TPoint BoxCentre(int width, int height);
// Shifts the view so that (x, y) comes to the centre; returns that centre.
TPoint CentreOn(TPoint& scroll, int x, int y, int width, int height);
// `pointer` in the box's client coordinates; outside the box the centre is used.
// The spot of the plot under it stays there, `margin` as in TViewZoom.
void ZoomAboutCursor(long double& zoom, TPoint& scroll, TPoint pointer, int width, int height,
                     long double step, int margin = 0);
// One step by ZoomFactor up to MaxZoom, or down to zoom 1 without shift. Both
// return false after a beep when the limit is reached and nothing changed.
bool ZoomIn(TViewZoom& view, TPoint pointer, int width, int height, TPrompts& prompts);
bool ZoomOut(TViewZoom& view, TPoint pointer, int width, int height, TPrompts& prompts);
// A Ctrl-click at `click`: the spot comes to the centre, where the pointer belongs
// then, and the view zooms in or out about it. At a limit it beeps; the centring
// stays unless the view is at zoom 1. Returns whether the view changed.
bool ZoomAtClick(TViewZoom& view, TPoint click, int width, int height, bool in,
                 TPrompts& prompts);
// Zoom 1 and no shift.
void Fit(TViewZoom& view);
// The zoom at which `points` table points across the plot area of a box `width`
// wide (less the margins) fall one to each pixel column, the table's own
// resolution: the plot then spans points - 1 pixels. Never below the fitted view
// (a table shorter than the plot is shown whole) nor above MaxZoom.
long double ActualSizeZoom(int points, int width, int margin);
// The view at that zoom about the box's centre, the spot there staying in place;
// false when it is there already.
bool ZoomToActualSize(TViewZoom& view, int points, int width, int height);
// The shift of a drag by (dx, dy) from the pan origin: the picture's start is never
// pulled right of its place, the height is free; at zoom 1 there is nothing to pan.
void Pan(TViewZoom& view, int dx, int dy);

// The six status panels.
std::array<std::string, 6> StatusTexts(int currentNumber, int sectorCount,
                                       const TViewZoom& sector, const TViewZoom& profile);

}  // namespace pravix
