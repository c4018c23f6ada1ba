/*
 * Builds the statement tree of a controller program by recursive descent, in one pass over its
 * lines. ParseBlock fetches and tokenizes a line at a time, and FOR and IF call it again for their
 * bodies, so all levels share one line index, token list and cursor. Expressions are read by a
 * chain of methods, one per precedence level, each calling the next tighter one. Variable names
 * become slot numbers on first sight. The first error throws a TControllerError and ends the
 * parse, so nothing is rolled back.
 */
#include "controller/Parser.h"

#include <algorithm>
#include <map>
#include <numbers>

#include "fileformat/HeaderFormat.h"
#include "text/Conversion.h"

namespace pravix {

namespace {

// These words close a block only as the first word of a line; an ELSE further along belongs to a
// one-line IF.
bool IsBlockWord(const std::string& w) { return w == "ELSE" || w == "ENDIF" || w == "NEXT"; }

// Good for one parse: Run moves the finished program out, and the line index is not rewound.
class TParser {
public:
    TParser(const std::vector<TProgramLine>& lines, bool tolerant) : Lines_(lines), Tolerant_(tolerant) {}

    TControllerProgram Run() {
        std::string end;
        Program_.Statements = ParseBlock(0, end);
        // At the outermost level no block is open, so any closing word here is a stray one,
        // reported as "NEXT without FOR" or "ELSE without IF".
        if (!end.empty()) throw TControllerError(EndLine_, end + " without " + (end == "NEXT" ? "FOR" : "IF"));
        return std::move(Program_);
    }

private:
    // Statements up to a line that starts with ELSE, ENDIF or NEXT (its word in
    // `end`, the line consumed) or to the end of the lines (`end` empty).
    std::vector<TStatement> ParseBlock(int depth, std::string& end) {
        // The outermost call has depth 0 and comes before any line is read. A deeper call follows
        // a FOR, IF or ELSE line, so Index_ is at least 1 and the error names that line.
        if (depth > MaxBlockDepth)
            throw TControllerError(Lines_[Index_ - 1].Number,
                                   "blocks nested deeper than " + std::to_string(MaxBlockDepth));
        std::vector<TStatement> out;
        end.clear();
        while (Index_ < Lines_.size()) {
            const TProgramLine& line = Lines_[Index_++];
            Line_ = line.Number;
            Tokens_ = TokenizeLine(line.Text);
            Pos_ = 0;
            // A line without tokens is blank or pure comment, and only such a line can carry a
            // sector marker.
            if (Peek().Kind == TTokenKind::End) {
                AddMark(line, out);
                continue;
            }
            const std::string word = Peek().Kind == TTokenKind::Name ? Peek().Text : "";
            if (IsBlockWord(word)) {
                // The cursor stays on the closing word. ParseFor and ParseIf step over it and
                // check what follows, since NEXT may name a variable while ELSE and ENDIF may not.
                end = word;
                EndLine_ = Line_;
                return out;
            }
            if (word == "FOR") {
                out.push_back(ParseFor(depth));
            } else if (word == "IF") {
                out.push_back(ParseIf(depth));
            } else {
                out.push_back(ParseSimple(line.Text));
                // FOR and IF check the ends of their own lines, because by the time they return
                // the tokens are those of their closing line.
                ExpectEnd();
            }
        }
        return out;
    }

    // Turns a marker comment into a SectorMark statement, so that the sector changes at its place
    // in the run. The marker must open the comment, and what follows must convert to a number.
    void AddMark(const TProgramLine& line, std::vector<TStatement>& out) {
        const std::string_view comment = CommentOf(line.Text);
        for (const char* marker : {SectorStartMarker, SectorStopMarker}) {
            const std::string_view m = marker;
            if (comment.substr(0, m.size()) != m) continue;
            std::string rest(comment.substr(m.size()));
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
            std::int32_t number = 0;
            // Numbers below 1 leave no mark, as 0 stands for the lines outside every sector. Such
            // a line is treated as an ordinary comment, not as an error.
            if (!TryStrToInteger(rest, number) || number < 1) return;
            TStatement s;
            s.Kind = TStatementKind::SectorMark;
            s.Line = line.Number;
            s.Name = marker == SectorStartMarker ? "Start" : "Stop";
            s.Sector = number;
            out.push_back(std::move(s));
        }
    }

    // Args holds the start and the end, and a third entry only when STEP is written, so its size
    // tells whether there is a step.
    TStatement ParseFor(int depth) {
        TStatement s;
        s.Kind = TStatementKind::For;
        // Kept now because Line_ moves on while the body is read, and the messages below name the
        // FOR line.
        s.Line = Line_;
        Next();
        s.Slot = SlotOf(ExpectName("a loop variable after FOR"));
        ExpectSymbol("=");
        s.Args.push_back(ParseExpression());
        ExpectWord("TO");
        s.Args.push_back(ParseExpression());
        if (Peek().Kind == TTokenKind::Name && Peek().Text == "STEP") {
            Next();
            s.Args.push_back(ParseExpression());
        }
        ExpectEnd();
        std::string end;
        s.Body = ParseBlock(depth + 1, end);
        // An empty word means the lines ran out, so the FOR itself is blamed; ELSE or ENDIF here
        // is blamed on its own line.
        if (end != "NEXT") {
            if (end.empty()) throw TControllerError(s.Line, "FOR without NEXT");
            throw TControllerError(EndLine_, end + " inside the FOR loop of line " + std::to_string(s.Line));
        }
        Next();
        if (Peek().Kind == TTokenKind::Name) {
            const std::string name = Next().Text;
            // The variable after NEXT is optional. Comparing slots is the same as comparing names,
            // since each name has one slot.
            if (SlotOf(name) != s.Slot)
                throw TControllerError(Line_, "NEXT " + name + " closes the loop over " + Program_.Slots[s.Slot] +
                                                  " of line " + std::to_string(s.Line));
        }
        ExpectEnd();
        return s;
    }

    TStatement ParseIf(int depth) {
        TStatement s;
        s.Kind = TStatementKind::If;
        s.Line = Line_;
        Next();
        s.Args.push_back(ParseExpression());
        ExpectWord("THEN");
        // Anything after THEN makes it the one-line form. A trailing comment does not, because the
        // tokenizer has already dropped it.
        if (Peek().Kind != TTokenKind::End) {
            // The one-line form: a statement, and perhaps ELSE and another.
            const std::string text = Lines_[Index_ - 1].Text;
            // ParseSimple knows no FOR or IF, so a one-line IF cannot open a block or hold another
            // IF.
            s.Then.push_back(ParseSimple(text));
            if (Peek().Kind == TTokenKind::Name && Peek().Text == "ELSE") {
                Next();
                s.Else.push_back(ParseSimple(text));
            }
            ExpectEnd();
            return s;
        }
        std::string end;
        s.Then = ParseBlock(depth + 1, end);
        if (end == "ELSE") {
            Next();
            ExpectEnd();
            // This call clears `end` and sets it anew. A second ELSE therefore ends up in the
            // check below and is refused.
            s.Else = ParseBlock(depth + 1, end);
        }
        if (end != "ENDIF") {
            if (end.empty()) throw TControllerError(s.Line, "IF without ENDIF");
            throw TControllerError(EndLine_, end + " inside the IF block of line " + std::to_string(s.Line));
        }
        Next();
        ExpectEnd();
        return s;
    }

    // One statement that is no block, from the cursor on.
    TStatement ParseSimple(const std::string& text) {
        TStatement s;
        s.Line = Line_;
        const TToken& first = Peek();
        const std::string word = first.Kind == TTokenKind::Name ? first.Text : "";
        // Without the parenthesis TABLE is not taken as a table write and falls through to the
        // branches below.
        if (word == "TABLE" && PeekAt(1).Text == "(") {
            Next();
            s.Kind = TStatementKind::Table;
            s.Name = word;
            s.Args = ParseArguments(false);
            if (s.Args.empty()) Fail("TABLE needs an index and a value");
        } else if (word == "CAM" || word == "CAMBOX" || word == "MOVEPOLY") {
            Next();
            s.Kind = TStatementKind::Move;
            s.Name = word;
            if (Peek().Text != "(") Fail(word + " needs its arguments in parentheses");
            // MOVEPOLY alone may leave arguments out.
            s.Args = ParseArguments(word == "MOVEPOLY");
            s.Axis = ParseAxis();
        } else if (word == "SPEED") {
            Next();
            s.Kind = TStatementKind::Speed;
            s.Name = word;
            s.Axis = ParseAxis();
            ExpectSymbol("=");
            // The axis stands before the equals sign, as in SPEED AXIS(2) = 50, so it has to be
            // read first.
            s.Args.push_back(ParseExpression());
        } else if (!word.empty() && PeekAt(1).Kind == TTokenKind::Symbol && PeekAt(1).Text == "=" &&
                   !IsReserved(word)) {
            Next();
            Next();
            s.Kind = TStatementKind::Assign;
            s.Slot = SlotOf(word);
            s.Args.push_back(ParseExpression());
        } else if (Tolerant_) {
            s.Kind = TStatementKind::NotEmulated;
            // The whole source line is kept, even when the statement stands inside a one-line IF.
            // Skipping to the End token lets the caller's ExpectEnd pass.
            s.Text = text;
            while (Peek().Kind != TTokenKind::End) Next();
        } else {
            Fail(word.empty() ? "a statement cannot start with '" + first.Text + "'"
                              : "the emulator does not run the statement " + word);
        }
        return s;
    }

    // Null means that no AXIS was written, which is different from AXIS(0).
    TExprPtr ParseAxis() {
        if (!(Peek().Kind == TTokenKind::Name && Peek().Text == "AXIS")) return nullptr;
        Next();
        ExpectSymbol("(");
        TExprPtr axis = ParseExpression();
        ExpectSymbol(")");
        return axis;
    }

    // With `allowEmpty` a gap becomes a Missing node, so later arguments keep their positions:
    // (1,,3) gives three entries and (1,) gives two. Empty parentheses give no entries at all.
    std::vector<TExprPtr> ParseArguments(bool allowEmpty) {
        ExpectSymbol("(");
        std::vector<TExprPtr> args;
        if (Peek().Text == ")" && Peek().Kind == TTokenKind::Symbol) {
            Next();
            return args;
        }
        for (;;) {
            if (allowEmpty && Peek().Kind == TTokenKind::Symbol && (Peek().Text == "," || Peek().Text == ")")) {
                auto missing = std::make_unique<TExpr>();
                missing->Kind = TExprKind::Missing;
                args.push_back(std::move(missing));
            } else {
                args.push_back(ParseExpression());
            }
            if (Peek().Kind == TTokenKind::Symbol && Peek().Text == ",") {
                Next();
                continue;
            }
            ExpectSymbol(")");
            return args;
        }
    }

    // Precedence, loosest first: OR XOR; AND; NOT; comparisons; + -; * / MOD;
    // unary minus; ^ (left to right, its exponent may carry a sign).
    TExprPtr ParseExpression() {
        // Bounds the recursion, so that deep nesting ends in a message rather than a stack
        // overflow. Depth_ is shared with Enter and Leave: in ABS(ABS(1)) the innermost 1 is read
        // at depth 5, two levels for each call and one for the whole.
        if (++Depth_ > MaxExpressionDepth)
            Fail("the expression is nested deeper than " + std::to_string(MaxExpressionDepth));
        TExprPtr e = ParseOr();
        --Depth_;
        return e;
    }

    // OR and XOR share one level, so A OR B XOR C is (A OR B) XOR C.
    TExprPtr ParseOr() {
        return ParseLeftToRight(&TParser::ParseAnd, [this] { return IsWord("OR") || IsWord("XOR"); });
    }
    TExprPtr ParseAnd() {
        return ParseLeftToRight(&TParser::ParseNot, [this] { return IsWord("AND"); });
    }
    // Binds looser than the comparisons: NOT A = B is NOT (A = B). It calls itself, so NOT NOT A
    // is accepted.
    TExprPtr ParseNot() {
        if (!IsWord("NOT")) return ParseComparison();
        return Prefix(TExprKind::Not, &TParser::ParseNot);
    }
    TExprPtr ParseComparison() {
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        // Comparisons chain like the other operators: A < B < C compares the result of A < B with
        // C.
        return ParseLeftToRight(&TParser::ParseSum, [this] {
            return Peek().Kind == TTokenKind::Symbol &&
                   std::find(std::begin(ops), std::end(ops), Peek().Text) != std::end(ops);
        });
    }
    TExprPtr ParseSum() {
        return ParseLeftToRight(&TParser::ParseProduct, [this] { return IsSymbol("+") || IsSymbol("-"); });
    }
    TExprPtr ParseProduct() {
        return ParseLeftToRight(&TParser::ParseUnary,
                                [this] { return IsSymbol("*") || IsSymbol("/") || IsWord("MOD"); });
    }
    // operand { operator operand }, grouped from the left.
    template <class TIsOperator>
    TExprPtr ParseLeftToRight(TExprPtr (TParser::*operand)(), TIsOperator isOperator) {
        TExprPtr left = (this->*operand)();
        while (isOperator()) {
            const std::string op = Next().Text;
            left = Binary(op, std::move(left), (this->*operand)());
        }
        return left;
    }
    // The sign applies to a whole power: -2^2 is -(2^2), or -4. A plus leaves no node but still
    // counts as a level, since a run of signs recurses once per sign.
    TExprPtr ParseUnary() {
        if (IsSymbol("+")) {
            Next();
            Enter();
            TExprPtr e = ParseUnary();
            Leave();
            return e;
        }
        if (!IsSymbol("-")) return ParsePower();
        return Prefix(TExprKind::Negate, &TParser::ParseUnary);
    }
    // The operator at the cursor applied to what `operand` reads after it.
    TExprPtr Prefix(TExprKind kind, TExprPtr (TParser::*operand)()) {
        Next();
        Enter();
        auto e = std::make_unique<TExpr>();
        e->Kind = kind;
        e->Args.push_back((this->*operand)());
        Leave();
        return e;
    }
    // Powers group from the left: 2^3^2 is (2^3)^2, or 64. A signed exponent takes just one
    // primary, so 2^-1^2 is (2^-1)^2, or 0.25.
    TExprPtr ParsePower() {
        TExprPtr left = ParsePrimary();
        while (IsSymbol("^")) {
            Next();
            TExprPtr exponent;
            if (IsSymbol("-"))
                exponent = Prefix(TExprKind::Negate, &TParser::ParsePrimary);
            else {
                if (IsSymbol("+")) Next();
                exponent = ParsePrimary();
            }
            left = Binary("^", std::move(left), std::move(exponent));
        }
        return left;
    }
    TExprPtr ParsePrimary() {
        const TToken& t = Peek();
        auto e = std::make_unique<TExpr>();
        if (t.Kind == TTokenKind::Number) {
            e->Kind = TExprKind::Number;
            e->Value = Next().Value;
            return e;
        }
        if (IsSymbol("(")) {
            Next();
            TExprPtr inner = ParseExpression();
            ExpectSymbol(")");
            // Parentheses leave no node of their own; the shape of the tree already holds the
            // grouping.
            return inner;
        }
        if (t.Kind != TTokenKind::Name || IsReserved(t.Text))
            Fail(t.Kind == TTokenKind::End ? "the line ends where a value should follow"
                                           : "'" + t.Text + "' where a value should stand");
        const std::string name = Next().Text;
        // Constants are folded into Number nodes before a slot could be made for them. TRUE is -1,
        // as is usual in BASIC.
        if (name == "PI" || name == "TRUE" || name == "FALSE") {
            e->Kind = TExprKind::Number;
            e->Value = name == "PI" ? std::numbers::pi : name == "TRUE" ? -1.0 : 0.0;
            return e;
        }
        // Any name before a parenthesis is read as a call, TABLE(5) included. Neither the name nor
        // the number of arguments is checked here.
        if (IsSymbol("(")) {
            e->Kind = TExprKind::Call;
            e->Name = name;
            Enter();
            e->Args = ParseArguments(false);
            Leave();
            return e;
        }
        e->Kind = TExprKind::Variable;
        e->Name = name;
        e->Slot = SlotOf(name);
        return e;
    }

    TExprPtr Binary(const std::string& op, TExprPtr left, TExprPtr right) {
        auto e = std::make_unique<TExpr>();
        e->Kind = TExprKind::Binary;
        e->Name = op;
        // A long chain such as 1+1+1+... grows the tree as deeply as nesting does.
        const int height = 1 + std::max(HeightOf(*left), HeightOf(*right));
        if (height > 4 * MaxExpressionDepth)
            Fail("the expression chains more than " + std::to_string(4 * MaxExpressionDepth) + " operators");
        // A Binary node has no value of its own, so the field carries its height: 1+1 has height
        // 2, and 1+1+1 has 3. HeightOf reads it back without walking the tree.
        e->Value = height;
        e->Args.push_back(std::move(left));
        e->Args.push_back(std::move(right));
        return e;
    }
    static int HeightOf(const TExpr& e) { return e.Kind == TExprKind::Binary ? static_cast<int>(e.Value) : 1; }

    // Counts a level of recursion that does not pass through ParseExpression, such as a chain of
    // signs or NOTs. Leave must follow on the normal path; after a throw the count no longer
    // matters.
    void Enter() {
        if (++Depth_ > MaxExpressionDepth)
            Fail("the expression is nested deeper than " + std::to_string(MaxExpressionDepth));
    }
    void Leave() { --Depth_; }

    // These words can be neither variables nor values. TABLE and the move words are absent, so
    // TABLE can still be read inside an expression.
    static bool IsReserved(const std::string& w) {
        static const char* const words[] = {"IF",  "THEN", "ELSE", "ENDIF", "FOR", "TO",  "STEP", "NEXT",
                                            "AND", "OR",   "XOR",  "NOT",   "MOD", "AXIS"};
        return std::find(std::begin(words), std::end(words), w) != std::end(words);
    }

    // Numbers names in order of first appearance, read or written: X, Y, X gives 0, 1, 0. The
    // tokenizer upper-cases names, so x and X share a slot.
    int SlotOf(const std::string& name) {
        auto it = SlotIndex_.find(name);
        if (it != SlotIndex_.end()) return it->second;
        const int slot = static_cast<int>(Program_.Slots.size());
        Program_.Slots.push_back(name);
        SlotIndex_[name] = slot;
        return slot;
    }

    // Looking past the end yields the End token again, so callers need no bounds checks. The
    // reference lasts only until ParseBlock loads the next line's tokens.
    const TToken& Peek() const { return Tokens_[std::min(Pos_, Tokens_.size() - 1)]; }
    const TToken& PeekAt(std::size_t ahead) const { return Tokens_[std::min(Pos_ + ahead, Tokens_.size() - 1)]; }
    // Returns the token it steps over and stays put on End, however often it is called.
    const TToken& Next() {
        const TToken& t = Peek();
        if (Pos_ < Tokens_.size() - 1) ++Pos_;
        return t;
    }
    bool IsSymbol(const char* s) const { return Peek().Kind == TTokenKind::Symbol && Peek().Text == s; }
    bool IsWord(const char* w) const { return Peek().Kind == TTokenKind::Name && Peek().Text == w; }

    [[noreturn]] void Fail(const std::string& message) const { throw TControllerError(Line_, message); }
    void ExpectSymbol(const char* s) {
        if (!IsSymbol(s))
            Fail(std::string("'") + s + "' expected" +
                 (Peek().Kind == TTokenKind::End ? " before the end of the line" : " before '" + Peek().Text + "'"));
        Next();
    }
    void ExpectWord(const char* w) {
        if (!IsWord(w)) Fail(std::string(w) + " expected");
        Next();
    }
    std::string ExpectName(const char* what) {
        if (Peek().Kind != TTokenKind::Name || IsReserved(Peek().Text)) Fail(std::string(what) + " expected");
        return Next().Text;
    }
    void ExpectEnd() {
        if (Peek().Kind != TTokenKind::End) Fail("'" + Peek().Text + "' after the end of the statement");
    }

    // Held by reference, so the caller's lines must outlive the parser.
    const std::vector<TProgramLine>& Lines_;
    const bool Tolerant_;
    // The next line to read; the current one is Lines_[Index_ - 1].
    std::size_t Index_ = 0;
    int Line_ = 0;
    // The line of the closing word found last, for errors raised once ParseBlock has returned.
    int EndLine_ = 0;
    std::vector<TToken> Tokens_;
    std::size_t Pos_ = 0;
    int Depth_ = 0;
    TControllerProgram Program_;
    std::map<std::string, int> SlotIndex_;
};

}  // namespace

// Each call uses a fresh parser, so slots and depth never carry over between programs.
TControllerProgram ParseProgram(const std::vector<TProgramLine>& lines, bool tolerant) {
    return TParser(lines, tolerant).Run();
}

}  // namespace pravix
