/*
 * Offers two choices and a "do not show again" box, and reports only how it was closed. It acts on
 * none of the controls itself. OK, Cancel and reject all end in done, whose code ShowModal
 * returns.
 */
#include "dialogs/HintDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/FormFont.h"
#include "dialogs/ScreenCentre.h"
#include "dialogs/ModalResult.h"

namespace pravix {

THintDlg::THintDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Hint");
    setFixedSize(262, 104);
    UseFormFont(*this);
    CentreOnScreen(*this);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 169, 65);
    RadioButton1 = new QRadioButton("Select sector class", this);
    RadioButton1->setGeometry(16, 16, 145, 25);
    RadioButton1->setChecked(true);
    // Radio buttons with the same parent exclude each other, so no button group is needed and one
    // is always checked.
    RadioButton2 = new QRadioButton("New profile", this);
    RadioButton2->setGeometry(16, 40, 145, 25);
    CheckBox1 = new QCheckBox("Do not show this dialog again", this);
    CheckBox1->setGeometry(8, 80, 246, 17);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setGeometry(180, 8, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setGeometry(180, 38, 75, 25);

    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int THintDlg::ShowModal() { return exec() == mrOk ? mrOk : mrCancel; }

// Esc and the close box arrive here; the base class would end the dialog with 0, which is mrNone.
void THintDlg::reject() { done(mrCancel); }

}  // namespace pravix
