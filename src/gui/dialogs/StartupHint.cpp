#include "dialogs/StartupHint.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

#include "dialogs/HintDlg.h"
#include "dialogs/ModalResult.h"

namespace pravix {

void RunStartupHint(QWidget* parent, const std::function<void()>& chooseClass,
                    const std::function<void()>& turnHintOff) {
    bool choose = false;
    bool hide = false;
    {
        THintDlg dialog(parent);
        const int result = dialog.ShowModal();
        choose = result == mrOk && dialog.RadioButton1->isChecked();
        hide = dialog.CheckBox1->isChecked();
    }
    // The hint is gone before the chooser opens, so only one dialog is on screen.
    if (choose && chooseClass) chooseClass();
    if (hide && turnHintOff) turnHintOff();
}

}  // namespace pravix
