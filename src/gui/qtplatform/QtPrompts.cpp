/*
 * Shows the core's messages and questions as modal Qt message boxes and turns the button pressed
 * back into the core's result. Each box holds up its caller until it is closed. ButtonSet
 * translates the buttons offered, ToButton the default one and FromButton the answer, while Owner
 * picks the window that the box lies over.
 */
#include "qtplatform/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>

namespace pravix {

namespace {

QMessageBox::StandardButton ToButton(TPromptResult r) {
    switch (r) {
        case TPromptResult::Ok: return QMessageBox::Ok;
        case TPromptResult::Cancel: return QMessageBox::Cancel;
        case TPromptResult::Yes: return QMessageBox::Yes;
        case TPromptResult::No: return QMessageBox::No;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn about an enumerator that it leaves out.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonSet(TPromptButtons buttons) {
    switch (buttons) {
        case TPromptButtons::Ok: return QMessageBox::Ok;
        case TPromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case TPromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case TPromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Anything but Cancel, Yes and No counts as Ok, so each box yields a result. Escape in a box with
// a Cancel button comes back as Cancel.
TPromptResult FromButton(int b) {
    switch (b) {
        case QMessageBox::Cancel: return TPromptResult::Cancel;
        case QMessageBox::Yes: return TPromptResult::Yes;
        case QMessageBox::No: return TPromptResult::No;
        default: return TPromptResult::Ok;
    }
}

}  // namespace

QWidget* TQtPrompts::Owner() const {
    // A message from inside a modal dialog belongs over that dialog, not behind it
    // over the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return Parent;
}

void TQtPrompts::ShowMessage(const std::string& text, const std::string& caption) {
    QMessageBox::information(Owner(), QString::fromStdString(caption), QString::fromStdString(text),
                             QMessageBox::Ok);
}

// The default should be one of the buttons in the set, since it only selects which of those shown
// Enter presses: No suits YesNo, Cancel does not.
TPromptResult TQtPrompts::Ask(const std::string& text, const std::string& caption,
                              TPromptButtons buttons, TPromptResult defaultButton) {
    return FromButton(QMessageBox::question(Owner(), QString::fromStdString(caption),
                                            QString::fromStdString(text), ButtonSet(buttons),
                                            ToButton(defaultButton)));
}

void TQtPrompts::ShowError(const std::string& text, const std::string& caption) {
    QMessageBox::critical(Owner(), QString::fromStdString(caption), QString::fromStdString(text),
                          QMessageBox::Ok);
}

// Differs from Ask only in the critical icon; the answer takes the same way back.
TPromptResult TQtPrompts::AskError(const std::string& text, const std::string& caption,
                                   TPromptButtons buttons, TPromptResult defaultButton) {
    return FromButton(QMessageBox::critical(Owner(), QString::fromStdString(caption),
                                            QString::fromStdString(text), ButtonSet(buttons),
                                            ToButton(defaultButton)));
}

void TQtPrompts::Beep() { QApplication::beep(); }

}  // namespace pravix
