/*
 * Runs a modal dialog in which a list shows one icon and caption per class, and the tab bar
 * decides which set of pictures the icons use. The list row is the class index throughout, so the
 * choice needs no translation. The caller's two references are read to set up the dialog and
 * written only after it has been accepted.
 */
#include "app/ClassChooserStandIn.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "curves/CurveClasses.h"
#include "dialogs/ClassPictures.h"

namespace pravix {

bool RunClassChooserStandIn(QWidget* parent, int& classIndex, int& pictureTab) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Curve class");
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabBar(&dialog);
    tabs->addTab("&Position");
    tabs->addTab("&Speed");
    auto* list = new QListWidget(&dialog);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(ClassPictureWidth, ClassPictureHeight));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    const TCurveSet laws;
    for (int i = 0; i < ProfileClassCount; ++i) list->addItem(laws[i].ChooserCaption());
    // Replaces the icons in place, so switching tabs keeps the items and the selected row.
    auto showPictures = [list](int tab) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setIcon(QIcon(ClassPicture(i, tab)));
    };
    // Tab 2 opens on tab 1. If the dialog is accepted there, pictureTab stays 2; if it ends on tab
    // 0, pictureTab becomes 0.
    tabs->setCurrentIndex(pictureTab == 0 ? 0 : 1);
    // The signal is connected only afterwards, so the first set of pictures has to be loaded by
    // hand.
    showPictures(tabs->currentIndex());
    QObject::connect(tabs, &QTabBar::currentChanged, &dialog, showPictures);
    if (classIndex >= 0 && classIndex < list->count()) list->setCurrentRow(classIndex);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("&OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("&Cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(tabs);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(409, 354);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted) return false;
    // The acceleration view has no tab here; it stays as it was unless the user
    // picked a tab.
    if (!(pictureTab == 2 && tabs->currentIndex() == 1)) pictureTab = tabs->currentIndex();
    // The row is -1 when no item is current; classIndex then keeps its value.
    if (list->currentRow() >= 0) classIndex = list->currentRow();
    return true;
}

}  // namespace pravix
