#include "curves/CompleteProfile.h"

#include "curves/SampledCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pravix {

TProfileScale AnalyseProfile(const TCurveSet& laws, const TSectorList* first, int order) {
    TProfileScale p;
    long double rise = 0;
    for (const TSectorList* s = first; s; s = s->Next) {
        const TSectorRange r = laws.Of(*s).AnalyseRange(*s, order);
        p.Shared.Minimum = std::min(p.Shared.Minimum, r.Minimum + rise);
        p.Shared.Maximum = std::max(p.Shared.Maximum, r.Maximum + rise);
        p.Spans.push_back(r.Span);
        p.Rises.push_back(r.LastValue - r.FirstValue);
        p.TotalSpan += r.Span;
        rise += p.Rises.back();
    }
    return p;
}

TProfileScale ProfileSpans(const TCurveSet& laws, const TSectorList* first) {
    TProfileScale p;
    for (const TSectorList* s = first; s; s = s->Next) {
        p.Spans.push_back(laws.Of(*s).XSpan(*s));
        p.TotalSpan += p.Spans.back();
    }
    return p;
}

long double WidthOfSpans(const TProfileScale& p, long double width, std::size_t from,
                         std::size_t to) {
    if (p.TotalSpan != 0 && std::isfinite(p.TotalSpan)) {
        long double c = 0;
        for (std::size_t i = from; i <= to; ++i) c += p.Spans[i];
        return width * c / p.TotalSpan;
    }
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
                                         const TSectorList* current, int order,
                                         const TRect& client) {
    return ProfileSlices(AnalyseProfile(laws, first, order), first, current, client);
}

void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, int order, TPoint scroll, long double zoom) {
    TCurveCache once;
    DrawSectorView(laws, canvas, client, current, order, scroll, zoom, once);
}

void DrawSectorView(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                    const TSectorList& current, int order, TPoint scroll, long double zoom,
                    TCurveCache& cache) {
    TCurveClass& law = laws.Of(current);
    TGraphArgs a;
    a.Rect = client;
    a.Scroll = scroll;
    a.Zoom = zoom;
    a.Colour = clWhite;
    a.ValueOffset = 0;
    a.Margin = 40;
    a.Order = order;
    a.Labels = true;
    a.Cache = &cache;
    a.Range = cache.Range(law, current, order, CurveGeometryOf(a));
    DrawGraph(law, canvas, a, current);
    cache.EndPaint();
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
    void FillRect(const TRect&) override {}
    void MoveTo(int x, int y) override { Target.MoveTo(x, y); }
    void LineTo(int x, int y) override { Target.LineTo(x, y); }
    void TextOut(int x, int y, const std::string& t) override { Target.TextOut(x, y, t); }
    int TextWidth(const std::string& t) override { return Target.TextWidth(t); }
    int TextHeight(const std::string& t) override { return Target.TextHeight(t); }

private:
    TCanvas& Target;
};

}  // namespace

void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, int order, TPoint scroll, long double zoom) {
    TCurveCache once;
    DrawCompleteProfile(laws, canvas, client, sectors, order, scroll, zoom, once);
}

void DrawCompleteProfile(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                         const TSectors& sectors, int order, TPoint scroll, long double zoom,
                         TCurveCache& cache) {
    if (sectors.SectorCount < 1) {
        cache.EndPaint();
        return;
    }
    // The slices come from the spans alone; each sector's range then comes from the
    // cache, or from a sweep in its slice that also gives the curve drawn below.
    TProfileScale p = ProfileSpans(laws, sectors.First);
    p.Rises.assign(p.Spans.size(), 0);
    const std::vector<TProfileSlice> slices =
        ProfileSlices(p, sectors.First, sectors.Current, client);
    std::vector<TGraphArgs> graphs(slices.size());
    long double rise = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const TProfileSlice& slice = slices[i];
        TGraphArgs& a = graphs[i];
        a.Rect = slice.Rect;
        a.Scroll = scroll;
        a.Zoom = zoom;
        a.Colour = slice.Colour;
        a.Margin = 0;
        a.Order = order;
        a.Labels = false;
        a.Cache = &cache;
        // The terms and their order of AnalyseProfile.
        const TSectorRange r =
            cache.Range(laws.Of(*slice.Sector), *slice.Sector, order, CurveGeometryOf(a));
        p.Shared.Minimum = std::min(p.Shared.Minimum, r.Minimum + rise);
        p.Shared.Maximum = std::max(p.Shared.Maximum, r.Maximum + rise);
        a.ValueOffset = rise;
        rise += r.LastValue - r.FirstValue;
    }
    // A slice's fill stays where the slice is while its curve follows the shift, so
    // filling each slice just before its graph would blank the part of the previous
    // sector's curve pushed into it. All fills come first; the graphs then draw
    // without filling again.
    canvas.SetBrushColor(clBlack);
    for (const TProfileSlice& slice : slices) canvas.FillRect(ZoomRect(slice.Rect, zoom));
    TWithoutFills withoutFills(canvas);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        graphs[i].Range = p.Shared;
        DrawGraph(laws.Of(*slices[i].Sector), withoutFills, graphs[i], *slices[i].Sector);
    }
    cache.EndPaint();
}

int SectorAtX(const TCurveSet& laws, const TSectors& sectors, int, const TRect& client,
              int x, TPoint scroll, long double zoom) {
    if (sectors.SectorCount <= 0) return 0;
    const TProfileScale p = ProfileSpans(laws, sectors.First);
    const long double width = client.Width();
    // The slices' curves are drawn zoomed about the box origin and then shifted.
    const long double unshifted = static_cast<long double>(x) - scroll.X;
    for (std::size_t i = 0; i < p.Spans.size(); ++i) {
        const int boundary = client.Left + Rnd(WidthOfSpans(p, width, 0, i));
        if (unshifted <= Rnd(zoom * boundary)) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace pravix
