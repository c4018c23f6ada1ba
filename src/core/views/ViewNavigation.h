// Zoom, shift and panning of the two views, and the status bar texts that show
// them; the widgets only supply the pointer and the box size.
#pragma once

#include <array>
#include <string>

#include "platform/Canvas.h"
#include "platform/Prompts.h"

namespace pravix {

constexpr long double ZoomStep = 0.1L;
constexpr long double MaxZoom = 10.0L;
constexpr long double MinZoom = 1.0L;

// The zoom and shift of one view and its Alt-drag.
struct TViewZoom {
    long double Zoom = 1.0L;
    TPoint Scroll;
    bool Panning = false;
    TPoint PanStart;
    TPoint PanOrigin;
};

// The centre of a box of that size, where the pointer is put after centring.
TPoint BoxCentre(int width, int height);
// Shifts the view so that (x, y) comes to the centre; returns that centre.
TPoint CentreOn(TPoint& scroll, int x, int y, int width, int height);
// `pointer` in the box's client coordinates; outside the box the centre is used.
void ZoomAboutCursor(long double& zoom, TPoint& scroll, TPoint pointer, int width, int height,
                     long double step);
// Both return false after a beep when the limit is reached and nothing changed.
bool ZoomIn(TViewZoom& view, TPoint pointer, int width, int height, TPrompts& prompts);
bool ZoomOut(TViewZoom& view, TPoint pointer, int width, int height, TPrompts& prompts);
// The shift of a drag by (dx, dy) from the pan origin: the picture's start is never
// pulled right of its place, the height is free.
void Pan(TViewZoom& view, int dx, int dy);

// The six status panels.
std::array<std::string, 6> StatusTexts(int currentNumber, int sectorCount,
                                       const TViewZoom& sector, const TViewZoom& profile);

}  // namespace pravix
