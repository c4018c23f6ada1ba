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
    return QMessageBox::Ok;
}

TPromptResult FromButton(int b) {
    switch (b) {
        case QMessageBox::Cancel: return TPromptResult::Cancel;
        case QMessageBox::Yes: return TPromptResult::Yes;
        case QMessageBox::No: return TPromptResult::No;
        default: return TPromptResult::Ok;
    }
}

}  // namespace

void TQtPrompts::ShowMessage(const std::string& text, const std::string& caption) {
    QMessageBox::information(Parent, QString::fromStdString(caption), QString::fromStdString(text),
                             QMessageBox::Ok);
}

TPromptResult TQtPrompts::Ask(const std::string& text, const std::string& caption,
                              TPromptButtons buttons, TPromptResult defaultButton) {
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case TPromptButtons::Ok: set = QMessageBox::Ok; break;
        case TPromptButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case TPromptButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case TPromptButtons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    return FromButton(QMessageBox::question(Parent, QString::fromStdString(caption),
                                            QString::fromStdString(text), set,
                                            ToButton(defaultButton)));
}

void TQtPrompts::Beep() { QApplication::beep(); }

}  // namespace pravix
