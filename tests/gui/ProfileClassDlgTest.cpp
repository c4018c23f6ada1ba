/*
 * Checks the modal curve-class chooser: what it lists, how it opens on a preset class and picture
 * tab, and what each way of closing it hands back. Except for the caption test, the tests go
 * through RunChooser, which sets the presets, opens the dialog and lets a callback play the user.
 * The callback has to close the dialog, and the outcome is then read from the result of ShowModal
 * and from the same two fields that carried the presets.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "dialogs/ClassPictures.h"
#include "dialogs/ModalResult.h"
#include "dialogs/ProfileClassDlg.h"

using namespace pravix;

namespace {

// Runs the chooser with the given preset; act plays the user while it is open.
struct TChooserRun {
    int Result = mrNone;
    int ClassIndex = 0;
    int PictureTab = 0;
};

// The script is queued before ShowModal because that call does not return until the dialog closes;
// the zero timer fires inside the dialog's own event loop. Capturing by reference is sound since
// both dialog and act outlive that call.
TChooserRun RunChooser(int classIndex, int pictureTab, const std::function<void(TProfileClass&)>& act) {
    TProfileClass dialog;
    dialog.ClassIndex = classIndex;
    dialog.PictureTab = pictureTab;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        act(dialog);
        // A script that forgot to close the dialog must not hang the test run.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the chooser was still open";
            // mrNone is neither mrYes nor mrCancel, so a forgotten close cannot pass for a result
            // that a test expects.
            dialog.done(mrNone);
        }
    });
    TChooserRun run;
    run.Result = dialog.ShowModal();
    run.ClassIndex = dialog.ClassIndex;
    run.PictureTab = dialog.PictureTab;
    return run;
}

// ImageList1 holds two pictures per class, position first and speed second: class 5 on tab 1 is
// picture 2 * 5 + 1 = 11. Both sides are converted to one format because QImage's comparison also
// looks at the pixel format. An empty list would yield true, so the item count is tested
// separately.
bool ShowsPictures(const TProfileClass& dialog, int tab) {
    for (int i = 0; i < dialog.ListView1->count(); ++i) {
        const QImage shown = dialog.ListView1->item(i)->icon().pixmap(ClassPictureWidth, ClassPictureHeight).toImage();
        if (shown.convertToFormat(QImage::Format_RGB32) !=
            dialog.ImageList1[2 * i + tab].toImage().convertToFormat(QImage::Format_RGB32))
            return false;
    }
    return true;
}

// Events go to the viewport because visualItemRect gives viewport coordinates.
void DoubleClickItem(TProfileClass& dialog, int row) {
    QListWidget* list = dialog.ListView1;
    const QRect rect = list->visualItemRect(list->item(row));
    // What the window system delivers for a double-click: a click, then the
    // double-click event and its release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // The double-click may already have closed the dialog, but the list is still alive here
    // because the dialog is a local of RunChooser.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

}  // namespace

// The row of a caption is the class index the chooser takes and returns, so reordering the list
// changes the meaning of ClassIndex.
TEST(ProfileClassDlg, ListsTheSevenClassesInClassOrder) {
    TProfileClass dialog;
    const char* captions[] = {"sin curve", "sin+speed curve", "sin+const curve", "offset+sin curve",
                              "offset+sin+speed curve", "piecewise curve",
                              "offset+sin+speed+const curve"};
    // Fatal on purpose: with fewer items the loop below would dereference a null item.
    ASSERT_EQ(dialog.ListView1->count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dialog.ListView1->item(i)->text().toStdString(), captions[i]);
    EXPECT_EQ(dialog.windowTitle(), "Curve class");
    EXPECT_EQ(dialog.TabControl1->tabText(0), "&Position");
    EXPECT_EQ(dialog.TabControl1->tabText(1), "&Speed");
    EXPECT_EQ(dialog.ListView1->viewMode(), QListView::IconMode);
}

TEST(ProfileClassDlg, OpensOnClassAndSpeedViewThenPositionAndOk) {
    const TChooserRun run = RunChooser(3, 1, [](TProfileClass& d) {
        EXPECT_EQ(d.TabControl1->currentIndex(), 1);
        EXPECT_TRUE(ShowsPictures(d, 1));
        // A failed ASSERT leaves only this lambda, before front() is called on an empty list;
        // RunChooser then closes the dialog that is still open.
        ASSERT_EQ(d.ListView1->selectedItems().size(), 1);
        EXPECT_EQ(d.ListView1->selectedItems().front()->text(), "offset+sin curve");
        EXPECT_TRUE(d.ListView1->hasFocus());
        d.TabControl1->setCurrentIndex(0);
        EXPECT_TRUE(ShowsPictures(d, 0));
        d.Button2->click();
    });
    EXPECT_EQ(run.Result, mrYes);
    EXPECT_EQ(run.ClassIndex, 3);
    EXPECT_EQ(run.PictureTab, 0);
}

// The preset is class 0, so the returned 5 can only come from the double-clicked row. The
// untouched speed tab comes back as given.
TEST(ProfileClassDlg, DoubleClickClosesAsOk) {
    const TChooserRun run = RunChooser(0, 1, [](TProfileClass& d) { DoubleClickItem(d, 5); });
    EXPECT_EQ(run.Result, mrYes);
    EXPECT_EQ(run.ClassIndex, 5);
    EXPECT_EQ(run.PictureTab, 1);
}

// The key goes to the list, not to the OK button, so this covers Enter while the list has the
// focus.
TEST(ProfileClassDlg, EnterIsOk) {
    const TChooserRun run = RunChooser(2, 0, [](TProfileClass& d) {
        d.ListView1->setCurrentRow(4);
        QTest::keyClick(d.ListView1, Qt::Key_Return);
    });
    EXPECT_EQ(run.Result, mrYes);
    EXPECT_EQ(run.ClassIndex, 4);
}

struct TCancelCase {
    const char* Name;
    std::function<void(TProfileClass&)> Close;
};

class ProfileClassDlgCancel : public ::testing::TestWithParam<TCancelCase> {};

// Only the result is asserted after cancelling; ClassIndex is left unchecked here.
TEST_P(ProfileClassDlgCancel, OtherClassThenCloseIsCancel) {
    const TChooserRun run = RunChooser(0, 0, [](TProfileClass& d) {
        d.ListView1->setCurrentRow(2);
        // Esc is not bound: the dialog stays open.
        QTest::keyClick(d.ListView1, Qt::Key_Escape);
        // QDialog by itself rejects on Escape, so this fails if the chooser falls back to the
        // default key handling.
        EXPECT_TRUE(d.isVisible());
        GetParam().Close(d);
    });
    EXPECT_EQ(run.Result, mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProfileClassDlgCancel,
    ::testing::Values(TCancelCase{"CancelButton", [](TProfileClass& d) { d.Button1->click(); }},
                      TCancelCase{"CloseBox", [](TProfileClass& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TViewCase {
    int PresetTab;
    int SwitchTo;  // -1: the user leaves the tabs alone
    int OpenTab;
    int ReturnedTab;
};

class ProfileClassDlgView : public ::testing::TestWithParam<TViewCase> {};

// The acceleration view has no tab: it opens on the position pictures and comes
// back unchanged unless the user picks a tab.
TEST_P(ProfileClassDlgView, TabOnOpeningAndReturned) {
    const TViewCase c = GetParam();
    const TChooserRun run = RunChooser(1, c.PresetTab, [c](TProfileClass& d) {
        EXPECT_EQ(d.TabControl1->currentIndex(), c.OpenTab);
        EXPECT_TRUE(ShowsPictures(d, c.OpenTab));
        if (c.SwitchTo >= 0) d.TabControl1->setCurrentIndex(c.SwitchTo);
        d.Button2->click();
    });
    EXPECT_EQ(run.PictureTab, c.ReturnedTab);
}

// Preset 2 separates the tab shown from the tab returned: untouched it shows 0 but returns 2, and
// after switching to 1 it returns 1.
INSTANTIATE_TEST_SUITE_P(Views, ProfileClassDlgView,
                         ::testing::Values(TViewCase{0, -1, 0, 0}, TViewCase{1, -1, 1, 1},
                                           TViewCase{0, 1, 0, 1}, TViewCase{2, -1, 0, 2},
                                           TViewCase{2, 1, 0, 1}));

// With no row selected, OK still answers mrYes and the preset class 4 stands.
TEST(ProfileClassDlg, ClearedSelectionLeavesTheClass) {
    const TChooserRun run = RunChooser(4, 0, [](TProfileClass& d) {
        d.ListView1->clearSelection();
        d.Button2->click();
    });
    EXPECT_EQ(run.Result, mrYes);
    EXPECT_EQ(run.ClassIndex, 4);
}

TEST(ProfileClassDlg, DoubleClickOnEmptySpaceKeepsTheDialogOpen) {
    const TChooserRun run = RunChooser(1, 0, [](TProfileClass& d) {
        QListWidget* list = d.ListView1;
        // Three pixels in from the bottom right corner; the icons must not reach that far for this
        // to count as empty space.
        const QPoint empty(list->viewport()->width() - 3, list->viewport()->height() - 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        EXPECT_TRUE(d.isVisible());
        d.Button1->click();
    });
    // mrCancel shows that Button1 closed the dialog, since a double-click taken as OK would have
    // given mrYes.
    EXPECT_EQ(run.Result, mrCancel);
    EXPECT_EQ(run.ClassIndex, 1);
}
