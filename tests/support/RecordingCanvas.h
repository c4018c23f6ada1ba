// A canvas for tests: records every fill, line and text with the state it was
// drawn in, and measures text with fixed metrics so positions are predictable.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace pravix {

// Readable failures for the canvas's value types.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << "," << p.Y << ")"; }

}  // namespace pravix

namespace pravix::testing {

// Equality compares the pen colour as well as the four coordinates, so an expected line must name
// the colour it was drawn in.
struct TLineRecord {
    int X1, Y1, X2, Y2;
    TColor Pen;
    friend bool operator==(const TLineRecord&, const TLineRecord&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TLineRecord& l) {
        // The switch to hex outlasts this call on the stream, so dec is put back; otherwise
        // coordinates printed after it would come out in hex too.
        return os << "(" << l.X1 << "," << l.Y1 << ")-(" << l.X2 << "," << l.Y2 << ") pen "
                  << std::hex << l.Pen << std::dec;
    }
};

struct TTextRecord {
    int X, Y;
    std::string Text;
    TFont Font;
};

struct TFillRecord {
    TRect Rect;
    TColor Brush;
};

// The setters only change the current state. Each drawing call copies what it needs of that state
// into its record, so a later change of pen, brush or font leaves earlier records as they were.
class TRecordingCanvas : public TCanvas {
public:
    int CharWidth = 6;
    int LineHeight = 13;

    std::vector<TFillRecord> Fills;
    std::vector<TLineRecord> Lines;
    std::vector<TTextRecord> Texts;
    // Holds the last width set; line records do not carry it.
    int PenWidth = 0;

    void SetPenColor(TColor c) override { Pen = c; }
    void SetPenWidth(int w) override { PenWidth = w; }
    void SetBrushColor(TColor c) override { Brush = c; }
    void SetFont(const TFont& f) override { Font = f; }
    void FillRect(const TRect& r) override { Fills.push_back({r, Brush}); }
    void MoveTo(int x, int y) override { At = {x, y}; }
    void LineTo(int x, int y) override {
        Lines.push_back({At.X, At.Y, x, y, Pen});
        // The end becomes the next start, so MoveTo(0,0), LineTo(5,0), LineTo(5,9) records
        // (0,0)-(5,0) and (5,0)-(5,9).
        At = {x, y};
    }
    void TextOut(int x, int y, const std::string& t) override { Texts.push_back({x, y, t, Font}); }
    // Counts bytes, not glyphs: "abc" is 18 wide at the default CharWidth, and a character stored
    // in two bytes counts twice.
    int TextWidth(const std::string& t) override { return CharWidth * static_cast<int>(t.size()); }
    int TextHeight(const std::string&) override { return LineHeight; }

    std::vector<TLineRecord> LinesIn(TColor pen) const {
        std::vector<TLineRecord> out;
        for (const auto& l : Lines)
            if (l.Pen == pen) out.push_back(l);
        return out;
    }
    // Gives the first match in drawing order, or null. The pointer leads into Texts, so a later
    // TextOut may leave it dangling.
    const TTextRecord* FindText(const std::string& t, int orientation) const {
        for (const auto& r : Texts)
            if (r.Text == t && r.Font.Orientation == orientation) return &r;
        return nullptr;
    }

private:
    TColor Pen = 0;
    TColor Brush = 0;
    TFont Font;
    TPoint At;
};

}  // namespace pravix::testing
