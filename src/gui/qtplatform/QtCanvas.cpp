/*
 * Draws through a QPainter that it borrows, keeping the pen, brush, font and current point itself.
 * Pen changes reach the painter at once through ApplyPen, while brush colour, font and text turn
 * are only kept and take effect at the next fill or text. MoveTo sets the point that LineTo starts
 * from, and each LineTo leaves that point at its own end, so a polyline is one MoveTo and a run of
 * LineTo calls.
 */
#include "qtplatform/QtCanvas.h"

#include <QFontMetrics>
#include <QString>

namespace pravix {

// Red sits in the lowest byte: 0x0000FF gives red 255, green 0 and blue 0.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

// Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, where
// plain division would give 10.
int TQtCanvas::PixelsOfPoints(int points) { return (points * 96 + 36) / 72; }

TQtCanvas::TQtCanvas(QPainter& painter) : Painter(painter) {
    // Pixel-exact lines: no smoothing, so a line ends on the pixel it is drawn to.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyPen();
}

void TQtCanvas::ApplyPen() {
    QPen pen(PenColour);
    pen.setWidth(PenWidth <= 1 ? 0 : PenWidth);  // 0: the cosmetic one-pixel pen
    pen.setCapStyle(Qt::FlatCap);
    Painter.setPen(pen);
}

void TQtCanvas::SetPenColor(TColor c) {
    PenColour = ToQColor(c);
    ApplyPen();
}

void TQtCanvas::SetPenWidth(int w) {
    PenWidth = w;
    ApplyPen();
}

void TQtCanvas::SetBrushColor(TColor c) { BrushColour = ToQColor(c); }

void TQtCanvas::SetFont(const TFont& f) {
    Font = QFont(QString::fromStdString(f.Name));
    Font.setPixelSize(PixelsOfPoints(f.Size));
    Font.setBold(f.Bold);
    FontColour = ToQColor(f.Color);
    Orientation = f.Orientation;
}

void TQtCanvas::FillRect(const TRect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    Painter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), BrushColour);
}

void TQtCanvas::MoveTo(int x, int y) { At = QPoint(x, y); }

void TQtCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    Painter.drawLine(At, to);
    At = to;
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
    const QString s = QString::fromStdString(text);
    const QFontMetrics m(Font);
    // Save and restore confine the shift, the turn and the text colour to this call; with the box
    // at (0, 0) after the shift, the text turns about (x, y).
    Painter.save();
    Painter.setFont(Font);
    Painter.translate(x, y);
    // Turned counter-clockwise: Qt turns clockwise on a screen whose y runs down.
    if (Orientation != 0) Painter.rotate(-Orientation / 10.0);
    const QRect box(0, 0, m.horizontalAdvance(s), m.height());
    Painter.fillRect(box, BrushColour);
    Painter.setPen(FontColour);
    Painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    Painter.restore();
    ApplyPen();
}

int TQtCanvas::TextWidth(const std::string& text) {
    return QFontMetrics(Font).horizontalAdvance(QString::fromStdString(text));
}

int TQtCanvas::TextHeight(const std::string&) { return QFontMetrics(Font).height(); }

}  // namespace pravix
