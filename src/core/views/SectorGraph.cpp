/*
 * Draws one sector's graph on a canvas and supplies the figures, captions and marker hits that go
 * with it. DrawGraph zooms the rectangle, fills it, has DrawCurve draw axes, curve and guide
 * lines, and then has DrawTexts write the labels. GraphScale ties these together: curve and texts
 * both derive their pixels from it with the same rectangle and arguments, so they line up.
 * AxisUnitsOf and FiguresOf run before painting, and their results come in through TGraphArgs as
 * units and samples.
 */
#include "views/SectorGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "analysis/SectorDerivatives.h"
#include "text/FormatGeneral.h"
#include "model/Sector.h"
#include "views/SampledCurve.h"

namespace pravix {

TSectorRange RangeOfSamples(const TVector& samples, long double span) {
    TRangeSweep sweep;
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < n; ++i) sweep.Add(i, TablePointX(i, n), samples[static_cast<std::size_t>(i)]);
    return sweep.Finish(span);
}

TRect ZoomRect(const TRect& rect, long double zoom) {
    return {Rnd(zoom * rect.Left), Rnd(zoom * rect.Top), Rnd(zoom * rect.Right),
            Rnd(zoom * rect.Bottom)};
}

// Maps values to rows inside the margins. With height 200, margin 20, no scroll and a range of -50
// to 150, K is 160 / 200 = 0.8, zero falls on row 20 + 0.8 * 150 = 140 and -50 on row 180. BaseY
// is the row of ValueOffset, so a curve value v drawn at BaseY - K * v lands where v + ValueOffset
// belongs on the scale.
TGraphScale GraphScale(const TRect& r, const TGraphArgs& a) {
    TGraphScale s;
    const long double m = a.Margin;
    s.X0 = r.Left + a.Margin + a.Scroll.X;
    s.PlotWidth = r.Width() - 2 * a.Margin;
    const long double max = a.Range.Maximum;
    const long double min = a.Range.Minimum;
    if (max != min) {
        s.K = (r.Height() - 2 * m) / (max - min);
        // Counted from the box's top edge: every caller's rectangle starts at 0.
        auto y = [&](long double v) { return m + a.Scroll.Y + s.K * (max - v); };
        s.ZeroY = Rnd(y(0));
        s.BaseY = Rnd(y(a.ValueOffset));
    } else {
        // A flat range would divide by zero above. One pixel per unit is used instead, with zero
        // on the bottom margin line.
        s.K = 1;
        s.ZeroY = r.Bottom - a.Margin + a.Scroll.Y;
        s.BaseY = Rnd(static_cast<long double>(r.Bottom) - m + a.Scroll.Y - a.ValueOffset);
    }
    return s;
}

// Zooms the rectangle first, as DrawGraph does, so a curve sampled for this geometry has the
// columns that DrawCurve will ask for.
TCurveGeometry CurveGeometryOf(const TGraphArgs& a) {
    const TGraphScale s = GraphScale(ZoomRect(a.Rect, a.Zoom), a);
    return {s.X0, s.PlotWidth};
}

namespace {

TFont LabelFont() {
    TFont f;
    f.Name = "Arial";
    f.Size = 8;
    f.Bold = true;
    f.Color = clWhite;
    f.Orientation = 0;
    return f;
}

// Four significant digits, and as many more as the whole part needs: an axis that
// ends at 10000 says so rather than "1E004".
std::string Short(long double v) {
    int precision = 4;
    // The limit is 9999.5 because that value already rounds to 10000 at four digits. 12345 takes
    // one pass and gets five digits. The cap of 15 also ends the loop for an infinite value, which
    // dividing by 10 never shrinks.
    for (long double a = std::fabs(v); a >= 9999.5L && precision < 15; a /= 10) ++precision;
    return FormatGeneral(v, precision, 3);
}

// The horizontal axis ends at the sector's length in the unit its caption names:
// the last table point, the seconds of a CAM move, the link distance of a CAMBOX
// move. A length that is no number (a CAM move without link speed) keeps the span.
long double HorizontalEnd(TCurveClass& law, const TSector& t) {
    const THorizontalUnit unit = HorizontalUnit(t);
    return unit.Degenerate ? law.XSpan(t) - 1 : unit.Length;
}

std::string HorizontalCaption(const TSector& t) {
    switch (t.MoveType) {
        case mtNone: return "Table point";
        case mtCam: return "Time";
        case mtCambox: return "Position on axis " + FormatInteger(t.LinkAxis);
        default: return {};
    }
}

std::string VerticalCaption(const TSector& t, TDerivative order) {
    std::string text;
    switch (order) {
        case TDerivative::Position: text = "Position [Encoder edges]"; break;
        case TDerivative::Speed: text = "Speed [Encoder edges/s]"; break;
        case TDerivative::Acceleration: text = "Acceleration [Encoder edges/s^2]"; break;
        case TDerivative::Jerk: text = "Jerk [Encoder edges/s^3]"; break;
        // An empty caption makes DrawTexts leave the text out.
        default: return {};
    }
    if (t.MoveType > mtNone) text += " on axis " + FormatInteger(t.MoveAxis);
    return text;
}

const char* const OrderWords[4] = {"Position", "Speed", "Acceleration", "Jerk"};

// The horizontal texts come first, in the upright font; everything after the font is turned reads
// upwards. A turned text therefore has half its width added to its row to be centred there, where
// an upright one has it taken from its column.
void DrawTexts(TCurveClass& law, TCanvas& c, const TGraphArgs& a, const TGraphScale& s,
               const TSector& target) {
    const TAxisUnits* units = a.Units;
    const long double max = a.Range.Maximum;
    const long double min = a.Range.Minimum;
    const long double x0 = s.X0;
    const long double xw = s.PlotWidth;
    const long double yz = s.ZeroY;

    TFont font = LabelFont();
    c.SetFont(font);

    if (std::string caption = units ? units->Horizontal : HorizontalCaption(target); !caption.empty()) {
        const long double w = c.TextWidth(caption);
        const long double h = c.TextHeight(caption);
        c.TextOut(Rnd(x0 + xw / 2 - w / 2), Rnd(yz + h), caption);
    }
    c.TextOut(s.X0 + 2, s.ZeroY + 1, "0");
    const std::string end = units ? Short(units->HorizontalEnd) : Short(HorizontalEnd(law, target));
    c.TextOut(Rnd(x0 + xw - c.TextWidth(end) / 2.0L), s.ZeroY + 1, end);

    font.Orientation = 900;
    c.SetFont(font);

    if (std::string caption = units ? units->Vertical : VerticalCaption(target, a.Order); !caption.empty()) {
        const long double w = c.TextWidth(caption);
        // The row of the middle of the range: with K 0.8, zero on row 140 and a range of -50 to
        // 150 it is 140 - 0.8 * 50 = 100, before the shift by half the text.
        const int y = max == min ? s.ZeroY : Rnd(yz - s.K * (max + min) / 2 + w / 2);
        c.TextOut(s.X0 - a.Margin, y, caption);
    }

    const int h0 = c.TextHeight("0");
    // An extreme within a tenth of the range from zero is not written, since it would run into the
    // "0". For -5 to 150 the threshold is 15.5, so 150 is written and -5 is not.
    const long double threshold = 0.1L * std::fabs(max - min);
    // The values left of the axis, and per second right of the plot area.
    auto values = [&](int x, long double scale, bool zero) {
        if (zero) c.TextOut(x, s.ZeroY + 2, "0");
        if (max > threshold) {
            const std::string text = Short(max * scale);
            // The row comes from the unscaled value and only the text is multiplied, so left and
            // right figures for the same extreme stand at the same height.
            c.TextOut(x, Rnd(yz - s.K * max + c.TextWidth(text) / 2.0L), text);
        }
        if (min < -threshold) {
            const std::string text = Short(min * scale);
            c.TextOut(x, Rnd(yz - s.K * min + c.TextWidth(text) / 2.0L), text);
        }
    };
    values(s.X0 - h0 - 1, 1, true);
    if (units && !units->SecondVertical.empty()) {
        const int xr = s.X0 + s.PlotWidth + 1;
        // Zero reads the same on both scales, and on the right it would meet the arrow.
        values(xr, units->SecondFactor, false);
        const long double w = c.TextWidth(units->SecondVertical);
        const int y = max == min ? s.ZeroY : Rnd(yz - s.K * (max + min) / 2 + w / 2);
        c.TextOut(xr + h0 + 1, y, units->SecondVertical);
    }
}

}  // namespace

// The vector has its full size before the sweep and each call writes just the elements of its own
// range, so separate ranges can run on different threads without a lock. The order must be one
// that D holds; AxisUnitsOf turns others away before calling.
TVector FiguresOf(const TCurveSet& laws, const TSectorScale& scale, const TSector& sector, TDerivative order) {
    const TSectorDerivatives d(laws, sector);
    TVector figures(static_cast<std::size_t>(d.TablePoints()));
    const int k = Index(order);
    // Figure multiplies by the scale's power of the order, which is the same at
    // every point: 1 times it is that power exactly.
    const long double factor = scale.Figure(order, 1);
    d.ForTablePoints([&](int begin, int end) {
        for (int i = begin; i < end; ++i) figures[static_cast<std::size_t>(i)] = d.AtTablePoint(i).D[k] * factor;
    });
    return figures;
}

std::optional<TAxisUnits> AxisUnitsOf(const TCurveSet& laws, const TUnitRule& rule, const TSector& sector,
                                      TDerivative order, TCurveCache* cache) {
    // The index is used below on OrderWords, which has four entries, and on the scale's unit
    // names.
    if (Index(order) < 0 || Index(order) > 3) return std::nullopt;
    const TSectorScale scale = rule.Of(sector);
    const THorizontalUnit own = HorizontalUnit(sector);
    TAxisUnits u;
    if (!scale.Axis.empty()) {
        u.Horizontal = (scale.Master ? "Master [" : "Time [") + scale.Axis + "]";
        u.HorizontalEnd = scale.AxisLength(own.Length);
    } else {
        u.Horizontal = HorizontalCaption(sector);
        u.HorizontalEnd = HorizontalEnd(laws.Of(sector), sector);
    }
    u.Vertical = std::string(OrderWords[Index(order)]) + " [" + scale.Unit[Index(order)] + "]";
    if (sector.MoveType > mtNone) u.Vertical += " on axis " + FormatInteger(sector.MoveAxis);
    // The position gets no figures, so Figures() stays null for it.
    if (Index(order) > 0) {
        if (cache) {
            // The pointer is borrowed from the cache, which owns the figures. Null means that they
            // are not ready yet, and is passed on as Pending.
            u.KeptSamples = cache->Figures(laws, scale, sector, order);
            u.Pending = !u.KeptSamples;
        } else {
            u.Samples = FiguresOf(laws, scale, sector, order);
        }
    }
    if (scale.HasPerSecond() && Index(order) > 0) {
        u.SecondVertical = std::string(OrderWords[Index(order)]) + " [" + scale.SecondUnit[Index(order)] + "]";
        // Each derivative divides by the axis unit once more, so the factor is raised to the
        // order: with PerSecond 2, speed is multiplied by 2, acceleration by 4 and jerk by 8.
        u.SecondFactor = std::pow(scale.PerSecond, static_cast<long double>(Index(order)));
    }
    return u;
}

void DrawCurve(TCurveClass& law, TCanvas& c, const TRect& r, const TGraphArgs& a,
               const TSector& target) {
    const TGraphScale s = GraphScale(r, a);
    const int yz = s.ZeroY;
    const long double yb = s.BaseY;

    c.SetPenColor(GraphAxisColour);
    c.MoveTo(s.X0, yz);
    c.LineTo(r.Right, yz);
    c.MoveTo(r.Right - 10, yz - 5);
    c.LineTo(r.Right, yz);
    c.LineTo(r.Right - 10, yz + 5);

    if (a.Labels) {
        c.MoveTo(s.X0 - 5, 10);
        c.LineTo(s.X0, 0);
        c.LineTo(s.X0 + 5, 10);
        c.MoveTo(s.X0, 0);
        c.LineTo(s.X0, r.Bottom);
    }

    // The first LineTo of the vertex loop starts here, so a curve whose first value is not 0
    // begins with a stroke from the base row.
    c.MoveTo(s.X0, s.BaseY);
    const TCurveGeometry g{s.X0, s.PlotWidth};
    TSampledCurve own;
    const TSampledCurve* curve = nullptr;
    // The law colours by what its page shows (the piecewise selection); another
    // sector of the same class, drawn in the complete profile, keeps its plain
    // colour. Colours come from the page, not the sector, so they are asked anew.
    std::vector<TColor> colours;
    // Compares addresses, not contents: a copy of the shown sector is drawn in the plain colour.
    // An empty colours vector stands for one colour throughout in the code below.
    if (&target == law.Sector) {
        const TSampling sampling = SamplingOf(target);
        colours.resize(static_cast<std::size_t>(sampling.Count));
        for (int i = 0; i < sampling.Count; ++i) colours[static_cast<std::size_t>(i)] = law.PlotColor(a.Colour, sampling.X(i));
    }
    // Both ends are inclusive, hence the + 1; last must be a valid index into colours.
    const auto oneColour = [&](std::int32_t first, std::int32_t last) {
        return std::all_of(colours.begin() + first, colours.begin() + last + 1,
                           [&](TColor c) { return c == colours[first]; });
    };
    // Samples handed in (the jerk) are drawn as given; the cache keeps the law's own
    // and those of its own jerk.
    if (a.Cache) {
        // SamplesCurve may give null; the curve is then sampled for this call further down.
        curve = a.Samples ? a.Cache->SamplesCurve(law, target, *a.Samples, g) : &a.Cache->Curve(law, target, a.Order, g);
        // A column kept as four vertices must lie within one colour.
        if (curve && !colours.empty())
            for (const auto& [first, last] : curve->ReducedRuns)
                if (!oneColour(first, last)) {
                    // The kept curve is given up as a whole at the first mixed run, and the law is
                    // sampled again with the colours passed along.
                    curve = nullptr;
                    break;
                }
    }
    if (!curve) {
        own = SampleCurve(law, target, a.Order, g, colours.empty() ? nullptr : &colours, a.Samples);
        curve = &own;
    }
    // One pen for as long as the colour holds.
    bool penSet = false;
    // Any colour value can be a real one, 0 included, so penSet and not a special value tells that
    // no pen has been chosen yet.
    TColor pen = 0;
    for (const TCurveVertex& v : curve->Vertices) {
        const TColor colour = colours.empty() ? a.Colour : colours[v.Index];
        if (!penSet || colour != pen) {
            c.SetPenColor(colour);
            pen = colour;
            penSet = true;
        }
        c.LineTo(v.X, Rnd(yb - s.K * v.Value));
    }

    const long double e = curve->End;

    if (a.Labels) {
        c.SetPenColor(GraphGuideColour);
        const long double max = a.Range.Maximum;
        const long double min = a.Range.Minimum;
        // A guide at value 0 would only retrace the base row, so it is left out. The others run
        // from the vertical axis to the place where the extreme occurs.
        if (max != 0) {
            const int ym = Rnd(yb - s.K * max);
            c.MoveTo(s.X0, ym);
            c.LineTo(Rnd(s.Px(a.Range.MaximumAt)), ym);
        }
        if (min != 0) {
            const int ym = Rnd(yb - s.K * min);
            c.MoveTo(s.X0, ym);
            c.LineTo(Rnd(s.Px(a.Range.MinimumAt)), ym);
        }
        if (e != 0) {
            // Px takes a share of the plot width, so 1.0 is the sector's end; the guide there
            // rises or falls from the base row to the curve's last value.
            const int xe = Rnd(s.Px(1.0L));
            c.MoveTo(xe, s.BaseY);
            c.LineTo(xe, Rnd(yb - s.K * e));
        }
    }
}

void DrawGraph(TCurveClass& law, TCanvas& c, const TGraphArgs& a, const TSector& target) {
    c.SetBrushColor(clBlack);
    const TRect r = ZoomRect(a.Rect, a.Zoom);
    c.FillRect(r);
    c.SetPenWidth(1);
    // The fill comes before this test, so a view whose law has shown no sector is still painted
    // black.
    if (!law.Shown) return;
    DrawCurve(law, c, r, a, target);
    if (!a.Labels) return;
    DrawTexts(law, c, a, GraphScale(r, a), target);
}

void DrawPointMarkers(TCanvas& c, const std::vector<TPointMarker>& markers) {
    c.SetPenColor(PointMarkerColour);
    c.SetBrushColor(PointMarkerColour);
    for (const TPointMarker& m : markers) {
        const int h = m.HalfSize();
        const int l = m.Centre.X - h, t = m.Centre.Y - h, r = m.Centre.X + h, b = m.Centre.Y + h;
        if (m.Selected) {
            // The right and bottom edges are one further out for a fill that excludes them: centre
            // 10 and half size 3 give 7 to 14, covering pixels 7 to 13 like the outline below.
            c.FillRect({l, t, r + 1, b + 1});
            continue;
        }
        c.MoveTo(l, t);
        c.LineTo(r, t);
        c.LineTo(r, b);
        c.LineTo(l, b);
        c.LineTo(l, t);
    }
}

// Distance is the larger of the two offsets, which makes the hit area a square: from centre (10,
// 10) the point (13, 11) is 3 away. The offsets are taken in long long so that far apart
// coordinates cannot overflow.
int MarkerAt(const std::vector<TPointMarker>& markers, TPoint p) {
    int best = -1;
    long long bestDistance = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const TPointMarker& m = markers[i];
        const long long dx = std::llabs(static_cast<long long>(p.X) - m.Centre.X);
        const long long dy = std::llabs(static_cast<long long>(p.Y) - m.Centre.Y);
        const long long d = std::max(dx, dy);
        if (d > m.HalfSize() + PointMarkerSlack) continue;
        // The strict comparison lets the earlier marker in the list win when two centres are
        // equally near.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace pravix
