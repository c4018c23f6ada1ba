// The window with its real dialogs: what the user sees of the chooser, the
// options, the start-up hint, the about box and the splash screen.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "support/CAMTestAccess.h"
#include "app/ProgramListing.h"
#include "app/StandardDialogs.h"
#include "dialogs/AboutBox.h"
#include "dialogs/HintDlg.h"
#include "dialogs/ModalResult.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/ProfileClassDlg.h"
#include "dialogs/SplashScreen.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

// Plays the user on the next modal dialog of type T, once it is up. It polls
// rather than waits, so whatever runs before the dialog can finish first.
template <typename T>
void OnNextModal(std::function<void(T&)> act) {
    // The timer is started before the call that opens the dialog, and it ticks inside that
    // dialog's own event loop. It has no parent, so both ways out must call deleteLater
    // themselves.
    auto* poll = new QTimer;
    // The count sits on the heap because the lambda is not mutable and could not change a plain
    // int it had captured by value.
    auto tries = std::make_shared<int>(0);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        // The cast gives null both when nothing modal is up and when the modal widget is of
        // another class, so a different dialog in front just uses up tries.
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            // At 5 ms a tick, ticks 1 to 399 return here and the 400th reports the failure, after
            // about two seconds.
            if (++*tries < 400) return;
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            return;
        }
        // Stopping comes before act, because act may run events of its own and a further tick
        // would then play the user twice.
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        // An act that leaves its dialog open, for instance through an ASSERT that returns early
        // from the lambda, would keep the opening call waiting for good. The failure is recorded
        // and the dialog is ended here. The dialog must still exist after act.
        if (dialog->isVisible()) {
            ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
            dialog->done(mrNone);
        }
    });
    poll->start();
}

// Each test gets a fresh in-memory store, a prompt recorder and a window built on both. Tests read
// the store and the recorder afterwards to see what the window wrote and said.
class WindowDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // No splash or hint unless a test asks for them.
        Settings.WriteFlag(settings::SplashScreen, false);
        Settings.WriteFlag(settings::Hint, false);
        // The window is built after the flags are written, so it finds them off if it reads them
        // while being constructed.
        Cam = std::make_unique<TCAM>(Settings, &Prompts);
        InstallStandardDialogs(*Cam);
    }
    // The window goes first, while the store and the recorder it was given still exist.
    void TearDown() override {
        Cam.reset();
    }
    // Looks the sector up afresh on each call and needs a current one, since the pointer is not
    // checked for null.
    TSector& Current() { return *Cam->Document().Profile.Sectors.Current; }
    std::string Listing() { return Controls(*Cam).ProgramFile->toPlainText().toStdString(); }
    // Puts the current sector in a class without the chooser. Writing the field alone would leave
    // the window showing the old class, so the editor is switched from the class now visible and
    // the sector view is refreshed after that.
    void SetClass(int classIndex) {
        Current().ProfileClass = classIndex;
        Cam->SwitchEditor(Cam->VisibleClass, classIndex);
        Cam->RefreshSectorView();
    }

    TMemorySettingsStore Settings;
    pravix::testing::TRecordingPrompts Prompts;
    std::unique_ptr<TCAM> Cam;
};

}  // namespace

TEST_F(WindowDialogs, ChooserOnSpeedViewPositionThenOk) {
    SetClass(pcOffsetSin);
    Cam->View.Tab = TViewTab::Speed;
    OnNextModal<TProfileClass>([](TProfileClass& d) {
        // Tab index 1 stands for the speed view and 0 for the position view, which is why choosing
        // 0 below must end in TViewTab::Position.
        EXPECT_EQ(d.TabControl1->currentIndex(), 1);
        ASSERT_EQ(d.ListView1->selectedItems().size(), 1);
        EXPECT_EQ(d.ListView1->selectedItems().front()->text(), "offset+sin curve");
        d.TabControl1->setCurrentIndex(0);
        d.Button2->click();
    });
    // Returns only once the dialog has closed, so the checks below see its outcome.
    Cam->Setcurveclass1Click();
    EXPECT_EQ(Current().ProfileClass, pcOffsetSin);
    EXPECT_EQ(Cam->VisibleClass, pcOffsetSin);
    EXPECT_EQ(Cam->View.Tab, TViewTab::Position);
}

TEST_F(WindowDialogs, DoubleClickOnPiecewiseSwitchesEditorAndRelists) {
    const std::string before = Listing();
    OnNextModal<TProfileClass>([](TProfileClass& d) {
        QListWidget* list = d.ListView1;
        // List rows follow the class indexes, so the class constant picks the row. The rectangle
        // is in viewport coordinates, hence the mouse events go to the viewport and not to the
        // list.
        const QPoint at = list->visualItemRect(list->item(pcPiecewise)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    Cam->Setcurveclass1Click();
    EXPECT_EQ(Current().ProfileClass, pcPiecewise);
    EXPECT_EQ(Cam->VisibleClass, pcPiecewise);
    EXPECT_EQ(Cam->View.Tab, TViewTab::Speed);
    EXPECT_NE(Listing(), before);
    EXPECT_NE(Listing().find("PiecewiseCurve"), std::string::npos);
}

// One way to dismiss the chooser. Name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct TChooserCancel {
    const char* Name;
    std::function<void(TProfileClass&)> Close;
};

class WindowChooserCancel : public WindowDialogs,
                            public ::testing::WithParamInterface<TChooserCancel> {};

// Both the class and the view are changed in the dialog before it is dismissed, so either one
// leaking through would show. The odd MoveDistance shows that the sector was not reset either.
TEST_P(WindowChooserCancel, LeavesClassAndViewAlone) {
    Current().MoveDistance = 123;
    OnNextModal<TProfileClass>([](TProfileClass& d) {
        d.ListView1->setCurrentRow(pcSinConst);
        d.TabControl1->setCurrentIndex(0);
        GetParam().Close(d);
    });
    Cam->Setcurveclass1Click();
    EXPECT_EQ(Current().ProfileClass, pcSin);
    EXPECT_EQ(Cam->VisibleClass, pcSin);
    EXPECT_EQ(Cam->View.Tab, TViewTab::Speed);
    EXPECT_EQ(Current().MoveDistance, 123);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowChooserCancel,
    ::testing::Values(TChooserCancel{"CancelButton", [](TProfileClass& d) { d.Button1->click(); }},
                      TChooserCancel{"CloseBox", [](TProfileClass& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowDialogs, OptionsOkCancelAndBadText) {
    ASSERT_EQ(Cam->Document().Profile.InitialTableValue, 1000);
    // Expects 1000 in the box, so it suits only the runs made before the value is changed.
    // Clearing first makes the typed text replace the old number instead of joining it.
    auto type = [](TOptions& d, const char* text) {
        EXPECT_EQ(d.edtInitialTable->text(), "1000");
        d.edtInitialTable->setFocus();
        d.edtInitialTable->clear();
        QTest::keyClicks(d.edtInitialTable, text);
    };
    OnNextModal<TOptions>([&](TOptions& d) {
        type(d, "2000");
        d.CancelBtn->click();
    });
    Cam->Options1Click();
    EXPECT_EQ(Cam->Document().Profile.InitialTableValue, 1000);

    OnNextModal<TOptions>([&](TOptions& d) {
        type(d, "12a");
        d.OKBtn->click();
        // The bad text keeps the dialog open after OK, so the player still has to cancel it. The
        // complaint goes to the recorder, not to a second modal box.
        EXPECT_TRUE(d.isVisible());
        d.CancelBtn->click();
    });
    Cam->Options1Click();
    EXPECT_EQ(Cam->Document().Profile.InitialTableValue, 1000);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, "'12a' is not a valid integer value");

    OnNextModal<TOptions>([&](TOptions& d) {
        type(d, "2000");
        d.OKBtn->click();
    });
    Cam->Options1Click();
    EXPECT_EQ(Cam->Document().Profile.InitialTableValue, 2000);

    // A file may bring a value beyond the dialog's 32 bits: it is shown at the
    // limit, never wrapped round, and Cancel keeps it whole.
    Cam->Document().Profile.InitialTableValue = 5'000'000'000LL;
    OnNextModal<TOptions>([](TOptions& d) {
        // Wrapping 5,000,000,000 to 32 bits would show 705032704 instead.
        EXPECT_EQ(d.edtInitialTable->text(), "2147483647");
        d.CancelBtn->click();
    });
    Cam->Options1Click();
    EXPECT_EQ(Cam->Document().Profile.InitialTableValue, 5'000'000'000LL);
}

// What the user does in the hint, and whether the chooser should follow. It follows only for OK
// with the first radio button left checked; NewProfile checks the second.
struct THintCase {
    const char* Name;
    bool NewProfile;
    bool Tick;
    bool Ok;
    bool ChooserOpened;
};

class WindowStartupHint : public WindowDialogs, public ::testing::WithParamInterface<THintCase> {};

TEST_P(WindowStartupHint, ChoiceTickAndButton) {
    const THintCase c = GetParam();
    Settings.WriteFlag(settings::Hint, true);
    // The window was built with the hint off, so its own flag has to be raised as well as the
    // stored one.
    Cam->ShowHintFlag = true;
    int chooserRuns = 0;
    bool hintGone = false;
    // Stands in for the real chooser: it counts its runs, notes whether the hint has already gone,
    // and returns false with both arguments untouched.
    Cam->ChooseClass = [&](int&, int&) {
        ++chooserRuns;
        hintGone = qobject_cast<THintDlg*>(QApplication::activeModalWidget()) == nullptr;
        return false;
    };
    OnNextModal<THintDlg>([c](THintDlg& d) {
        EXPECT_TRUE(d.RadioButton1->isChecked());
        if (c.NewProfile) d.RadioButton2->setChecked(true);
        d.CheckBox1->setChecked(c.Tick);
        (c.Ok ? d.OKBtn : d.CancelBtn)->click();
    });
    const bool checkMark = Controls(*Cam).Hint1->isChecked();
    Cam->FormActivate();
    EXPECT_EQ(chooserRuns, c.ChooserOpened ? 1 : 0);
    if (c.ChooserOpened) {
        EXPECT_TRUE(hintGone);
    }
    // The tick counts whichever button closes the hint: TickAndCancel also ends with the stored
    // flag false.
    EXPECT_EQ(Settings.ReadFlag(settings::Hint, true), !c.Tick);
    EXPECT_EQ(Controls(*Cam).Hint1->isChecked(), checkMark);  // this run's check mark stays
    // At most once per run.
    Cam->FormActivate();
    // No player is waiting during the second activation, so a hint shown again would have nobody
    // to close it.
    EXPECT_EQ(chooserRuns, c.ChooserOpened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStartupHint,
                         ::testing::Values(THintCase{"OkSelectClass", false, false, true, true},
                                           THintCase{"OkNewProfile", true, false, true, false},
                                           THintCase{"TickAndCancel", false, true, false, false},
                                           THintCase{"TickAndOk", false, true, true, true},
                                           THintCase{"Cancel", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowDialogs, SplashFirstThenHintAndOnlyOnce) {
    Cam->ShowSplashFlag = true;
    Cam->ShowHintFlag = true;
    bool splashUpDuringHint = false;
    OnNextModal<THintDlg>([&](THintDlg& d) {
        const auto splashes = Cam->findChildren<TSplashScreen*>();
        // The size test comes first so that front() is never called on an empty list.
        splashUpDuringHint = splashes.size() == 1 && splashes.front()->isVisible();
        d.CancelBtn->click();
    });
    Cam->FormActivate();
    EXPECT_TRUE(splashUpDuringHint);
    Cam->FormActivate();
    EXPECT_EQ(Cam->findChildren<TSplashScreen*>().size(), 1);

    TSplashScreen* splash = Cam->findChildren<TSplashScreen*>().front();
    // A QPointer turns null when its object is deleted, so the wait below holds whether the splash
    // is hidden or destroyed.
    QPointer<TSplashScreen> watch = splash;
    // Restarting the timer at 20 ms spares the test the splash's normal showing time.
    splash->Timer1->start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull() || !watch->isVisible(); }, 2000));
}

TEST_F(WindowDialogs, AboutOpensAnotherBoxEachTime) {
    // The boxes are not modal, so each call returns at once and needs no player.
    Cam->About1Click();
    Cam->About1Click();
    const auto boxes = Cam->findChildren<TAboutBox*>();
    ASSERT_EQ(boxes.size(), 2);
    for (TAboutBox* box : boxes) {
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isModal());
        EXPECT_EQ(box->lblProductName->text(), "Pravix");
        EXPECT_TRUE(box->lblVersion->text().startsWith("Version: "));
        box->Button1->click();
    }
    // Deletions posted by the clicks would otherwise wait for an event loop that this test never
    // returns to, and the boxes would still be found as children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Cam->findChildren<TAboutBox*>().isEmpty());
}
