// A drawing saved as a PNG or an SVG picture, whole or not at all.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace pravix {

// A name ending in ".svg" (in any case) gets an SVG picture.
bool IsSvgName(const QString& fileName);

// Draws on black at the given size and writes the picture through a temporary
// file that replaces the target only once it is complete; false when it could not
// be written, and the target is then as it was.
bool WritePictureFile(const QString& fileName, QSize size, const std::function<void(QPainter&)>& draw);

}  // namespace pravix
