#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "platform/SettingsStore.h"
#include "qtplatform/QtCanvas.h"
#include "views/FigureSweeps.h"
#include "views/ProfilePictures.h"

using namespace pravix;

namespace {

// A profile too long for a paint to wait for: the window sweeps it off its own
// thread after the Apply and paints once the sweeps are there.
class SweepsAheadTest : public ::testing::Test {
protected:
    TMemorySettingsStore settings;
    TSilentPrompts prompts;
    std::unique_ptr<TCAM> window;

    void SetUp() override {
        settings.WriteFlag(settings::SplashScreen, false);
        settings.WriteFlag(settings::Hint, false);
        window = std::make_unique<TCAM>(settings, &prompts);
        Controls(*window).ProfileBox->setFixedSize(345, 293);
        Controls(*window).CompleteProfileBox->setFixedSize(649, 125);
        TSectors& s = window->Document().Profile.Sectors;
        const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed, pcOffsetSinSpeedConst};
        s.Current->TableLength = 60000;
        for (int i = 1; i < 12; ++i) {
            s.InsertSectorAfter();
            s.Current->ProfileClass = classes[i % 6];
            s.Current->TableLength = 60000 + 1000 * i;
            s.Current->MoveDistance = 50 + i;
        }
        Controls(*window).pcProfilePages->setCurrentIndex(1);
        // Nothing is swept before the test says so.
        Controls(*window).Views->SweepsAhead().Hold(true);
        window->resize(1100, 900);
        window->show();
        QApplication::processEvents();
    }
    QImage Grab(TPaintBox* box) { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the box shows once everything is there: the picture drawn afresh.
    QImage Expected(TPaintBox* box, bool profile) {
        QImage image(box->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        if (profile)
            Controls(*window).Views->PaintProfile(painter, box->size());
        else
            Controls(*window).Views->PaintSector(painter, box->size());
        return image;
    }
    static int PixelsOf(const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    }
};

TEST_F(SweepsAheadTest, TheBoxesSayTheyAreSamplingAndPaintTheProfileWhenTheSweepsArrive) {
    TFigureSweeps& ahead = Controls(*window).Views->SweepsAhead();
    TPaintBox* profile = Controls(*window).CompleteProfileBox;
    TPaintBox* sector = Controls(*window).ProfileBox;
    window->btnApplyClick();
    const QImage waiting = Grab(profile);
    // Black with the notice in white: no axis (blue), no slice (green).
    EXPECT_EQ(PixelsOf(waiting, QColor(0, 0, 255)), 0);
    EXPECT_EQ(PixelsOf(waiting, QColor(0, 128, 0)), 0);
    EXPECT_GT(PixelsOf(waiting, QColor(255, 255, 255)), 20);
    EXPECT_EQ(PixelsOf(Grab(sector), QColor(0, 0, 255)), 0);

    ahead.Hold(false);
    ahead.WaitUntilIdle();
    window->Document().Report();
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
    EXPECT_EQ(Grab(profile), Expected(profile, true));
    EXPECT_EQ(Grab(sector), Expected(sector, false));
    EXPECT_GT(PixelsOf(Grab(profile), QColor(0, 128, 0)), 100);
}

// An edit of one short sector is swept while the Apply's paint waits for it: no
// notice comes between the two pictures.
TEST_F(SweepsAheadTest, AnApplyOfOneEditedSectorPaintsAtOnce) {
    TFigureSweeps& ahead = Controls(*window).Views->SweepsAhead();
    ahead.Hold(false);
    window->btnApplyClick();
    ahead.WaitUntilIdle();
    window->Document().Report();
    QApplication::processEvents();
    TSectors& sectors = window->Document().Profile.Sectors;
    sectors.MoveTo(1);
    ASSERT_LE(sectors.Current->TableLength, TFigureSweeps::SmallWork);
    sectors.Current->MoveDistance += 5;
    window->btnApplyClick();
    for (TPaintBox* box : {Controls(*window).CompleteProfileBox, Controls(*window).ProfileBox}) {
        const QImage drawn = Grab(box);
        EXPECT_GT(PixelsOf(drawn, QColor(0, 0, 255)), 100) << "the axes, not the notice";
    }
    ahead.WaitUntilIdle();
}

}  // namespace
