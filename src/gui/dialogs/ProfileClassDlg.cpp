#include "dialogs/ProfileClassDlg.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "document/CurveClasses.h"
#include "dialogs/ClassPictures.h"
#include "dialogs/FormFont.h"
#include "dialogs/ModalResult.h"

namespace pravix {

TProfileClass::TProfileClass(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Curve class");
    setFixedSize(409, 354);
    UseFormFont(*this);
    move(422, 268);

    TabControl1 = new QTabBar(this);
    TabControl1->setGeometry(8, 8, 393, 24);
    TabControl1->addTab("&Position");
    TabControl1->addTab("&Speed");
    TabControl1->setDrawBase(false);
    TabPage = new QFrame(this);
    TabPage->setFrameShape(QFrame::StyledPanel);
    TabPage->setGeometry(8, 8 + 23, 393, 297 - 23);

    ListView1 = new QListWidget(this);
    ListView1->setGeometry(16, 40, 377, 257);
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(ClassPictureWidth, ClassPictureHeight));
    ListView1->setSpacing(6);
    ListView1->setMovement(QListView::Static);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setWordWrap(false);
    ListView1->setTextElideMode(Qt::ElideNone);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The marked class stays visible while the focus is on a button.
    QPalette palette = ListView1->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ListView1->setPalette(palette);

    Button2 = new QPushButton("&OK", this);
    Button2->setGeometry(264, 320, 65, 25);
    Button2->setDefault(true);
    Button1 = new QPushButton("&Cancel", this);
    Button1->setGeometry(336, 320, 65, 25);

    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    // Only a double-click on a class closes the dialog: one on empty space would
    // close it with nothing chosen.
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    FormCreate();
}

void TProfileClass::FormCreate() {
    TCurveSet laws;
    for (int i = 0; i < ProfileClassCount; ++i) {
        ImageList1[2 * i] = ClassPicture(i, TDerivative::Position);
        ImageList1[2 * i + 1] = ClassPicture(i, TDerivative::Speed);
        ListView1->addItem(new QListWidgetItem(laws[i].ChooserCaption()));
    }
    ShowPictures(0);
}

// The marked class keeps its picture as it is: the style's selection tint would
// hide the curve the user is choosing.
static QIcon PictureIcon(const QPixmap& picture) {
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

void TProfileClass::ShowPictures(int tab) {
    for (int i = 0; i < ListView1->count(); ++i) ListView1->item(i)->setIcon(PictureIcon(ImageList1[2 * i + tab]));
}

int TProfileClass::ShowModal() {
    // There is no acceleration tab: any other view opens on the position pictures.
    OpeningTab = PictureTab == 1 ? 1 : 0;
    ShowPictures(OpeningTab);
    {
        const QSignalBlocker blocker(TabControl1);
        TabControl1->setCurrentIndex(OpeningTab);
    }
    ListView1->clearSelection();
    if (ClassIndex >= 0 && ClassIndex < ListView1->count()) {
        ListView1->setCurrentRow(ClassIndex);
        ListView1->item(ClassIndex)->setSelected(true);
    }

    int result = exec();
    if (result != mrYes) result = mrCancel;

    if (TabControl1->currentIndex() != OpeningTab) PictureTab = TabControl1->currentIndex();
    // With the selection cleared there is no choice to report: the class stays.
    const auto selected = ListView1->selectedItems();
    if (!selected.isEmpty()) ClassIndex = ListView1->row(selected.front());
    return result;
}

void TProfileClass::TabControl1Change() { ShowPictures(TabControl1->currentIndex() == 1 ? 1 : 0); }

void TProfileClass::ListView1DblClick() { done(mrYes); }

void TProfileClass::reject() { done(mrCancel); }

void TProfileClass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ListView1->setFocus();
}

void TProfileClass::keyPressEvent(QKeyEvent* event) {
    // Esc is not a way out of this dialog: only Cancel and the close box are.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pravix
