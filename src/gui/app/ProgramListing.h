// The listing control: the generated program shown read-only in a fixed-pitch font.
// The writers append lines through TListing; the control paints only the lines in
// view straight from those lines, so a listing of a hundred thousand lines costs no
// more to show than one of twenty. It lays each line out as a plain text edit does
// (same margins, line height, tab stops and selection colours), so it looks like one.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <memory>

#include "text/Listing.h"

class QTextLayout;

namespace pravix {

class TProgramListing : public QAbstractScrollArea, public TListing {
    Q_OBJECT
public:
    explicit TProgramListing(QWidget* parent = nullptr);
    ~TProgramListing() override;

    void Add(std::string line) override;
    void Clear() override;
    void CaretToStart() override;
    // Puts the lines appended since the last sync on the screen.
    void Sync();
    // "Courier New" where it is installed, else the system's fixed-pitch font.
    static QFont ListingFont();

    // What is on the screen, lines joined by "\n" (no line end after the last).
    QString toPlainText() const;
    QString SelectedText() const;
    bool isReadOnly() const { return true; }
    // A listing is written by the program, never typed into: it has no undo.
    bool isUndoRedoEnabled() const { return false; }

    // A place in the shown text: a line and a character index in it.
    struct TPlace {
        int Line = 0;
        int Column = 0;
        auto operator<=>(const TPlace&) const = default;
    };
    TPlace Caret() const { return CaretAt; }
    // The shown line under a point of the viewport, and the character boundary nearest to it.
    TPlace PlaceAt(QPoint viewportPoint) const;

public slots:
    void selectAll();
    void copy();
    // Nothing can be pasted into a read-only listing; the Edit menu still offers it.
    void paste() {}

signals:
    void FocusChanged(bool hasFocus);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QString LineText(int line) const;
    std::unique_ptr<QTextLayout> LayoutOf(int line) const;
    int LineCount() const { return static_cast<int>(Shown); }
    int TopMargin() const;
    void NewText();
    void FontChanged();
    void UpdateScrollBars();
    void MoveCaret(TPlace to, bool extend);
    void EnsureCaretVisible();
    void ShowCaret(bool on);
    void OfferSelection();

    std::size_t Shown = 0;       // lines on the screen; the rest wait for Sync
    std::size_t Longest = 0;     // the shown line with the most characters
    qreal LineHeight = 0;
    qreal WidestLine = -1;       // below zero: not measured for the current font and text
    TPlace CaretAt, AnchorAt;
    int WantedColumn = 0;        // kept over short lines while moving up and down
    bool CaretVisible = false;
    bool Selecting = false;
    QBasicTimer Blink;
    bool Pending = false;
    bool CaretPending = false;
};

}  // namespace pravix
