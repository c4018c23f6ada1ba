/*
 * Runs a parsed controller program in memory and records what it does: the table values written,
 * write statistics per sector, the moves with their evaluated arguments, and problems found in
 * those moves. Text is split into lines, cut down to its section if asked, parsed, and handed to a
 * TRunner that serves for one run. The runner walks the statements recursively and shares its
 * variables, current sector, current line and counters between them. Errors leave as
 * TControllerError with a line, while the polynomial checks wait until the last statement has run.
 */
#include "controller/Evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "fileformat/HeaderFormat.h"

namespace pravix {

namespace {

// A function the emulator does not know: the statement is passed over in a
// tolerant run and refused otherwise.
struct TUnknownFunction {
    std::string Name;
};

// A MOVEPOLY polynomial counts as reaching its end Y within this share of the
// largest term; its coefficients carry ten significant digits.
constexpr double MovePolyTolerance = 1e-7;

// Rounds to the nearest whole index, with ties going to the even one in the default rounding mode:
// 2.5 gives 2 and 3.5 gives 4. The range is tested on the double, before the conversion to an
// integer could overflow.
std::int64_t TableIndexOf(double v, int line) {
    if (!std::isfinite(v)) throw TControllerError(line, "the table index is no finite number");
    const double r = std::nearbyint(v);
    if (r < 0 || r >= static_cast<double>(TableIndexLimit))
        throw TControllerError(line, "table index " + ControllerValueText(v, TNumberWidth::Double64) +
                                         " out of range (0 to " + std::to_string(TableIndexLimit - 1) + ")");
    return static_cast<std::int64_t>(r);
}

class TRunner {
public:
    // Values start at 0, but Set_ is what tells whether a variable may be read. The program is
    // held by reference and must outlive the runner.
    TRunner(const TControllerProgram& program, const TRunOptions& options)
        : Program_(program), Options_(options), Values_(program.Slots.size(), 0.0),
          Set_(program.Slots.size(), false) {}

    TControllerRun Run() {
        RunBlock(Program_.Statements);
        // Has to follow the whole program, because the first line of a run is compared with the
        // line after it.
        CheckMovePolys();
        // Moves the result out, so a runner cannot be used for a second run.
        return std::move(Result_);
    }

private:
    // Values are computed as doubles and narrowed afterwards. In single precision 16777216 + 1 is
    // 16777217 as a double and becomes 16777216 again here.
    double R(double v) const {
        return Options_.Width == TNumberWidth::Single32 ? static_cast<double>(static_cast<float>(v)) : v;
    }

    double Finite(double v) const {
        if (!std::isfinite(v)) throw TControllerError(Line_, "the result is no finite number");
        const double r = R(v);
        // Only single precision's rounding turns a finite double into infinity.
        if (!std::isfinite(r))
            throw TControllerError(Line_, "the value " + ControllerValueText(v, TNumberWidth::Double64) +
                                              " is beyond the range of single precision");
        return r;
    }

    void RunBlock(const std::vector<TStatement>& block) {
        for (const TStatement& s : block) RunStatement(s);
    }

    void RunStatement(const TStatement& s) {
        // Kept for the errors thrown deep inside an expression, where the statement is no longer
        // at hand.
        Line_ = s.Line;
        try {
            switch (s.Kind) {
            case TStatementKind::Assign: Assign(s.Slot, Eval(*s.Args[0])); break;
            case TStatementKind::Table: RunTable(s); break;
            case TStatementKind::If:
                // Any value other than 0 counts as true, not only the -1 that comparisons give.
                if (Eval(*s.Args[0]) != 0)
                    RunBlock(s.Then);
                else
                    RunBlock(s.Else);
                break;
            case TStatementKind::For: RunFor(s); break;
            case TStatementKind::Move:
            case TStatementKind::Speed: RunMove(s); break;
            case TStatementKind::SectorMark:
                // Sector 0 stands for everything outside a sector; any mark other than "Start"
                // returns to it.
                Sector_ = s.Name == "Start" ? s.Sector : 0;
                break;
            case TStatementKind::NotEmulated: Result_.NotEmulated.push_back({s.Line, s.Text}); break;
            }
        } catch (const TUnknownFunction& f) {
            // The innermost statement is the one given up: inside a loop body only that line is
            // lost, but an unknown function in the loop's bounds skips the whole loop. A skipped
            // assignment leaves the variable as it was, so reading it later still fails if it had
            // not been set before.
            if (!Options_.Tolerant)
                throw TControllerError(s.Line, "the emulator does not know the function " + f.Name);
            Result_.NotEmulated.push_back({s.Line, "the function " + f.Name});
        }
    }

    void Assign(int slot, double v) {
        Values_[static_cast<std::size_t>(slot)] = R(v);
        Set_[static_cast<std::size_t>(slot)] = true;
    }

    void RunTable(const TStatement& s) {
        const std::int64_t first = TableIndexOf(Eval(*s.Args[0]), s.Line);
        // Args holds the start index plus the values, so first + size - 1 is one past the last
        // index written, and it may equal the limit.
        if (first + static_cast<std::int64_t>(s.Args.size()) - 1 > TableIndexLimit)
            throw TControllerError(s.Line, "table index out of range (0 to " + std::to_string(TableIndexLimit - 1) + ")");
        for (std::size_t k = 1; k < s.Args.size(); ++k) {
            const std::int64_t index = first + static_cast<std::int64_t>(k) - 1;
            const double v = R(Eval(*s.Args[k]));
            Line_ = s.Line;
            // Values are written as they are evaluated, so a later value in the same statement can
            // read an earlier one through TABLE, and those already written stay if a later one
            // fails.
            if (!Result_.Table.Write(index, v, Sector_))
                throw TControllerError(s.Line, "the table memory would hold more than " +
                                                   std::to_string(MaxTableValues) + " values");
            NoteWrite(index);
        }
    }

    // Writes_ caches the current sector's entry, as successive writes mostly fall in the same
    // sector. A sector that is opened again finds its old entry and goes on counting there.
    void NoteWrite(std::int64_t index) {
        if (!Writes_ || Writes_->Sector != Sector_) {
            Writes_ = nullptr;
            for (auto& w : Result_.Sectors)
                if (w.Sector == Sector_) Writes_ = &w;
            if (!Writes_) {
                Result_.Sectors.push_back({Sector_, 0, index, index, 0, 0});
                // Taken anew after the push, which may have moved the whole vector.
                Writes_ = &Result_.Sectors.back();
            }
        }
        TSectorWrites& w = *Writes_;
        w.FirstIndex = w.Count ? std::min(w.FirstIndex, index) : index;
        w.LastIndex = w.Count ? std::max(w.LastIndex, index) : index;
        // Counts writes, not distinct indices: an index written twice counts twice.
        ++w.Count;
        // A TableSize of 0 turns this check off. With a size of 1000, writes to 999, 1000 and 1001
        // give FirstBeyond 1000 and BeyondCount 2.
        if (Options_.TableSize > 0 && index >= Options_.TableSize) {
            if (w.BeyondCount == 0 || index < w.FirstBeyond) w.FirstBeyond = index;
            ++w.BeyondCount;
        }
    }

    void RunFor(const TStatement& s) {
        const double from = Eval(*s.Args[0]);
        const double to = Eval(*s.Args[1]);
        const double step = s.Args.size() > 2 ? Eval(*s.Args[2]) : 1.0;
        Line_ = s.Line;
        if (step == 0) throw TControllerError(s.Line, "the loop's STEP is 0, so it never ends");
        // Refuses a hopeless loop before its first pass. From 0 to 1 in steps of 0.25 this gives
        // floor(4) + 1 = 5 passes; a range that runs against the step gives 0 or less and passes
        // the test.
        const double passes = std::floor((to - from) / step) + 1;
        if (passes > static_cast<double>(Options_.MaxPasses))
            throw TControllerError(s.Line, "the loop would run " + ControllerValueText(passes, TNumberWidth::Double64) +
                                               " times, more than " + std::to_string(Options_.MaxPasses));
        // Set even when the body does not run at all.
        Assign(s.Slot, from);
        const auto slot = static_cast<std::size_t>(s.Slot);
        // Reads the variable afresh, since the body may have assigned to it.
        while (step > 0 ? Values_[slot] <= to : Values_[slot] >= to) {
            // The estimate above cannot foresee a body that resets the variable, or a step lost in
            // single precision rounding. Passes_ runs on through the whole program: an outer loop
            // of 10 with an inner one of 10 counts 10 + 100 = 110.
            if (++Passes_ > Options_.MaxPasses)
                throw TControllerError(s.Line, "the loops have run more than " + std::to_string(Options_.MaxPasses) +
                                                   " times; the run stops here");
            RunBlock(s.Body);
            // The body's statements have left their own lines here; errors from the loop must name
            // the loop again.
            Line_ = s.Line;
            Assign(s.Slot, Values_[slot] + step);
        }
    }

    void RunMove(const TStatement& s) {
        TRecordedMove m;
        m.Line = s.Line;
        m.Sector = Sector_;
        m.Kind = s.Name;
        for (const auto& a : s.Args) {
            const bool present = a->Kind != TExprKind::Missing;
            // An omitted argument keeps its place as NaN, so that the later ones stay at their
            // positions; Present tells it apart.
            m.Args.push_back(present ? Eval(*a) : std::nan(""));
            m.Present.push_back(present);
        }
        if (s.Axis) {
            m.HasAxis = true;
            m.Axis = Eval(*s.Axis);
        }
        Line_ = s.Line;
        // Must come before the push, which moves the record away.
        if ((m.Kind == "CAM" || m.Kind == "CAMBOX") && m.Args.size() >= 2) CheckTableRead(m);
        Result_.Moves.push_back(std::move(m));
    }

    void CheckTableRead(const TRecordedMove& m) {
        double a = m.Args[0], b = m.Args[1];
        // An omitted start or end arrives as NaN, and then there is no range to check.
        if (!std::isfinite(a) || !std::isfinite(b)) return;
        // A table may be read backwards; only the span matters here.
        if (a > b) std::swap(a, b);
        // Far beyond any table, yet a span whose count still fits the counter.
        constexpr double Far = 4503599627370496.0;  // 2^52
        a = std::clamp(a, -Far, Far);
        b = std::clamp(b, -Far, Far);
        const std::int64_t first = static_cast<std::int64_t>(std::nearbyint(a));
        const std::int64_t last = static_cast<std::int64_t>(std::nearbyint(b));
        std::int64_t unwritten = 0, firstUnwritten = 0;
        // Summed over all moves of the run and tested before the walk below, so that many long
        // moves cannot keep the run busy without end.
        ReadChecked_ += last - first + 1;
        if (ReadChecked_ > Options_.MaxPasses)
            throw TControllerError(m.Line, "the moves read more than " + std::to_string(Options_.MaxPasses) +
                                               " table indices; the run stops here");
        for (std::int64_t i = first; i <= last; ++i)
            if (!Result_.Table.IsWritten(i)) {
                if (unwritten++ == 0) firstUnwritten = i;
            }
        if (unwritten)
            Result_.MoveProblems.push_back(
                {m.Line, m.Sector,
                 m.Kind + " reads " + std::to_string(unwritten) + " table " + (unwritten == 1 ? "index" : "indices") +
                     " from " + std::to_string(first) + " to " + std::to_string(last) +
                     " that nobody wrote, the first " + std::to_string(firstUnwritten)});
    }

    // Each MOVEPOLY line's polynomial, in the distance run, must rise from its own
    // start by as much as the line's end Y lies above the end Y of the line before
    // it on the same axis in the same sector. The first line of such a run has no
    // line before it: it must end where the next line's polynomial starts, both
    // being relative to the sector's first point, and, alone, reach its end Y from
    // Y 0.
    void CheckMovePolys() {
        // Grouped by sector and axis, in program order within each group; a move without an axis
        // falls in with axis 0. The pointers hold because no move is added any more.
        std::map<std::pair<int, double>, std::vector<const TRecordedMove*>> runs;
        for (const auto& m : Result_.Moves)
            if (m.Kind == "MOVEPOLY") runs[{m.Sector, m.HasAxis ? m.Axis : 0.0}].push_back(&m);
        struct TLine {
            const TRecordedMove* Move;
            bool Ok;
            double Start, End, Scale;  // the polynomial at 0 and at the distance; its largest term
        };
        std::vector<TMoveProblem> problems;
        for (auto& [key, moves] : runs) {
            std::vector<TLine> lines;
            for (const TRecordedMove* m : moves) {
                TLine l{m, false, 0, 0, 0};
                const auto& a = m->Args;
                // The arguments are the distance, the end Y, the coefficient count and then the
                // coefficients from the constant term up.
                if (a.size() < 3 || !m->Present[0] || !m->Present[2]) {
                    problems.push_back({m->Line, m->Sector, "MOVEPOLY needs its distance, end Y and coefficient count"});
                } else if (a[2] < 1 || a[2] != static_cast<double>(a.size() - 3)) {  // compared as a double: a count may be any number
                    problems.push_back({m->Line, m->Sector,
                                        "MOVEPOLY announces " + ControllerValueText(a[2], TNumberWidth::Double64) +
                                            " coefficients but gives " + std::to_string(a.size() - 3)});
                } else if (!m->Present[1]) {
                    problems.push_back({m->Line, m->Sector, "MOVEPOLY has no end Y"});
                } else {
                    // Sums the terms by rising power. Distance 2, end Y 5 and coefficients 1, 0, 1
                    // give the terms 1, 0 and 4, so the value is 5, the start 1 and the scale 5.
                    long double value = 0, power = 1, scale = std::fabs(a[1]);
                    for (std::size_t i = 3; i < a.size(); ++i) {
                        const long double term = a[i] * power;
                        value += term;
                        scale = std::max(scale, std::fabs(term));
                        power *= a[0];
                    }
                    l = {m, true, a[3], static_cast<double>(value), static_cast<double>(scale)};
                }
                // Lines with a fault are kept as well, so that neighbours in the list are
                // neighbours in the program.
                lines.push_back(l);
            }
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const TLine& l = lines[k];
                if (!l.Ok) continue;
                const double endY = l.Move->Args[1];
                double expected;  // the line's end Y in the polynomial's own frame
                // Works with differences, since the polynomial's zero need not be that of Y. If
                // the line before ends at Y 5, this one at Y 8 and its polynomial starts at 0, it
                // must end at 3.
                if (k > 0 && lines[k - 1].Ok)
                    expected = l.Start + (endY - lines[k - 1].Move->Args[1]);
                else if (k + 1 < lines.size() && lines[k + 1].Ok)
                    expected = lines[k + 1].Start;
                else
                    expected = endY;
                // The tolerance grows with the largest term, because large terms that cancel leave
                // a larger error than the sum itself shows. The 1 keeps it above zero when all
                // terms are small.
                if (std::fabs(l.End - expected) > MovePolyTolerance * (1 + l.Scale + std::fabs(expected)))
                    problems.push_back(
                        {l.Move->Line, l.Move->Sector,
                         "MOVEPOLY's polynomial reaches " +
                             ControllerValueText(l.End - expected + endY, TNumberWidth::Double64) +
                             " at its distance, not its end Y " + ControllerValueText(endY, TNumberWidth::Double64)});
            }
        }
        for (auto& p : problems) Result_.MoveProblems.push_back(std::move(p));
    }

    // Recursive; each number that comes out is already rounded to the run's width. Only an omitted
    // argument yields NaN.
    double Eval(const TExpr& e) {
        switch (e.Kind) {
        case TExprKind::Number: return Finite(e.Value);
        case TExprKind::Missing: return std::nan("");
        case TExprKind::Variable: {
            const auto slot = static_cast<std::size_t>(e.Slot);
            if (!Set_[slot]) throw TControllerError(Line_, "unknown variable " + e.Name + " (read before it is set)");
            return Values_[slot];
        }
        case TExprKind::Negate: return R(-Eval(*e.Args[0]));
        // Logical rather than bitwise: NOT 5 is 0, where flipping the bits would give -6.
        case TExprKind::Not: return Eval(*e.Args[0]) == 0 ? -1.0 : 0.0;
        case TExprKind::Binary: return Binary(e);
        case TExprKind::Call: return Call(e);
        }
        return 0;
    }

    double Binary(const TExpr& e) {
        const std::string& op = e.Name;
        const double a = Eval(*e.Args[0]);
        // Skipping the right side also skips its errors, so a condition can guard a division or a
        // variable that is not yet set.
        if (op == "AND" && a == 0) return 0;  // the right side is not needed
        if (op == "OR" && a != 0) return -1;
        const double b = Eval(*e.Args[1]);
        auto truth = [](bool t) { return t ? -1.0 : 0.0; };
        // The symbols are told apart by their first character; the word operators fall out of the
        // switch and are compared in full below.
        switch (op[0]) {
        case '+': return Finite(a + b);
        case '-': return Finite(a - b);
        case '*': return Finite(a * b);
        case '/':
            if (b == 0) throw TControllerError(Line_, "division by zero");
            return Finite(a / b);
        case '^':
            if (a == 0 && b < 0) throw TControllerError(Line_, "division by zero (0 to a negative power)");
            return Finite(std::pow(a, b));
        case '=': return truth(a == b);
        case '<':
            if (op == "<") return truth(a < b);
            if (op == "<=") return truth(a <= b);
            return truth(a != b);
        case '>': return op == ">" ? truth(a > b) : truth(a >= b);
        default: break;
        }
        // The left side is known to be nonzero here, and zero for OR below, so the right side
        // alone decides.
        if (op == "AND") return truth(b != 0);
        if (op == "OR") return truth(b != 0);
        if (op == "XOR") return truth((a != 0) != (b != 0));
        if (op == "MOD") {
            if (b == 0) throw TControllerError(Line_, "division by zero (MOD 0)");
            // The remainder takes the sign of the left side: -7 MOD 3 gives -1.
            return Finite(std::fmod(a, b));
        }
        throw TControllerError(Line_, "unknown operator " + op);
    }

    // An unknown name is reported before the arguments are evaluated, and a wrong argument count
    // before they are used.
    double Call(const TExpr& e) {
        const std::string& f = e.Name;
        auto need = [&](std::size_t n) {
            if (e.Args.size() != n)
                throw TControllerError(Line_, f + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (f == "TABLE") {
            need(1);
            const std::int64_t i = TableIndexOf(Eval(*e.Args[0]), Line_);
            // Reading an index not yet written is an error even though TABLE has no side effect,
            // just as for a variable.
            if (!Result_.Table.IsWritten(i))
                throw TControllerError(Line_, "TABLE(" + std::to_string(i) + ") is read before it is written");
            return Result_.Table.Value(i);
        }
        if (f == "ATAN2") {
            need(2);
            // Evaluated in a statement of its own to fix the order, which C++ leaves open between
            // the arguments of one call.
            const double y = Eval(*e.Args[0]);
            return Finite(std::atan2(y, Eval(*e.Args[1])));
        }
        // INT rounds down while FRAC cuts towards 0: INT(-2.5) is -3 and FRAC(-2.5) is -0.5, so
        // the two do not add up to a negative x. LN is the natural logarithm and LOG the one to
        // base 10.
        static const std::map<std::string, double (*)(double)> one = {
            {"SIN", [](double x) { return std::sin(x); }},   {"COS", [](double x) { return std::cos(x); }},
            {"TAN", [](double x) { return std::tan(x); }},   {"ATAN", [](double x) { return std::atan(x); }},
            {"ASIN", [](double x) { return std::asin(x); }}, {"ACOS", [](double x) { return std::acos(x); }},
            {"SQR", [](double x) { return std::sqrt(x); }},  {"ABS", [](double x) { return std::fabs(x); }},
            {"EXP", [](double x) { return std::exp(x); }},   {"LN", [](double x) { return std::log(x); }},
            {"LOG", [](double x) { return std::log10(x); }}, {"INT", [](double x) { return std::floor(x); }},
            {"SGN", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }},
            {"FRAC", [](double x) { return x - std::trunc(x); }},
        };
        auto it = one.find(f);
        if (it == one.end()) throw TUnknownFunction{f};
        need(1);
        const double x = Eval(*e.Args[0]);
        const double r = it->second(x);
        // Catches arguments outside the function's domain, such as SQR(-1), and names them. LN(0)
        // is infinite rather than NaN and is refused by Finite instead.
        if (std::isnan(r)) throw TControllerError(Line_, f + " of " + ControllerValueText(x, TNumberWidth::Double64) + " has no value");
        return Finite(r);
    }

    const TControllerProgram& Program_;
    const TRunOptions Options_;
    std::vector<double> Values_;
    std::vector<bool> Set_;
    TControllerRun Result_;
    TSectorWrites* Writes_ = nullptr;
    int Line_ = 0;
    int Sector_ = 0;
    std::int64_t Passes_ = 0;
    std::int64_t ReadChecked_ = 0;
};

}  // namespace

// Null for a sector that wrote nothing. The pointer leads into Sectors and lasts only as long as
// that vector is left alone.
const TSectorWrites* TControllerRun::Writes(int sector) const {
    for (const auto& w : Sectors)
        if (w.Sector == sector) return &w;
    return nullptr;
}

TControllerRun RunProgram(const TControllerProgram& program, const TRunOptions& options) {
    return TRunner(program, options).Run();
}

// Takes the first section only, with both marker lines. Without a stop marker it runs to the end
// of the text, and without a start marker the result is empty.
std::vector<TProgramLine> SectionLines(const std::vector<TProgramLine>& lines) {
    std::vector<TProgramLine> out;
    const std::string_view start = SectionStartMarker, stop = SectionStopMarker;
    bool inside = false;
    for (const auto& l : lines) {
        const std::string_view comment = CommentOf(l.Text);
        if (!inside && comment.substr(0, start.size()) == start) inside = true;
        if (inside) out.push_back(l);
        if (inside && comment.substr(0, stop.size()) == stop) break;
    }
    return out;
}

TControllerRun RunControllerText(std::string_view text, bool wholeFile, const TRunOptions& options) {
    std::vector<TProgramLine> lines = SplitProgramLines(text);
    if (!wholeFile) {
        lines = SectionLines(lines);
        if (lines.empty()) throw TControllerError(0, "the text holds no Pravix section");
    }
    return RunProgram(ParseProgram(lines, options.Tolerant), options);
}

std::string ControllerValueText(double v, TNumberWidth width) {
    // Also catches negative zero, which would otherwise print as "-0".
    if (v == 0) return "0";
    char text[40];
    // Gives the shortest text that reads back as the same value at that width. The cast matters:
    // 0.1 held in single precision prints as 0.1, but as a double it would show the digits of its
    // rounding error.
    const auto end = width == TNumberWidth::Single32 ? std::to_chars(text, text + sizeof text, static_cast<float>(v))
                                                     : std::to_chars(text, text + sizeof text, v);
    return std::string(text, end.ptr);
}

}  // namespace pravix
