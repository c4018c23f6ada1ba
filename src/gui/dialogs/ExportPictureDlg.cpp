/*
 * Lets the user pick a view, a size in pixels and a file name, and hands the choice back through
 * Request. ShowModal loads the controls from Request and runs the dialog; switching the view may
 * swap the size through ViewChanged. OKBtnClick checks the name and only then writes Request, so a
 * cancelled dialog leaves the caller's values as they were.
 */
#include "dialogs/ExportPictureDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/ModalResult.h"

namespace pravix {

namespace {

QSpinBox* NewSide(QWidget* parent) {
    auto* side = new QSpinBox(parent);
    side->setRange(1, TExportPicture::MaxSide);
    side->setSuffix(" px");
    return side;
}

// Case does not matter: "cam.SVG" passes, while "cam.svg.txt" and an empty name do not.
bool IsPictureName(const QString& name) {
    return name.endsWith(".png", Qt::CaseInsensitive) || name.endsWith(".svg", Qt::CaseInsensitive);
}

}  // namespace

TExportPicture::TExportPicture(TPrompts& prompts, QSize sectorSize, QSize profileSize, QWidget* parent)
    : QDialog(parent), Prompts(prompts), SectorSize(sectorSize), ProfileSize(profileSize) {
    setWindowTitle("Export picture");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* views = new QVBoxLayout;
    rbSectorView = new QRadioButton("Sector view", this);
    rbCompleteProfile = new QRadioButton("Complete profile", this);
    auto* group = new QButtonGroup(this);
    group->addButton(rbSectorView);
    group->addButton(rbCompleteProfile);
    views->addWidget(rbSectorView);
    views->addWidget(rbCompleteProfile);
    form->addRow("View:", views);

    edtWidth = NewSide(this);
    edtHeight = NewSide(this);
    form->addRow("Width:", edtWidth);
    form->addRow("Height:", edtHeight);

    auto* file = new QHBoxLayout;
    edtFileName = new QLineEdit(this);
    edtFileName->setMinimumWidth(260);
    btnBrowse = new QPushButton("Browse...", this);
    file->addWidget(edtFileName, 1);
    file->addWidget(btnBrowse);
    form->addRow("File:", file);

    // The box only lays the buttons out. Its accepted signal is not connected, so OK has to pass
    // the check in OKBtnClick before the dialog can close.
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    OKBtn->setDefault(true);
    layout->addWidget(buttons);

    ChooseFile = [this](const QString& preset) {
        return QFileDialog::getSaveFileName(this, "Export picture", preset,
                                            "PNG picture (*.png);;SVG picture (*.svg)");
    };
    // The group keeps exactly one of the two checked once a view is set, so this button toggles on
    // a switch in either direction and one connection is enough.
    connect(rbSectorView, &QRadioButton::toggled, this, [this] { ViewChanged(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        // ChooseFile is public and may be replaced or emptied; calling an empty std::function
        // would throw.
        if (!ChooseFile) return;
        const QString name = ChooseFile(edtFileName->text());
        if (!name.isEmpty()) edtFileName->setText(name);
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TExportPicture::ViewChanged() {
    // The other view's size on screen goes with the other view, unless the user
    // has typed a size of his own.
    const QSize shown(edtWidth->value(), edtHeight->value());
    const QSize now = rbSectorView->isChecked() ? SectorSize : ProfileSize;
    const QSize before = rbSectorView->isChecked() ? ProfileSize : SectorSize;
    // With a sector view of 800 x 400 and a profile of 800 x 300, switching to the profile turns
    // 800 x 400 into 800 x 300, but a typed 1000 x 400 stays.
    if (shown != before) return;
    edtWidth->setValue(now.width());
    edtHeight->setValue(now.height());
}

int TExportPicture::ShowModal() {
    {
        // Checking a button here would otherwise run ViewChanged against sizes left in the fields
        // from before.
        const QSignalBlocker block(rbSectorView);
        (Request.View == TPictureRequest::CompleteProfile ? rbCompleteProfile : rbSectorView)->setChecked(true);
    }
    // A default QSize is -1 x -1 and so not valid, which selects the on-screen size of the
    // requested view.
    const QSize size = Request.Size.isValid() ? Request.Size
                       : Request.View == TPictureRequest::CompleteProfile ? ProfileSize
                                                                          : SectorSize;
    edtWidth->setValue(size.width());
    edtHeight->setValue(size.height());
    edtFileName->setText(Request.FileName);
    // Esc and the close box end exec with 0, which is reported as mrCancel too.
    return exec() == mrOk ? mrOk : mrCancel;
}

void TExportPicture::OKBtnClick() {
    const QString name = edtFileName->text().trimmed();
    if (!IsPictureName(name)) {
        Prompts.ShowError("The picture's file name must end in \".png\" or \".svg\".", "Export picture");
        edtFileName->setFocus();
        return;
    }
    Request.View = rbCompleteProfile->isChecked() ? TPictureRequest::CompleteProfile
                                                  : TPictureRequest::SectorView;
    Request.Size = QSize(edtWidth->value(), edtHeight->value());
    Request.FileName = name;
    done(mrOk);
}

}  // namespace pravix
