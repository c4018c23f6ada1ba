#include "piecewise/PiecewiseCurve.h"

#include <cmath>

#include "text/FormatGeneral.h"
#include "model/SectorFault.h"
#include "curves/TableWriter.h"
#include "fileformat/HeaderFormat.h"
#include "piecewise/PointDrag.h"

namespace pravix {

namespace {

constexpr int CoefficientRowSize = 9;

std::string G4(long double v) { return FormatGeneral(v, 4, 3); }
std::string G10(long double v) { return FormatGeneral(v, 10, 3); }
std::string G15(long double v) { return FormatGeneral(v, 15, 0); }

// Beyond this every long double is already a whole number of thousandths to
// display precision (fifteen digits end at the decimal point), and v * 1000 might
// not be finite.
constexpr long double ThousandthsRoundingLimit = 1e15L;

// Nearest multiple of 0.001, halfway cases to the even count of thousandths.
long double RoundToThousandths(long double v) {
    if (!(std::fabs(v) < ThousandthsRoundingLimit)) return FiniteOrZero(v);
    return std::nearbyint(v * 1000.0L) / 1000.0L;
}

}  // namespace

bool TPiecewiseCurve::TSectorPrint::operator==(const TSectorPrint& o) const {
    if (TableLength != o.TableLength || Points.size() != o.Points.size()) return false;
    for (int k = 0; k < 4; ++k)
        if (Flags[k] != o.Flags[k] || Values[k] != o.Values[k]) return false;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const TPointNode &a = Points[i], &b = o.Points[i];
        if (a.X != b.X || a.Y != b.Y || a.Force != b.Force || a.ForceSet != b.ForceSet ||
            a.SegmentKind != b.SegmentKind || a.Index != b.Index)
            return false;
    }
    return true;
}

TPiecewiseCurve::TSectorPrint TPiecewiseCurve::PrintOf(const TSector& s) {
    TSectorPrint p;
    for (const TPointNode* n = s.Points; n; n = n->Next) {
        TPointNode copy = *n;
        copy.Next = copy.Previous = nullptr;
        p.Points.push_back(copy);
    }
    p.TableLength = s.TableLength;
    p.Flags[0] = s.LeadInSpeedSet;
    p.Flags[1] = s.LeadInAccelSet;
    p.Flags[2] = s.LeadOutSpeedSet;
    p.Flags[3] = s.LeadOutAccelSet;
    p.Values[0] = s.LeadInSpeed;
    p.Values[1] = s.LeadInAccel;
    p.Values[2] = s.LeadOutSpeed;
    p.Values[3] = s.LeadOutAccel;
    return p;
}

bool TPiecewiseCurve::IsGridSource(const TSector& sector) const {
    return Grid.Source == &sector && Sector == &sector;
}

TPiecewiseCurve::TSolved TPiecewiseCurve::Snapshot(const TSector& sector, const TPointGrid& grid,
                                                   bool solved) const {
    TSolved s;
    s.For = &sector;
    s.Print = PrintOf(sector);
    s.Grid = grid;
    const int rows = grid.PointCount() > 1 ? grid.PointCount() - 1 : 0;
    if (solved && static_cast<int>(CoefficientTable.size()) >= rows)
        s.Table.assign(CoefficientTable.begin(), CoefficientTable.begin() + rows);
    else
        // A curve that could not be solved moves nothing rather than an older curve.
        s.Table.assign(rows, TVector(CoefficientRowSize, 0.0L));
    return s;
}

const TPiecewiseCurve::TSolved* TPiecewiseCurve::SolvedFor(const TSector& sector) const {
    const TSolved& s = IsGridSource(sector) ? FromGrid_ : FromOwn_;
    if (s.For != &sector || !(s.Print == PrintOf(sector))) return nullptr;
    return &s;
}

TPiecewiseCurve::TSolved TPiecewiseCurve::Solve(TSector& sector, TPointGrid& grid,
                                                TPrompts* prompts) {
    TSectorFaultWatch watch;
    const bool solved = RunUpdate(sector, grid, prompts);
    if (!solved) NoteSectorFault(TSectorFault::XOrder);
    TSolved s = Snapshot(sector, grid, solved);
    s.Fault = watch.Fault();
    return s;
}

void TPiecewiseCurve::Update(TSector& sector) {
    // Whatever grid is solved here becomes the sector's points: nothing stays unapplied.
    const std::shared_ptr<const TPointGrid> kept = std::move(sector.UnappliedGrid);
    if (IsGridSource(sector)) {
        FromGrid_ = Solve(sector, Grid, Prompts);
    } else {
        TPointGrid own = kept ? *kept : GridFromSector(sector);
        FromOwn_ = Solve(sector, own, Prompts);
    }
}

bool TPiecewiseCurve::HasUnappliedPoints(const TSectorList* first) {
    for (const TSectorList* s = first; s; s = s->Next)
        if (s->ProfileClass == pcPiecewise && s->UnappliedGrid) return true;
    return false;
}

void TPiecewiseCurve::ApplyUnappliedPoints(TSectorList* first) {
    for (TSectorList* s = first; s; s = s->Next)
        if (s->ProfileClass == pcPiecewise && s->UnappliedGrid) Update(*s);
}

void TPiecewiseCurve::SolveOwnPoints(TSector& sector) { PrepareToDraw(sector, nullptr); }

void TPiecewiseCurve::PrepareToDraw(TSector& sector, TPrompts* prompts) {
    TPointGrid own = GridFromSector(sector);
    FromOwn_ = Solve(sector, own, prompts);
}

void TPiecewiseCurve::GenerateSector(TSector& sector, TListing& listing, int number,
                                     long double start) {
    const TSolved* solved = SolvedFor(sector);
    if (solved == nullptr) {
        // Never shown, or changed since: bring the samples up to date from the
        // sector's own points, which hold exactly what was last applied.
        TPointGrid own = GridFromSector(sector);
        TSolved& slot = IsGridSource(sector) ? FromGrid_ : FromOwn_;
        slot = Solve(sector, own, nullptr);
        solved = &slot;
    }
    NoteSectorFault(solved->Fault);
    TCurveClass::GenerateSector(sector, listing, number, start);
}

bool TPiecewiseCurve::RunUpdate(TSector& sector, TPointGrid& grid, TPrompts* prompts) {
    const int n = grid.PointCount();

    // 1. The point list follows the grid row by row.
    TPointNode* node = sector.Points;
    TPointNode* last = nullptr;
    for (int r = 1; r <= n; ++r) {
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

    // 2. Sizes; existing values stay.
    PointAccels.resize(n + 1, 0.0L);
    PointSpeeds.resize(n + 1, 0.0L);
    PointPositions.resize(n + 1, 0.0L);
    Work_.assign(n, TInterpolationPoint{});
    // A table length below 1 has no table points to hold.
    const int tableLength = sector.TableLength > 0 ? sector.TableLength : 0;
    for (auto& samples : sector.Samples) samples.resize(tableLength, 0.0L);
    CoefficientTable.resize(n > 1 ? n - 1 : 0);
    for (auto& row : CoefficientTable) row.resize(CoefficientRowSize, 0.0L);

    // 3. Working points in X order. Only the first two may share their X: the
    // default sector has both at 0.
    const long double y0 = ParseCell(grid.Cell(gcY, 1));
    for (int r = 1; r <= n; ++r) {
        TInterpolationPoint& p = Work_[r - 1];
        p.X = ParseCell(grid.Cell(gcX, r));
        p.Y = FiniteOrZero(ParseCell(grid.Cell(gcY, r)) - y0);
        p.ForceSet = ForceCellSet(grid.Cell(gcForce, r));
        p.Force = ParseCell(grid.Cell(gcForce, r));
        const bool inOrder = r == 1 || (r == 2 ? !(p.X < Work_[0].X) : p.X > Work_[r - 2].X);
        if (!inOrder) {
            if (prompts)
                prompts->ShowMessage("All X values must be strictly greater than the previous value",
                                     "Piecewise curve");
            return false;
        }
    }
    Kinds_.assign(n > 1 ? n - 1 : 0, skNone);
    for (int s = 0; s < static_cast<int>(Kinds_.size()); ++s) Kinds_[s] = SegmentKindOf(grid.Segment(s));
    LeadInSpeedSet_ = sector.LeadInSpeedSet;
    LeadInAccelSet_ = sector.LeadInAccelSet;
    LeadOutSpeedSet_ = sector.LeadOutSpeedSet;
    LeadOutAccelSet_ = sector.LeadOutAccelSet;
    // Rows are filled as their segments are met; one that is never met moves
    // nothing, whatever an earlier curve left there.
    for (auto& row : CoefficientTable) row.assign(CoefficientRowSize, 0.0L);
    RunStart_ = RunEnd_ = -1;

    // 4. Point values through the Linear chain, then the lead-out values.
    if (LeadInAccelSet_) PointAccels[0] = ParseCell(grid.LeadInAccelText);
    PointPositions[0] = 0;
    if (n > 0 && Work_[0].ForceSet)
        PointSpeeds[0] = Work_[0].Force;
    else if (LeadInSpeedSet_)
        PointSpeeds[0] = ParseCell(grid.LeadInSpeedText);
    else
        PointSpeeds[0] = 0;
    for (int s = 1; s < n; ++s) {
        long double p, v, a;
        LinearSegment(s - 1, Work_[s].X, p, v, a);
        // Every segment starts where the one before it ended: a Linear segment
        // where its motion took it (a forced end speed moves that off the typed Y),
        // a Continuous or Spline segment exactly at its end point's Y. Carrying the
        // Linear guess past the other kinds would leave a step in the position.
        PointPositions[s] = Kind(s - 1) == skLinear ? p : Work_[s].Y;
        PointSpeeds[s] = Work_[s].ForceSet ? Work_[s].Force : v;
        PointAccels[s] = a;
    }
    if (LeadOutSpeedSet_) PointSpeeds[n] = ParseCell(grid.LeadOutSpeedText);
    PointAccels[n] = LeadOutAccelSet_ ? ParseCell(grid.LeadOutAccelText) : 0.0L;

    // 5. Samples at the table points from the first to the last point.
    struct TRunsOfThisUpdate {
        TPiecewiseCurve& Law;
        explicit TRunsOfThisUpdate(TPiecewiseCurve& law) : Law(law) {
            Law.SolvedRuns_.clear();
            Law.RememberRuns_ = true;
        }
        ~TRunsOfThisUpdate() {
            Law.SolvedRuns_.clear();
            Law.RememberRuns_ = false;
        }
    } runs(*this);
    SolvedStart = -1;
    for (int i = 0; i < tableLength; ++i) {
        long double p = 0, v = 0, a = 0;
        if (n > 0) {
            long double x = tableLength > 1
                                ? ((Work_[n - 1].X - Work_[0].X) / (tableLength - 1)) * i + Work_[0].X
                                : Work_[0].X;
            EvaluateAt(x, p, v, a);
        }
        sector.Samples[0][i] = p;
        sector.Samples[1][i] = v;
        sector.Samples[2][i] = a;
    }

    // 6. Speeds, and the positions of forced points, back into the grid. Y cells
    // hold absolute values, so the first point's Y goes back onto the position.
    SolvedStart = -1;
    for (int i = 0; i < n; ++i) {
        long double p, v, a;
        EvaluateAt(Work_[i].X, p, v, a);
        grid.SetCell(gcSpeed, i + 1, G4(RoundToThousandths(v)));
        // The position keeps every digit it has down to the thousandths: a shorter
        // text would move the point, and MOVEPOLY passes this text on.
        if (Work_[i].ForceSet) grid.SetCell(gcY, i + 1, G15(RoundToThousandths(FiniteOrZero(p + y0))));
    }
    return true;
}

int TPiecewiseCurve::Kind(int s) const {
    return s >= 0 && s < static_cast<int>(Kinds_.size()) ? Kinds_[s] : skNone;
}

// The index reached by "i := lo; while i < hi and X[i] <= x: i := i + 1", found by
// bisection: from the second point on the X values rise strictly.
int TPiecewiseCurve::CountNotAbove(int lo, int hi, long double x) const {
    int i = lo;
    if (i >= hi) return i;
    if (i == 0) {
        if (!(Work_[0].X <= x)) return 0;
        i = 1;
    }
    int l = i, r = hi;
    while (l < r) {
        int mid = l + (r - l) / 2;
        if (Work_[mid].X <= x)
            l = mid + 1;
        else
            r = mid;
    }
    return l;
}

void TPiecewiseCurve::SetRow(int s, int terms, const TVector& c, int base) {
    if (s < 0 || s >= static_cast<int>(CoefficientTable.size())) return;
    TVector& row = CoefficientTable[s];
    row.assign(CoefficientRowSize, 0.0L);
    row[0] = terms;
    for (int k = 0; k < terms && k + 1 < CoefficientRowSize; ++k)
        row[k + 1] = base + k < static_cast<int>(c.size()) ? FiniteOrZero(c[base + k]) : 0.0L;
}

const TPiecewiseCurve::TSolvedRun* TPiecewiseCurve::SolvedRun(int start, int end) const {
    auto it = SolvedRuns_.find(start);
    return it != SolvedRuns_.end() && it->second.End == end ? &it->second : nullptr;
}

void TPiecewiseCurve::RememberRun(int start, int end, int terms) {
    if (RememberRuns_) SolvedRuns_[start] = TSolvedRun{end, terms, Coefficients};
}

void TPiecewiseCurve::EvaluateAt(long double x, long double& position, long double& speed,
                                 long double& accel) {
    position = speed = accel = 0;
    const int n = static_cast<int>(Work_.size());
    if (n < 2 || x < Work_[0].X) return;
    int i = CountNotAbove(0, n - 1, x);
    const int s = i > 0 ? i - 1 : 0;
    switch (Kind(s)) {
        case skLinear:
            LinearSegment(s, x, position, speed, accel);
            SetRow(s, 3, Coefficients, 0);
            break;
        case skContinuous:
            ContinuousSegment(s, x, position, speed, accel);
            SetRow(s, 8, Coefficients, 0);
            break;
        case skSpline:
            SplineRun(s, x, position, speed, accel);
            break;
        default:
            // No polynomial: nothing moves, and the row says so.
            SetRow(s, 0, {}, 0);
            break;
    }
    position = FiniteOrZero(position);
    speed = FiniteOrZero(speed);
    accel = FiniteOrZero(accel);
}

void TPiecewiseCurve::LinearSegment(int s, long double x, long double& position, long double& speed,
                                    long double& accel) {
    const TInterpolationPoint& p0 = Work_[s];
    const TInterpolationPoint& p1 = Work_[s + 1];
    const long double dx = p1.X - p0.X;
    const long double w0 = PointSpeeds[s];
    const long double start = PointPositions[s];
    long double a = 0;
    if (dx != 0) {
        if (p1.ForceSet)
            a = (p1.Force - w0) / dx;
        else
            // From where the chain really starts, which a forced speed before it
            // moves off the typed Y, so that the segment still ends at its own Y.
            a = ((p1.Y - start) - w0 * dx) * 2 / dx / dx;
    }
    a = FiniteOrZero(a);
    Coefficients = {start, w0, a};
    // Coefficients no longer hold a cached solve.
    SolvedStart = -1;
    const long double t = x - p0.X;
    position = FiniteOrZero((start + w0 * t) + a * 0.5L * t * t);
    speed = FiniteOrZero(a * t + w0);
    accel = a;
}

void TPiecewiseCurve::ContinuousSegment(int s, long double x, long double& position,
                                        long double& speed, long double& accel) {
    if (SolvedStart != s) {
        SolvedStart = s;
        if (const TSolvedRun* solved = SolvedRun(s, s + 1)) {
            Coefficients = solved->Coefficients;
        } else {
            const long double dx = Work_[s + 1].X - Work_[s].X;
            const long double w0 = PointSpeeds[s];
            const long double w1 = PointSpeeds[s + 1];
            const long double a0 = s > 0 && Kind(s - 1) == skLinear ? PointAccels[s] : 0.0L;
            const long double a1 = Kind(s + 1) == skLinear ? PointAccels[s + 2] : 0.0L;
            Coefficients = SolveContinuousSystem(dx, PointPositions[s], Work_[s + 1].Y, w0, w1, a0, a1);
            RememberRun(s, s + 1, 8);
        }
    }
    const long double t = x - Work_[s].X;
    position = PolyDerivative(8, 0, t, Coefficients, 0);
    speed = PolyDerivative(8, 1, t, Coefficients, 0);
    accel = PolyDerivative(8, 2, t, Coefficients, 0);
}

void TPiecewiseCurve::SplineRun(int s, long double x, long double& position, long double& speed,
                                long double& accel) {
    const int n = static_cast<int>(Work_.size());
    const int segments = n - 1;
    int c, d;
    if (SolvedStart >= 0 && SolvedStart == RunStart_ && s >= RunStart_ && s < RunEnd_) {
        c = RunStart_;
        d = RunEnd_;
    } else {
        c = s - 1;
        while (c >= 0 && Kind(c) == skSpline && !Work_[c + 1].ForceSet) --c;
        ++c;
        d = s + 1;
        while (d <= segments - 1 && Kind(d) == skSpline && !Work_[d].ForceSet) ++d;
    }
    const int a = d - c;
    if (SolvedStart != c || RunStart_ != c || RunEnd_ != d) {
        SolvedStart = c;
        RunStart_ = c;
        RunEnd_ = d;
        if (const TSolvedRun* solved = SolvedRun(c, d)) {
            RunTerms_ = solved->Terms;
            Coefficients = solved->Coefficients;
        } else {
            std::vector<TBoundaryCondition> conditions;
            if (c > 0 || LeadInSpeedSet_) conditions.push_back({1, false, PointSpeeds[c]});
            if (c > 0 || LeadInAccelSet_) conditions.push_back({2, false, PointAccels[c]});
            const bool atLast = d == n - 1;
            if (!atLast || LeadOutSpeedSet_)
                conditions.push_back({1, true, atLast ? PointSpeeds[n] : PointSpeeds[d]});
            if (!atLast || LeadOutAccelSet_) {
                const long double value = atLast                   ? PointAccels[n]
                                          : Kind(d) == skLinear ? PointAccels[d + 1]
                                                                  : PointAccels[d];
                conditions.push_back({2, true, value});
            }
            conditions.push_back({3, false, 0});
            conditions.push_back({3, true, 0});
            RunTerms_ = static_cast<int>(conditions.size()) + 2;
            std::vector<long double> h(a), y(a + 1);
            for (int l = 0; l < a; ++l) h[l] = Work_[c + l + 1].X - Work_[c + l].X;
            y[0] = PointPositions[c];
            for (int l = 1; l <= a; ++l) y[l] = Work_[c + l].Y;
            Coefficients = SolveSplineSystem(h, y, conditions);
            RememberRun(c, d, RunTerms_);
        }
        for (int l = 0; l < a; ++l) SetRow(c + l, RunTerms_, Coefficients, RunTerms_ * l);
    }
    int i = CountNotAbove(c, c + a, x) - c;
    i = i > 0 ? i - 1 : 0;
    const int q = RunTerms_;
    const long double t = x - Work_[c + i].X;
    position = PolyDerivative(q, 0, t, Coefficients, q * i);
    speed = PolyDerivative(q, 1, t, Coefficients, q * i);
    accel = PolyDerivative(q, 2, t, Coefficients, q * i);
}

long double TPiecewiseCurve::Evaluate(const TSector& sector, int order, long double x) {
    if (x == 0) SampleCursor = 0;
    long double v = 0;
    if (order >= 0 && order <= 2 && SampleCursor >= 0 &&
        static_cast<std::size_t>(SampleCursor) < sector.Samples[order].size())
        v = sector.Samples[order][SampleCursor];
    ++SampleCursor;
    return v;
}

long double TPiecewiseCurve::EndValue(const TSector& sector) {
    // Evaluate hands the samples out in sweep order: start at the sweep's last step.
    SampleCursor = sector.TableLength > 1 ? sector.TableLength - 1 : 0;
    return TCurveClass::EndValue(sector);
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

void TPiecewiseCurve::WriteTablePoints(const TSector& s, TListing& listing, long double start) {
    if (s.MoveType == mtMovePoly) return;
    listing.Add("' set the variables");
    listing.Add("points = " + FormatInteger(s.TableLength));
    listing.Add("' store the table points");
    std::vector<std::string> values;
    const int n = s.TableLength > 0 ? s.TableLength : 0;
    values.reserve(n);
    for (int i = 0; i < n; ++i) {
        long double v = static_cast<std::size_t>(i) < s.Samples[0].size() ? s.Samples[0][i] : 0.0L;
        values.push_back(TableValueText(start + v));
    }
    WriteTableLines(values, listing);
    listing.Add("");
}

void TPiecewiseCurve::WriteFormula(const TSector& s, TListing& listing, long double start) {
    WriteTablePoints(s, listing, start);
}

void TPiecewiseCurve::WriteMove(const TSector& s, TListing& listing) {
    if (s.MoveType == mtCam)
        WriteCamMove(s, listing);
    else if (s.MoveType == mtCambox)
        WriteCamboxMove(s, listing);
    else
        WriteMovePoly(s, listing);
}

void TPiecewiseCurve::WriteMovePoly(const TSector& sector, TListing& listing) {
    const TSolved* solved = SolvedFor(sector);
    TSolved own;
    if (solved == nullptr) {
        // Written without a solve of its own: solve a copy, so the lines still
        // come from this sector's points and the sector stays as it is.
        TSector copy(sector);
        TPointGrid grid = GridFromSector(copy);
        own = Solve(copy, grid, nullptr);
        solved = &own;
    }
    NoteSectorFault(solved->Fault);
    listing.Add("' set the variables");
    listing.Add("moveax = " + FormatInteger(sector.MoveAxis));
    const TPointGrid& g = solved->Grid;
    for (int s = 0; s + 1 < g.PointCount(); ++s) {
        std::string line = "MOVEPOLY(";
        line += G15(FiniteOrZero(ParseCell(g.Cell(gcX, s + 2)) - ParseCell(g.Cell(gcX, s + 1))));
        line += ",";
        line += g.Cell(gcY, s + 2);
        line += ",";
        const TVector zero(CoefficientRowSize, 0.0L);
        const TVector& row = s < static_cast<int>(solved->Table.size()) ? solved->Table[s] : zero;
        line += G15(row[0]);
        long double terms = std::floor(row[0]);
        int count = terms > CoefficientRowSize - 1 ? CoefficientRowSize - 1 : terms < 0 ? 0 : static_cast<int>(terms);
        // A Linear row holds the acceleration as its third value; the line is the
        // polynomial in the distance run, whose square term is half of it.
        const bool linear = SegmentKindOf(g.Segment(s)) == skLinear;
        for (int i = 1; i <= count; ++i) line += "," + G10(linear && i == 3 ? row[i] / 2 : row[i]);
        line += ") AXIS(moveax)";
        listing.Add(line);
    }
}

TColor TPiecewiseCurve::PlotColor(TColor colour, long double x) {
    const int n = Grid.PointCount();
    if (n < 2) return colour;
    const long double first = ParseCell(Grid.Cell(gcX, 1));
    const long double last = ParseCell(Grid.Cell(gcX, n));
    const long double target = (last - first) * x + first;
    int p = n;
    for (int r = 1; r <= n; ++r) {
        if (ParseCell(Grid.Cell(gcX, r)) >= target) {
            p = r;
            break;
        }
    }
    const int sel = Grid.CurrentRow;
    if (p == sel + 1) return clYellow;
    if (p == sel) return clRed;
    return colour;
}

void TPiecewiseCurve::SelectAt(int boxWidth, int x, int) {
    const int n = Grid.PointCount();
    if (n < 1) return;
    // A view too narrow for a plot area selects as a press at its left edge.
    const int plotWidth = boxWidth - 2 * SectorViewMargin;
    const long double f =
        plotWidth > 0 ? static_cast<long double>(x - SectorViewMargin) / plotWidth : 0.0L;
    const long double first = ParseCell(Grid.Cell(gcX, 1));
    const long double last = ParseCell(Grid.Cell(gcX, n));
    const long double target = first + f * (last - first);
    int i = 0;
    while (i < n - 1 && target >= ParseCell(Grid.Cell(gcX, i + 1))) ++i;
    int row = (i - 1 > 0 ? i - 1 : 0) + 2;
    if (row > n) row = n;
    Grid.CurrentRow = row;
}

std::vector<TPointMarker> TPiecewiseCurve::PointMarkers(const TSector& sector,
                                                        const TGraphScale& scale, int order) {
    if (!IsGridSource(sector)) return {};
    return GridMarkers(Grid, sector, scale, order);
}

}  // namespace pravix
