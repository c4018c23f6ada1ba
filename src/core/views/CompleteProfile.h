// The two views' drawing without a widget: the current sector on its own, and the
// complete profile with one slice per sector on a shared vertical scale, each
// sector continuing from the rises of the sectors before it.
#pragma once

#include <cstdint>
#include <vector>

#include "document/CurveClasses.h"
#include "views/SectorGraph.h"
#include "model/SectorList.h"

namespace pravix {

// The sizes, in pixels, the window's two views start with: the sector view's least
// size, and what the window at its least size leaves the complete profile. Pictures
// drawn without a window default to them, so they match what a new window shows.
struct TViewSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
constexpr TViewSize SectorViewStartSize{345, 293};
constexpr TViewSize ProfileViewStartSize{649, 125};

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

// Values drawn at every sector's table points in place of the laws' own, one row
// per sector in list order, for an order the laws do not evaluate (the jerk).
using TProfileSamples = std::vector<const TVector*>;

// With a cache, the ranges of the samples it keeps come from it.
TProfileScale AnalyseProfile(const TCurveSet& laws, const TSectorList* first, TDerivative order,
                             const TProfileSamples* samples = nullptr, TCurveCache* cache = nullptr);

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
                                         const TSectorList* current, TDerivative order,
                                         const TRect& client);

// The arguments the sector view draws the current sector with; `samples`, when
// given, are plotted in place of the law's own (the jerk).
// With a cache the range comes from it.
TGraphArgs SectorViewArgs(const TCurveSet& laws, const TRect& client, const TSectorList& current,
                          TDerivative order, TPoint scroll, long double zoom,
                          const TVector* samples = nullptr, TCurveCache* cache = nullptr);
// The scales the sector view draws the current sector with.
TGraphScale SectorViewScale(const TCurveSet& laws, const TRect& client, const TSectorList& current,
                            TDerivative order, TPoint scroll, long double zoom);
// The point markers of the sector view as DrawSectorView draws them (none for a
// law without points, or before its page has shown a sector).
std::vector<TPointMarker> SectorViewMarkers(const TCurveSet& laws, const TRect& client,
                                            const TSectorList& current, TDerivative order, TPoint scroll,
                                            long double zoom);

// The sector view: the current sector in the whole client area with its texts and,
// for a law with points, their markers.
// Written on a view whose samples are still being swept (a cache that takes its
// sweeps from a TFigureSweeps), in place of the picture.
extern const char* const SweepingText;
// The box's black and SweepingText, with no axis or scale that would jump when the
// samples come.
void DrawSweepingNotice(TCanvas& canvas, const TRect& client);

void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                    const TVector* samples = nullptr, TCurveCache* cache = nullptr,
                    const TAxisUnits* units = nullptr);

// The complete profile as it is drawn: the shared scale, and one slice with its
// graph's arguments per sector.
struct TProfilePlan {
    TProfileScale Scale;
    std::vector<TProfileSlice> Slices;
    std::vector<TGraphArgs> Graphs;
};
TProfilePlan PlanCompleteProfile(const TCurveSet& laws, const TRect& client,
                                 const TSectors& sectors, TDerivative order, TPoint scroll,
                                 long double zoom, const TProfileSamples* samples = nullptr,
                                 TCurveCache* cache = nullptr);
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TProfilePlan& plan);

// The complete profile; draws nothing for an empty list.
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom);

// Both views drawn from the sweeps the cache kept of sectors that did not change
// (the same picture): each sample the cache lacks is evaluated once per paint.
void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                    TCurveCache& cache);
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom,
                         TCurveCache& cache);

// The 1-based number of the sector whose slice lies under x, or 0 for none. x is
// mapped back through the zoom and the shift the slices are drawn with, so the
// boundaries move with the picture; at zoom 1 without shift a sector's boundary is
// the left edge + rnd(W x (its and the earlier spans) / total span).
int SectorAtX(const TCurveSet& laws, const TSectors& sectors, TDerivative order, const TRect& client,
              int x, TPoint scroll, long double zoom);

}  // namespace pravix
