/*
 * Builds a small fixed-size box with the program's icon, product name and version, all filled in
 * while it is constructed. The version table is read only then and no reference to it is kept.
 */
#include "dialogs/AboutBox.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "dialogs/ProgramArt.h"
#include "dialogs/FormFont.h"
#include "dialogs/ScreenCentre.h"

namespace pravix {

TAboutBox::TAboutBox(QWidget* parent, const TVersionInfo& version) : QDialog(parent) {
    // Closing deletes the object, so it has to be created with new and not touched after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About");
    setFixedSize(261, 85);
    UseFormFont(*this);
    CentreOnScreen(*this);

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, 33, 33);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(DrawProgramIcon(64)));
    lblProductName = new QLabel(this);
    lblProductName->move(56, 8);
    lblVersion = new QLabel(this);
    lblVersion->move(56, 24);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(201, 60, 49, 20);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    FormCreate(version);
}

void TAboutBox::FormCreate(const TVersionInfo& version) {
    lblProductName->setText(QString::fromStdString(version.String("ProductName")));
    lblVersion->setText(QString::fromStdString("Version: " + version.Number(1) + "  " +
                                               version.String("SpecialBuild")));
    // The labels were placed before they had any text; without a new size the texts could be cut
    // off.
    lblProductName->adjustSize();
    lblVersion->adjustSize();
}

void TAboutBox::Button1Click() { close(); }

}  // namespace pravix
