// Drawing as the graphs need it: pen, brush, lines, filled rectangles and text in a
// font that may be turned by 90 degrees. The window draws with QPainter, tests record.
#pragma once

#include <cstdint>
#include <string>

namespace pravix {

// 24-bit colour, 00BBGGRR (the same alias as the curve contract's).
using TColor = std::uint32_t;

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom lie just outside the rectangle, as with every paint box.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFont {
    std::string Name = "Arial";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = 0xFFFFFF;
    // Tenths of a degree counter-clockwise; 900 reads upwards from the text position.
    int Orientation = 0;
    friend bool operator==(const TFont&, const TFont&) = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void SetPenColor(TColor colour) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetBrushColor(TColor colour) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // Fills with the brush; the right column and bottom row are left out.
    virtual void FillRect(const TRect& rect) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line in the pen colour from the pen position; the pen then stays at (x, y).
    virtual void LineTo(int x, int y) = 0;
    // (x, y) is the text's top-left corner before any turn; the background of the
    // text takes the brush colour.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Measured in the current font, unturned.
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
};

}  // namespace pravix
