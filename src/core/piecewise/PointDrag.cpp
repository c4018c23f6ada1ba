/*
 * Places a marker for each grid row on a sector's graph and turns mouse movement into new cell
 * texts. Numbers enter from the grid through ParseCell and leave as 15-digit text through
 * CellText. For a drag, Begin copies the start values, the neighbours' X and the units per pixel,
 * and CellsAt then works from that copy and the pointer alone. Neither writes to the grid, so the
 * caller applies the returned cells. CellsAt measures from the press, not from its previous
 * result, so rounding does not build up along a drag.
 */
#include "piecewise/PointDrag.h"

#include <algorithm>
#include <cmath>

#include "piecewise/PiecewiseSolution.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

// Grid cells hold their values as the editor shows a sector's points.
std::string CellText(long double v) { return FormatGeneral(v, 15, 0); }

long double CellValue(const TPointGrid& grid, int column, int row) {
    return ParseCell(grid.Cell(column, row));
}

// The drawn curve between the samples that enclose fraction f of the sector.
long double SampledValue(const TVector& samples, long double f) {
    const std::size_t m = samples.size();
    if (m == 0) return 0;
    // Written as !(f > 0) so that a NaN fraction also ends here and never reaches the cast to an
    // index below.
    if (m == 1 || !(f > 0)) return samples[0];
    // With 5 samples and f = 0.6, t is 2.4: the result lies 0.4 of the way from samples[2] to
    // samples[3].
    const long double t = std::min(f, 1.0L) * static_cast<long double>(m - 1);
    const std::size_t i = static_cast<std::size_t>(t);
    // f = 1 gives t = m - 1, where there is no samples[i + 1] to interpolate towards.
    if (i >= m - 1) return samples[m - 1];
    return samples[i] + (t - static_cast<long double>(i)) * (samples[i + 1] - samples[i]);
}

// 10^e, for the small exponents of pixel steps the same value as the decimal
// literal (1 / 100 is 0.01 read as text), which std::pow does not promise.
long double PowerOfTen(long double e) {
    if (std::fabs(e) > 27) return std::pow(10.0L, e);
    long double p = 1;
    for (int i = 0; i < std::fabs(e); ++i) p *= 10;
    return e < 0 ? 1 / p : p;
}

long double RoundToStep(long double v, long double step) {
    // A step of 0, which PixelStep returns when none fits, leaves the value unrounded.
    if (!(step > 0) || !std::isfinite(v)) return v;
    // Through the power of ten's inverse where that is exact, so 0.1 steps land on
    // the values "0.1", "0.2", ... read back as.
    if (step < 1) {
        // For v = 0.37 and step 0.1 the inverse is 10, 3.7 rounds to 4, and 4 / 10 gives 0.4.
        const long double inverse = std::nearbyint(1 / step);
        return std::nearbyint(v * inverse) / inverse;
    }
    return std::nearbyint(v / step) * step;
}

}  // namespace

std::vector<TPointMarker> GridMarkers(const TPointGrid& grid, const TSector& sector,
                                      const TGraphScale& scale, TDerivative order) {
    const int n = grid.PointCount();
    if (n < 1 || Index(order) < 0 || Index(order) > 2) return {};
    const long double first = CellValue(grid, gcX, 1);
    const long double span = CellValue(grid, gcX, n) - first;
    const long double y0 = CellValue(grid, gcY, 1);
    std::vector<TPointMarker> markers;
    markers.reserve(n);
    for (int r = 1; r <= n; ++r) {
        // The fraction is taken over the grid's own first and last X. When they coincide every
        // marker gets fraction 0 instead of a division by zero.
        const long double f = span != 0 ? (CellValue(grid, gcX, r) - first) / span : 0.0L;
        TPointMarker m;
        m.Value = order == TDerivative::Position ? CellValue(grid, gcY, r) - y0
                                                 : SampledValue(sector.Samples[Index(order)], f);
        // Pixel rows count downwards, so the scaled value is subtracted from the base line.
        m.Centre = {Rnd(scale.Px(f)), Rnd(scale.BaseY - scale.K * m.Value)};
        m.Selected = r == grid.CurrentRow;
        markers.push_back(m);
    }
    return markers;
}

std::string PointTip(const TPointGrid& grid, int row) {
    const std::string& force = grid.Cell(gcForce, row);
    return grid.Cell(gcLabel, row) + "\nX: " + grid.Cell(gcX, row) + "\nY: " + grid.Cell(gcY, row) +
           "\nForced speed: " + (force.empty() ? std::string("none") : force);
}

long double PixelStep(long double unitsPerPixel) {
    if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) return 0;
    // For 0.037 units per pixel the logarithm is about -1.43, e is -2 and the step becomes 0.01.
    const long double e = std::floor(std::log10(unitsPerPixel));
    // The logarithm of a power of ten may come out a hair below it.
    const long double step = PowerOfTen(e + 1) <= unitsPerPixel ? PowerOfTen(e + 1) : PowerOfTen(e);
    // A power that overflows or underflows ends as 0, which RoundToStep takes as "do not round".
    return std::isfinite(step) && step > 0 ? step : 0;
}

long double DraggedValue(long double start, int pixels, long double unitsPerPixel) {
    if (pixels == 0) return start;
    // The sum is rounded, not the distance moved: 1.234 dragged 7 pixels at 0.037 is 1.493 and
    // becomes 1.49, so extra digits of the start value go with the first pixel.
    return RoundToStep(start + pixels * unitsPerPixel, PixelStep(unitsPerPixel));
}

std::optional<std::string> ClampedXText(long double x, long double previous, long double next,
                                        long double step) {
    // Tests the value the text reads back as, because formatting to 15 digits can round a value
    // onto a neighbour and break the strict order.
    auto inside = [&](long double v) -> std::optional<std::string> {
        std::string text = CellText(v);
        const long double back = ParseCell(text);
        if (back > previous && back < next) return text;
        return std::nullopt;
    };
    if (x > previous && x < next) {
        if (auto text = inside(x)) return text;
    }
    // Between 1 and 2 with step 0.1, an x of 2.3 becomes 1.9 and an x of 0.4 becomes 1.1. Between
    // 1 and 1.05 that step overshoots, and the middle is tried instead.
    if (step > 0) {
        if (auto text = inside(x <= previous ? previous + step : next - step)) return text;
    }
    return inside(previous + (next - previous) / 2);
}

bool XOrderHolds(const TPointGrid& grid) {
    for (int r = 2; r <= grid.PointCount(); ++r)
        if (!FollowsInXOrder(r - 1, CellValue(grid, gcX, r - 1), CellValue(grid, gcX, r))) return false;
    return true;
}

bool TPointDrag::Begin(const TPointGrid& grid, int row, TDerivative order, TPoint press,
                       const TGraphScale& scale, long double markerValue) {
    // Cleared before the checks, so a refused Begin also ends a drag that was under way.
    Active_ = false;
    const int n = grid.PointCount();
    if ((order != TDerivative::Position && order != TDerivative::Speed) || row < 1 || row > n || !XOrderHolds(grid))
        return false;
    Row_ = row;
    Press_ = press;
    // K is pixels per unit, as GridMarkers uses it, so K = 50 gives 0.02 units per pixel.
    UnitsY_ = scale.K > 0 ? 1 / scale.K : 0;
    // Stays 0 for the first and last point, which tells CellsAt to leave X alone.
    UnitsX_ = 0;
    if (order == TDerivative::Position) {
        Kind_ = TDragKind::Position;
        StartX_ = CellValue(grid, gcX, row);
        StartValue_ = CellValue(grid, gcY, row);
        const long double span = CellValue(grid, gcX, n) - CellValue(grid, gcX, 1);
        if (row > 1 && row < n && scale.PlotWidth > 0 && span > 0) {
            UnitsX_ = span / scale.PlotWidth;
            PreviousX_ = CellValue(grid, gcX, row - 1);
            NextX_ = CellValue(grid, gcX, row + 1);
        }
        // CellsAt addresses these by position: X must be element 0 and Y element 1.
        Before_ = {{gcX, row, grid.Cell(gcX, row)}, {gcY, row, grid.Cell(gcY, row)}};
    } else {
        Kind_ = TDragKind::Speed;
        // The speed the point has now: forced, or as the last Apply wrote it back.
        const std::string& force = grid.Cell(gcForce, row);
        const std::string& speed = grid.Cell(gcSpeed, row);
        StartValue_ = !force.empty()   ? ParseCell(force)
                      : !speed.empty() ? ParseCell(speed)
                                       : markerValue;
        // Keeps the Force text even when it is empty and the start value came from elsewhere, so
        // putting Before() back makes the point unforced again.
        Before_ = {{gcForce, row, force}};
    }
    Active_ = true;
    return true;
}

std::vector<TCellText> TPointDrag::CellsAt(TPoint p) const {
    std::vector<TCellText> cells = Before_;
    if (!Active_) return cells;
    // Positive when the pointer is above the press, since screen Y grows downwards.
    const int up = Press_.Y - p.Y;
    if (Kind_ == TDragKind::Speed) {
        // With no vertical movement the original text stays, so returning to the press height also
        // takes back a forced speed the drag had introduced.
        if (up != 0) cells[0].Text = CellText(DraggedValue(StartValue_, up, UnitsY_));
        return cells;
    }
    const int right = p.X - Press_.X;
    if (right != 0 && UnitsX_ > 0) {
        const long double x = DraggedValue(StartX_, right, UnitsX_);
        // Without a writable X between the neighbours the cell keeps its starting text, while Y
        // still follows the pointer.
        if (auto text = ClampedXText(x, PreviousX_, NextX_, PixelStep(UnitsX_)))
            cells[0].Text = *text;
    }
    if (up != 0) cells[1].Text = CellText(DraggedValue(StartValue_, up, UnitsY_));
    return cells;
}

}  // namespace pravix
