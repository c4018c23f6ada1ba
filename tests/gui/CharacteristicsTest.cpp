#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <memory>
#include <numbers>

#include "support/CAMTestAccess.h"
#include "app/CharacteristicsPage.h"
#include "views/ProfilePictures.h"
#include "app/PaintBox.h"
#include "platform/SettingsStore.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

class CharacteristicsTest : public ::testing::Test {
protected:
    TMemorySettingsStore settings;
    pravix::testing::TRecordingPrompts prompts;
    std::unique_ptr<TCAM> window;

    void Open(const char* fixture) {
        window = std::make_unique<TCAM>(settings, &prompts);
        Controls(*window).ProfileBox->setFixedSize(345, 293);
        Controls(*window).CompleteProfileBox->setFixedSize(649, 125);
        window->resize(1100, 900);
        window->show();
        ASSERT_TRUE(window->OpenFile(QStringLiteral(PRAVIX_FIXTURES "/") + fixture));
        QApplication::processEvents();
    }
    // Opens the fixture with the page on screen.
    void OpenOnPage(const char* fixture) {
        Open(fixture);
        Controls(*window).pcProfilePages->setCurrentWidget(&Page());
        QApplication::processEvents();
    }
    TCharacteristicsPage& Page() { return *Controls(*window).tsCharacteristics; }
    QString Value(int row, int column) { return Page().Values->item(row, column)->text(); }
    QImage Profile(TDerivative order) {
        Controls(*window).tbProfile->setCurrentIndex(Index(order));
        return Controls(*window).CompleteProfileBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The columns of the red pixels, -1 -1 for none.
    static std::pair<int, int> RedColumns(const QImage& image) {
        std::pair<int, int> span{-1, -1};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                    if (span.first < 0 || x < span.first) span.first = x;
                    span.second = std::max(span.second, x);
                }
        return span;
    }
};

}  // namespace

// A sine sector followed by one on a base speed of 0.5 per table point: one row
// each, one for the profile, the current one highlighted, and the speed step red.
TEST_F(CharacteristicsTest, PageShowsTheSectorsAndTheMarkedJoint) {
    OpenOnPage("speed-step.BAS");
    QTableWidget& values = *Page().Values;
    ASSERT_EQ(values.rowCount(), 3);
    EXPECT_EQ(Value(0, 0), "1");
    EXPECT_EQ(Value(0, 1), "SinCurve");
    EXPECT_EQ(Value(0, 2), "100");                // span: 101 table points, 100 apart
    EXPECT_EQ(Value(0, 4), "100");                // end
    EXPECT_EQ(Value(0, 7), "2 per table point");  // speed max, 2 x 100 / 100
    EXPECT_EQ(Value(0, 8), "50");                 // at the middle table point
    EXPECT_EQ(Value(1, 3), "100");                // chained start of sector 2
    EXPECT_EQ(Value(1, 5), "0.5 per table point");
    EXPECT_EQ(Value(2, 0), "Profile");
    EXPECT_EQ(Value(2, 4), "250");
    EXPECT_EQ(Value(2, 8), "50 (sector 2)");
    const auto highlighted = [&](int row) { return values.item(row, 3)->background().style() != Qt::NoBrush; };
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(highlighted(1));

    QTableWidget& joints = *Page().Joints;
    ASSERT_EQ(joints.rowCount(), 1);
    EXPECT_EQ(joints.item(0, 0)->text(), "1|2");
    EXPECT_EQ(joints.item(0, 3)->text(), "0.5");
    EXPECT_EQ(joints.item(0, 3)->foreground().color(), QColor(Qt::red));
    for (TDerivative order : {TDerivative::Position, TDerivative::Acceleration, TDerivative::Jerk})
        EXPECT_NE(joints.item(0, 2 + Index(order))->foreground().color(), QColor(Qt::red)) << order;
    EXPECT_EQ(joints.item(0, 6)->text(), "per table point");

    // The next Apply, with sector 2 current, moves the highlight.
    window->NextClick();
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
}

// The example cycle's four segments, each with its law, Cv, Ca, Cj and its
// largest values where they are met.
TEST_F(CharacteristicsTest, PageShowsEachSegmentsLaw) {
    OpenOnPage("../../examples/dwell-rise-dwell-return.BAS");
    QTableWidget& segments = *Page().Segments;
    ASSERT_EQ(segments.rowCount(), 4);
    const auto cell = [&](int row, int column) { return segments.item(row, column)->text(); };
    EXPECT_EQ(cell(0, 1), "D 0-1");
    EXPECT_EQ(cell(0, 2), "dwell");
    EXPECT_EQ(cell(1, 2), "modified sine");
    EXPECT_EQ(cell(1, 3), "1.7596");
    EXPECT_EQ(cell(1, 5), "69.4664");
    EXPECT_EQ(cell(3, 2), "modified trapezoid");
    EXPECT_EQ(cell(3, 6), "1.66667 per table point");  // 2 x 100 / 120
    EXPECT_EQ(cell(3, 7), "300");
}

// Filled only while on screen: an Apply behind another page leaves the tables as
// they were until the page is shown.
TEST_F(CharacteristicsTest, PageIsFilledOnlyWhenShown) {
    Open("speed-step.BAS");
    EXPECT_EQ(Page().Values->rowCount(), 0);
    Controls(*window).pcProfilePages->setCurrentWidget(&Page());
    QApplication::processEvents();
    EXPECT_EQ(Page().Values->rowCount(), 3);
    Controls(*window).pcProfilePages->setCurrentWidget(Controls(*window).tsProgramList);
    ASSERT_TRUE(window->OpenFile(QStringLiteral(PRAVIX_FIXTURES "/mixed.BAS")));
    EXPECT_EQ(Page().Values->rowCount(), 3);  // still speed-step's two sectors and the profile
    Controls(*window).pcProfilePages->setCurrentWidget(&Page());
    QApplication::processEvents();
    EXPECT_EQ(Page().Values->rowCount(), 4);
}

// The red marks sit at the joint of sectors 1 and 2 (x = 649 x 101 / 202) and only
// in the order that jumps; a profile that joins smoothly has none; a tolerance
// above the jump takes the mark away, on the profile and on the page.
TEST_F(CharacteristicsTest, MarksOnlyAtJointsThatJumpInThePlottedOrder) {
    Open("speed-step.BAS");
    Controls(*window).pcProfilePages->setCurrentWidget(Controls(*window).tsProfile);
    QApplication::processEvents();
    const auto speed = RedColumns(Profile(TDerivative::Speed));
    EXPECT_GE(speed.first, 324 - JointMarkRadius);
    EXPECT_LE(speed.second, 325 + JointMarkRadius);
    EXPECT_GE(speed.second, speed.first);
    for (TDerivative order : {TDerivative::Position, TDerivative::Acceleration, TDerivative::Jerk}) EXPECT_EQ(RedColumns(Profile(order)).first, -1) << order;

    window->ShowOptions = [](const TOptionValues& v) -> std::optional<TOptionValues> {
        EXPECT_EQ(v.JumpTolerance, DefaultJumpTolerance);
        return TOptionValues{v.InitialTableValue, 0.5L};  // 0.5 x 2.5 is above the step
    };
    window->Options1Click();
    EXPECT_EQ(RedColumns(Profile(TDerivative::Speed)).first, -1);
    Controls(*window).pcProfilePages->setCurrentWidget(&Page());
    QApplication::processEvents();
    EXPECT_NE(Page().Joints->item(0, 3)->foreground().color(), QColor(Qt::red));

    Open("smooth.BAS");
    Controls(*window).pcProfilePages->setCurrentWidget(Controls(*window).tsProfile);
    QApplication::processEvents();
    for (TDerivative order : AllDerivatives) EXPECT_EQ(RedColumns(Profile(order)).first, -1) << order;
}

// The fourth tab plots the sine law's exact third derivative, 4 pi^2 D cos(2 pi x)
// per normalised x, on the scale of its extremes; the complete profile follows.
TEST_F(CharacteristicsTest, JerkTabDrawsTheJerkShape) {
    Open("speed-step.BAS");
    ASSERT_EQ(Controls(*window).tbProfile->count(), 4);
    EXPECT_EQ(Controls(*window).tbProfile->tabText(3), "Jerk");
    Controls(*window).tbProfile->setCurrentIndex(3);
    EXPECT_EQ(window->View.Tab, TViewTab::Jerk);
    const QImage sector = Controls(*window).ProfileBox->grab().toImage();
    const long double top = 4 * std::numbers::pi_v<long double> * std::numbers::pi_v<long double> * 100;
    const long double k = (293 - 80) / (2 * top);
    for (int i : {0, 10, 25, 40, 50, 75, 90, 100}) {
        const long double x = i / 100.0L;
        const long double v = top * std::cos(2 * std::numbers::pi_v<long double> * x);
        const int px = static_cast<int>(std::lround(40 + 265 * x));
        const int py = static_cast<int>(std::lround(40 + k * (top - v)));
        bool white = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                white = white || sector.pixelColor(px + dx, py + dy) == QColor(Qt::white);
        EXPECT_TRUE(white) << "sample " << i << " at " << px << "," << py;
    }
    // Both sectors share the jerk's range: each slice's curve is at its top where
    // the slice starts and at its bottom in its middle.
    Controls(*window).pcProfilePages->setCurrentWidget(Controls(*window).tsProfile);
    QApplication::processEvents();
    const QImage profile = Profile(TDerivative::Jerk);
    EXPECT_EQ(profile.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(profile.pixelColor(162, 124), QColor(Qt::white));
    EXPECT_EQ(profile.pixelColor(486, 124), QColor(0, 128, 0));
}

// The degree cycle: the page gives the figures check gives, per degree and per
// second; a change of the units is one step to undo and leaves the profile modified.
TEST_F(CharacteristicsTest, PageTellsTheUnitsAndTheirChangeIsOneStep) {
    OpenOnPage("../../examples/units/cycle-degrees.BAS");
    const QString degree = QString::fromUtf8("\u00b0");
    EXPECT_EQ(Value(0, 2), "120 " + degree);
    EXPECT_EQ(Value(0, 4), "100 mm");
    EXPECT_EQ(Value(0, 7), "1.66667 mm/" + degree + " (600 mm/s)");
    EXPECT_EQ(Page().Joints->rowCount(), 4);
    EXPECT_EQ(Page().Joints->item(3, 0)->text(), "4|1 (cycle)");
    EXPECT_FALSE(window->Document().Profile.IsModified());

    TProfileUnits slower = window->Document().Profile.Units;
    slower.CyclesPerMinute = 30;
    window->ShowProfileSettings = [&](const TProfileUnits&) { return std::optional<TProfileUnits>(slower); };
    window->ProfileSettings1Click();
    QApplication::processEvents();
    EXPECT_EQ(Value(0, 7), "1.66667 mm/" + degree + " (300 mm/s)");
    EXPECT_EQ(Controls(*window).Undo1->text(), "Undo Profile settings");
    EXPECT_TRUE(window->Document().Profile.IsModified());

    Controls(*window).Undo1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->Document().Profile.Units.CyclesPerMinute, 60);
    EXPECT_EQ(Value(0, 7), "1.66667 mm/" + degree + " (600 mm/s)");
    EXPECT_FALSE(window->Document().Profile.IsModified());
}

// The controller's view: the written program run as the controller runs it. A
// saved line cut to the file's line length is a program the controller refuses.
TEST_F(CharacteristicsTest, PageShowsTheControllersView) {
    OpenOnPage("speed-step.BAS");
    QTableWidget& view = *Page().Controller;
    ASSERT_EQ(view.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(view.item(row, 0)->text(), QString::number(row + 1));
        EXPECT_LE(view.item(row, 1)->text().toDouble(), 5e-5) << row;  // the fixed table's rounding
        EXPECT_EQ(view.item(row, 3)->text(), "");
        EXPECT_NE(view.item(row, 1)->foreground().color(), QColor(Qt::red));
    }

    Open("all-classes.BAS");
    window->Document().Profile.CutLines.clear();
    Controls(*window).pcProfilePages->setCurrentWidget(&Page());
    QApplication::processEvents();
    QTableWidget& cut = *Page().Controller;
    ASSERT_EQ(cut.rowCount(), 8);
    EXPECT_TRUE(cut.item(7, 3)->text().startsWith("the program does not run: line ")) << cut.item(7, 3)->text().toStdString();
    EXPECT_EQ(cut.item(7, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(window->Document().Profile.CutLines.empty());  // the page's writing is no save
}
