// The editing commands of the piecewise point editor that work on grid text alone:
// clipboard copy and paste of point rows, inserting and deleting points, the row the
// Down key appends and the letter cycle of a segment cell. The editor's page calls
// them and then shows the grid again; keeping them here lets them run without a
// display.
#pragma once

#include <string>

#include "piecewise/PointGrid.h"

namespace pravix {

// The longest field a paste writes into one cell. Longer fields refuse the paste
// as a whole, so a stray run of text never lands half in the grid.
constexpr int PasteFieldLimit = 120;

// Clipboard text with every line feed that no carriage return precedes turned into
// carriage return and line feed. The paste rules start each line in the first
// pasted column only on a carriage return; text from programs that end lines with
// a bare line feed would otherwise land one column further right on every line.
std::string WithGridLineBreaks(const std::string& text);

// Whether clipboard text may be pasted with its first field in `column`: only digits,
// one "." and a leading "-" in the number columns, one kind letter per line in the
// segment column, no field past the segment column, no field longer than
// PasteFieldLimit.
bool CheckPaste(const std::string& text, int column);

// Writes tab-, comma- and line-separated fields from (column, row) on, appending point
// rows (and segment rows repeating the letter above) as lines run past the last
// row. A last field that no separator ends is written like any other. Empty fields
// leave their cells as they are. Returns false, with the grid unchanged, when a
// field is longer than PasteFieldLimit or (row, column) is not a value cell of a
// point row.
bool PasteText(TPointGrid& grid, const std::string& text, int row, int column);

// The selected cells (rows top..bottom, columns left..right, inclusive) as clipboard
// text: tab between cells, carriage return and line feed after each row; column
// gcSegment gives the letter of the segment that starts at that row's point.
std::string CopyText(const TPointGrid& grid, int top, int left, int bottom, int right);

// Inserts a point halfway in X between point row `row` and the point before it
// (after the first point when `row` is the first), its other cells copied from
// `row`, and splits the segment between the two into two of the same letter; then
// renumbers the labels. X stays a copy when either neighbour's X is not a number.
void InsertPointRow(TPointGrid& grid, int row);

// Removes point row `row` and the segment that ends at it (the first segment for the
// first point). Never goes below two points; returns whether a row was removed.
bool DeletePointRow(TPointGrid& grid, int row);

// The Down key on the last row: a new point with the X, Y and Force text of the last
// one and a segment repeating the last letter, while the grid has fewer than
// PointGridKeyboardRowLimit rows. Returns whether a row was added.
bool AppendPointFromLast(TPointGrid& grid);

// The Down key appends a point (AppendPointFromLast) on the last of this many points.
bool CanAppendPointFromLast(int pointCount);

// Where the keyboard is in the two grids: the points grid's cell (column gcX..gcSpeed,
// row 1..points), the segment grid's row and which of the two has the focus.
struct TGridCursor {
    int Column = gcX;
    int Row = 1;
    int Segment = 0;
    bool InSegments = false;
    bool operator==(const TGridCursor&) const = default;
};

enum class TGridKey { Left, Right, Up, Down, Enter };

// The segment grid's row that follows a move of the points grid to `row`: the
// segment ending at that point (the first one for the first point).
int SegmentRowOf(int row);

// An arrow or Enter in the points grid, the grid's own step of the cursor included.
// `pointCount` counts the points after the key, so Down on the last point that
// appended one (AppendPoint) moves onto it.
struct TGridKeyMove {
    TGridCursor Cursor;
    bool AppendPoint = false;  // the caller appends with AppendPointFromLast first
};
TGridKeyMove PointsGridKey(const TGridCursor& at, TGridKey key, int pointCount);

// An arrow in the segment grid. The points grid's cursor follows without moving the
// segment grid's row along with it.
TGridCursor SegmentGridKey(const TGridCursor& at, TGridKey key, int pointCount);

// A letter the segment cell keeps as typed: empty or a kind's letter (L, C, S and
// the laws D, P, H, Y, M, T, V), case as stored.
bool IsSegmentCellText(const std::string& text);
// The letter a space turns `startText` into: "C" -> "S" -> "L" -> "C", anything
// else "C".
std::string NextSegmentLetter(const std::string& startText);

}  // namespace pravix
