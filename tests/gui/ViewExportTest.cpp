/*
 * Drives the main window's two exports, table samples as CSV and pictures as PNG or SVG, and reads
 * back what lands in a temporary folder. The choosers are replaced by callbacks, so each test
 * decides the answer and sees what the window offered. The fixture opens one profile at fixed view
 * sizes, which lets row counts and picture sizes be plain numbers. A failed write has to return
 * false, record an error and leave what was there. Disk errors come from a global hook that must
 * be cleared after use. The picture dialog is also run alone, without the main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

#include "analysis/ProfileReport.h"
#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "dialogs/ExportPictureDlg.h"
#include "dialogs/ModalResult.h"
#include "platform/SettingsStore.h"
#include "document/FileAccess.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;

namespace {

// The window is declared after the settings and prompts it is given, so it is destroyed before
// them.
class ViewExportTest : public ::testing::Test {
protected:
    TMemorySettingsStore settings;
    pravix::testing::TRecordingPrompts prompts;
    std::unique_ptr<TCAM> window;
    QTemporaryDir dir;

    void SetUp() override {
        window = std::make_unique<TCAM>(settings, &prompts);
        // Both view sizes are pinned because the tests expect exactly 345 by 293 and 649 by 125,
        // whatever the window's layout would choose.
        Controls(*window).ProfileBox->setFixedSize(345, 293);
        Controls(*window).CompleteProfileBox->setFixedSize(649, 125);
        window->resize(1100, 900);
        window->show();
        ASSERT_TRUE(window->OpenFile(QStringLiteral(PRAVIX_FIXTURES "/speed-step.BAS")));
        QApplication::processEvents();
    }
    QString Path(const char* name) const { return dir.filePath(name); }
    bool ExportPicture(TPictureRequest::TView view, QSize size, const QString& name) {
        // The callback stays installed after this function returns, so it holds copies of the
        // arguments and not references to them.
        window->ChoosePicture = [=](const TPictureRequest&, QSize, QSize) -> std::optional<TPictureRequest> {
            return TPictureRequest{view, size, name};
        };
        return window->ExportPicture1Click();
    }
};

}  // namespace

// The same text as pravix-cli csv, one row of eight fields per table point.
TEST_F(ViewExportTest, SamplesAreWrittenWholeAsCsv) {
    QString offered;
    window->ChooseSamplesFile = [&](const QString& preset) {
        offered = preset;
        return Path("samples.csv");
    };
    ASSERT_TRUE(window->ExportSamples1Click());
    // The preset is the opened file's path with its ending replaced by csv.
    EXPECT_EQ(offered, QStringLiteral(PRAVIX_FIXTURES "/speed-step.csv"));
    const std::string text = pravix::testing::ReadBytes(Path("samples.csv").toStdString());
    EXPECT_EQ(text, SamplesCsv(window->Document().Profile.Laws, window->Document().Profile.Sectors));
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "sector,class,index,x,position,speed,acceleration,jerk");
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        std::istringstream fields(line);
        std::string field;
        // getline yields no field after a trailing comma, so a count of eight also means that the
        // last column, jerk, is not empty.
        int count = 0;
        while (std::getline(fields, field, ',')) ++count;
        EXPECT_EQ(count, 8) << line;
    }
    // The header was read before the loop, so this counts table points only.
    EXPECT_EQ(rows, 202);
    EXPECT_TRUE(prompts.Errors.empty());
}

TEST_F(ViewExportTest, SamplesFailureSaysSoAndWritesNothing) {
    // The folder "missing" does not exist, so the file cannot be created, and the export must not
    // create the folder either.
    window->ChooseSamplesFile = [&](const QString&) { return Path("missing/samples.csv"); };
    EXPECT_FALSE(window->ExportSamples1Click());
    ASSERT_EQ(prompts.Errors.size(), 1u);
    EXPECT_NE(prompts.Errors[0].find("missing/samples.csv"), std::string::npos) << prompts.Errors[0];
    EXPECT_FALSE(QFile::exists(Path("missing")));

    prompts.Errors.clear();
    // An empty name stands for a cancelled chooser: the command still returns false but reports no
    // error.
    window->ChooseSamplesFile = [](const QString&) { return QString(); };  // cancelled
    EXPECT_FALSE(window->ExportSamples1Click());
    EXPECT_TRUE(prompts.Errors.empty());
}

// The chooser is offered the view on screen and both views' sizes; the picture
// comes at the size asked for and shows the view as it is, zoom and shift included.
TEST_F(ViewExportTest, PicturesReadBackAtTheAskedSize) {
    window->View.SectorZoom.Zoom = 2;
    window->View.SectorZoom.Scroll = {-60, 20};
    Controls(*window).pcProfilePages->setCurrentWidget(Controls(*window).tsProfile);
    QApplication::processEvents();
    // This chooser only inspects what it is offered and then cancels, so the first export writes
    // nothing.
    window->ChoosePicture = [](const TPictureRequest& preset, QSize sector,
                               QSize profile) -> std::optional<TPictureRequest> {
        EXPECT_EQ(preset.View, TPictureRequest::CompleteProfile);
        EXPECT_EQ(sector, QSize(345, 293));
        EXPECT_EQ(profile, QSize(649, 125));
        return std::nullopt;
    };
    EXPECT_FALSE(window->ExportPicture1Click());

    ASSERT_TRUE(ExportPicture(TPictureRequest::SectorView, {345, 293}, Path("sector.png")));
    // Asked for at the box's own size, the file must match the screen pixel for pixel. Both images
    // are converted to one format first, because images of different formats do not compare equal.
    const QImage sector(Path("sector.png"));
    EXPECT_EQ(sector.convertToFormat(QImage::Format_RGB32),
              Controls(*window).ProfileBox->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // A size unlike the view's own shows that the request decides the size of the picture.
    ASSERT_TRUE(ExportPicture(TPictureRequest::CompleteProfile, {800, 90}, Path("profile.png")));
    EXPECT_EQ(QImage(Path("profile.png")).size(), QSize(800, 90));

    ASSERT_TRUE(ExportPicture(TPictureRequest::CompleteProfile, {640, 120}, Path("profile.svg")));
    QFile svg(Path("profile.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QString root;
    int lines = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The first start element is the root; later ones leave the name alone.
        if (root.isEmpty()) root = xml.name().toString();
        if (xml.name() == QStringLiteral("polyline") || xml.name() == QStringLiteral("path")) ++lines;
        if (root == xml.name() && xml.attributes().hasAttribute("viewBox")) {
            EXPECT_EQ(xml.attributes().value("viewBox").toString(), "0 0 640 120");
        }
    }
    // The reader also reports its end when it meets malformed XML, so leaving the loop does not
    // yet prove that the document is well formed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, "svg");
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(prompts.Errors.empty());
}

TEST_F(ViewExportTest, PictureFailureSaysSo) {
    // A folder that already has the picture's name makes the write fail, and it must still be a
    // folder afterwards.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    EXPECT_FALSE(ExportPicture(TPictureRequest::SectorView, {345, 293}, Path("folder.png")));
    ASSERT_EQ(prompts.Errors.size(), 1u);
    EXPECT_NE(prompts.Errors[0].find("folder.png"), std::string::npos) << prompts.Errors[0];
    EXPECT_TRUE(QFileInfo(Path("folder.png")).isDir());
}

// A full disk at any step of the write: the old picture stays, nothing else is
// left, and the user is told why.
TEST_F(ViewExportTest, APictureOnAFullDiskKeepsTheOldOneAndSaysWhy) {
    // Being static, the variable can be read by the hook without a capture.
    static TWriteStep failing;
    for (const TWriteStep step : {TWriteStep::Write, TWriteStep::Sync}) {
        failing = step;
        prompts.Errors.clear();
        const std::string old = "the picture before";
        for (const char* name : {"full.png", "full.svg"}) {
            pravix::testing::WriteBytes(Path(name).toStdString(), old);
            // Reports "no space" at the chosen step and 0, no error, at the other steps, so each
            // round fails at one known point.
            WriteFaultForTesting = [](TWriteStep s) { return s == failing ? ENOSPC : 0; };
            const bool written = ExportPicture(TPictureRequest::SectorView, {345, 293}, Path(name));
            // Cleared before any expectation is checked, so the fault cannot reach later writes.
            WriteFaultForTesting = nullptr;
            EXPECT_FALSE(written) << name;
            EXPECT_EQ(pravix::testing::ReadBytes(Path(name).toStdString()), old) << name;
        }
        // The errors are cleared in each round, so two remain: one for the PNG and one for the
        // SVG.
        ASSERT_EQ(prompts.Errors.size(), 2u);
        for (const std::string& error : prompts.Errors)
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        // Hidden entries are listed too, so a leftover temporary file would show even if its name
        // began with a dot.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"full.png", "full.svg"}));
    }
}

// The dialog offers each view's own size until another is typed, and refuses a
// name that is neither PNG nor SVG.
TEST(ExportPictureDlg, SizesFollowTheViewAndNamesAreChecked) {
    pravix::testing::TRecordingPrompts prompts;
    TExportPicture dialog(prompts, {345, 293}, {649, 125});
    dialog.Request.FileName = "picture.jpg";
    // ShowModal blocks in its own event loop, so the steps are queued beforehand and run once that
    // loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.edtWidth->value(), 345);
        dialog.rbCompleteProfile->setChecked(true);
        EXPECT_EQ(dialog.edtWidth->value(), 649);
        EXPECT_EQ(dialog.edtHeight->value(), 125);
        dialog.edtHeight->setValue(300);
        dialog.rbSectorView->setChecked(true);
        // Only the height was typed, yet the width stays at 649 as well: one typed value stops
        // both from following the view, which gives the final 649 by 300.
        EXPECT_EQ(dialog.edtHeight->value(), 300);  // typed: kept
        dialog.OKBtn->click();
        // The name ending in jpg is refused with one error and the dialog stays open for another
        // try.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(prompts.Errors.size(), 1u);
        // The ending is accepted in capitals, and the name is returned as it was typed.
        dialog.edtFileName->setText("picture.SVG");
        dialog.OKBtn->click();
    });
    ASSERT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.Request.View, TPictureRequest::SectorView);
    EXPECT_EQ(dialog.Request.Size, QSize(649, 300));
    EXPECT_EQ(dialog.Request.FileName, "picture.SVG");
}
