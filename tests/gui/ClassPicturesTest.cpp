#include <QImage>
#include <gtest/gtest.h>

#include "dialogs/ClassPictures.h"
#include "model/Sector.h"

using namespace pravix;

namespace {

// Rows of the picture's inner area that hold curve pixels in column x.
bool HasCurveNear(const QImage& image, int x, int yFrom, int yTo) {
    for (int y = yFrom; y <= yTo; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 150 || c.green() > 150) return true;
    }
    return false;
}

}  // namespace

TEST(ClassPictures, EveryClassAndOrderHasThePictureSize) {
    for (int c = 0; c < ProfileClassCount; ++c)
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
            const QImage image = DrawClassPicture(c, order);
            EXPECT_EQ(image.size(), QSize(ClassPictureWidth, ClassPictureHeight)) << c << "/" << order;
        }
}

// The sine position rises from the bottom left to the top right; its speed is a
// hump that is back at zero at both ends and peaks in the middle.
TEST(ClassPictures, SinePicturesFollowTheLaw) {
    const QImage position = DrawClassPicture(pcSin, TDerivative::Position);
    const QImage speed = DrawClassPicture(pcSin, TDerivative::Speed);
    const int bottom = ClassPictureHeight - 1;
    EXPECT_TRUE(HasCurveNear(position, 5, bottom - 8, bottom - 1));
    EXPECT_TRUE(HasCurveNear(position, ClassPictureWidth - 6, 1, 8));
    EXPECT_FALSE(HasCurveNear(position, ClassPictureWidth - 6, bottom - 8, bottom - 1));
    EXPECT_TRUE(HasCurveNear(speed, ClassPictureWidth / 2, 1, 8));
    EXPECT_TRUE(HasCurveNear(speed, 5, bottom - 8, bottom - 1));
    EXPECT_NE(position, speed);
}

TEST(ClassPictures, UnknownClassOrOrderGivesAFlatPicture) {
    const QImage flat = DrawClassPicture(-1, TDerivative::Position);
    EXPECT_EQ(flat, DrawClassPicture(ProfileClassCount, TDerivative::Position));
    EXPECT_EQ(flat, DrawClassPicture(pcSin, TDerivative::Jerk));
    EXPECT_NE(flat, DrawClassPicture(pcSin, TDerivative::Position));
}

// The piecewise picture is a dwell, a modified sine rise and a dwell: flat at the
// bottom on the left, flat at the top on the right, its speed 0 on both dwells.
TEST(ClassPictures, PiecewisePictureShowsALawBetweenDwells) {
    const QImage position = DrawClassPicture(pcPiecewise, TDerivative::Position);
    const QImage speed = DrawClassPicture(pcPiecewise, TDerivative::Speed);
    const int bottom = ClassPictureHeight - 1, w = ClassPictureWidth;
    for (int x : {5, w / 8}) {
        EXPECT_TRUE(HasCurveNear(position, x, bottom - 8, bottom - 1)) << x;
        EXPECT_TRUE(HasCurveNear(position, w - 1 - x, 1, 8)) << x;
        EXPECT_TRUE(HasCurveNear(speed, x, bottom - 8, bottom - 1)) << x;
        EXPECT_TRUE(HasCurveNear(speed, w - 1 - x, bottom - 8, bottom - 1)) << x;
    }
    EXPECT_FALSE(HasCurveNear(position, w / 2, bottom - 8, bottom - 1));
    EXPECT_FALSE(HasCurveNear(position, w / 2, 1, 8));
    EXPECT_TRUE(HasCurveNear(speed, w / 2, 1, 8));
}
