// A drawing saved as a PNG or an SVG picture, whole or not at all.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace pravix {

// A name ending in ".svg" (in any case) gets an SVG picture.
bool IsSvgName(const QString& fileName);

// Draws on black at the given size and saves the picture as program files are
// saved (TFileSave: written, flushed and synced in full before it replaces the
// target). Throws TFileError with the reason when it cannot be drawn or written;
// the target is then as it was and no temporary file stays.
void WritePictureFile(const QString& fileName, QSize size, const std::function<void(QPainter&)>& draw);

}  // namespace pravix
