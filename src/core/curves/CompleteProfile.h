// The two views' drawing without a widget: the current sector on its own, and the
// complete profile with one slice per sector on a shared vertical scale, each
// sector continuing from the rises of the sectors before it.
#pragma once

#include <vector>

#include "curves/CurveClasses.h"
#include "curves/SectorGraph.h"
#include "model/SectorList.h"

namespace pravix {

// The first pass over the list: the range that includes 0 and every shifted value,
// each sector's span and their sum.
struct TProfileScale {
    TSectorRange Shared;
    std::vector<long double> Spans;
    std::vector<long double> Rises;  // LastValue - FirstValue of each sector
    long double TotalSpan = 0;
};

struct TProfileSlice {
    const TSectorList* Sector = nullptr;
    TRect Rect;                   // before zoom
    long double ValueOffset = 0;  // the rises of the earlier sectors
    TColor Colour = clWhite;
};

TProfileScale AnalyseProfile(const TCurveSet& laws, const TSectorList* first, int order);

// The spans alone (XSpan of each sector, no sweep) and their sum; Shared and
// Rises stay empty.
TProfileScale ProfileSpans(const TCurveSet& laws, const TSectorList* first);

// W x span / S for the spans of sectors from..to (0-based, inclusive). A profile
// whose spans add up to nothing (or to no number) shares the width equally
// instead of dividing by it.
long double WidthOfSpans(const TProfileScale& scale, long double width, std::size_t from,
                         std::size_t to);

// The slices of the second pass, each width rounded by itself.
std::vector<TProfileSlice> ProfileSlices(const TProfileScale& scale, const TSectorList* first,
                                         const TSectorList* current, const TRect& client);
std::vector<TProfileSlice> ProfileSlices(const TCurveSet& laws, const TSectorList* first,
                                         const TSectorList* current, int order,
                                         const TRect& client);

// The sector view: the current sector in the whole client area with its texts.
void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, int order, TPoint scroll, long double zoom);

// The complete profile; draws nothing for an empty list.
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, int order, TPoint scroll, long double zoom);

// Both views drawn from the sweeps the cache kept of sectors that did not change
// (the same picture): each sample the cache lacks is evaluated once per paint.
void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, int order, TPoint scroll, long double zoom,
                    TCurveCache& cache);
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, int order, TPoint scroll, long double zoom,
                         TCurveCache& cache);

// The 1-based number of the sector whose slice lies under x, or 0 for none. x is
// mapped back through the zoom and the shift the slices are drawn with, so the
// boundaries move with the picture; at zoom 1 without shift a sector's boundary is
// the left edge + rnd(W x (its and the earlier spans) / total span).
int SectorAtX(const TCurveSet& laws, const TSectors& sectors, int order, const TRect& client,
              int x, TPoint scroll, long double zoom);

}  // namespace pravix
