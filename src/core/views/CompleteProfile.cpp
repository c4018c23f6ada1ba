/*
 * Turns a list of sectors into two pictures: one sector's curve filling the whole box, and all
 * sectors side by side, each curve lifted by the net change of the sectors before it. The profile
 * is planned before it is drawn: a first pass gathers spans, rises and a common value range, a
 * second cuts the box into slices by span, and each slice then gets its graph arguments. The
 * sector view needs just one set of arguments, whose range comes from given samples, a cache or
 * the law itself. A hit test goes the other way, from a pixel through shift and zoom to a sector
 * number. The drawing calls that take or make a cache close their paint with EndPaint, after the
 * last graph has used it.
 */
#include "views/CompleteProfile.h"

#include "views/SampledCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pravix {

// Walks the list once, carrying in `rise` the sum of the earlier sectors' net changes. The results
// are stored in list order, so index i in Spans and Rises belongs to the i-th sector, which
// ProfileSlices relies on.
TProfileScale AnalyseProfile(const TCurveSet& laws, const TSectorList* first, TDerivative order,
                             const TProfileSamples* samples, TCurveCache* cache) {
    TProfileScale p;
    long double rise = 0;
    std::size_t i = 0;
    for (const TSectorList* s = first; s; s = s->Next, ++i) {
        TCurveClass& law = laws.Of(*s);
        // A sector beyond the end of the sample rows falls back to the law's own range. A row that
        // does exist is dereferenced, so it must not be null.
        const TSectorRange r = !samples || i >= samples->size() ? law.AnalyseRange(*s, order)
                               : cache ? cache->SamplesRange(law, *s, *(*samples)[i])
                                       : RangeOfSamples(*(*samples)[i], law.XSpan(*s));
        // The sector's own range is lifted by the rise so far before it is merged. If the first
        // sector climbs from 0 to 10 and the second's own range is -2 to 5, the second contributes
        // 8 to 15.
        p.Shared.Minimum = std::min(p.Shared.Minimum, r.Minimum + rise);
        p.Shared.Maximum = std::max(p.Shared.Maximum, r.Maximum + rise);
        p.Spans.push_back(r.Span);
        p.Rises.push_back(r.LastValue - r.FirstValue);
        p.TotalSpan += r.Span;
        // Raised only after the merge above, because a sector's own rise shifts its successors and
        // not itself.
        rise += p.Rises.back();
    }
    return p;
}

// Enough for widths and hit tests. A caller that passes the result to ProfileSlices must first
// fill Rises to the length of Spans, since that function reads both at the same index.
TProfileScale ProfileSpans(const TCurveSet& laws, const TSectorList* first) {
    TProfileScale p;
    for (const TSectorList* s = first; s; s = s->Next) {
        p.Spans.push_back(laws.Of(*s).XSpan(*s));
        p.TotalSpan += p.Spans.back();
    }
    return p;
}

// Needs at least one span and from <= to < Spans.size(). With spans 1 and 3 on a width of 200,
// sector 1 alone gets 200 x 3 / 4 = 150 and 0..1 gets the full 200.
long double WidthOfSpans(const TProfileScale& p, long double width, std::size_t from,
                         std::size_t to) {
    if (p.TotalSpan != 0 && std::isfinite(p.TotalSpan)) {
        long double c = 0;
        for (std::size_t i = from; i <= to; ++i) c += p.Spans[i];
        return width * c / p.TotalSpan;
    }
    // Equal shares count sectors instead of spans: two of four sectors on a width of 200 get 100.
    return width * static_cast<long double>(to - from + 1) / static_cast<long double>(p.Spans.size());
}

std::vector<TProfileSlice> ProfileSlices(const TProfileScale& p, const TSectorList* first,
                                         const TSectorList* current, const TRect& client) {
    std::vector<TProfileSlice> slices;
    const long double width = client.Width();
    long double rise = 0;
    int left = client.Left;
    std::size_t i = 0;
    // The list is walked again rather than trusted to have kept its length.
    for (const TSectorList* s = first; s && i < p.Spans.size(); s = s->Next, ++i) {
        TProfileSlice slice;
        slice.Sector = s;
        slice.Colour = s == current ? clWhite : clGreen;
        // Each slice starts at the rounded right edge of the previous one, so neighbours meet
        // without gap or overlap. The rounding adds up instead: three equal spans on a width of
        // 100 take 33 each and end at 99, one pixel short of the box.
        slice.Rect = {left, client.Top, left + Rnd(WidthOfSpans(p, width, i, i)), client.Bottom};
        slice.ValueOffset = rise;
        slices.push_back(slice);
        left = slice.Rect.Right;
        // An analysis depends on nothing but the sector, so the first pass's rise
        // is the one a second analysis would find.
        rise += p.Rises[i];
    }
    return slices;
}

std::vector<TProfileSlice> ProfileSlices(const TCurveSet& laws, const TSectorList* first,
                                         const TSectorList* current, TDerivative order,
                                         const TRect& client) {
    return ProfileSlices(AnalyseProfile(laws, first, order), first, current, client);
}

// Samples take precedence over the cache, and the cache over a direct analysis by the law. The
// range must describe the same values that are plotted, hence one branch for each source.
TGraphArgs SectorViewArgs(const TCurveSet& laws, const TRect& client, const TSectorList& current,
                          TDerivative order, TPoint scroll, long double zoom, const TVector* samples,
                          TCurveCache* cache) {
    TCurveClass& law = laws.Of(current);
    TGraphArgs a;
    a.Rect = client;
    a.Scroll = scroll;
    a.Zoom = zoom;
    a.Colour = clWhite;
    a.ValueOffset = 0;
    a.Margin = SectorViewMargin;
    a.Order = order;
    a.Labels = true;
    a.Samples = samples;
    if (samples) {
        a.Cache = cache;
        a.Range = cache ? cache->SamplesRange(law, current, *samples) : RangeOfSamples(*samples, law.XSpan(current));
    } else if (cache) {
        a.Cache = cache;
        // CurveGeometryOf reads the arguments built so far, so the rectangle, scroll, zoom, margin
        // and order have to be set before this call.
        a.Range = cache->Range(law, current, order, CurveGeometryOf(a));
    } else {
        a.Range = law.AnalyseRange(current, order);
    }
    return a;
}

TGraphScale SectorViewScale(const TCurveSet& laws, const TRect& client, const TSectorList& current,
                            TDerivative order, TPoint scroll, long double zoom) {
    // Neither samples nor cache are passed on, so each call has the law analyse the sector's range
    // anew.
    const TGraphArgs a = SectorViewArgs(laws, client, current, order, scroll, zoom);
    return GraphScale(ZoomRect(a.Rect, a.Zoom), a);
}

std::vector<TPointMarker> SectorViewMarkers(const TCurveSet& laws, const TRect& client,
                                            const TSectorList& current, TDerivative order, TPoint scroll,
                                            long double zoom) {
    TCurveClass& law = laws.Of(current);
    if (!law.Shown) return {};
    return law.PointMarkers(current, SectorViewScale(laws, client, current, order, scroll, zoom),
                            order);
}

const char* const SweepingText = "Sampling the curve...";

void DrawSweepingNotice(TCanvas& canvas, const TRect& client) {
    canvas.SetBrushColor(clBlack);
    canvas.FillRect(client);
    TFont font;
    font.Bold = true;
    font.Color = clWhite;
    canvas.SetFont(font);
    canvas.TextOut(client.Left + 4, client.Top + 2, SweepingText);
}

void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                    const TVector* samples, TCurveCache* cache, const TAxisUnits* units) {
    // Without a cache of its own the view keeps its sweep for this one paint, so the
    // range and the curve still come from the same samples.
    TCurveCache once;
    TCurveCache& kept = cache ? *cache : once;
    TCurveClass& law = laws.Of(current);
    // Always hands over a cache, so the range is asked of `kept` and DrawGraph finds the same
    // cache in the arguments.
    TGraphArgs a = SectorViewArgs(laws, client, current, order, scroll, zoom, samples, &kept);
    // Tested after the range has been requested from the cache and before anything is drawn. The
    // notice path also calls EndPaint, so the cache learns of the end of every paint.
    if (kept.Missing()) {
        DrawSweepingNotice(canvas, client);
        kept.EndPaint();
        return;
    }
    a.Units = units;
    DrawGraph(law, canvas, a, current);
    // The points sit on the law's own plot values, which figures in units replace.
    if (law.Shown && !(units && samples)) {
        // The scale is built from the very arguments the graph was drawn with, which puts the
        // markers on the curve at any zoom and scroll.
        const std::vector<TPointMarker> markers =
            law.PointMarkers(current, GraphScale(ZoomRect(a.Rect, a.Zoom), a), order);
        if (!markers.empty()) DrawPointMarkers(canvas, markers);
    }
    kept.EndPaint();
}

void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                    TCurveCache& cache) {
    DrawSectorView(laws, canvas, client, current, order, scroll, zoom, nullptr, &cache);
}

namespace {

// Passes everything on but the fills.
class TWithoutFills : public TCanvas {
public:
    explicit TWithoutFills(TCanvas& target) : Target(target) {}
    void SetPenColor(TColor c) override { Target.SetPenColor(c); }
    void SetPenWidth(int w) override { Target.SetPenWidth(w); }
    void SetBrushColor(TColor c) override { Target.SetBrushColor(c); }
    void SetFont(const TFont& f) override { Target.SetFont(f); }
    // Swallowed so that a graph drawn through this wrapper cannot blank the curves already drawn
    // in neighbouring slices.
    void FillRect(const TRect&) override {}
    void MoveTo(int x, int y) override { Target.MoveTo(x, y); }
    void LineTo(int x, int y) override { Target.LineTo(x, y); }
    void TextOut(int x, int y, const std::string& t) override { Target.TextOut(x, y, t); }
    int TextWidth(const std::string& t) override { return Target.TextWidth(t); }
    int TextHeight(const std::string& t) override { return Target.TextHeight(t); }

private:
    // Held by reference and not owned: the wrapped canvas must outlive the wrapper.
    TCanvas& Target;
};

}  // namespace

TProfilePlan PlanCompleteProfile(const TCurveSet& laws, const TRect& client,
                                 const TSectors& sectors, TDerivative order, TPoint scroll,
                                 long double zoom, const TProfileSamples* samples,
                                 TCurveCache* cache) {
    TProfilePlan plan;
    // An empty list gives an empty plan, which DrawCompleteProfile takes as nothing to draw.
    if (sectors.SectorCount < 1) return plan;
    // Given samples go through AnalyseProfile even when there is a cache, which then serves only
    // as the source of their ranges.
    const bool fromCache = cache && !samples;
    if (fromCache) {
        // The slices come from the spans alone; each sector's range then comes from
        // the cache, or from a sweep in its slice that also gives the curve drawn.
        plan.Scale = ProfileSpans(laws, sectors.First);
        // Zeros stand in for the rises so that ProfileSlices can index them. The slice offsets
        // therefore come out as 0, and the loop below replaces both rises and offsets with the
        // real ones.
        plan.Scale.Rises.assign(plan.Scale.Spans.size(), 0);
    } else {
        plan.Scale = AnalyseProfile(laws, sectors.First, order, samples, cache);
    }
    plan.Slices = ProfileSlices(plan.Scale, sectors.First, sectors.Current, client);
    long double rise = 0;
    for (std::size_t i = 0; i < plan.Slices.size(); ++i) {
        const TProfileSlice& slice = plan.Slices[i];
        TGraphArgs a;
        a.Rect = slice.Rect;
        a.Scroll = scroll;
        a.Zoom = zoom;
        a.Colour = slice.Colour;
        a.ValueOffset = slice.ValueOffset;
        a.Margin = 0;
        a.Order = order;
        a.Labels = false;
        // A missing row leaves the pointer null, the same cut-off by row count that AnalyseProfile
        // applies to the range.
        a.Samples = samples && i < samples->size() ? (*samples)[i] : nullptr;
        a.Cache = cache;
        if (fromCache) {
            // The terms and their order of AnalyseProfile.
            const TSectorRange r =
                cache->Range(laws.Of(*slice.Sector), *slice.Sector, order, CurveGeometryOf(a));
            plan.Scale.Shared.Minimum = std::min(plan.Scale.Shared.Minimum, r.Minimum + rise);
            plan.Scale.Shared.Maximum = std::max(plan.Scale.Shared.Maximum, r.Maximum + rise);
            plan.Scale.Rises[i] = r.LastValue - r.FirstValue;
            // Set after the cache has been asked, as the rise of the earlier sectors is known only
            // from this loop: with rises of 10 and -4 the third graph is lifted by 6.
            a.ValueOffset = rise;
            rise += plan.Scale.Rises[i];
        }
        plan.Graphs.push_back(a);
    }
    // The shared range is complete only once the last sector has been merged, so it is given to
    // the graphs in a separate pass. Assigned inside the loop, it would leave earlier slices on a
    // narrower scale than later ones.
    for (TGraphArgs& a : plan.Graphs) a.Range = plan.Scale.Shared;
    return plan;
}

// The plan holds pointers to the sectors and to any samples and cache, so these must still exist
// unchanged when it is drawn. Slices and Graphs are paired by index.
void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TProfilePlan& plan) {
    if (plan.Slices.empty()) return;
    // A slice's fill stays where the slice is while its curve follows the shift, so
    // filling each slice just before its graph would blank the part of the previous
    // sector's curve pushed into it. All fills come first; the graphs then draw
    // without filling again.
    canvas.SetBrushColor(clBlack);
    for (const TGraphArgs& a : plan.Graphs) canvas.FillRect(ZoomRect(a.Rect, a.Zoom));
    TWithoutFills graphs(canvas);
    for (std::size_t i = 0; i < plan.Slices.size(); ++i)
        DrawGraph(laws.Of(*plan.Slices[i].Sector), graphs, plan.Graphs[i], *plan.Slices[i].Sector);
}

void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom,
                         TCurveCache& cache) {
    // Null samples together with a cache select the path in PlanCompleteProfile that takes each
    // range from the cache.
    DrawCompleteProfile(laws, canvas, PlanCompleteProfile(laws, client, sectors, order, scroll, zoom, nullptr, &cache));
    cache.EndPaint();
}

void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom) {
    // Lives until the drawing is done, because the planned graphs point to it.
    TCurveCache once;
    DrawCompleteProfile(laws, canvas, client, sectors, order, scroll, zoom, once);
}

// The order is unnamed because slice widths depend on the spans alone.
int SectorAtX(const TCurveSet& laws, const TSectors& sectors, TDerivative, const TRect& client,
              int x, TPoint scroll, long double zoom) {
    if (sectors.SectorCount <= 0) return 0;
    const TProfileScale p = ProfileSpans(laws, sectors.First);
    const long double width = client.Width();
    // The slices' curves are drawn zoomed about the box origin and then shifted.
    const long double unshifted = static_cast<long double>(x) - scroll.X;
    for (std::size_t i = 0; i < p.Spans.size(); ++i) {
        const int boundary = client.Left + Rnd(WidthOfSpans(p, width, 0, i));
        // Boundaries ascend, so the first one at or right of x decides, and a boundary pixel
        // belongs to the sector on its left. With spans 1 and 3, width 200, left edge 0 and zoom 1
        // the boundaries are 50 and 200: x = 50 gives 1, 51 gives 2 and 201 gives 0. At zoom 2
        // they move to 100 and 400.
        if (unshifted <= Rnd(zoom * boundary)) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace pravix
