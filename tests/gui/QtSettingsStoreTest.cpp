/*
 * Checks that the options of the main window survive a restart through the settings file. Each
 * test points Qt at a temporary folder, builds a store and a window on it, and looks at the flags
 * the window took over or at the raw file. Keys that are absent or unusable must lead to the same
 * defaults.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/CAMTestAccess.h"
#include "qtplatform/QtSettingsStore.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

// Every test gets a settings folder of its own, empty as on a first start.
class QtSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // Has to run before any settings object is made, because the path does not affect those
        // that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }
    QString FilePath() const { return Dir.filePath("VexaDizeve/Pravix.conf"); }
    void WriteRaw(const QByteArray& text) {
        // QFile creates the file but not its folder.
        QDir().mkpath(Dir.filePath("VexaDizeve"));
        QFile f(FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(QtSettingsStoreTest, FirstStartTakesTheDefaults) {
    TQtSettingsStore store;
    pravix::testing::TRecordingPrompts prompts;
    TCAM cam(store, &prompts);
    EXPECT_TRUE(cam.ShowSplashFlag);
    EXPECT_TRUE(cam.ShowHintFlag);
    EXPECT_FALSE(cam.Document().Profile.CompleteList);
    // Asked after the window was built: taking the defaults must not write them to the file.
    EXPECT_FALSE(store.ReadInteger("Hint"));
}

TEST_F(QtSettingsStoreTest, TogglesWriteOneOrZeroForTheNextStart) {
    {
        // The block ends the first run: its window and store are gone before the file is read
        // back.
        TQtSettingsStore store;
        pravix::testing::TRecordingPrompts prompts;
        TCAM cam(store, &prompts);
        cam.SplashScreen1Click();
        cam.CompleteProgramList1Click();
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "VexaDizeve", "Pravix");
    EXPECT_EQ(raw.value("SplashScreen").toString(), "0");
    EXPECT_EQ(raw.value("CompleteProgramList").toString(), "1");
    EXPECT_FALSE(raw.contains("Hint"));

    TQtSettingsStore store;
    pravix::testing::TRecordingPrompts prompts;
    TCAM next(store, &prompts);
    EXPECT_FALSE(next.ShowSplashFlag);
    EXPECT_FALSE(Controls(next).SplashScreen1->isChecked());
    EXPECT_TRUE(next.Document().Profile.CompleteList);
    EXPECT_TRUE(next.ShowHintFlag);
}

TEST_F(QtSettingsStoreTest, DamagedValuesCountAsMissing) {
    // A word, a boolean and a number beyond the 32-bit limit of 2147483647 all fail as integers,
    // while the good text beside them can still be read.
    WriteRaw("[General]\nSplashScreen=abc\nHint=true\nCompleteProgramList=99999999999\n"
             "HelpViewer=xdg-open\n");
    TQtSettingsStore store;
    EXPECT_FALSE(store.ReadInteger("SplashScreen"));
    EXPECT_FALSE(store.ReadInteger("Hint"));
    EXPECT_FALSE(store.ReadInteger("CompleteProgramList"));
    EXPECT_EQ(store.ReadString("HelpViewer"), "xdg-open");
    EXPECT_FALSE(store.ReadString("Missing"));
    pravix::testing::TRecordingPrompts prompts;
    TCAM cam(store, &prompts);
    EXPECT_TRUE(cam.ShowSplashFlag);
    EXPECT_TRUE(cam.ShowHintFlag);
    EXPECT_FALSE(cam.Document().Profile.CompleteList);
    EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
