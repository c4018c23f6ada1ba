/*
 * Checks how the settings dialog turns its fields into profile units. The dialog is never shown or
 * run: the tests fill its fields and call FieldUnits directly, which gives either a set of units
 * or nothing plus one error prompt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "dialogs/ProfileSettingsDlg.h"
#include "support/RecordingPrompts.h"

using namespace pravix;

namespace {

// What OK takes from the fields: nothing new from an untouched dialog, the cycle
// check with units that are given, and a clear refusal of what the file could not
// read back.
TEST(ProfileSettingsDlgTest, TakesWhatTheFieldsSayAndRefusesWhatCouldNotBeStored) {
    pravix::testing::TRecordingPrompts prompts;
    {
        TProfileSettings dialog(prompts, {});
        EXPECT_TRUE(dialog.chkCyclic->isChecked());
        const auto untouched = dialog.FieldUnits();
        ASSERT_TRUE(untouched);
        EXPECT_FALSE(untouched->Set()) << "OK alone leaves a profile without units as it was";
        // The degree sign goes in as Qt text and must come out as its two UTF-8 bytes, C2 B0.
        dialog.edtMaster->setText(QString::fromUtf8("\u00b0"));
        dialog.edtPerCycle->setText("360");
        dialog.edtSlave->setText("mm");
        dialog.edtSpeed->setText("60");
        const auto set = dialog.FieldUnits();
        ASSERT_TRUE(set);
        EXPECT_EQ(set->Master, "\xc2\xb0");
        EXPECT_EQ(set->PerCycle, 360);
        EXPECT_EQ(set->CyclesPerMinute, 60);
        EXPECT_TRUE(set->Cyclic) << "new units make a cycle that should close";
    }
    struct TCase {
        const char* Field;
        QString Text;
    };
    for (const TCase& c : {TCase{"edtMaster", "a;b"}, TCase{"edtSlave", "m\tm"}, TCase{"edtPerCycle", "abc"},
                           TCase{"edtSpeed", "-1"}, TCase{"edtOffset", "x"}}) {
        TProfileUnits start;
        start.Master = "mm";
        // A new dialog for each case, so that exactly one field is bad and the error can come from
        // no other.
        TProfileSettings dialog(prompts, start);
        EXPECT_FALSE(dialog.chkCyclic->isChecked()) << "a profile with units keeps its own choice";
        dialog.findChild<QLineEdit*>(c.Field)->setText(c.Text);
        // The prompts are shared by all cases and their errors add up, so the growth is compared,
        // not the total.
        const std::size_t errors = prompts.Errors.size();
        EXPECT_FALSE(dialog.FieldUnits()) << c.Field;
        EXPECT_EQ(prompts.Errors.size(), errors + 1) << c.Field;
    }
}

}  // namespace
