// The tokens of one line of controller BASIC, and the cut of a program text into
// numbered lines with the limits that keep a hostile file from stalling the run.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pravix {

// A program the emulator cannot read or run: the message names the 1-based line
// (0 when the fault belongs to no line).
class TControllerError : public std::runtime_error {
public:
    TControllerError(int line, const std::string& message);
    int Line = 0;
    std::string Bare;  // the message without the line
};

enum class TTokenKind { Number, Name, Symbol, String, Other, End };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::string Text;  // names upper-cased, symbols as written ("<=", "(")
    double Value = 0;  // numbers only
};

// Longer lines are refused rather than read: no program line Pravix writes comes
// near it, and it bounds the time and memory one line may take.
constexpr std::size_t MaxLineLength = 65536;

struct TProgramLine {
    int Number = 0;  // 1-based
    std::string Text;
};

// Cuts the text at LF, CR LF or CR. A line longer than MaxLineLength, or a byte that
// no program text holds (NUL and the other control bytes but tab), is a
// TControllerError naming the line.
std::vector<TProgramLine> SplitProgramLines(std::string_view text);

// The tokens of a line up to its comment (' or REM), ending with an End token.
// Characters the language has no use for become Other tokens, for the parser to
// refuse where they matter.
std::vector<TToken> TokenizeLine(std::string_view line);

// The text of a comment line without its leading blanks, or empty for a line that
// is no comment.
std::string_view CommentOf(std::string_view line);

}  // namespace pravix
