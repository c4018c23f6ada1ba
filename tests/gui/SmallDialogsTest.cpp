/*
 * Builds the small dialogs one at a time and checks their starting state, texts, place on the
 * screen and way of closing. Version data is followed from a table of strings through TVersionInfo
 * to the about box's labels, with made-up tables as well as the build's own. Closing, deletion and
 * nested modal dialogs depend on the event loop, so those tests deliver posted events, wait or set
 * timers themselves. No state is shared between the tests.
 */
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "VersionTable.h"
#include "dialogs/AboutBox.h"
#include "dialogs/HintDlg.h"
#include "dialogs/ModalResult.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/ProgramArt.h"
#include "dialogs/SplashScreen.h"
#include "dialogs/VersionInfo.h"
#include "qtplatform/QtPrompts.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

// ---- the start-up hint ---------------------------------------------------

TEST(HintDlg, StartsOnSelectSectorClassUnticked) {
    // The dialog is never shown here, so all of this must already hold after construction.
    THintDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Hint");
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_FALSE(dialog.RadioButton2->isChecked());
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_EQ(dialog.RadioButton1->text(), "Select sector class");
    EXPECT_EQ(dialog.RadioButton2->text(), "New profile");
    EXPECT_EQ(dialog.CheckBox1->text(), "Do not show this dialog again");
}

// ---- the version reader and the about box --------------------------------

struct TVersionCase {
    // The two version texts are the input; Kind0 to Kind3 are the results expected from Number(0)
    // to Number(3).
    const char* FileVersion;
    const char* ProductVersion;
    const char* Kind0;
    const char* Kind1;
    const char* Kind2;
    const char* Kind3;
};

class VersionNumbers : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(VersionNumbers, Kinds) {
    const TVersionCase c = GetParam();
    const TVersionInfo info({"Pravix", c.FileVersion, c.ProductVersion, ""});
    EXPECT_EQ(info.Number(0), c.Kind0);
    EXPECT_EQ(info.Number(1), c.Kind1);
    EXPECT_EQ(info.Number(2), c.Kind2);
    EXPECT_EQ(info.Number(3), c.Kind3);
    // A kind outside 0 to 3 gives an empty text, not an error.
    EXPECT_EQ(info.Number(4), "");
    EXPECT_EQ(info.Number(-1), "");
}

// The unreadable ones cover an empty text, a letter, five parts, an empty part between two dots
// and a dot at the end. 65536 is one more than a 16-bit part can hold.
INSTANTIATE_TEST_SUITE_P(
    Tables, VersionNumbers,
    ::testing::Values(TVersionCase{"2.3.0.1", "2.3.0", "2.3", "2.3.0.1", "2.3", "2.3.0.0"},
                      TVersionCase{"10.20.30.40", "1.2", "10.20", "10.20.30.40", "1.2", "1.2.0.0"},
                      // unreadable versions give empty texts, never a part of them
                      TVersionCase{"", "x", "", "", "", ""},
                      TVersionCase{"1.2.3.4.5", "1.65536", "", "", "", ""},
                      TVersionCase{"1..2", "1.2.", "", "", "", ""}));

TEST(VersionInfo, StringsByName) {
    const TVersionInfo info({"Pravix", "2.3.0.1", "2.3.0", "beta"});
    EXPECT_EQ(info.String("ProductName"), "Pravix");
    EXPECT_EQ(info.String("FileVersion"), "2.3.0.1");
    EXPECT_EQ(info.String("ProductVersion"), "2.3.0");
    EXPECT_EQ(info.String("SpecialBuild"), "beta");
    // An unknown name gives an empty text, just as an empty entry would.
    EXPECT_EQ(info.String("CompanyName"), "");
}

// The build's own table: four-part file version from the CMake project.
TEST(VersionInfo, ProgramTableComesFromTheBuild) {
    EXPECT_EQ(VersionString("ProductName"), "Pravix");
    EXPECT_EQ(VersionNumber(1), version::FileVersion);
    const std::string fileVersion = VersionNumber(1);
    EXPECT_EQ(std::count(fileVersion.begin(), fileVersion.end(), '.'), 3);
    EXPECT_EQ(VersionString("SpecialBuild"), version::SpecialBuild);
}

// The label joins the file version and the special build with two spaces, which stay when the
// build text is empty. With both texts empty, three spaces follow the colon: one from the prefix
// and the two of the join.
TEST(AboutBox, VersionLabel) {
    struct {
        TVersionTable Table;
        const char* Product;
        const char* Label;
    } cases[] = {
        {{"Pravix", "2.3.0.1", "2.3.0", ""}, "Pravix", "Version: 2.3.0.1  "},
        {{"Pravix", "2.3.0.1", "2.3.0", "beta"}, "Pravix", "Version: 2.3.0.1  beta"},
        {{"", "", "", ""}, "", "Version:   "},
    };
    for (const auto& c : cases) {
        const TVersionInfo info(c.Table);
        QPointer<TAboutBox> box = new TAboutBox(nullptr, info);
        EXPECT_EQ(box->lblProductName->text().toStdString(), c.Product);
        EXPECT_EQ(box->lblVersion->text().toStdString(), c.Label);
        delete box;
    }
    TAboutBox own(nullptr);
    // This box lives on the stack, so closing it must not make Qt delete it.
    own.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(own.lblVersion->text().toStdString(),
              std::string("Version: ") + version::FileVersion + "  " + version::SpecialBuild);
}

TEST(AboutBox, OkClosesAndFreesTheBox) {
    QPointer<TAboutBox> box = new TAboutBox(nullptr);
    box->show();
    EXPECT_FALSE(box->isModal());
    box->Button1->click();
    // Deleting on close only posts a deferred delete. No event loop runs here, so the event is
    // delivered by hand, and the QPointer turns null once the box is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

// ---- the splash screen -----------------------------------------------------

TEST(SplashScreen, BorderlessOnTopCentredAndTimed) {
    TSplashScreen splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.size(), QSize(480, 320));
    EXPECT_EQ(splash.Splash->pixmap().size(), QSize(480, 320));
    EXPECT_EQ(splash.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    // The timer already runs before the splash is shown.
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 3000);
}

TEST(SplashScreen, ClosesByItsTimerWithoutInput) {
    TSplashScreen splash;
    splash.show();
    splash.Timer1->start(20);  // the same timer, sooner
    // Waiting runs the event loop, without which the timer could not fire, and gives up after two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 2000));
    // A timer left running would fire again on a closed window.
    EXPECT_FALSE(splash.Timer1->isActive());
}

// The small dialogs open in the middle of the screen even when their owner sits in
// a corner of it (the chooser has a fixed place of its own).
TEST(SmallDialogs, CentredOnTheScreenNotOnTheirOwner) {
    // Declared first and so destroyed last: the two dialogs on the stack are gone by then, and the
    // about box on the heap is freed by its owner.
    QWidget owner;
    owner.setGeometry(0, 0, 120, 90);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    pravix::testing::TRecordingPrompts prompts;
    THintDlg hint(&owner);
    TOptions options(prompts, &owner);
    auto* about = new TAboutBox(&owner);
    for (QWidget* form : std::initializer_list<QWidget*>{&hint, &options, about}) {
        // Sizes and positions are whole pixels, so the centres may differ by one pixel each way.
        const QPoint offset = form->geometry().center() - centre;
        EXPECT_LE(offset.manhattanLength(), 2) << form->windowTitle().toStdString();
    }
}

// A message raised inside a modal dialog (the options' conversion error) must sit
// over that dialog, not over the main window behind it.
TEST(QtPrompts, MessageFromAModalDialogIsOwnedByIt) {
    QWidget mainWindow;
    TQtPrompts prompts(&mainWindow);
    QDialog dialog(&mainWindow);
    QWidget* owner = nullptr;
    // The outer timer fires once exec runs the dialog's loop. The inner one has to be set before
    // ShowError, because that call blocks until the message is closed; it fires inside the
    // message's own loop, notes the parent and closes the box. ShowError then returns and the
    // dialog ends.
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                box->done(QMessageBox::Ok);
            }
        });
        prompts.ShowError("'12a' is not a valid integer value", "Pravix");
        dialog.done(0);
    });
    dialog.exec();
    // If no message box came up, the owner is still null and this fails.
    EXPECT_EQ(owner, &dialog);
}

// The window and the about box show the icon that is installed for the desktop:
// drawn from the program's own SVG resource, so a lost resource shows as nothing.
TEST(ProgramIconTest, IsTheInstalledPictureAtEverySize) {
    for (int size : {16, 32, 64}) {
        const QImage icon = DrawProgramIcon(size);
        // The pixels read below lie inside the picture only if it has the size asked for.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;  // the tile is opaque inside
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;                   // and rounded at its corners
    }
}
