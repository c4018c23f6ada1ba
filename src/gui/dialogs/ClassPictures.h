// The small pictures of the curve classes: each law's own curve with the
// parameters of a new sector, so a picture never drifts from what the class does.
#pragma once

#include <QImage>
#include <QPixmap>

#include "model/Derivative.h"

namespace pravix {

constexpr int ClassPictureWidth = 81;
constexpr int ClassPictureHeight = 46;

// The curve of class classIndex (0..6) for derivative order 0 (position),
// 1 (speed) or 2 (acceleration), 81 x 46 pixels. An unknown class or order, or a
// law that fails to evaluate, gives the picture's frame with a flat line.
QImage DrawClassPicture(int classIndex, TDerivative order);
QPixmap ClassPicture(int classIndex, TDerivative order);

}  // namespace pravix
