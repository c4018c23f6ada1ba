#include "app/ProgramListing.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTimer>

namespace pravix {

TProgramListing::TProgramListing(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("ProgramFile");
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setFont(ListingFont());
}

QFont TProgramListing::ListingFont() {
    // A family that is really installed: the font dialog starts from it, and one
    // that only a fallback stood in for would open on some proportional face.
    QFont font = QFontDatabase::families().contains("Courier New")
                     ? QFont("Courier New")
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system may name only a generic alias such as "monospace", and a face's
    // upright style may have a name of its own ("Book"): without both the dialog
    // would open on some other family or on the oblique.
    const QFontInfo real(font);
    font.setFamily(real.family());
    font.setStyleName(real.styleName());
    return font;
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
