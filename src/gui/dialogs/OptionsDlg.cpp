#include "dialogs/OptionsDlg.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "dialogs/FormFont.h"
#include "dialogs/ScreenCentre.h"
#include "dialogs/ModalResult.h"
#include "text/Conversion.h"

namespace pravix {

TOptions::TOptions(TPrompts& prompts, QWidget* parent) : QDialog(parent), Prompts(prompts) {
    setWindowTitle("Options");
    setFixedSize(313, 214);
    UseFormFont(*this);
    CentreOnScreen(*this);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 161);
    Label1 = new QLabel("Initial table value:", this);
    Label1->move(16, 20);
    Label1->adjustSize();
    edtInitialTable = new QLineEdit(this);
    Label2 = new QLabel("Jump tolerance:", this);
    Label2->move(16, 52);
    Label2->adjustSize();
    const int fieldLeft = qMax(112, qMax(Label1->x() + Label1->width(), Label2->x() + Label2->width()) + 6);
    edtInitialTable->setGeometry(fieldLeft, 16, 81, 21);
    edtTolerance = new QLineEdit(this);
    edtTolerance->setObjectName("edtTolerance");
    edtTolerance->setGeometry(fieldLeft, 48, 81, 21);
    edtTolerance->setToolTip("A joint's jump is marked when it exceeds this fraction of the "
                             "profile's largest value of the same order");
    OKBtn = new QPushButton("OK", this);
    OKBtn->setGeometry(79, 180, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setGeometry(159, 180, 75, 25);
    // A click on Cancel must not leave the field first: it would check a text
    // that is about to be thrown away and could keep the dialog from closing.
    CancelBtn->setFocusPolicy(Qt::TabFocus);

    edtInitialTable->installEventFilter(this);
    connect(edtInitialTable, &QLineEdit::textChanged, this, [this] { FieldChecked = false; });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TOptions::ShowModal() {
    edtInitialTable->setText(QString::number(TableValue));
    edtTolerance->setText(QString::fromStdString(RoundTripText(JumpTolerance)));
    FieldChecked = true;
    FieldValid = true;
    edtInitialTable->setFocus();
    edtInitialTable->selectAll();
    const int result = exec();
    return result == mrOk ? mrOk : mrCancel;
}

bool TOptions::edtInitialTableExit() {
    const std::string text = edtInitialTable->text().toStdString();
    FieldChecked = true;
    try {
        TableValue = StrToInteger(text);
        FieldValid = true;
    } catch (const TConversionError& error) {
        FieldValid = false;
        Prompts.ShowError(error.what(), "Pravix");
        edtInitialTable->setFocus();
    }
    return FieldValid;
}

bool TOptions::edtToleranceCheck() {
    const std::string text = edtTolerance->text().trimmed().toStdString();
    long double value = 0;
    if (!TryStrToReal(text, value) || value < 0) {  // the reader refuses what is no finite number
        Prompts.ShowError("'" + text + "' is not a valid jump tolerance: give a number of 0 or "
                          "more, such as 1e-6",
                          "Pravix");
        edtTolerance->setFocus();
        edtTolerance->selectAll();
        return false;
    }
    JumpTolerance = value;
    return true;
}

void TOptions::OKBtnClick() {
    // Enter reaches OK without the field losing the focus; the typed value counts
    // all the same, and a bad one keeps the dialog open to be corrected.
    if (!FieldChecked) edtInitialTableExit();
    if (!FieldValid) {
        edtInitialTable->setFocus();
        return;
    }
    if (!edtToleranceCheck()) return;
    done(mrOk);
}

void TOptions::reject() { done(mrCancel); }

bool TOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtInitialTable && event->type() == QEvent::FocusOut) {
        // Leaving the window (a message box, another program) is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !FieldChecked)
            edtInitialTableExit();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pravix
