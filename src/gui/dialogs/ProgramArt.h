// The program's own pictures: the splash picture and the program icon.
#pragma once

#include <QImage>

namespace pravix {

constexpr int SplashWidth = 480;
constexpr int SplashHeight = 320;

// The program's name over a cam profile rendered from the sine law.
QImage DrawSplashPicture();
// A square icon of the given size: a rise-dwell-return cam curve.
QImage DrawProgramIcon(int size);

}  // namespace pravix
