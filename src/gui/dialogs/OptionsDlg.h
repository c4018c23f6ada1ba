// "Options": edits the initial table value of the program listing and the
// tolerance the joints of the profile are judged by.
#pragma once

#include <QDialog>
#include <cstdint>

#include "analysis/ProfileReport.h"
#include "platform/Prompts.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pravix {

class TOptions : public QDialog {
    Q_OBJECT
public:
    // prompts shows the conversion error when the field is left with bad text.
    explicit TOptions(TPrompts& prompts, QWidget* parent = nullptr);

    std::int32_t TableValue = 0;  // set before ShowModal, read after mrOk
    long double JumpTolerance = DefaultJumpTolerance;  // likewise; relative to each order's largest value

    // Shows TableValue in the field and runs the dialog: mrOk or mrCancel.
    int ShowModal();
    // Takes the field's text into TableValue; a text that is no 32-bit integer
    // shows "'text' is not a valid integer value" and leaves TableValue alone.
    // Returns whether the text was taken.
    bool edtInitialTableExit();
    // Takes the tolerance field's text into JumpTolerance; a text that is no number
    // of 0 or more says so and leaves JumpTolerance alone.
    bool edtToleranceCheck();

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtInitialTable = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtTolerance = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKBtnClick();
    TPrompts& Prompts;
    // Whether the field's present text has been converted since it was last
    // changed, and with which outcome; saves a second message for one mistake.
    bool FieldChecked = true;
    bool FieldValid = true;
};

}  // namespace pravix
