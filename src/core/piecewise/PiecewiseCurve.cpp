/*
 * Solves piecewise sectors from grids of point rows and serves the result to the graphs and the
 * listing. A grid comes from the editor, from input kept unapplied or from the sector's own
 * points; Apply solves it, brings the sector's points and samples up to date and keeps the
 * solution in a bounded cache. SolutionFor finds it again by the sector's fingerprint, so an
 * edited sector no longer matches. Evaluate and the table writer read the samples, while
 * WriteMovePoly and SegmentRefusal need the solution and solve afresh when none is kept.
 */
#include "piecewise/PiecewiseCurve.h"

#include <algorithm>
#include <cmath>

#include "curves/TableWriter.h"
#include "fileformat/HeaderFormat.h"
#include "model/SectorFault.h"
#include "model/SectorFingerprint.h"
#include "piecewise/PointDrag.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

std::string G10(long double v, TSectorFault& fault) { return FormatGeneral(v, 10, 3, fault); }
std::string G15(long double v, TSectorFault& fault) { return FormatGeneral(v, 15, 0, fault); }

std::vector<long double> GridXs(const TPointGrid& grid) {
    std::vector<long double> xs(static_cast<std::size_t>(grid.PointCount()));
    for (int r = 1; r <= grid.PointCount(); ++r) xs[r - 1] = ParseCell(grid.Cell(gcX, r));
    return xs;
}

// The point list follows the grid row by row; a point without a segment letter
// keeps its kind.
void FollowGrid(TSector& sector, const TPointGrid& grid) {
    // Existing nodes are reused in order, new ones are appended when the list runs out, and
    // surplus ones are cut at the end. With no rows `last` stays null, which empties the list.
    TPointNode* node = sector.Points;
    TPointNode* last = nullptr;
    for (int r = 1; r <= grid.PointCount(); ++r) {
        if (node == nullptr) node = sector.AppendPoint(TPointNode{});
        node->Index = r - 1;
        node->X = ParseCell(grid.Cell(gcX, r));
        node->Y = ParseCell(grid.Cell(gcY, r));
        node->ForceSet = ForceCellSet(grid.Cell(gcForce, r));
        node->Force = ParseCell(grid.Cell(gcForce, r));
        if (r - 1 < grid.SegmentCount()) node->SegmentKind = SegmentKindOf(grid.Segment(r - 1));
        last = node;
        node = node->Next;
    }
    sector.Points.CutAfter(last);
}

}  // namespace

// Compares addresses, not contents: the grid must have been filled from this very object, and the
// curve must be on it now.
bool TPiecewiseCurve::IsGridSource(const TSector& sector) const {
    return Grid.Source == &sector && Sector == &sector;
}

// The pointer is only good until the next Apply, which may replace or drop the entry.
const TPiecewiseSolution* TPiecewiseCurve::SolutionFor(const TSector& sector) const {
    auto it = Solutions_.find({SectorFingerprint(sector), IsGridSource(sector)});
    return it == Solutions_.end() ? nullptr : &it->second;
}

const TPiecewiseSolution& TPiecewiseCurve::Apply(TSector& sector, const TPointGrid& grid, TPrompts* prompts,
                                                 bool toEditor, bool asGrid) {
    TPiecewiseSolution solution = SolvePiecewise(grid, sector);
    FollowGrid(sector, grid);
    if (solution.Solved()) {
        for (int k = 0; k < 3; ++k) sector.Samples[k] = std::move(solution.Samples[k]);
        if (toEditor)
            for (int i = 0; i < solution.PointCount(); ++i) {
                Grid.SetCell(gcSpeed, i + 1, solution.SpeedTexts[i]);
                if (!solution.ForcedYTexts[i].empty()) Grid.SetCell(gcY, i + 1, solution.ForcedYTexts[i]);
            }
    } else {
        // The samples of the curve last solved stay, at the sector's table length.
        for (auto& samples : sector.Samples)
            samples.resize(static_cast<std::size_t>(solution.TablePoints()), 0.0L);
        if (prompts)
            prompts->ShowMessage("All X values must be strictly greater than the previous value",
                                 "Piecewise curve");
    }
    // A kept solution carries no samples, since the sector holds them; swapping with an empty
    // vector also releases the memory, which clear() would not.
    for (auto& samples : solution.Samples) TVector().swap(samples);

    // Taken only now, because the print covers the points and samples changed above; an earlier
    // one would never match a later lookup. asGrid has to equal what IsGridSource will say then.
    const TSolutionKey key{SectorFingerprint(sector), asGrid};
    auto [it, added] = Solutions_.insert_or_assign(key, std::move(solution));
    if (added) {
        SolutionOrder_.push_back(key);
        // The oldest key goes first. Solving a known key again replaces its solution but not its
        // place in the order.
        if (SolutionOrder_.size() > MaxSolutions) {
            Solutions_.erase(SolutionOrder_.front());
            SolutionOrder_.pop_front();
        }
    }
    return it->second;
}

void TPiecewiseCurve::Update(TSector& sector) {
    // Whatever grid is solved here becomes the sector's points: nothing stays unapplied.
    const std::shared_ptr<const TUnappliedInput> keptInput = std::move(sector.UnappliedGrid);
    // Null when nothing was kept or the input is of another type; the grid is then rebuilt from
    // the points. `kept` points into keptInput, which must live until Apply returns. For the
    // sector in the editor, the editor's grid wins and the kept input is dropped.
    const auto* kept = dynamic_cast<const TPointGrid*>(keptInput.get());
    if (IsGridSource(sector))
        Apply(sector, Grid, Prompts, true, true);
    else
        Apply(sector, kept ? *kept : GridFromSector(sector), Prompts, false, false);
}

bool TPiecewiseCurve::HasUnappliedPoints(const TSectorList* first) {
    for (const TSectorList* s = first; s; s = s->Next)
        if (s->ProfileClass == pcPiecewise && s->UnappliedGrid) return true;
    return false;
}

// Update takes the kept input out of the sector even if it cannot be solved, so HasUnappliedPoints
// is false afterwards.
void TPiecewiseCurve::ApplyUnappliedPoints(TSectorList* first) {
    for (TSectorList* s = first; s; s = s->Next)
        if (s->ProfileClass == pcPiecewise && s->UnappliedGrid) Update(*s);
}

// Draws what was last applied: unlike Update, this leaves the sector's unapplied input where it
// is.
void TPiecewiseCurve::PrepareToDraw(TSector& sector, TPrompts* prompts) {
    Apply(sector, GridFromSector(sector), prompts, false, false);
}

TSectorFault TPiecewiseCurve::GenerateSector(TSector& sector, TListing& listing, int number,
                                             long double start) {
    const TPiecewiseSolution* solution = SolutionFor(sector);
    if (solution == nullptr)
        // Never shown, or changed since: bring the samples up to date from the
        // sector's own points, which hold exactly what was last applied.
        solution = &Apply(sector, GridFromSector(sector), nullptr, false, IsGridSource(sector));
    // std::max picks the graver fault because TSectorFault is declared in rising gravity.
    return std::max(solution->Fault, TCurveClass::GenerateSector(sector, listing, number, start));
}

long double TPiecewiseCurve::Evaluate(const TSector& sector, TDerivative order, long double x) {
    if (Index(order) < 0 || Index(order) > 2) return 0;
    const TVector& samples = sector.Samples[Index(order)];
    const int n = sector.TableLength;
    const long double i = n > 1 ? std::nearbyint(x * (n - 1)) : 0.0L;
    // Written as negations so that a NaN is turned away before the cast to an index.
    if (!(i >= 0) || !(i < static_cast<long double>(samples.size()))) return 0;
    return samples[static_cast<std::size_t>(i)];
}

long double TPiecewiseCurve::XSpan(const TSector& s) {
    switch (s.MoveType) {
        case mtNone: return s.TableLength;
        case mtCam:
        case mtCambox:
        case mtMovePoly: return s.LinkDistance;
        default: return 0;
    }
}

TSectorFault TPiecewiseCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    TSectorFault fault = TSectorFault::None;
    if (s.MoveType == mtMovePoly) return fault;
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("' store the table points");
    std::vector<std::string> values;
    // A negative length would turn into a huge size in reserve.
    const int n = s.TableLength > 0 ? s.TableLength : 0;
    values.reserve(n);
    for (int i = 0; i < n; ++i) {
        // TableLength and the samples are separate fields, so the index is checked; a point past
        // the samples is written as `start` alone.
        long double v = static_cast<std::size_t>(i) < s.Samples[0].size() ? s.Samples[0][i] : 0.0L;
        values.push_back(TableValueText(start + v, fault));
    }
    WriteTableLines(values, listing);
    listing.Add("");
    return fault;
}

// The solved curve is held only as samples, so this output type gets the same table of values.
TSectorFault TPiecewiseCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    return WriteTablePoints(s, listing, start);
}

TSectorFault TPiecewiseCurve::WriteMove(const TSector& s, TListing& listing) {
    if (s.MoveType == mtCam || s.MoveType == mtCambox) return TCurveClass::WriteMove(s, listing);
    return WriteMovePoly(s, listing);
}

TSectorFault TPiecewiseCurve::WriteMovePoly(const TSector& sector, TListing& listing) {
    const TPiecewiseSolution* kept = SolutionFor(sector);
    // Declared out here because `kept` may point to it until the end of the method.
    TPiecewiseSolution own;
    if (kept == nullptr) {
        // Written without a solve of its own: the lines still come from this
        // sector's points, and the sector stays as it is.
        own = SolvePiecewise(GridFromSector(sector), sector);
        kept = &own;
    }
    const TPiecewiseSolution& solution = *kept;
    // Starts from the solve's own fault, so formatting can only make it graver.
    TSectorFault fault = solution.Fault;
    listing.Add("' set the variables");
    listing.Add("moveax = " + FormatInteger(sector.MoveAxis));
    // Each line covers one segment: points at X 20 and 50 give a distance of 30, followed by the Y
    // text of the end point and the coefficients.
    for (int s = 0; s + 1 < solution.PointCount(); ++s) {
        std::string line = "MOVEPOLY(";
        line += G15(solution.X[s + 1] - solution.X[s], fault);
        line += ",";
        line += solution.YTexts[s + 1];
        line += ",";
        const TVector& row = solution.Rows[s];
        line += G15(row[0], fault);
        // row[0] counts the values after it; the bounds keep the loop inside the row. A count of 4
        // writes row[1] to row[4].
        long double terms = std::floor(row[0]);
        int count = terms > CoefficientRowSize - 1 ? CoefficientRowSize - 1 : terms < 0 ? 0 : static_cast<int>(terms);
        // A Linear row holds the acceleration as its third value; the line is the
        // polynomial in the distance run, whose square term is half of it.
        const bool linear = solution.Kinds[s] == skLinear;
        // For a Linear segment an acceleration of 8 is written as 4.
        for (int i = 1; i <= count; ++i) line += "," + G10(linear && i == 3 ? row[i] / 2 : row[i], fault);
        line += ") AXIS(moveax)";
        listing.Add(line);
    }
    return fault;
}

// A solve made here is used for its message and dropped, leaving both cache and sector as they
// were.
std::string TPiecewiseCurve::SegmentRefusal(const TSector& sector) const {
    if (const TPiecewiseSolution* kept = SolutionFor(sector)) return kept->SegmentMessage;
    return SolvePiecewise(GridFromSector(sector), sector).SegmentMessage;
}

TColor TPiecewiseCurve::PlotColor(TColor colour, long double x) {
    const std::vector<long double> xs = GridXs(Grid);
    if (xs.size() < 2) return colour;
    const long double target = (xs.back() - xs.front()) * x + xs.front();
    // The row of the point that ends the segment under x.
    const int p = SegmentHolding(xs, target, TPointSide::EndsSegment) + 2;
    const int sel = Grid.CurrentRow;
    // The segment that starts at the selected row is yellow and the one that ends there red: with
    // row 3 selected, rows 3 to 4 are yellow and rows 2 to 3 red.
    if (p == sel + 1) return clYellow;
    if (p == sel) return clRed;
    return colour;
}

void TPiecewiseCurve::SelectAt(int boxWidth, int x, int) {
    const std::vector<long double> xs = GridXs(Grid);
    const int n = static_cast<int>(xs.size());
    if (n < 1) return;
    // A view too narrow for a plot area selects as a press at its left edge.
    const int plotWidth = boxWidth - 2 * SectorViewMargin;
    const long double f =
        plotWidth > 0 ? static_cast<long double>(x - SectorViewMargin) / plotWidth : 0.0L;
    const long double target = xs.front() + f * (xs.back() - xs.front());
    // The row of the point that ends the segment under the press.
    const int s = SegmentHolding(xs, target, TPointSide::StartsSegment);
    // Segments count from 0 and rows from 1, so segment 2 ends at row 4. A negative segment counts
    // as the first and selects row 2.
    int row = (s > 0 ? s : 0) + 2;
    // With a single point there is no row 2, so row 1 is selected.
    if (row > n) row = n;
    Grid.CurrentRow = row;
}

std::vector<TPointMarker> TPiecewiseCurve::PointMarkers(const TSector& sector,
                                                        const TGraphScale& scale, TDerivative order) {
    // The markers are made from the editor's grid, which says nothing about other sectors.
    if (!IsGridSource(sector)) return {};
    return GridMarkers(Grid, sector, scale, order);
}

}  // namespace pravix
