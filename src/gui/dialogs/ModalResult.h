// What a modal dialog of the program returns: the button that closed it.
#pragma once

namespace pravix {

// Zero is what a bare QDialog::reject() gives; the dialogs map it to mrCancel.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

}  // namespace pravix
