/*
 * Drives a real modal TOptions dialog: a timer set before ShowModal runs the test's actions once
 * the dialog's event loop is going, and those actions must end by closing it. RunOptions packs
 * this up and returns the modal result, the table value and the recorded prompts for checking
 * afterwards. The table field is checked when it is left or Enter is pressed, the jump tolerance
 * when OK is clicked.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "dialogs/ModalResult.h"
#include "dialogs/OptionsDlg.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

struct TOptionsRun {
    int Result = mrNone;
    std::int32_t TableValue = 0;
    std::vector<pravix::testing::TPromptRecord> Messages;
    std::vector<std::string> Errors;
};

// Opens the dialog with the given table value and lets act work on it. The act has to close the
// dialog itself, since ShowModal returns only then.
TOptionsRun RunOptions(std::int32_t preset, const std::function<void(TOptions&)>& act) {
    pravix::testing::TRecordingPrompts prompts;
    TOptions dialog(prompts);
    dialog.TableValue = preset;
    // ShowModal blocks, so the work is queued first and runs inside its loop. Capturing locals by
    // reference holds because they outlive that call.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        // Focus events reach the field only in an active window, and the tests depend on them to
        // trigger the check on leaving.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        act(dialog);
        // An act that leaves the dialog open is reported as a failure, and the dialog is closed
        // here so that the run ends instead of hanging.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the options dialog was still open";
            dialog.done(mrNone);
        }
    });
    TOptionsRun run;
    run.Result = dialog.ShowModal();
    run.TableValue = dialog.TableValue;
    run.Messages = prompts.Messages;
    run.Errors = prompts.Errors;
    return run;
}

void Type(TOptions& d, const char* text) {
    // Focus comes first so that a later LeaveField really leaves the field. Clearing removes the
    // preset; otherwise "2000" would be added to "1000".
    d.edtInitialTable->setFocus();
    d.edtInitialTable->clear();
    QTest::keyClicks(d.edtInitialTable, text);
}

// Leaving the field for the OK button, as a Tab or a click would.
void LeaveField(TOptions& d) { d.OKBtn->setFocus(Qt::TabFocusReason); }

}  // namespace

TEST(OptionsDlg, ShowsThePresetValue) {
    RunOptions(1000, [](TOptions& d) {
        EXPECT_EQ(d.edtInitialTable->text(), "1000");
        EXPECT_EQ(d.windowTitle(), "Options");
        d.CancelBtn->click();
    });
}

struct TOptionsCase {
    const char* Name;
    const char* Typed;
    // Must close the dialog, by a button or by a key that does the same.
    std::function<void(TOptions&)> Finish;
    int Result;
    std::int32_t TableValue;
};

class OptionsDlgFlow : public ::testing::TestWithParam<TOptionsCase> {};

TEST_P(OptionsDlgFlow, TypedValueAndClose) {
    const TOptionsCase c = GetParam();
    const TOptionsRun run = RunOptions(1000, [&c](TOptions& d) {
        Type(d, c.Typed);
        c.Finish(d);
    });
    EXPECT_EQ(run.Result, c.Result);
    EXPECT_EQ(run.TableValue, c.TableValue);
    EXPECT_TRUE(run.Messages.empty());
}

// Return and the keypad's Enter are different keys in Qt, so each has a row. The cancelling rows
// type 2000 but must still report the preset 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsDlgFlow,
    ::testing::Values(
        TOptionsCase{"LeaveThenOk", "2000", [](TOptions& d) { LeaveField(d); d.OKBtn->click(); }, mrOk, 2000},
        TOptionsCase{"EnterInTheField", "2000",
                     [](TOptions& d) { QTest::keyClick(d.edtInitialTable, Qt::Key_Return); }, mrOk, 2000},
        TOptionsCase{"CancelKeepsTheValue", "2000", [](TOptions& d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); },
                     mrCancel, 1000},
        TOptionsCase{"EscIsCancel", "2000",
                     [](TOptions& d) { QTest::keyClick(d.edtInitialTable, Qt::Key_Escape); }, mrCancel, 1000},
        TOptionsCase{"NegativeIsTaken", "-5", [](TOptions& d) { LeaveField(d); d.OKBtn->click(); }, mrOk, -5},
        TOptionsCase{"ZeroIsTaken", "0", [](TOptions& d) { QTest::keyClick(d.edtInitialTable, Qt::Key_Enter); }, mrOk, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

class OptionsDlgBadText : public ::testing::TestWithParam<const char*> {};

// A bad text names itself in the message once, keeps the old value and keeps the
// dialog open, whether the field was left or Enter was pressed.
TEST_P(OptionsDlgBadText, IsRefusedWithTheMessage) {
    const std::string typed = GetParam();
    for (bool byEnter : {false, true}) {
        const TOptionsRun run = RunOptions(1000, [&](TOptions& d) {
            Type(d, typed.c_str());
            if (byEnter) QTest::keyClick(d.edtInitialTable, Qt::Key_Return);
            else LeaveField(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.TableValue, 1000);
            if (!byEnter) d.OKBtn->click();  // OK does not take the bad text either
            EXPECT_TRUE(d.isVisible());
            d.CancelBtn->click();
        });
        EXPECT_EQ(run.Result, mrCancel);
        EXPECT_EQ(run.TableValue, 1000);
        // Leaving the field has already shown the message, so the OK click after it must add no
        // second one. The assertion also guards the access to Messages[0].
        ASSERT_EQ(run.Messages.size(), 1u) << typed << (byEnter ? " by Enter" : " by leaving");
        EXPECT_EQ(run.Messages[0].Text, "'" + typed + "' is not a valid integer value");
        // An error box is recorded in both lists, so one refusal counts once in each.
        EXPECT_EQ(run.Errors.size(), 1u) << "the standard error box, not a plain message";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, OptionsDlgBadText, ::testing::Values("12a", "", "2147483648", "1.5"));

TEST(OptionsDlg, CorrectedTextAfterAnErrorIsTaken) {
    const TOptionsRun run = RunOptions(1000, [](TOptions& d) {
        Type(d, "12a");
        LeaveField(d);
        Type(d, "12");
        d.OKBtn->click();
    });
    EXPECT_EQ(run.Result, mrOk);
    EXPECT_EQ(run.TableValue, 12);
    EXPECT_EQ(run.Messages.size(), 1u);
}

// The tolerance shows its preset; a text that is no number of 0 or more keeps the
// dialog open with a message, and a corrected one is taken.
TEST(OptionsDlg, JumpToleranceIsCheckedOnOk) {
    // Set up by hand because RunOptions neither presets JumpTolerance nor returns it.
    pravix::testing::TRecordingPrompts prompts;
    TOptions dialog(prompts);
    dialog.TableValue = 1000;
    dialog.JumpTolerance = 1e-6L;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.edtTolerance->text(), "1e-06");
        // One text for each reason to refuse: no number, below 0, empty, and beyond the range of a
        // long double. Each OK click adds one error, which makes the 4 counted below.
        for (const char* bad : {"abc", "-1e-6", "", "1e5000"}) {
            dialog.edtTolerance->setText(bad);
            dialog.OKBtn->click();
            EXPECT_TRUE(dialog.isVisible()) << bad;
        }
        dialog.edtTolerance->setText("0.001");
        dialog.OKBtn->click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.JumpTolerance, 0.001L);
    ASSERT_EQ(prompts.Errors.size(), 4u);
    EXPECT_EQ(prompts.Errors[0], "'abc' is not a valid jump tolerance: give a number of 0 or more, such as 1e-6");
}
