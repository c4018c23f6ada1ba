/*
 * Turns rows of comma-separated text into the numbered points of a piecewise sector. ReadPointsCsv
 * goes through the text once, cutting each row into views of the caller's text, so fields are not
 * copied except for messages. The first bad row ends the reading with an error and no points.
 * MakePiecewiseSector checks nothing itself, so a result's Ok() has to be looked at before its
 * points are passed on.
 */
#include "document/PointImport.h"

#include <cctype>
#include <utility>

#include "fileformat/HeaderFormat.h"
#include "text/Conversion.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Rows are split at '\n', so a CRLF row still ends in '\r'; dropping it here also makes a lone
    // "\r" count as blank.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Spreadsheets may quote every field; the text between the quotes is the field.
std::string_view Unquoted(std::string_view s) {
    // Without the size test a lone quote would match as both ends and pass for an empty field.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return Trimmed(s.substr(1, s.size() - 2));
    return s;
}

bool ReadNumber(std::string_view field, long double& value) {
    return ReadReal(field, TNumberGrammar{{}, true}, value);
}

// The field as the message quotes it: long rows are cut, control characters shown.
std::string Quoted(std::string_view field) {
    std::string text(field.substr(0, 40));
    if (field.size() > 40) text += "...";
    return "\"" + ControlCharactersShown(text) + "\"";
}

}  // namespace

int ImportKindOf(std::string_view letter) {
    if (letter.size() != 1) return -1;
    const int kind = SegmentKindOf(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])))));
    return kind == skNone ? -1 : kind;
}

TPointImport ReadPointsCsv(std::string_view text, int defaultKind) {
    TPointImport result;
    // Moves `result` out, so each use must return at once.
    auto refuse = [&](int line, std::string why) {
        result.ErrorLine = line;
        result.Error = "line " + FormatInteger(line) + ": " + std::move(why);
        result.Points.Clear();
        return std::move(result);
    };
    // A byte order mark some spreadsheets write before the first field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool first = true;
    int line = 0;
    int count = 0;
    long double lastX = 0;
    std::string_view fields[5];
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view row = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (row.empty()) continue;
        std::size_t n = 0;
        // A fifth field is stored only to bring n to 5, which is refused below; the break keeps a
        // longer row from writing past the array.
        for (std::size_t start = 0;;) {
            const std::size_t comma = row.find(',', start);
            if (n == 5) break;
            const std::size_t length = comma == std::string_view::npos ? row.npos : comma - start;
            fields[n++] = Unquoted(Trimmed(row.substr(start, length)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // Cleared before X is read, so only the first row that isn't blank can be a header; it is
        // skipped before its fields are counted.
        const bool header = first;
        first = false;
        TPointNode p;
        if (!ReadNumber(fields[0], p.X)) {
            if (header) continue;
            return refuse(line, "X " + Quoted(fields[0]) + " is not a number");
        }
        if (n > 4) return refuse(line, "more than four fields (X, Y, Force, Kind)");
        if (n < 2) return refuse(line, "a row needs X and Y");
        if (!ReadNumber(fields[1], p.Y))
            return refuse(line, "Y " + Quoted(fields[1]) + " is not a number");
        p.SegmentKind = defaultKind;
        // A third field that is a kind letter leaves the force unset.
        std::size_t kindField = n;
        if (n >= 3) {
            // "10, 20, c" gives kindField 2 and no force; "10, 20, 5" leaves kindField at n, so
            // the default kind stands; "10, 20, , S" takes its kind from field 3, the force unset.
            if (n == 3 && ImportKindOf(fields[2]) >= 0) {
                kindField = 2;
            } else if (!fields[2].empty()) {
                if (!ReadNumber(fields[2], p.Force))
                    return refuse(line, "Force " + Quoted(fields[2]) + " is not a number");
                p.ForceSet = true;
            }
            if (n == 4) kindField = 3;
        }
        if (kindField < n && !fields[kindField].empty()) {
            const int kind = ImportKindOf(fields[kindField]);
            if (kind < 0)
                return refuse(line, "Kind " + Quoted(fields[kindField]) + " is not a segment letter (" + SegmentLettersText + ")");
            p.SegmentKind = kind;
        }
        // Equal X values are refused too. The count test lets the first X be zero or negative, as
        // lastX holds no row's value yet.
        if (count > 0 && !(p.X > lastX))
            return refuse(line, "X " + FormatGeneral(p.X, 15, 0) +
                                    " is not greater than the previous row's");
        lastX = p.X;
        p.Index = count++;
        result.Points.Append(p);
    }
    // No single row is at fault, so ErrorLine stays 0 and Error alone makes Ok() false.
    if (count < 2) {
        result.Error = "a piecewise sector needs at least two points; the file has " +
                       FormatInteger(count);
        result.Points.Clear();
    }
    return result;
}

void MakePiecewiseSector(TSector& sector, TPointList points) {
    // Defaults go first, so that they cannot undo the class and points set next.
    SetSectorDefaults(sector);
    sector.ProfileClass = pcPiecewise;
    sector.Points = std::move(points);
    int index = 0;
    for (TPointNode* p = sector.Points; p; p = p->Next) p->Index = index++;
}

}  // namespace pravix
