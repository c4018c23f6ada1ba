#include "app/ProgramListing.h"

#include <QFocusEvent>
#include <QTimer>

namespace pravix {

TProgramListing::TProgramListing(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("ProgramFile");
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);  // where that face is missing, any fixed-pitch one
    setFont(font);
}

void TProgramListing::Add(std::string line) {
    TListing::Add(std::move(line));
    if (!Pending) {
        Pending = true;
        // A writer that appends outside a window command still reaches the screen.
        QTimer::singleShot(0, this, [this] { Sync(); });
    }
}

void TProgramListing::Clear() {
    TListing::Clear();
    clear();
    Pending = false;
}

void TProgramListing::CaretToStart() {
    CaretPending = true;
    if (!Pending) Sync();
}

void TProgramListing::Sync() {
    if (Pending) {
        std::string text = Text("\n");
        if (!text.empty()) text.pop_back();
        setPlainText(QString::fromStdString(text));
        Pending = false;
    }
    if (CaretPending) {
        moveCursor(QTextCursor::Start);
        CaretPending = false;
    }
}

void TProgramListing::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    emit FocusChanged(true);
}

void TProgramListing::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // Opening the Edit menu takes the focus only for the popup; Copy must stay on.
    if (e->reason() != Qt::PopupFocusReason) emit FocusChanged(false);
}

}  // namespace pravix
