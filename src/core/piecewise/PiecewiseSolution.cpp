#include "piecewise/PiecewiseSolution.h"

#include <algorithm>
#include <cmath>

#include "fileformat/HeaderFormat.h"
#include "laws/PolynomialLaws.h"
#include "piecewise/PolySolver.h"
#include "piecewise/SegmentLaws.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

// Beyond this every long double is already a whole number of thousandths to
// display precision (fifteen digits end at the decimal point), and v * 1000 might
// not be finite.
constexpr long double ThousandthsRoundingLimit = 1e15L;

// Nearest multiple of 0.001, halfway cases to the even count of thousandths.
long double RoundToThousandths(long double v, TSectorFault& fault) {
    if (!(std::fabs(v) < ThousandthsRoundingLimit)) return FiniteOrZero(v, fault);
    return std::nearbyint(v * 1000.0L) / 1000.0L;
}

// "i := 0; while i < hi and xs[i] <= x: i := i + 1", by bisection: from the second
// point on the X values rise strictly.
int CountNotAbove(const std::vector<long double>& xs, int hi, long double x) {
    if (hi <= 0) return 0;
    if (!(xs[0] <= x)) return 0;
    int l = 1, r = hi;
    while (l < r) {
        const int mid = l + (r - l) / 2;
        if (xs[mid] <= x)
            l = mid + 1;
        else
            r = mid;
    }
    return l;
}

// One point as the solve works with it; Y relative to the first point's Y.
struct TWorkPoint {
    long double X = 0;
    long double Y = 0;
    long double Force = 0;  // 0 when the cell is empty or unreadable
    bool ForceSet = false;  // the Force cell is not empty
    // A law segment beside the point fixes its speed (and an acceleration of 0);
    // the segments next to it take that as they take a forced speed.
    bool Fixed = false;
    long double FixedSpeed = 0;

    bool SpeedGiven() const { return ForceSet || Fixed; }
    long double GivenSpeed() const { return Fixed ? FixedSpeed : Force; }
};

std::string NumberText(long double v) { return FormatGeneral(v, 15, 0); }

}  // namespace

// The steps of one solve, each filling its part of the solution.
class TPiecewiseSolve {
public:
    TPiecewiseSolve(const TPointGrid& grid, const TSector& sector, TPiecewiseSolution& out)
        : Grid(grid), Sector(sector), S(out), N(grid.PointCount()) {}

    bool ReadPoints();
    void FixLawJoints();
    void ChainPointValues();
    void SolveSegmentsMet();
    void SampleTable();
    void WriteTexts();

private:
    // Unguarded values at x, as the sampling and the texts take them: each is
    // guarded where it is kept, so that what overflows is noted.
    TExactDerivatives RawAt(long double x) const;
    int Kind(int s) const { return s >= 0 && s < static_cast<int>(S.Kinds.size()) ? S.Kinds[s] : skNone; }
    void SetRow(int s, int terms, const TVector& c, int base);
    void Refuse(int s, const std::string& why);
    std::string SegmentName(int s) const;
    void SolveLawSegment(int s);

    const TPointGrid& Grid;
    const TSector& Sector;
    TPiecewiseSolution& S;
    const int N;
    std::vector<TWorkPoint> Work;
    long double Y0 = 0;
};

namespace {

TExactDerivatives LinearAt(long double start, long double w0, long double a, long double t) {
    TExactDerivatives d;
    d.D[0] = (start + w0 * t) + a * 0.5L * t * t;
    d.D[1] = a * t + w0;
    d.D[2] = a;
    return d;
}

}  // namespace

int SegmentHolding(const std::vector<long double>& xs, long double x, TPointSide side) {
    const int n = static_cast<int>(xs.size());
    if (n < 2) return -1;
    if (side == TPointSide::StartsSegment) {
        if (x < xs[0]) return -1;
        const int i = CountNotAbove(xs, n - 1, x);
        return i > 0 ? i - 1 : 0;
    }
    // The first point at or beyond x ends the segment; past the last point, the
    // last segment holds x.
    const int j = static_cast<int>(std::lower_bound(xs.begin(), xs.end() - 1, x) - xs.begin());
    return j - 1;
}

long double TPiecewiseSolution::TableX(int i) const {
    if (X.empty()) return 0;
    return TablePoints_ > 1 ? ((X.back() - X.front()) / (TablePoints_ - 1)) * i + X.front() : X.front();
}

TExactDerivatives TPiecewiseSolution::Raw(int s, long double t) const {
    TExactDerivatives d;
    if (s < 0 || s >= static_cast<int>(Pieces_.size())) return d;
    const TPiece& piece = Pieces_[s];
    if (piece.Law) {
        // Past either end the law stands at that end, rather than run its speed on.
        const long double u = t < 0 ? 0.0L : t > piece.DX ? piece.DX : t;
        const TLawValues g = ScaleLawValues(piece.Law->At(u / piece.DX), {0, piece.DX, PointPositions[s], piece.Rise});
        d.D[0] = g.D[0] + piece.Speed * u;
        d.D[1] = g.D[1] + piece.Speed;
        d.D[2] = g.D[2];
        d.D[3] = g.D[3];
        return d;
    }
    if (piece.Terms == 0) return d;
    if (Kinds[s] == skLinear) return LinearAt(PointPositions[s], PointSpeeds[s], piece.Accel, t);
    const TVector& c = Runs_[static_cast<std::size_t>(piece.Run)];
    for (int k = 0; k < 4; ++k) d.D[k] = PolyDerivative(piece.Terms, k, t, c, piece.Offset);
    return d;
}

TExactDerivatives TPiecewiseSolution::InSegment(int s, long double t) const {
    TExactDerivatives d = Raw(s, t);
    for (long double& v : d.D) v = Finite(v);
    return d;
}

TExactDerivatives TPiecewiseSolution::At(long double x) const {
    const int s = SegmentAt(x);
    return s < 0 ? TExactDerivatives{} : InSegment(s, x - X[static_cast<std::size_t>(s)]);
}

TExactDerivatives TPiecewiseSolve::RawAt(long double x) const {
    const int s = S.SegmentAt(x);
    return s < 0 ? TExactDerivatives{} : S.Raw(s, x - Work[s].X);
}

void TPiecewiseSolve::SetRow(int s, int terms, const TVector& c, int base) {
    TVector& row = S.Rows[static_cast<std::size_t>(s)];
    row.assign(CoefficientRowSize, 0.0L);
    row[0] = terms;
    for (int k = 0; k < terms && k + 1 < CoefficientRowSize; ++k)
        row[k + 1] = base + k < static_cast<int>(c.size()) ? FiniteOrZero(c[base + k], S.Fault) : 0.0L;
}

// Every point's X and Y text, then the working points in X order.
bool TPiecewiseSolve::ReadPoints() {
    const int segments = N > 1 ? N - 1 : 0;
    S.X.resize(N);
    S.YTexts.resize(N);
    for (int r = 1; r <= N; ++r) {
        S.X[r - 1] = ParseCell(Grid.Cell(gcX, r));
        S.YTexts[r - 1] = Grid.Cell(gcY, r);
    }
    S.Kinds.assign(segments, skNone);
    for (int s = 0; s < segments; ++s) S.Kinds[s] = SegmentKindOf(Grid.Segment(s));
    // A curve that could not be solved moves nothing rather than an older curve.
    S.Rows.assign(segments, TVector(CoefficientRowSize, 0.0L));

    Y0 = ParseCell(Grid.Cell(gcY, 1));
    Work.assign(N, TWorkPoint{});
    for (int r = 1; r <= N; ++r) {
        TWorkPoint& p = Work[r - 1];
        p.X = S.X[r - 1];
        p.Y = FiniteOrZero(ParseCell(Grid.Cell(gcY, r)) - Y0, S.Fault);
        p.ForceSet = ForceCellSet(Grid.Cell(gcForce, r));
        p.Force = ParseCell(Grid.Cell(gcForce, r));
        if (r > 1 && !FollowsInXOrder(r - 1, Work[r - 2].X, p.X)) return false;
    }
    return true;
}

// Point values through the Linear chain, then the lead-out values.
void TPiecewiseSolve::ChainPointValues() {
    S.PointPositions.assign(N + 1, 0.0L);
    S.PointSpeeds.assign(N + 1, 0.0L);
    S.PointAccels.assign(N + 1, 0.0L);
    S.Pieces_.assign(S.Kinds.size(), TPiecewiseSolution::TPiece{});
    if (Sector.LeadInAccelSet) S.PointAccels[0] = ParseCell(Grid.LeadInAccelText);
    if (N > 0 && Work[0].SpeedGiven())
        S.PointSpeeds[0] = Work[0].GivenSpeed();
    else if (Sector.LeadInSpeedSet)
        S.PointSpeeds[0] = ParseCell(Grid.LeadInSpeedText);
    for (int s = 1; s < N; ++s) {
        const TWorkPoint& p0 = Work[s - 1];
        const TWorkPoint& p1 = Work[s];
        const long double dx = p1.X - p0.X;
        const long double w0 = S.PointSpeeds[s - 1];
        const long double start = S.PointPositions[s - 1];
        if (IsLawSegment(Kind(s - 1))) {
            // A law ends at rest or at its constant speed, with no acceleration; a
            // dwell ends where it started.
            S.PointPositions[s] = Kind(s - 1) == skDwell ? start : p1.Y;
            S.PointSpeeds[s] = p1.FixedSpeed;
            continue;
        }
        long double a = 0;
        if (dx != 0) {
            if (p1.SpeedGiven())
                a = (p1.GivenSpeed() - w0) / dx;
            else
                // From where the chain really starts, which a forced speed before it
                // moves off the typed Y, so that the segment still ends at its own Y.
                a = ((p1.Y - start) - w0 * dx) * 2 / dx / dx;
        }
        S.Pieces_[s - 1].Accel = FiniteOrZero(a, S.Fault);
        const TExactDerivatives end = LinearAt(start, w0, S.Pieces_[s - 1].Accel, dx);
        const long double position = FiniteOrZero(end.D[0], S.Fault);
        const long double speed = FiniteOrZero(end.D[1], S.Fault);
        // Every segment starts where the one before it ended: a Linear segment
        // where its motion took it (a forced end speed moves that off the typed Y),
        // a Continuous or Spline segment exactly at its end point's Y. Carrying the
        // Linear guess past the other kinds would leave a step in the position.
        S.PointPositions[s] = Kind(s - 1) == skLinear ? position : p1.Y;
        S.PointSpeeds[s] = p1.SpeedGiven() ? p1.GivenSpeed() : speed;
        S.PointAccels[s] = S.Pieces_[s - 1].Accel;
    }
    if (Sector.LeadOutSpeedSet) S.PointSpeeds[N] = ParseCell(Grid.LeadOutSpeedText);
    S.PointAccels[N] = Sector.LeadOutAccelSet ? ParseCell(Grid.LeadOutAccelText) : 0.0L;
}

// The polynomials of the segments a table point or a point's X falls in: a row
// that is never met moves nothing. A Spline run is solved whole for any of its
// segments.
void TPiecewiseSolve::SolveSegmentsMet() {
    const int segments = static_cast<int>(S.Kinds.size());
    std::vector<char> met(static_cast<std::size_t>(segments), 0);
    const auto meet = [&](long double x) {
        const int s = S.SegmentAt(x);
        if (s >= 0) met[static_cast<std::size_t>(s)] = 1;
    };
    if (N > 0)
        for (int i = 0; i < S.TablePoints_; ++i) meet(S.TableX(i));
    for (int i = 0; i < N; ++i) meet(Work[i].X);

    std::vector<char> solved(static_cast<std::size_t>(segments), 0);
    for (int s = 0; s < segments; ++s) {
        if (!met[s] || solved[s]) continue;
        TPiecewiseSolution::TPiece& piece = S.Pieces_[s];
        switch (Kind(s)) {
            case skLinear:
                piece.Terms = 3;
                SetRow(s, 3, {S.PointPositions[s], S.PointSpeeds[s], piece.Accel}, 0);
                solved[s] = 1;
                break;
            case skContinuous: {
                const long double dx = Work[s + 1].X - Work[s].X;
                const long double a0 = s > 0 && Kind(s - 1) == skLinear ? S.PointAccels[s] : 0.0L;
                const long double a1 = Kind(s + 1) == skLinear ? S.PointAccels[s + 2] : 0.0L;
                S.Runs_.push_back(SolveContinuousSystem(dx, S.PointPositions[s], Work[s + 1].Y, S.PointSpeeds[s],
                                                        S.PointSpeeds[s + 1], a0, a1, S.Fault));
                piece.Terms = 8;
                piece.Run = static_cast<int>(S.Runs_.size()) - 1;
                SetRow(s, 8, S.Runs_.back(), 0);
                solved[s] = 1;
                break;
            }
            case skSpline: {
                int c = s - 1;
                while (c >= 0 && Kind(c) == skSpline && !Work[c + 1].ForceSet) --c;
                ++c;
                int d = s + 1;
                while (d <= segments - 1 && Kind(d) == skSpline && !Work[d].ForceSet) ++d;
                std::vector<TBoundaryCondition> conditions;
                if (c > 0 || Sector.LeadInSpeedSet) conditions.push_back({1, false, S.PointSpeeds[c]});
                if (c > 0 || Sector.LeadInAccelSet) conditions.push_back({2, false, S.PointAccels[c]});
                const bool atLast = d == N - 1;
                if (!atLast || Sector.LeadOutSpeedSet)
                    conditions.push_back({1, true, atLast ? S.PointSpeeds[N] : S.PointSpeeds[d]});
                if (!atLast || Sector.LeadOutAccelSet) {
                    const long double value = atLast                  ? S.PointAccels[N]
                                              : Kind(d) == skLinear   ? S.PointAccels[d + 1]
                                              : IsLawSegment(Kind(d)) ? 0.0L
                                                                      : S.PointAccels[d];
                    conditions.push_back({2, true, value});
                }
                conditions.push_back({3, false, 0});
                conditions.push_back({3, true, 0});
                const int terms = static_cast<int>(conditions.size()) + 2;
                const int a = d - c;
                std::vector<long double> h(a), y(a + 1);
                for (int l = 0; l < a; ++l) h[l] = Work[c + l + 1].X - Work[c + l].X;
                y[0] = S.PointPositions[c];
                for (int l = 1; l <= a; ++l) y[l] = Work[c + l].Y;
                S.Runs_.push_back(SolveSplineSystem(h, y, conditions, S.Fault));
                for (int l = 0; l < a; ++l) {
                    S.Pieces_[c + l] = {terms, static_cast<int>(S.Runs_.size()) - 1, terms * l, 0};
                    SetRow(c + l, terms, S.Runs_.back(), terms * l);
                    solved[c + l] = 1;
                }
                break;
            }
            case skDwell:
            case skQuintic:
            case skSimpleHarmonic:
            case skCycloid:
            case skModifiedSine:
            case skModifiedTrapezoid:
            case skModifiedConstantVelocity:
                SolveLawSegment(s);
                solved[s] = 1;
                break;
            default:
                // No polynomial: nothing moves, and the row says so.
                SetRow(s, 0, {}, 0);
                solved[s] = 1;
                break;
        }
    }
}

std::string TPiecewiseSolve::SegmentName(int s) const {
    return "the segment " + std::string(SegmentLetter(Kind(s))) + " (" + SegmentKindName(Kind(s)) +
           ") from point " + std::to_string(s) + " to point " + std::to_string(s + 1);
}

void TPiecewiseSolve::Refuse(int s, const std::string& why) {
    if (!S.SegmentMessage.empty()) return;  // the first one is told
    S.SegmentMessage = SegmentName(s) + " " + why;
}

// The speeds each law segment fixes at its points, and the segments refused for
// speeds their law cannot meet (or for a MOVEPOLY move that cannot carry them).
void TPiecewiseSolve::FixLawJoints() {
    const int segments = static_cast<int>(S.Kinds.size());
    for (int s = 0; s < segments; ++s) {
        const int kind = Kind(s);
        if (!IsLawSegment(kind)) continue;
        TWorkPoint& p0 = Work[s];
        TWorkPoint& p1 = Work[s + 1];
        long double v0 = p0.ForceSet ? p0.Force : 0.0L;
        long double v1 = p1.ForceSet ? p1.Force : 0.0L;
        if (Sector.MoveType == mtMovePoly && !IsPolynomialSegment(kind))
            Refuse(s, "is no polynomial, so a MOVEPOLY move cannot carry it; write the sector as a table "
                      "(CAM or CAMBOX) or use a P segment");
        if (kind == skDwell) {
            if (p0.Y != p1.Y)
                Refuse(s, "must end at the Y it starts at: point " + std::to_string(s) + " has Y " +
                              NumberText(p0.Y + Y0) + ", point " + std::to_string(s + 1) + " has Y " +
                              NumberText(p1.Y + Y0));
            else if (v0 != 0 || v1 != 0)
                Refuse(s, "stands still, but its points force the speeds " + NumberText(v0) + " and " +
                              NumberText(v1));
            v0 = v1 = 0;
        } else if (kind != skQuintic && v0 != v1) {
            Refuse(s, "joins equal speeds only, but its points force the speeds " + NumberText(v0) + " and " +
                          NumberText(v1) + "; a P segment joins different speeds");
            v0 = v1 = 0;
        }
        p0.Fixed = p1.Fixed = true;
        p0.FixedSpeed = v0;
        p1.FixedSpeed = v1;
    }
}

// A law segment from where the curve reaches its first point to its second
// point's Y, at the speeds FixLawJoints fixed there.
void TPiecewiseSolve::SolveLawSegment(int s) {
    TPiecewiseSolution::TPiece& piece = S.Pieces_[s];
    const long double start = S.PointPositions[s];
    const long double dx = Work[s + 1].X - Work[s].X;
    const long double dy = Work[s + 1].Y - start;
    const long double v0 = Work[s].FixedSpeed;
    const long double v1 = Work[s + 1].FixedSpeed;
    const int kind = Kind(s);
    if (kind == skDwell || !(dx > 0)) {
        // Only the first two points may share their X: such a segment has no length.
        S.Runs_.push_back({start});
        piece.Terms = 1;
    } else if (kind == skQuintic) {
        // The law's polynomial is linear in its end speeds, so its terms split into
        // a rise and one share per end speed, each scaled to the segment without
        // dividing by the rise (which may be 0 where the speeds carry the motion).
        const TLawPolynomial rise = QuinticWithBoundaryValues(0, 0, 0, 0).Coefficients();
        const TLawPolynomial first = QuinticWithBoundaryValues(1, 0, 0, 0).Coefficients();
        const TLawPolynomial last = QuinticWithBoundaryValues(0, 1, 0, 0).Coefficients();
        TVector c(6, 0.0L);
        long double power = 1;
        for (int k = 0; k < 6; ++k) {
            c[k] = (dy * rise[k] + dx * (v0 * (first[k] - rise[k]) + v1 * (last[k] - rise[k]))) / power;
            power *= dx;
        }
        c[0] += start;
        S.Runs_.push_back(std::move(c));
        piece.Terms = 6;
    } else {
        piece.Law = RestToRestLawOf(kind);
        piece.Speed = v0;
        piece.DX = dx;
        piece.Rise = dy - v0 * dx;
        SetRow(s, 0, {}, 0);
        return;
    }
    piece.Run = static_cast<int>(S.Runs_.size()) - 1;
    SetRow(s, piece.Terms, S.Runs_.back(), 0);
}

// Position, speed and acceleration at the table points from the first to the
// last point.
void TPiecewiseSolve::SampleTable() {
    const int n = S.TablePoints_;
    for (auto& samples : S.Samples) samples.assign(static_cast<std::size_t>(n), 0.0L);
    if (N == 0) return;
    for (int i = 0; i < n; ++i) {
        const TExactDerivatives d = RawAt(S.TableX(i));
        for (int k = 0; k < 3; ++k) S.Samples[k][static_cast<std::size_t>(i)] = FiniteOrZero(d.D[k], S.Fault);
    }
}

// The speeds, and the positions of forced points, as the editor's cells show them.
// Y cells hold absolute values, so the first point's Y goes back onto the position.
void TPiecewiseSolve::WriteTexts() {
    S.SpeedTexts.assign(N, "");
    S.ForcedYTexts.assign(N, "");
    for (int i = 0; i < N; ++i) {
        const TExactDerivatives d = RawAt(Work[i].X);
        const long double p = FiniteOrZero(d.D[0], S.Fault);
        const long double v = FiniteOrZero(d.D[1], S.Fault);
        FiniteOrZero(d.D[2], S.Fault);  // noted as the samples note it
        S.SpeedTexts[i] = FormatGeneral(RoundToThousandths(v, S.Fault), 4, 3);
        // The position keeps every digit it has down to the thousandths: a shorter
        // text would move the point, and MOVEPOLY passes this text on.
        if (Work[i].ForceSet) {
            S.ForcedYTexts[i] = FormatGeneral(RoundToThousandths(FiniteOrZero(p + Y0, S.Fault), S.Fault), 15, 0);
            S.YTexts[i] = S.ForcedYTexts[i];
        }
    }
}


TPiecewiseSolution SolvePiecewise(const TPointGrid& grid, const TSector& sector) {
    TPiecewiseSolution solution;
    solution.TablePoints_ = sector.TableLength > 0 ? sector.TableLength : 0;
    TPiecewiseSolve solve(grid, sector, solution);
    if (!solve.ReadPoints()) {
        solution.Fault = TSectorFault::XOrder;
        return solution;
    }
    solve.FixLawJoints();
    solve.ChainPointValues();
    solve.SolveSegmentsMet();
    solve.SampleTable();
    solve.WriteTexts();
    if (!solution.SegmentMessage.empty()) solution.Fault = TSectorFault::Segment;
    return solution;
}

}  // namespace pravix
