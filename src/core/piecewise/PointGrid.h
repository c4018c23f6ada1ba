// The piecewise curve's working copy as the user sees it: the text of the points
// grid and of the segment grid, the boundary-condition edits and the points grid's
// current row. The editor displays and edits this model; the solver reads only it,
// so a sector that is not on screen is solved from a grid built from its own points.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/Sector.h"

namespace pravix {

// Columns of the points grid.
enum TPointGridColumn : int {
    gcLabel = 0,    // "Point 0", "Point 1", ... (the header row's cell is empty)
    gcX = 1,
    gcY = 2,
    gcForce = 3,    // forced speed; empty means none
    gcSpeed = 4,    // computed, written back by Update
    gcSegment = 5,  // covered by the segment grid; its cells stay empty
};
constexpr int PointGridColumnCount = 6;
// The Down key adds points only while the grid has fewer rows than this.
constexpr int PointGridKeyboardRowLimit = 50;

using TPointGridRow = std::array<std::string, PointGridColumnCount>;

struct TPointGrid : TUnappliedInput {
    // Rows[0] is the header ("", "X", "Y", "Force", "Speed", "Segment"); row r >= 1
    // is point r - 1.
    std::vector<TPointGridRow> Rows;
    // Segment grid: Segments[s] is the letter of the segment from point s to s + 1.
    std::vector<std::string> Segments;
    // Current row of the points grid (1 = first point).
    int CurrentRow = 1;
    // Text of the four boundary-condition edits; their check boxes live in the sector.
    std::string LeadInSpeedText = "0";
    std::string LeadInAccelText = "0";
    std::string LeadOutSpeedText = "0";
    std::string LeadOutAccelText = "0";
    // The sector this grid was built from by GridFromSector; the law takes its grid
    // as the source of that sector's curve only while this is the law's current
    // sector. Null for a grid built from nothing.
    const TSector* Source = nullptr;

    // The grid of a sector without points: "Point 0" and "Point 1" at X "0", Y "0",
    // joined by a "C" segment.
    TPointGrid();

    int RowCount() const { return static_cast<int>(Rows.size()); }
    int PointCount() const { return RowCount() > 0 ? RowCount() - 1 : 0; }
    int SegmentCount() const { return static_cast<int>(Segments.size()); }

    // Cell text in VCL order (column, row); empty outside the grid.
    const std::string& Cell(int column, int row) const;
    // Ignored outside the grid.
    void SetCell(int column, int row, std::string text);
    // Segment letter; empty outside the segment grid.
    const std::string& Segment(int s) const;
    // Ignored outside the segment grid.
    void SetSegment(int s, std::string letter);

    // Appends a point row labelled with its point number, all value cells empty.
    void AppendPointRow();
    // Relabels rows from `fromRow` on as "Point " + (row - 1).
    void RenumberFrom(int fromRow);
};

// The points grid a sector keeps as its UnappliedGrid, or null.
const TPointGrid* UnappliedGridOf(const TSector& sector);

// The header row of the points grid.
TPointGridRow PointGridHeader();
// "Point " followed by the 0-based number.
std::string PointLabel(int index);

// Lenient number reading of grid cells and boundary edits: empty text or a lone
// "-" is 0, and so is text that is not a number; never fails, never not finite.
long double ParseCell(const std::string& text);

// Whether a Force cell forces a speed: a cell holding nothing but blanks looks
// empty, so it is.
bool ForceCellSet(const std::string& text);

// The grid exactly as the editor shows the sector: X, Y in FormatGeneral
// precision 15, Force likewise when set else empty, Speed empty, the kind letters
// ("" for kinds without a letter), the boundary values in precision 4 with three
// exponent digits. A sector without points gives the default grid.
TPointGrid GridFromSector(const TSector& sector);

// Whether applying the grid would leave the sector's points and boundary values as
// they are: the values the grid's cells read as, not their text. The Y of a point
// with a forced speed is the computed position written back, so it is not compared.
bool GridMatchesSector(const TPointGrid& grid, const TSector& sector);

}  // namespace pravix
