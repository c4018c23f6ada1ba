// "Hint": the start-up offer to choose the first sector's class right away. The
// caller reads the controls after the dialog closes.
#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace pravix {

class THintDlg : public QDialog {
    Q_OBJECT
public:
    explicit THintDlg(QWidget* parent = nullptr);

    // mrOk or mrCancel.
    int ShowModal();

    QFrame* Bevel1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // "Select sector class"
    QRadioButton* RadioButton2 = nullptr;  // "New profile"
    QCheckBox* CheckBox1 = nullptr;        // "Do not show this dialog again"
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void reject() override;
};

}  // namespace pravix
