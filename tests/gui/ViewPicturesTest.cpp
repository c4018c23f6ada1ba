#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/CAMTestAccess.h"
#include "views/ProfilePictures.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "platform/SettingsStore.h"
#include "support/Golden.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

// The pictures under fixtures/views were painted by the window before the jerk and
// the joint marks existed; an update of the stored outputs paints them anew.
const QString PictureFolder = QStringLiteral(PRAVIX_FIXTURES "/views/");

struct TPictureCase {
    const char* File;
    int Sector;   // 0: the complete profile, with sector 1 current
};

const TPictureCase PictureCases[] = {
    {"examples/several-classes.BAS", 0}, {"examples/several-classes.BAS", 1},
    {"examples/several-classes.BAS", 2}, {"examples/several-classes.BAS", 3},
    {"examples/several-classes.BAS", 4}, {"examples/several-classes.BAS", 5},
    {"speed-step.BAS", 0},               {"smooth.BAS", 0},
    {"mixed.BAS", 0},
};

// Names under examples/ are found two folders above the fixtures and keep their prefix; other
// names lie in the fixtures folder itself.
QString SourceOf(const char* file) {
    const QString name = QString::fromLatin1(file);
    return name.startsWith("examples/") ? QStringLiteral(PRAVIX_FIXTURES "/../../") + name
                                        : QStringLiteral(PRAVIX_FIXTURES "/") + name;
}

QString PictureName(const TPictureCase& c, TDerivative order) {
    QString base = QFileInfo(QString::fromLatin1(c.File)).completeBaseName();
    base += c.Sector == 0 ? QStringLiteral("-profile") : QStringLiteral("-s%1").arg(c.Sector);
    return PictureFolder + base + QStringLiteral("-o%1.png").arg(Index(order));
}

class ViewPicturesTest : public ::testing::Test {
protected:
    TMemorySettingsStore settings;
    pravix::testing::TRecordingPrompts prompts;
    std::unique_ptr<TCAM> window;

    void Open(const char* file, int sector) {
        window = std::make_unique<TCAM>(settings, &prompts);
        Controls(*window).ProfileBox->setFixedSize(345, 293);
        Controls(*window).CompleteProfileBox->setFixedSize(649, 125);
        ASSERT_TRUE(window->OpenFile(SourceOf(file))) << file;
        for (int n = 1; n < sector; ++n) window->NextClick();
        ASSERT_EQ(window->Document().Profile.Sectors.CurrentNumber, sector < 1 ? 1 : sector);
    }
    QImage Paint(TDerivative order, bool profile) {
        window->View.Tab = ViewTabAt(Index(order));
        window->RefreshSectorView();
        TPaintBox* box = profile ? Controls(*window).CompleteProfileBox : Controls(*window).ProfileBox;
        return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

// A square drawn over the picture: a joint mark or a point marker.
struct TMarkSquare {
    TPoint Centre;
    int Radius;
};

// Pixels within a joint mark or a point marker are not compared.
bool NearAMark(const std::vector<TMarkSquare>& squares, int x, int y) {
    // Both edges count as inside: a radius of 3 around (100, 50) covers x 97 to 103 and y 47 to
    // 53.
    for (const TMarkSquare& s : squares)
        if (std::abs(x - s.Centre.X) <= s.Radius && std::abs(y - s.Centre.Y) <= s.Radius) return true;
    return false;
}

// The three orders the laws plot come out pixel for pixel as they did; the complete
// profile differs only in its marks at the joints that jump in the plotted order,
// a piecewise sector's view only in the markers of its points.
TEST_F(ViewPicturesTest, ExistingOrdersPaintAsBefore) {
    const bool write = pravix::testing::UpdatingGoldens();
    if (write) QDir().mkpath(PictureFolder);
    for (const TPictureCase& c : PictureCases) {
        Open(c.File, c.Sector);
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
            const QImage now = Paint(order, c.Sector == 0);
            const QString name = PictureName(c, order);
            const QImage before = QImage(name).convertToFormat(QImage::Format_RGB32);
            std::vector<TPoint> marks;
            std::vector<TMarkSquare> squares;
            if (c.Sector == 0) {
                const TProfilePlan plan =
                    PlanCompleteProfile(window->Document().Profile.Laws, {0, 0, 649, 125},
                                        window->Document().Profile.Sectors, order, {}, 1);
                marks = JointMarkCentres(window->Document().Profile.Laws, plan, window->Document().Report());
                for (const TPoint& m : marks) squares.push_back({m, JointMarkRadius});
            } else {
                for (const TPointMarker& m : SectorViewMarkers(window->Document().Profile.Laws, {0, 0, 345, 293},
                                                               *window->Document().Profile.Sectors.Current, order, {}, 1))
                    squares.push_back({m.Centre, m.HalfSize()});
            }
            const bool comparable = !before.isNull() && now.size() == before.size();
            int differing = 0;
            QPoint first;
            for (int y = 0; comparable && y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    if (now.pixel(x, y) != before.pixel(x, y) && !NearAMark(squares, x, y))
                        if (differing++ == 0) first = QPoint(x, y);
            // An update paints only the pictures that fail: those that pass keep their
            // files, the marks they are allowed to lack included.
            if (write && !(comparable && differing == 0)) {
                ASSERT_TRUE(now.save(name, "PNG")) << name.toStdString();
                continue;
            }
            ASSERT_FALSE(before.isNull()) << name.toStdString();
            ASSERT_EQ(now.size(), before.size()) << name.toStdString();
            EXPECT_EQ(differing, 0) << name.toStdString() << ", first at pixel " << first.x() << "," << first.y();
            if (squares.empty()) {
                EXPECT_EQ(now, before) << name.toStdString();
            }
            for (const TPoint& m : marks)
                EXPECT_EQ(now.pixelColor(m.X + JointMarkRadius, m.Y), QColor(255, 0, 0))
                    << name.toStdString() << " mark at " << m.X << "," << m.Y;
        }
    }
    EXPECT_TRUE(prompts.Errors.empty());
}

// Each mark is big enough to hover, and its tip names the joint and its jumps;
// off the marks there is no tip.
TEST_F(ViewPicturesTest, AJointMarkTellsOfItsJointWhenHovered) {
    int hovered = 0;
    for (const TPictureCase& c : PictureCases) {
        if (c.Sector != 0) continue;
        Open(c.File, c.Sector);
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
            window->View.Tab = ViewTabAt(Index(order));
            TProfile& profile = window->Document().Profile;
            // The marks where the picture draws them, in the profile's units or each
            // sector's own: a square's top edge starts at its centre less r each way.
            const TUnitRule rule(profile.Units, profile.Sectors);
            pravix::testing::TRecordingCanvas drawn;
            DrawProfilePicture(profile.Laws, drawn, {0, 0, 649, 125}, profile.Sectors, order, {}, 1,
                               &window->Document().Report(), nullptr, &rule);
            std::vector<TPoint> centres;
            const auto edges = drawn.LinesIn(JointMarkColour);
            for (std::size_t i = 0; i < edges.size(); i += 4)
                centres.push_back({edges[i].X1 + JointMarkRadius, edges[i].Y1 + JointMarkRadius});
            TProfileViews& views = *Controls(*window).Views;
            for (const TPoint& m : centres) {
                const QString tip = views.JointTipAt(QPoint(m.X + JointMarkRadius, m.Y - JointMarkRadius));
                EXPECT_TRUE(tip.startsWith("Joint ")) << tip.toStdString();
                EXPECT_TRUE(tip.contains("position jump ") && tip.contains(", jerk jump "))
                    << tip.toStdString();
                EXPECT_TRUE(tip.contains("(too large)")) << tip.toStdString();
                ++hovered;
            }
            EXPECT_TRUE(views.JointTipAt(QPoint(-100, -100)).isEmpty());
        }
    }
    EXPECT_GT(hovered, 0) << "no picture has a marked joint";
}
