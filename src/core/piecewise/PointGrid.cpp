/*
 * Stores the point editor's texts and converts between them and a sector's linked list of points.
 * GridFromSector formats the list into rows and segment letters; GridMatchesSector walks grid and
 * list side by side to tell whether applying the grid would change anything. Row 0 is the header,
 * so row r is point r - 1, and a grid built here from n points has n - 1 segments. Reads outside
 * the grid yield empty text and writes there are dropped.
 */
#include "piecewise/PointGrid.h"

#include <algorithm>
#include <cmath>

#include "text/FormatGeneral.h"
#include "text/Conversion.h"
#include "fileformat/HeaderFormat.h"

namespace pravix {

namespace {
// Cell and Segment return references, so their out-of-range answer must be a string that outlives
// the call.
const std::string EmptyText;
}  // namespace

TPointGridRow PointGridHeader() { return {"", "X", "Y", "Force", "Speed", "Segment"}; }

std::string PointLabel(int index) { return "Point " + FormatInteger(index); }

const TPointGrid* UnappliedGridOf(const TSector& sector) {
    // The cast gives null both when the sector keeps no input and when that input is of another
    // type.
    return dynamic_cast<const TPointGrid*>(sector.UnappliedGrid.get());
}

TPointGrid::TPointGrid() {
    // The header has to go in first: PointCount subtracts it, and AppendPointRow takes its label
    // number from that count.
    Rows.push_back(PointGridHeader());
    for (int i = 0; i < 2; ++i) {
        AppendPointRow();
        Rows.back()[gcX] = "0";
        Rows.back()[gcY] = "0";
    }
    Segments.push_back("C");
}

const std::string& TPointGrid::Cell(int column, int row) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= PointGridColumnCount)
        return EmptyText;
    return Rows[row][column];
}

void TPointGrid::SetCell(int column, int row, std::string text) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= PointGridColumnCount) return;
    Rows[row][column] = std::move(text);
}

const std::string& TPointGrid::Segment(int s) const {
    if (s < 0 || s >= SegmentCount()) return EmptyText;
    return Segments[s];
}

void TPointGrid::SetSegment(int s, std::string letter) {
    if (s < 0 || s >= SegmentCount()) return;
    Segments[s] = std::move(letter);
}

void TPointGrid::AppendPointRow() {
    TPointGridRow row;
    // Counted before the row is added: with two points present this is 2, the zero-based number of
    // the new one.
    row[gcLabel] = PointLabel(PointCount());
    Rows.push_back(std::move(row));
}

void TPointGrid::RenumberFrom(int fromRow) {
    for (int r = fromRow < 1 ? 1 : fromRow; r < RowCount(); ++r) Rows[r][gcLabel] = PointLabel(r - 1);
}

long double ParseCell(const std::string& text) {
    if (text.empty() || text == "-") return 0;
    long double v = 0;
    // Bad text and a real zero look the same to callers. Code that must tell them apart calls
    // TryStrToReal itself, as InsertPointRow does.
    if (!TryStrToReal(text, v)) return 0;  // never a non-finite value
    return v;
}

bool ForceCellSet(const std::string& text) {
    return text.find_first_not_of(" \t") != std::string::npos;
}

TPointGrid GridFromSector(const TSector& sector) {
    TPointGrid grid;
    grid.Source = &sector;
    auto g4 = [](long double v) { return FormatGeneral(v, 4, 3); };
    grid.LeadInSpeedText = g4(sector.LeadInSpeed);
    grid.LeadInAccelText = g4(sector.LeadInAccel);
    grid.LeadOutSpeedText = g4(sector.LeadOutSpeed);
    grid.LeadOutAccelText = g4(sector.LeadOutAccel);
    // The boundary texts are already set, so the default grid still carries this sector's boundary
    // values.
    if (sector.Points == nullptr) return grid;
    // The constructor has put in two points and a segment. Cutting back to the header makes the
    // labels start again at "Point 0".
    grid.Rows.resize(1);
    grid.Segments.clear();
    for (const TPointNode* p = sector.Points; p != nullptr; p = p->Next) {
        grid.AppendPointRow();
        TPointGridRow& row = grid.Rows.back();
        row[gcX] = FormatGeneral(p->X, 15, 0);
        row[gcY] = FormatGeneral(p->Y, 15, 0);
        row[gcForce] = p->ForceSet ? FormatGeneral(p->Force, 15, 0) : std::string();
        if (p->Next != nullptr) grid.Segments.push_back(SegmentLetter(p->SegmentKind));
    }
    return grid;
}

namespace {

// A cell matches a stored value when it reads as that value or shows it as the
// editor would: shown values are rounded, so their text need not read back exactly.
bool CellMatches(const std::string& text, long double value, int precision, int exponentDigits) {
    // One third shown in four digits reads back as 0.3333, not as the stored value; the text
    // comparison still accepts it.
    return ParseCell(text) == value || text == FormatGeneral(value, precision, exponentDigits);
}

}  // namespace

bool GridMatchesSector(const TPointGrid& grid, const TSector& sector) {
    // A sector without points is edited as the default grid.
    if (sector.Points == nullptr) {
        const TPointGrid fresh = GridFromSector(sector);
        // Running to the larger count compares a row that one side lacks with the empty text Cell
        // returns outside the grid.
        for (int r = 1; r < std::max(grid.RowCount(), fresh.RowCount()); ++r)
            for (int c : {gcX, gcY, gcForce})
                if (grid.Cell(c, r) != fresh.Cell(c, r)) return false;
        for (int i = 0; i < std::max(grid.SegmentCount(), fresh.SegmentCount()); ++i)
            if (grid.Segment(i) != fresh.Segment(i)) return false;
    } else {
        const TPointNode* p = sector.Points;
        for (int r = 1; r <= grid.PointCount(); ++r, p = p->Next) {
            // The list ended first, so the grid has more points; the test after the loop catches
            // the opposite case.
            if (p == nullptr) return false;
            const bool forceSet = ForceCellSet(grid.Cell(gcForce, r));
            if (forceSet != p->ForceSet || !CellMatches(grid.Cell(gcX, r), p->X, 15, 0)) return false;
            if (forceSet && !CellMatches(grid.Cell(gcForce, r), p->Force, 15, 0)) return false;
            if (!forceSet && !CellMatches(grid.Cell(gcY, r), p->Y, 15, 0)) return false;
            // Row r is point r - 1, and the segment starting there has the same index. The last
            // point is skipped because no segment follows it.
            if (p->Next && SegmentKindOf(grid.Segment(r - 1)) != p->SegmentKind) return false;
        }
        if (p != nullptr) return false;
    }
    // Precision and exponent digits must equal those in GridFromSector, or an untouched rounded
    // text would count as a change.
    return CellMatches(grid.LeadInSpeedText, sector.LeadInSpeed, 4, 3) &&
           CellMatches(grid.LeadInAccelText, sector.LeadInAccel, 4, 3) &&
           CellMatches(grid.LeadOutSpeedText, sector.LeadOutSpeed, 4, 3) &&
           CellMatches(grid.LeadOutAccelText, sector.LeadOutAccel, 4, 3);
}

}  // namespace pravix
