/*
 * Shows the lines appended through TListing as read-only text that can be scrolled, selected and
 * copied. Add stores a line at once but leaves it off the screen until Sync raises Shown, so
 * painting, hit testing and selection work on the first Shown lines. New text ends in NewText and
 * a new font in FontChanged, and both recompute the scroll ranges from LineHeight and WidestLine.
 * Caret keys and the mouse produce a TPlace for MoveCaret, which scrolls to it and restarts the
 * blinking; the selection is whatever lies between CaretAt and AnchorAt.
 */
#include "app/ProgramListing.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace pravix {

namespace {

// The gap a plain text edit leaves around its text.
constexpr int Margin = 4;
// In pixels: the horizontal bar counts pixels, while the vertical one counts whole lines.
constexpr int HorizontalStep = 20;

// Decides how far a double click reaches: "X_1" is one word, while "1.5" falls apart at the dot.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

TProgramListing::TProgramListing(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("ProgramFile");
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(HorizontalStep);
    setFont(ListingFont());
    // Called directly as well, so that LineHeight is measured even if setFont changes nothing and
    // sends no font event; PlaceAt divides by it.
    FontChanged();
}

TProgramListing::~TProgramListing() = default;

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
    // Pending lets a burst of appended lines share one queued Sync. The timer fires once control
    // is back in the event loop, so a thousand calls in a row cost one update of the screen.
    if (!Pending) {
        Pending = true;
        // A writer that appends outside a window command still reaches the screen.
        QTimer::singleShot(0, this, [this] { Sync(); });
    }
}

void TProgramListing::Clear() {
    TListing::Clear();
    // A Sync that is already queued still runs, but with Pending down it finds no lines to take
    // over.
    Pending = false;
    Shown = Longest = 0;
    NewText();
}

void TProgramListing::CaretToStart() {
    CaretPending = true;
    // With lines still waiting, the move is left to the coming Sync; done now, it would be lost
    // when NewText resets the caret and the scroll bars.
    if (!Pending) Sync();
}

void TProgramListing::Sync() {
    if (Pending) {
        const auto& lines = Lines();
        // Starts at the first line not yet shown, since Longest already stands for the earlier
        // ones. Of equally long lines the first one stays.
        for (std::size_t i = Shown; i < lines.size(); ++i)
            if (lines[i].size() > lines[Longest].size()) Longest = i;
        // Must come before NewText: LineCount reads Shown, and the scroll ranges are computed from
        // it.
        Shown = lines.size();
        NewText();
        Pending = false;
    }
    if (CaretPending) {
        MoveCaret({}, false);
        CaretPending = false;
    }
}

// New text starts unselected and scrolled to its start, as a replaced text does.
void TProgramListing::NewText() {
    WidestLine = -1;
    // The old places may lie beyond the end of a shorter text, where SelectedText would ask for
    // lines that are gone.
    CaretAt = AnchorAt = {};
    WantedColumn = 0;
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString TProgramListing::LineText(int line) const {
    // The line must lie between 0 and LineCount() - 1; there is no check here.
    return QString::fromStdString(Lines()[static_cast<std::size_t>(line)]);
}

// One line laid out as a plain text edit lays out a block: at the left margin, the
// font's leading included, never wrapped.
std::unique_ptr<QTextLayout> TProgramListing::LayoutOf(int line) const {
    // A line outside the text gives an empty layout, not an error; FontChanged relies on this and
    // passes -1 to measure a line before there is any text. The viewport is given as the device so
    // that the measurements match what is painted there.
    auto layout = std::make_unique<QTextLayout>(
        line >= 0 && line < LineCount() ? LineText(line) : QString(), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine text = layout->createLine();
    text.setLeadingIncluded(true);
    text.setLineWidth(1e6);
    // The line's own position holds the left margin, so cursorToX and xToCursor already count it
    // and their callers add or subtract just the scroll offset.
    text.setPosition(QPointF(Margin, 0));
    layout->endLayout();
    return layout;
}

// The margin belongs to the top of the text and scrolls away with it: from the second line on, the
// first visible line touches the viewport's edge. paintEvent and PlaceAt must both use this value,
// or clicks would land beside the painted text.
int TProgramListing::TopMargin() const { return verticalScrollBar()->value() == 0 ? Margin : 0; }

void TProgramListing::FontChanged() {
    LineHeight = LayoutOf(-1)->lineAt(0).height();
    WidestLine = -1;
    UpdateScrollBars();
    viewport()->update();
}

void TProgramListing::UpdateScrollBars() {
    // Scrolled by whole lines; the last line ends in the bottom margin and must fit
    // whole when scrolled to the end.
    const int visible = viewport()->height() - Margin - 1;
    // Keeps the division below valid for a font whose line height is under one pixel.
    const int line = std::max(1, static_cast<int>(LineHeight));
    const int last = static_cast<int>(LineHeight + Margin);
    const int fullFromBottom = visible < last ? 0 : 1 + (visible - last) / line;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, LineCount() - fullFromBottom));
    v->setPageStep(std::max(1, fullFromBottom));

    // Measured once per text and font, because a resize also comes through here and a proportional
    // font needs a pass over all lines.
    if (WidestLine < 0) {
        WidestLine = 0;
        if (Shown > 0) {
            // In a fixed-pitch font the line with the most characters is the widest.
            if (QFontInfo(font()).fixedPitch()) {
                WidestLine = LayoutOf(static_cast<int>(Longest))->lineAt(0).naturalTextWidth();
            } else {
                const QFontMetricsF metrics(font());
                for (int i = 0; i < LineCount(); ++i)
                    WidestLine = std::max(WidestLine, metrics.horizontalAdvance(LineText(i)));
            }
        }
    }
    QScrollBar* h = horizontalScrollBar();
    // The measured width leaves out the margins, so one is added for either side.
    const int width = static_cast<int>(WidestLine + 2 * Margin);
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setPageStep(viewport()->width());
}

void TProgramListing::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TProgramListing::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) FontChanged();
}

// Repaints instead of shifting the pixels: the vertical distance arrives in lines, and the top
// margin comes and goes at position 0.
void TProgramListing::scrollContentsBy(int, int) { viewport()->update(); }

void TProgramListing::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    painter.setPen(palette().text().color());
    // The caret may stand before the anchor after a backward selection. TPlace compares by line
    // first and then by column, so min and max put the two in text order.
    const TPlace from = std::min(CaretAt, AnchorAt);
    const TPlace to = std::max(CaretAt, AnchorAt);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qreal left = -horizontalScrollBar()->value();
    qreal y = TopMargin();
    // Starts at the scrolled-to line and stops below the area to repaint, so the cost follows the
    // visible lines and not the length of the text. QRect::bottom() is the last row inside the
    // area, hence the + 1.
    for (int i = verticalScrollBar()->value(); i < LineCount() && y < e->rect().bottom() + 1;
         ++i, y += LineHeight) {
        if (y + LineHeight < e->rect().top()) continue;
        const auto layout = LayoutOf(i);
        QList<QTextLayout::FormatRange> selections;
        if (from.Line <= i && i <= to.Line) {
            // A selection that runs on past the line's end covers its line break too.
            const int start = i == from.Line ? from.Column : 0;
            const int end = i == to.Line ? to.Column : static_cast<int>(layout->text().size()) + 1;
            // On a line of 5 characters, a selection from column 2 into the next line gives start
            // 2, end 6 and length 4, the fourth being the line break. Equal ends mean a bare caret
            // and add nothing.
            if (start < end) selections.append({start, end - start, selected});
        }
        layout->draw(&painter, QPointF(left, y), selections);
        if (CaretVisible && i == CaretAt.Line) layout->drawCursor(&painter, QPointF(left, y), CaretAt.Column);
    }
}

TProgramListing::TPlace TProgramListing::PlaceAt(QPoint point) const {
    if (LineCount() == 0) return {};
    const int row = static_cast<int>(std::floor((point.y() - TopMargin()) / LineHeight));
    const int line = std::clamp(verticalScrollBar()->value() + row, 0, LineCount() - 1);
    const auto layout = LayoutOf(line);
    return {line, layout->lineAt(0).xToCursor(point.x() + horizontalScrollBar()->value())};
}

QString TProgramListing::toPlainText() const {
    std::string text;
    // Runs up to Shown, so lines that still wait for Sync are left out.
    for (std::size_t i = 0; i < Shown; ++i) {
        if (i > 0) text += '\n';
        text += Lines()[i];
    }
    return QString::fromStdString(text);
}

QString TProgramListing::SelectedText() const {
    const TPlace from = std::min(CaretAt, AnchorAt);
    const TPlace to = std::max(CaretAt, AnchorAt);
    if (from == to) return {};
    if (from.Line == to.Line) return LineText(from.Line).mid(from.Column, to.Column - from.Column);
    // The first line from its column on, the lines between in full, and the last line up to its
    // column, joined by line breaks.
    QString text = LineText(from.Line).mid(from.Column);
    for (int i = from.Line + 1; i < to.Line; ++i) text += u'\n' + LineText(i);
    return text + u'\n' + LineText(to.Line).left(to.Column);
}

void TProgramListing::selectAll() {
    if (LineCount() == 0) return;
    AnchorAt = {};
    const int last = LineCount() - 1;
    // Set directly and not through MoveCaret, which would scroll the view to the end of the text.
    CaretAt = {last, static_cast<int>(LineText(last).size())};
    viewport()->update();
    OfferSelection();
}

void TProgramListing::copy() {
    const QString text = SelectedText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

// Where X11 keeps a selection of its own, a middle click elsewhere pastes it.
void TProgramListing::OfferSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = SelectedText();
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

void TProgramListing::MoveCaret(TPlace to, bool extend) {
    CaretAt = to;
    // Leaving the anchor in place is what stretches the selection; moving it along collapses the
    // selection to the caret.
    if (!extend) AnchorAt = to;
    EnsureCaretVisible();
    // Restarts the blink with the caret on, so it stays visible while it is being moved.
    ShowCaret(hasFocus());
    viewport()->update();
}

void TProgramListing::EnsureCaretVisible() {
    QScrollBar* v = verticalScrollBar();
    if (CaretAt.Line < v->value())
        v->setValue(CaretAt.Line);
    else if (CaretAt.Line >= v->value() + v->pageStep())
        v->setValue(CaretAt.Line - v->pageStep() + 1);
    if (LineCount() == 0) return;
    QScrollBar* h = horizontalScrollBar();
    // Includes the left margin, so column 0 gives x = 4 and scrolls fully back to 0.
    const int x = static_cast<int>(LayoutOf(CaretAt.Line)->lineAt(0).cursorToX(CaretAt.Column));
    const int width = viewport()->width();
    if (x - Margin < h->value())
        h->setValue(x - Margin);
    else if (x + Margin > h->value() + width)
        h->setValue(x + Margin - width);
}

void TProgramListing::ShowCaret(bool on) {
    CaretVisible = on;
    // The flash time covers a full cycle of on and off, so the timer gets half of it. Zero or less
    // asks for a caret that does not blink.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (on && flash > 0)
        Blink.start(flash / 2, this);
    else
        Blink.stop();
}

void TProgramListing::timerEvent(QTimerEvent* e) {
    // The base class may run timers of its own, which must still reach it.
    if (e->timerId() != Blink.timerId()) return QAbstractScrollArea::timerEvent(e);
    CaretVisible = !CaretVisible;
    viewport()->update();
}

void TProgramListing::keyPressEvent(QKeyEvent* e) {
    if (e == QKeySequence::Copy) return copy();
    if (e == QKeySequence::SelectAll) return selectAll();
    if (LineCount() == 0) return QAbstractScrollArea::keyPressEvent(e);
    enum TMove { Left, Right, Up, Down, PageUp, PageDown, LineStart, LineEnd, Top, Bottom };
    struct TKey {
        QKeySequence::StandardKey Move, Select;
        TMove To;
    };
    static const TKey keys[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Right},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Down},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, PageDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Top},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Bottom},
    };
    // Finds the key in either form, plain or selecting; which of the two it was is settled further
    // down by matching Select again.
    const auto key = std::find_if(std::begin(keys), std::end(keys), [e](const TKey& k) {
        return e->matches(k.Move) || e->matches(k.Select);
    });
    if (key == std::end(keys)) return QAbstractScrollArea::keyPressEvent(e);

    const int last = LineCount() - 1;
    auto length = [this](int line) { return static_cast<int>(LineText(line).size()); };
    // Uses the wanted column, cut to the line's length. Going down from column 30 over a line of 5
    // characters puts the caret at 5, and a following line of 40 brings it back to 30.
    auto onLine = [&](int line) {
        line = std::clamp(line, 0, last);
        return TPlace{line, std::min(WantedColumn, length(line))};
    };
    const int page = verticalScrollBar()->pageStep();
    TPlace to = CaretAt;
    switch (key->To) {
        case Left:
            to = to.Column > 0 ? TPlace{to.Line, to.Column - 1}
                 : to.Line > 0 ? TPlace{to.Line - 1, length(to.Line - 1)}
                               : to;
            break;
        case Right:
            to = to.Column < length(to.Line) ? TPlace{to.Line, to.Column + 1}
                 : to.Line < last             ? TPlace{to.Line + 1, 0}
                                              : to;
            break;
        case Up: to = onLine(to.Line - 1); break;
        case Down: to = onLine(to.Line + 1); break;
        // A page beyond either end goes to that end.
        case PageUp:
            verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
            to = to.Line - page < 0 ? TPlace{} : onLine(to.Line - page);
            break;
        case PageDown:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
            to = to.Line + page > last ? TPlace{last, length(last)} : onLine(to.Line + page);
            break;
        case LineStart: to.Column = 0; break;
        case LineEnd: to.Column = length(to.Line); break;
        case Top: to = {}; break;
        case Bottom: to = {last, length(last)}; break;
    }
    // Vertical moves must not store the shortened column, or one short line would make the caret
    // forget where it came from.
    if (key->To != Up && key->To != Down && key->To != PageUp && key->To != PageDown)
        WantedColumn = to.Column;
    const bool extend = e->matches(key->Select);
    MoveCaret(to, extend);
    if (extend) OfferSelection();
}

void TProgramListing::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    // Stays set until the left button is released; meanwhile mouseMoveEvent extends the selection
    // from the anchor.
    Selecting = true;
    const TPlace at = PlaceAt(e->position().toPoint());
    WantedColumn = at.Column;
    MoveCaret(at, e->modifiers() & Qt::ShiftModifier);
}

void TProgramListing::mouseMoveEvent(QMouseEvent* e) {
    if (!Selecting) return QAbstractScrollArea::mouseMoveEvent(e);
    const TPlace at = PlaceAt(e->position().toPoint());
    WantedColumn = at.Column;
    MoveCaret(at, true);
}

void TProgramListing::mouseReleaseEvent(QMouseEvent* e) {
    if (!Selecting || e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(e);
    Selecting = false;
    // Offered once the drag is over, not at each step of it.
    OfferSelection();
}

void TProgramListing::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || LineCount() == 0)
        return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const TPlace at = PlaceAt(e->position().toPoint());
    const QString text = LineText(at.Line);
    // Grows in both directions from the clicked boundary. In "G01 X_1" a click at column 5 gives 4
    // to 7, which is "X_1". With no word character on either side the range stays empty.
    int start = at.Column, end = at.Column;
    while (start > 0 && IsWordCharacter(text[start - 1])) --start;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    AnchorAt = {at.Line, start};
    WantedColumn = end;
    // Extends, because the anchor was just put at the word's start; a plain move would pull it to
    // the end and lose the selection.
    MoveCaret({at.Line, end}, true);
    OfferSelection();
}

void TProgramListing::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    ShowCaret(true);
    viewport()->update();
    emit FocusChanged(true);
}

void TProgramListing::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    ShowCaret(false);
    viewport()->update();
    // Opening the Edit menu takes the focus only for the popup; Copy must stay on.
    if (e->reason() != Qt::PopupFocusReason) emit FocusChanged(false);
}

}  // namespace pravix
