// The graphs' canvas on a QPainter: a widget while painting, or an image.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>

#include "platform/Canvas.h"

namespace pravix {

// 00BBGGRR to Qt and back.
QColor ToQColor(TColor colour);
TColor FromQColor(const QColor& colour);

class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPainter& painter);

    void SetPenColor(TColor colour) override;
    void SetPenWidth(int width) override;
    void SetBrushColor(TColor colour) override;
    void SetFont(const TFont& font) override;
    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

    // A point size in pixels as a 96-dpi screen has it (8 points are 11 pixels),
    // so the graphs look the same on every screen and in every picture.
    static int PixelsOfPoints(int points);

private:
    void ApplyPen();
    QPainter& Painter;
    QColor PenColour = Qt::black;
    int PenWidth = 1;
    QColor BrushColour = Qt::white;
    QFont Font;
    int Orientation = 0;
    QColor FontColour = Qt::white;
    QPoint At;
};

}  // namespace pravix
