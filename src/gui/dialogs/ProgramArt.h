// The program's own pictures: the splash picture and the program icon.
#pragma once

#include <QImage>

namespace pravix {

constexpr int SplashWidth = 480;
constexpr int SplashHeight = 320;

// The program's name over a cam profile rendered from the sine law.
QImage DrawSplashPicture();
// The program icon (a cam disc before its rise curve) as a square of the given size.
QImage DrawProgramIcon(int size);

}  // namespace pravix
