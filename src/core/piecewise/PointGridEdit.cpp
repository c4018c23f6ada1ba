/*
 * Changes a TPointGrid in place for paste, insert, delete and append, and works out where keys
 * move the cursor. Adding or removing a point row goes with adding or removing a segment letter,
 * and labels are renumbered after a change in the middle. For a paste, WithGridLineBreaks prepares
 * the text, CheckPaste judges its characters, and PasteText writes it, itself checking only the
 * start cell and the field lengths. The key functions touch no grid: they return a new cursor, and
 * PointsGridKey sets AppendPoint for the caller to act on.
 */
#include "piecewise/PointGridEdit.h"

#include <algorithm>
#include <cstddef>

#include "fileformat/HeaderFormat.h"
#include "text/Conversion.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

bool IsFieldSeparator(char ch) { return ch == '\t' || ch == ',' || ch == '\r' || ch == '\n'; }

bool IsKindLetter(char ch) { return ch == 'C' || ch == 'L' || ch == 'S'; }

// Appends a point row whose segment repeats the letter of the segment above it.
void AppendPointWithSegment(TPointGrid& grid) {
    grid.AppendPointRow();
    const std::string letter =
        grid.Segments.empty() ? std::string() : grid.Segments.back();
    grid.Segments.push_back(letter);
}

bool HasOverlongField(const std::string& text) {
    int length = 0;
    for (char ch : text) {
        if (IsFieldSeparator(ch)) {
            // Each separator restarts the count, so 120 characters in one field pass and the 121st
            // refuses the text.
            length = 0;
        } else if (++length > PasteFieldLimit) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string WithGridLineBreaks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while an existing "\r\n" stays as it is. A line feed at the
        // very start has nothing before it and gets its carriage return too.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

bool CheckPaste(const std::string& text, int c0) {
    if (c0 < gcX || c0 > gcSegment) return false;
    if (HasOverlongField(text)) return false;
    int column = c0;
    int fieldLength = 0;
    bool fieldHasPoint = false;
    auto newField = [&] {
        fieldLength = 0;
        fieldHasPoint = false;
    };
    for (char ch : text) {
        // The segment column has its own rules: a single kind letter per field, with the length
        // test refusing a second one.
        if (column == gcSegment) {
            if (ch == '\r') {
                // Only the carriage return goes back to the first pasted column. The line feed
                // after it is therefore judged under the rules of column c0.
                column = c0;
                newField();
            } else if (ch == '\n') {
                newField();
            } else if (ch == '\t' || ch == ',') {
                return false;  // nothing may follow the segment column
            } else if (IsKindLetter(ch) && fieldLength == 0) {
                ++fieldLength;
            } else {
                return false;
            }
            continue;
        }
        // A comma ends the field, so "1,5" is the two fields 1 and 5 and not a decimal number.
        if (ch == '\t' || ch == ',') {
            if (++column > gcSegment) return false;
            newField();
        } else if (ch == '\r') {
            column = c0;
            newField();
        } else if (ch == '\n') {
            newField();
        } else if (ch == '-') {
            // A point counts towards the length as well, so "-.5" passes and ".-5" does not.
            if (fieldLength != 0) return false;
            ++fieldLength;
        } else if (ch == '.') {
            if (fieldHasPoint) return false;
            fieldHasPoint = true;
            ++fieldLength;
        } else if (ch >= '0' && ch <= '9') {
            ++fieldLength;
        } else {
            return false;
        }
    }
    return true;
}

bool PasteText(TPointGrid& grid, const std::string& text, int r0, int c0) {
    // The header row and the label column are never pasted over.
    if (c0 < gcX || c0 > gcSegment || r0 < 1 || r0 >= grid.RowCount()) return false;
    // Tested before the first write, so that a refusal leaves the grid unchanged.
    if (HasOverlongField(text)) return false;
    int row = r0;
    int column = c0;
    std::string field;
    // Out-of-range targets are dropped by the setters: a letter on the last point's row, which
    // starts no segment, or a field past the segment column.
    auto writeField = [&] {
        if (field.empty()) return;
        if (column == gcSegment) {
            grid.SetSegment(row - 1, field);
        } else {
            grid.SetCell(column, row, field);
        }
        field.clear();
    };
    // Pasted at X of the last row, "1\t2\r\n3\t4\r\n" fills that row with 1 and 2 and appends one
    // row for 3 and 4. The closing line feed adds no empty point.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (!IsFieldSeparator(ch)) {
            field += ch;
            continue;
        }
        // Must come before row or column changes, because writeField stores to the current
        // position.
        writeField();
        if (ch == '\t' || ch == ',') {
            ++column;
        } else if (ch == '\r') {
            column = c0;
        } else if (i + 1 < text.size()) {  // a line feed with more text after it
            ++row;
            while (row >= grid.RowCount()) AppendPointWithSegment(grid);
        }
    }
    // Text copied from most editors has no line end after its last line.
    writeField();
    return true;
}

std::string CopyText(const TPointGrid& grid, int top, int left, int bottom, int right) {
    std::string text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // The last point starts no segment, so its segment cell is copied as empty text.
            text += c == gcSegment ? grid.Segment(r - 1) : grid.Cell(c, r);
            text += c == right ? '\r' : '\t';
        }
        text += '\n';
    }
    return text;
}

void InsertPointRow(TPointGrid& grid, int row) {
    if (grid.PointCount() < 1) return;
    // The clamp needs its upper bound to be at least 1, which the point count test above ensures.
    row = std::clamp(row, 1, grid.RowCount() - 1);
    if (grid.Segments.empty()) {
        grid.Segments.emplace_back();
    } else {
        // Inserting at row 3 duplicates segment 1, which ends at that row's point: C, L becomes C,
        // L, L.
        const std::size_t s = static_cast<std::size_t>(std::max(row - 2, 0));
        const std::string letter = grid.Segments[s];
        grid.Segments.insert(grid.Segments.begin() + static_cast<std::ptrdiff_t>(s), letter);
    }
    TPointGridRow added = grid.Rows[static_cast<std::size_t>(row)];
    // A copy on the same X would be refused (X must grow from point to point) until
    // the user typed another, so the new point goes halfway to its neighbour. The
    // first point has none before it: the new one goes after it, so the profile's
    // ends stay where they were.
    const int before = row > 1 ? row - 1 : row;
    const int at = row > 1 ? row : row + 1;
    // With a single point there is no row to meet halfway, so the copy keeps its X and goes to the
    // end.
    if (at < grid.RowCount()) {
        long double x0 = 0;
        long double x1 = 0;
        if (TryStrToReal(grid.Cell(gcX, before), x0) && TryStrToReal(grid.Cell(gcX, at), x1))
            added[gcX] = FormatGeneral(x0 / 2 + x1 / 2, 15, 0);
    }
    grid.Rows.insert(grid.Rows.begin() + at, added);
    // The new row still carries its source's label, and the rows after it have moved down by one.
    grid.RenumberFrom(std::min(row, at));
}

bool DeletePointRow(TPointGrid& grid, int row) {
    // The count includes the header, so 3 rows are the two points that must remain.
    if (grid.RowCount() <= 3 || row < 1 || row >= grid.RowCount()) return false;
    // Deleting row 3 removes segment 1, which led to it. The segment after it stays and now starts
    // at the point before.
    const int s = std::max(row - 2, 0);
    if (s < grid.SegmentCount()) grid.Segments.erase(grid.Segments.begin() + s);
    grid.Rows.erase(grid.Rows.begin() + row);
    grid.RenumberFrom(row);
    // Otherwise the row number stays and, if the current row was the deleted one, now names the
    // point that followed it.
    if (grid.CurrentRow >= grid.RowCount()) grid.CurrentRow = grid.RowCount() - 1;
    return true;
}

bool CanAppendPointFromLast(int pointCount) {
    // Adding 1 counts the header: 48 points make 49 rows and allow one more, 49 points make 50 and
    // do not.
    return pointCount >= 1 && pointCount + 1 < PointGridKeyboardRowLimit;
}

bool AppendPointFromLast(TPointGrid& grid) {
    if (!CanAppendPointFromLast(grid.PointCount())) return false;
    // A copy, because appending may reallocate Rows and would leave a reference dangling.
    const TPointGridRow last = grid.Rows.back();
    AppendPointWithSegment(grid);
    TPointGridRow& added = grid.Rows.back();
    added[gcX] = last[gcX];
    added[gcY] = last[gcY];
    added[gcForce] = last[gcForce];
    return true;
}

int SegmentRowOf(int row) { return row > 1 ? row - 2 : 0; }

namespace {

// The points grid's cursor moves only onto an existing point; moving it takes the
// segment grid's row along, except while the segment grid handles the key.
void MovePoints(TGridCursor& at, int column, int row, int pointCount, bool segmentFollows) {
    // An invalid row drops the whole move, the column included.
    if (row < 1 || row > pointCount) return;
    at.Column = column;
    at.Row = row;
    if (segmentFollows) at.Segment = SegmentRowOf(row);
}

// The segment grid's row is set only to a segment that exists.
void MoveSegment(TGridCursor& at, int s, int pointCount) {
    if (s >= 0 && s < pointCount - 1) at.Segment = s;
}

}  // namespace

TGridKeyMove PointsGridKey(const TGridCursor& from, TGridKey key, int pointCount) {
    TGridKeyMove move{from};
    TGridCursor& at = move.Cursor;
    const int c = from.Column;
    const int r = from.Row;
    switch (key) {
        case TGridKey::Left:
            // Moves the focus to the segment ending at this point; the points cursor keeps its
            // cell. On the first row Left does nothing in the X column.
            if (c == gcX && r > 1) {
                MoveSegment(at, r - 2, pointCount);
                at.InSegments = true;
            } else if (c > gcX) {
                MovePoints(at, c - 1, r, pointCount, true);
            }
            break;
        case TGridKey::Up:
            // On row 1 MovePoints refuses row 0, so this call alone sets the segment row to 0.
            // From lower rows both calls agree: row 4 leads to segment 1 either way.
            MoveSegment(at, r > 2 ? r - 3 : 0, pointCount);
            MovePoints(at, c, r - 1, pointCount, true);
            break;
        case TGridKey::Right:
            if (c == gcSpeed) {
                if (r == 1) {
                    MovePoints(at, gcX, 2, pointCount, true);
                } else {
                    // The segment that starts here, beside the Speed cell.
                    MovePoints(at, gcForce, r, pointCount, true);
                    at.InSegments = true;
                }
            } else if (c < gcSpeed) {
                MovePoints(at, c + 1, r, pointCount, true);
            }
            break;
        case TGridKey::Down:
            move.AppendPoint = r == pointCount && CanAppendPointFromLast(pointCount);
            // Raised so that the range checks below accept the new row: Down on point 3 of 3
            // counts 4, then moves to row 4 and segment 2.
            if (move.AppendPoint) ++pointCount;
            MoveSegment(at, r - 1, pointCount);
            MovePoints(at, c, r + 1, pointCount, true);
            break;
        case TGridKey::Enter: break;
    }
    return move;
}

TGridCursor SegmentGridKey(const TGridCursor& from, TGridKey key, int pointCount) {
    TGridCursor at = from;
    const int s = from.Segment;
    const int last = pointCount - 2;
    switch (key) {
        case TGridKey::Left:
            // Row s + 1 is the point where segment s starts. The segment row must not follow here,
            // as it would slip to s - 1.
            MovePoints(at, gcSpeed, s + 1, pointCount, false);
            at.InSegments = false;
            break;
        case TGridKey::Up:
            MovePoints(at, at.Column, s + 1, pointCount, false);
            if (s > 0) MoveSegment(at, s - 1, pointCount);
            break;
        case TGridKey::Right:
            if (from.Row == 1) {
                MovePoints(at, at.Column, 2, pointCount, false);
            } else if (s < last) {
                // Goes on to the next line: row s + 3 is the point that ends segment s + 1.
                MovePoints(at, gcX, s + 3, pointCount, false);
                at.InSegments = false;
            }
            break;
        case TGridKey::Down:
            if (s < last) {
                // Keeps the cursors paired as SegmentRowOf pairs them: Down from segment 1 gives
                // row 4 and segment 2.
                MovePoints(at, at.Column, s + 3, pointCount, false);
                MoveSegment(at, s + 1, pointCount);
            }
            break;
        case TGridKey::Enter: break;
    }
    return at;
}

bool IsSegmentCellText(const std::string& text) { return text.empty() || SegmentKindOf(text) != skNone; }

std::string NextSegmentLetter(const std::string& startText) {
    if (startText == "C") return "S";
    if (startText == "S") return "L";
    // An empty cell or another kind's letter enters the cycle at C, and further spaces then stay
    // within C, S and L.
    return "C";
}

}  // namespace pravix
