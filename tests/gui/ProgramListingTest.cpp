// The listing control on its own: it must look and scroll as a read-only plain text
// edit with the same text does, and select and copy as one would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <string>
#include <vector>

#include "app/ProgramListing.h"

namespace pravix {
namespace {

using TPlace = TProgramListing::TPlace;

std::vector<std::string> SampleLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "'-> line " + std::to_string(i);
        if (i % 7 == 3) line += " MOVEPOLY 1.2345,2.3456,3.4567,4.5678,5.6789,6.7891,7.8912,8.9123,9.1234";
        if (i % 11 == 5) line = "\tmark=" + std::to_string(i) + "\tend";
        if (i % 13 == 6) line.clear();
        lines.push_back(line);
    }
    return lines;
}

class ProgramListingTest : public ::testing::Test {
protected:
    TProgramListing Listing;

    // Sync puts the added lines into the text at once, before the size is set. The events run
    // last, so that scroll ranges and focus have settled when a test reads them.
    void Show(const std::vector<std::string>& lines, QSize size = {420, 200}) {
        for (const std::string& line : lines) Listing.Add(line);
        Listing.Sync();
        Listing.resize(size);
        Listing.show();
        QApplication::processEvents();
    }
    // The keys go straight to the listing, whichever widget has the focus.
    void Keys(const std::vector<QKeyCombination>& keys) {
        for (QKeyCombination key : keys)
            QTest::keyClick(&Listing, key.key(), key.keyboardModifiers());
    }
    // Counts every character as one digit's width, so it holds for a fixed-pitch font and lines
    // without tabs. The margin of 4 pixels above the text counts only while the listing stands at
    // the top; once scrolled, the first visible line starts at the upper edge.
    QPoint PointOf(TPlace place) {
        // The middle of the character cell that starts at the place.
        const QFontMetrics metrics(Listing.font());
        const int top = Listing.verticalScrollBar()->value();
        const int y = (top == 0 ? 4 : 0) + (place.Line - top) * metrics.lineSpacing() +
                      metrics.lineSpacing() / 2;
        // A quarter into the cell, not half, keeps the point clearly nearer to the character's
        // left edge, so a click there means this column and not the next.
        const int x = 4 + place.Column * metrics.horizontalAdvance(u'0') +
                      metrics.horizontalAdvance(u'0') / 4 - Listing.horizontalScrollBar()->value();
        return {x, y};
    }
};

// What the old control was: a read-only plain text edit with the whole text.
struct TPlainEdit {
    QPlainTextEdit Edit;
    // Wrapping is off so that long lines give a horizontal range instead of more rows. The
    // vertical bar is always on because a bar that came and went would change the viewport's
    // width, and with it the horizontal range under comparison.
    explicit TPlainEdit(const std::vector<std::string>& lines, QSize size) {
        Edit.setReadOnly(true);
        Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        Edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Edit.setFont(TProgramListing::ListingFont());
        QStringList text;
        for (const std::string& line : lines) text << QString::fromStdString(line);
        Edit.setPlainText(text.join(u'\n'));
        Edit.resize(size);
        Edit.show();
        QApplication::processEvents();
    }
    int Position(TPlace place) {
        return Edit.document()->findBlockByNumber(place.Line).position() + place.Column;
    }
};

TEST_F(ProgramListingTest, LooksAndScrollsAsAPlainTextEditDoes) {
    const auto lines = SampleLines(60);
    const QSize size(420, 200);
    Show(lines, size);
    TPlainEdit plain(lines, size);
    // With different texts none of the comparisons below would mean anything, so the test stops
    // here.
    ASSERT_EQ(Listing.toPlainText(), plain.Edit.toPlainText());
    QScrollBar* v = Listing.verticalScrollBar();
    QScrollBar* h = Listing.horizontalScrollBar();
    EXPECT_EQ(v->maximum(), plain.Edit.verticalScrollBar()->maximum());
    EXPECT_EQ(v->pageStep(), plain.Edit.verticalScrollBar()->pageStep());
    EXPECT_EQ(h->maximum(), plain.Edit.horizontalScrollBar()->maximum());
    EXPECT_EQ(h->pageStep(), plain.Edit.horizontalScrollBar()->pageStep());

    // Top and Left are scroll bar values, and From and To are the ends of the selection. An empty
    // From and To leave nothing selected.
    struct TCase {
        const char* Name;
        int Top, Left;
        TPlace From, To;
    } cases[] = {
        {"at the start", 0, 0, {}, {}},
        {"scrolled both ways", 9, 60, {}, {}},
        {"at the end", v->maximum(), h->maximum(), {}, {}},
        {"inside one line", 0, 0, {1, 2}, {1, 7}},
        {"over line ends and an empty line", 0, 0, {3, 30}, {7, 4}},
        {"a line with tabs", 0, 0, {5, 0}, {5, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Selected from the keyboard, the way a user would, then the focus taken away
        // so that neither shows a caret.
        Listing.setFocus();
        Keys({Qt::CTRL | Qt::Key_Home});
        for (int i = 0; i < c.From.Line; ++i) Keys({Qt::Key_Down});
        for (int i = 0; i < c.From.Column; ++i) Keys({Qt::Key_Right});
        for (int i = c.From.Line; i < c.To.Line; ++i) Keys({Qt::SHIFT | Qt::Key_Down});
        Keys({Qt::SHIFT | Qt::Key_Home});
        for (int i = 0; i < c.To.Column; ++i) Keys({Qt::SHIFT | Qt::Key_Right});
        Listing.clearFocus();
        QTextCursor cursor(plain.Edit.document());
        cursor.setPosition(plain.Position(c.From));
        cursor.setPosition(plain.Position(c.To), QTextCursor::KeepAnchor);
        plain.Edit.setTextCursor(cursor);
        // A text cursor reports line ends as paragraph separators, while the listing gives plain
        // newlines.
        ASSERT_EQ(Listing.SelectedText(), cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));

        // Selecting moves the caret and can scroll the view, so both views get their scroll
        // positions only after the selection is made.
        v->setValue(c.Top);
        h->setValue(c.Left);
        plain.Edit.verticalScrollBar()->setValue(c.Top);
        plain.Edit.horizontalScrollBar()->setValue(c.Left);
        QApplication::processEvents();
        // Only the viewports are compared pixel by pixel; frames and scroll bars stay out of the
        // pictures.
        const QImage mine = Listing.viewport()->grab().toImage();
        const QImage theirs = plain.Edit.viewport()->grab().toImage();
        ASSERT_EQ(mine.size(), theirs.size());
        EXPECT_TRUE(mine == theirs);
    }
}

TEST_F(ProgramListingTest, KeysMoveTheCaretAndSelectAndCtrlCCopies) {
    Show({"first line", "second", "", "fourth line here", "fifth"});
    Listing.setFocus();
    // In the short line case the caret starts at column 10, passes lines of 6 and 0 characters and
    // still lands at column 10 of the fourth line, after "fourth lin". Shift+PageDown past the
    // last line must go on to the end of the text, which is why "fifth" is expected whole.
    struct TCase {
        const char* Name;
        std::vector<QKeyCombination> Keys;
        QString Selected;
    } cases[] = {
        {"Shift+Right", {Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right}, "fi"},
        {"Shift+End", {Qt::SHIFT | Qt::Key_End}, "first line"},
        {"two lines down", {Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down},
         "first line\nsecond\n"},
        {"the column kept over a short line",
         {Qt::Key_End, Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down},
         "\nsecond\n\nfourth lin"},
        {"back over a line end", {Qt::Key_Down, Qt::SHIFT | Qt::Key_Left}, "\n"},
        {"Shift+Ctrl+End", {Qt::Key_Down, Qt::SHIFT | Qt::CTRL | Qt::Key_End},
         "second\n\nfourth line here\nfifth"},
        {"Shift+PageDown", {Qt::SHIFT | Qt::Key_PageDown},
         "first line\nsecond\n\nfourth line here\nfifth"},
        {"a move drops the selection", {Qt::SHIFT | Qt::Key_Down, Qt::Key_Right}, ""},
        {"Ctrl+A", {Qt::Key_Down, Qt::CTRL | Qt::Key_A},
         "first line\nsecond\n\nfourth line here\nfifth"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Ctrl+Home also drops the selection left by the case before, so the cases do not depend
        // on their order.
        Keys({Qt::CTRL | Qt::Key_Home});
        Keys(c.Keys);
        EXPECT_EQ(Listing.SelectedText(), c.Selected);
        if (c.Selected.isEmpty()) continue;
        // Two cases expect the same whole text. Without clearing, a copy that did nothing could
        // pass on what an earlier case left behind.
        QGuiApplication::clipboard()->clear();
        Keys({QKeySequence(QKeySequence::Copy)[0]});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Selected);
    }
    // None of the keys may have changed the text.
    EXPECT_EQ(Listing.toPlainText(), "first line\nsecond\n\nfourth line here\nfifth");
}

TEST_F(ProgramListingTest, MouseSelectsByDragShiftClickAndDoubleClick) {
    Show({"alpha beta gamma", "delta epsilon", "zeta"});
    QWidget* view = Listing.viewport();
    // Every click below is aimed with PointOf, so its arithmetic must first agree with the
    // listing's own PlaceAt.
    ASSERT_EQ(Listing.PlaceAt(PointOf({1, 3})), (TPlace{1, 3}));
    // The press sets the anchor before the "b" of "beta", and the drag ends after "delta", so the
    // selection runs over one line end.
    QTest::mousePress(view, Qt::LeftButton, {}, PointOf({0, 6}));
    EXPECT_TRUE(Listing.hasFocus());
    QTest::mouseMove(view, PointOf({1, 5}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, PointOf({1, 5}));
    EXPECT_EQ(Listing.SelectedText(), "beta gamma\ndelta");
    // Shift+click keeps the anchor of the drag at {0, 6} and moves only the other end, here to
    // after "ze".
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PointOf({2, 2}));
    EXPECT_EQ(Listing.SelectedText(), "beta gamma\ndelta epsilon\nze");
    QTest::mouseClick(view, Qt::LeftButton, {}, PointOf({1, 8}));
    EXPECT_EQ(Listing.SelectedText(), "");
    // Column 8 lies inside "epsilon", which fills columns 6 to 12, so the word must grow to both
    // sides of the click.
    QTest::mouseDClick(view, Qt::LeftButton, {}, PointOf({1, 8}));
    EXPECT_EQ(Listing.SelectedText(), "epsilon");
    // Below the last line is on the last line.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(PointOf({0, 1}).x(), view->height() - 2));
    EXPECT_EQ(Listing.Caret().Line, 2);
}

TEST_F(ProgramListingTest, LinesReachTheScreenOnSyncAndNewTextStartsAtTheTop) {
    Show(SampleLines(500));
    Listing.setFocus();
    Keys({Qt::CTRL | Qt::Key_End});
    EXPECT_EQ(Listing.verticalScrollBar()->value(), Listing.verticalScrollBar()->maximum());
    EXPECT_GT(Listing.verticalScrollBar()->maximum(), 400);

    // Resets both the caret and the scroll position, which Ctrl+End had just moved to the very
    // end.
    Listing.CaretToStart();
    EXPECT_EQ(Listing.verticalScrollBar()->value(), 0);
    EXPECT_EQ(Listing.Caret(), TPlace{});

    // Clear takes effect at once, without Sync or the event loop, unlike the adding of lines
    // below.
    Listing.Clear();
    EXPECT_EQ(Listing.toPlainText(), "");
    EXPECT_EQ(Listing.verticalScrollBar()->maximum(), 0);
    // Selecting all of an empty text must work and select nothing.
    Keys({Qt::CTRL | Qt::Key_A});
    EXPECT_EQ(Listing.SelectedText(), "");

    // Appended outside a command, the lines show once the event loop runs.
    Listing.Add("one");
    Listing.Add("two");
    // Add alone leaves the visible text as it was; both lines then arrive together.
    EXPECT_EQ(Listing.toPlainText(), "");
    QApplication::processEvents();
    EXPECT_EQ(Listing.toPlainText(), "one\ntwo");
}

TEST_F(ProgramListingTest, AnotherFontChangesLineHeightAndScrollRange) {
    const auto lines = SampleLines(80);
    Show(lines);
    QFont font("DejaVu Sans", 14);
    Listing.setFont(font);
    // The comparison edit takes the listing's present size, so any difference can come only from
    // the font. The listing got its lines before the font changed and must measure them again.
    TPlainEdit plain(lines, Listing.size());
    plain.Edit.setFont(font);
    QApplication::processEvents();
    EXPECT_EQ(Listing.verticalScrollBar()->maximum(), plain.Edit.verticalScrollBar()->maximum());
    EXPECT_EQ(Listing.verticalScrollBar()->pageStep(), plain.Edit.verticalScrollBar()->pageStep());
    EXPECT_EQ(Listing.horizontalScrollBar()->maximum(),
              plain.Edit.horizontalScrollBar()->maximum());
    EXPECT_TRUE(Listing.viewport()->grab().toImage() == plain.Edit.viewport()->grab().toImage());
}

}  // namespace
}  // namespace pravix
