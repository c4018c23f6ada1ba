#include "views/ProfilePictures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pravix {

const char* const MixedAxesText = "Sectors against different axes: each slice in its own scale";

namespace {

TProfileSamples JerkOfEverySector(const TCurveSet& laws, const TSectors& sectors, TCurveCache& cache) {
    TProfileSamples jerk;
    for (const TSectorList* s = sectors.First; s; s = s->Next) jerk.push_back(&cache.Jerk(laws, *s));
    return jerk;
}

// The plotted value at the table point nearest to fraction x of slice i, as its
// graph draws it: at that table point's own x.
long double PlottedAt(const TCurveSet& laws, const TProfilePlan& plan, std::size_t i, long double x) {
    const TGraphArgs& a = plan.Graphs[i];
    const TSector& sector = *plan.Slices[i].Sector;
    const int n = sector.TableLength > 1 ? sector.TableLength : 1;
    const int point = n > 1 ? Rnd(std::clamp(x, 0.0L, 1.0L) * (n - 1)) : 0;
    if (a.Samples)
        return point < static_cast<int>(a.Samples->size()) ? (*a.Samples)[point] : 0.0L;
    return laws.Of(sector).Evaluate(sector, a.Order, TablePointX(point, n));
}


// The complete profile's slices as the picture draws them, so that a joint's mark
// is found where it was drawn. Its slices point into its own figures: it stays put.
struct TPicturePlan {
    TPicturePlan(const TCurveSet& laws, const TRect& client, const TSectors& sectors, TDerivative order,
                 TPoint scroll, long double zoom, TCurveCache& kept, const TUnitRule* units) {
        const bool inFigures = units && Index(order) > 0 && Index(order) < DerivativeOrders;
        TProfileSamples jerk = order == TDerivative::Jerk && !inFigures ? JerkOfEverySector(laws, sectors, kept)
                                                                        : TProfileSamples{};
        const TProfileSamples* samples = order == TDerivative::Jerk ? &jerk : nullptr;
        // Every slice shows figures per its axis unit, so slices of different lengths
        // share one scale as the page's figures do. A rule without units counts every
        // sector in its own unit; no rule at all draws each law's own values.
        if (inFigures) {
            std::string axis;
            for (const TSectorList* s = sectors.First; s; s = s->Next) {
                // The cache keeps the figures, so a paint that finds some of them
                // still on their way asks for all the others too.
                const TVector* figures = kept.Figures(laws, units->Of(*s), *s, order);
                Pending = Pending || !figures;
                Figures.push_back(figures);
                // The speed's unit tells the horizontal one apart, named or not.
                const std::string own = units->Of(*s).Unit[1];
                Mixed = Mixed || (s != sectors.First && own != axis);
                axis = own;
            }
            if (Pending) return;
            jerk = Figures;
            samples = &jerk;
        }
        Plan = PlanCompleteProfile(laws, client, sectors, order, scroll, zoom, samples, &kept);
        if (Mixed) {
            // Per second and per master unit on one scale would compare what does not
            // compare: each slice gets a scale of its own, from its own zero.
            std::size_t i = 0;
            for (const TSectorList* s = sectors.First; s && i < Plan.Graphs.size() && i < Figures.size();
                 s = s->Next, ++i) {
                Plan.Graphs[i].ValueOffset = 0;
                Plan.Graphs[i].Range = kept.SamplesRange(laws.Of(*s), *s, *Figures[i]);
                Plan.Graphs[i].Range.Span = 1;
            }
        }
    }
    TPicturePlan(const TPicturePlan&) = delete;
    TPicturePlan& operator=(const TPicturePlan&) = delete;

    std::vector<const TVector*> Figures;  // the cache's
    bool Mixed = false;
    // Some sectors' figures are still being swept: no plan yet.
    bool Pending = false;
    TProfilePlan Plan;
};
}  // namespace

void DrawSectorPicture(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                       const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                       TCurveCache* cache, const TAxisUnits* units) {
    if (units && units->Pending) {
        DrawSweepingNotice(canvas, client);
        if (cache) cache->EndPaint();
        return;
    }
    if (units && units->Figures()) {
        DrawSectorView(laws, canvas, client, current, order, scroll, zoom, units->Figures(), cache, units);
        return;
    }
    if (order != TDerivative::Jerk) {
        DrawSectorView(laws, canvas, client, current, order, scroll, zoom, nullptr, cache, units);
        return;
    }
    TCurveCache once;
    TCurveCache& kept = cache ? *cache : once;
    DrawSectorView(laws, canvas, client, current, order, scroll, zoom, &kept.Jerk(laws, current), &kept, units);
}

namespace {

struct TJointMark {
    TPoint Centre;
    const TJointJump* Joint;
};

std::vector<TJointMark> JointMarks(const TCurveSet& laws, const TProfilePlan& plan,
                                   const TProfileReport& report) {
    std::vector<TJointMark> centres;
    if (plan.Graphs.empty()) return centres;
    const TDerivative order = plan.Graphs.front().Order;
    if (Index(order) < 0 || Index(order) >= DerivativeOrders) return centres;
    for (const TJointJump& j : report.Joints) {
        if (!j.Marked[Index(order)]) continue;
        // Between sectors the mark sits where the right one starts; inside a
        // piecewise sector at its point's fraction of the sector.
        const std::size_t i = static_cast<std::size_t>(j.RightSector - 1);
        if (j.RightSector < 1 || i >= plan.Graphs.size()) continue;
        long double x = 0;
        if (j.Point >= 0 && i < report.Sectors.size()) {
            // With units the joint's x is along the sector's axis, not its own unit.
            const long double length = report.Sectors[i].Scale.AxisLength(report.Sectors[i].Unit.Length);
            x = length != 0 ? j.X / length : 0;
        }
        const TGraphArgs& a = plan.Graphs[i];
        const TGraphScale s = GraphScale(ZoomRect(a.Rect, a.Zoom), a);
        const long double v = PlottedAt(laws, plan, i, x);
        centres.push_back({{Rnd(s.Px(x)), Rnd(s.BaseY - s.K * v)}, &j});
    }
    return centres;
}

}  // namespace

std::vector<TPoint> JointMarkCentres(const TCurveSet& laws, const TProfilePlan& plan,
                                     const TProfileReport& report) {
    std::vector<TPoint> centres;
    for (const TJointMark& m : JointMarks(laws, plan, report)) centres.push_back(m.Centre);
    return centres;
}

const TJointJump* JointMarkAt(const TCurveSet& laws, const TRect& client, const TSectors& sectors,
                              TDerivative order, TPoint scroll, long double zoom,
                              const TProfileReport& report, TPoint p, const TUnitRule* units,
                              TCurveCache* cache) {
    TCurveCache once;
    const TPicturePlan picture(laws, client, sectors, order, scroll, zoom, cache ? *cache : once, units);
    if (picture.Pending || (cache && cache->Missing())) return nullptr;
    const TProfilePlan& plan = picture.Plan;
    // The nearest of the marks in reach, so that one of two close marks can be had.
    constexpr int reach = JointMarkRadius + 2;
    const TJointJump* found = nullptr;
    int best = reach + 1;
    for (const TJointMark& m : JointMarks(laws, plan, report)) {
        const int d = std::max(std::abs(m.Centre.X - p.X), std::abs(m.Centre.Y - p.Y));
        if (d < best) {
            best = d;
            found = m.Joint;
        }
    }
    return found;
}

std::string JointTip(const TJointJump& joint) {
    static const char* const names[DerivativeOrders] = {"position", "speed", "acceleration", "jerk"};
    std::string tip = "Joint " + JointName(joint) + ":";
    for (int k = 0; k < DerivativeOrders; ++k) {
        tip += std::string(k ? "," : "") + " " + names[k] + " jump " + FigureText(joint.Jump[k]);
        if (joint.Marked[k]) tip += " (too large)";
    }
    return tip;
}

void DrawProfilePicture(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                        const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom,
                        const TProfileReport* report, TCurveCache* cache, const TUnitRule* units) {
    // Without a cache of its own the picture keeps its sweeps for this one paint.
    TCurveCache once;
    TCurveCache& kept = cache ? *cache : once;
    const TPicturePlan picture(laws, client, sectors, order, scroll, zoom, kept, units);
    if (picture.Pending || kept.Missing()) {
        DrawSweepingNotice(canvas, client);
        kept.EndPaint();
        return;
    }
    const TProfilePlan& plan = picture.Plan;
    const bool mixed = picture.Mixed;
    DrawCompleteProfile(laws, canvas, plan);
    if (mixed) {
        TFont font;
        font.Bold = true;
        font.Color = clWhite;
        canvas.SetFont(font);
        canvas.TextOut(client.Left + 4, client.Top + 2, MixedAxesText);
    }
    kept.EndPaint();
    if (!report) return;
    canvas.SetPenColor(JointMarkColour);
    canvas.SetPenWidth(1);
    constexpr int r = JointMarkRadius;
    for (const TPoint& c : JointMarkCentres(laws, plan, *report)) {
        canvas.MoveTo(c.X - r, c.Y - r);
        canvas.LineTo(c.X + r, c.Y - r);
        canvas.LineTo(c.X + r, c.Y + r);
        canvas.LineTo(c.X - r, c.Y + r);
        canvas.LineTo(c.X - r, c.Y - r);
    }
}

}  // namespace pravix
