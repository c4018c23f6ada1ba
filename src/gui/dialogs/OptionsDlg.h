// "Options": edits the initial table value of the program listing.
#pragma once

#include <QDialog>
#include <cstdint>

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

    // Shows TableValue in the field and runs the dialog: mrOk or mrCancel.
    int ShowModal();
    // Takes the field's text into TableValue; a text that is no 32-bit integer
    // shows "'text' is not a valid integer value" and leaves TableValue alone.
    // Returns whether the text was taken.
    bool edtInitialTableExit();

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtInitialTable = nullptr;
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
