/*
 * Turns controller BASIC source into numbered lines, and a single line into tokens, by plain scans
 * from left to right. Cutting comes first and refuses overlong lines and control bytes by
 * throwing; tokenizing refuses nothing itself and passes odd characters on as Other tokens. The
 * functions share no state, so a line can be tokenized on its own, in any order.
 */
#include "controller/Lexer.h"

#include <cctype>
#include <cstdlib>

namespace pravix {

TControllerError::TControllerError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line),
      Bare(message) {}

std::vector<TProgramLine> SplitProgramLines(std::string_view text) {
    std::vector<TProgramLine> lines;
    std::size_t begin = 0;
    int number = 1;
    auto take = [&](std::size_t end) {
        if (end - begin > MaxLineLength)
            throw TControllerError(number, "the line is longer than " + std::to_string(MaxLineLength) +
                                               " characters");
        lines.push_back({number, std::string(text.substr(begin, end - begin))});
        ++number;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            take(i);
            // In "A\r\nB" the cut falls at 1, the LF at 2 is skipped and the next line begins at
            // 3. Without the skip, CR LF would count as two line ends and shift every later line
            // number.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            begin = i + 1;
        } else if ((c < 0x20 && c != '\t') || c == 0x7f) {
            throw TControllerError(number, "the line holds the byte " + std::to_string(c) +
                                               ", which no program text holds (is this a binary file?)");
        } else if (i - begin > MaxLineLength) {
            take(i);  // throws
        }
    }
    // A last line without a line end still counts, while a text that ends in one gains no empty
    // line after it. Blank lines in between are kept, so the numbers match the source.
    if (begin < text.size()) take(text.size());
    return lines;
}

namespace {

// The casts matter: the <cctype> functions are undefined for negative values, which a plain char
// can hold for bytes from 0x80 on.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::vector<TToken> TokenizeLine(std::string_view line) {
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '\'') {
            break;
        } else if (IsDigit(c) || (c == '.' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
            std::size_t j = i;
            while (j < line.size() && IsDigit(line[j])) ++j;
            if (j < line.size() && line[j] == '.') ++j;
            while (j < line.size() && IsDigit(line[j])) ++j;
            if (j < line.size() && (line[j] == 'E' || line[j] == 'e')) {
                // The exponent is taken only if a digit follows it: "2E+3" is one number, 2000,
                // but "2E" gives the number 2 and then the name E.
                std::size_t k = j + 1;
                if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
                if (k < line.size() && IsDigit(line[k])) {
                    while (k < line.size() && IsDigit(line[k])) ++k;
                    j = k;
                }
            }
            TToken t{TTokenKind::Number, std::string(line.substr(i, j - i)), 0};
            t.Value = std::strtod(t.Text.c_str(), nullptr);
            tokens.push_back(std::move(t));
            i = j;
        } else if (IsNameStart(c)) {
            std::size_t j = i;
            while (j < line.size() && IsNamePart(line[j])) ++j;
            std::string name(line.substr(i, j - i));
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // The whole name is compared, so REMARK stays an ordinary name.
            if (name == "REM") break;
            tokens.push_back({TTokenKind::Name, std::move(name), 0});
            i = j;
        } else if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                // An unclosed quote takes the rest of the line, quote included, as one Other
                // token.
                tokens.push_back({TTokenKind::Other, std::string(line.substr(i)), 0});
                break;
            }
            tokens.push_back({TTokenKind::String, std::string(line.substr(i + 1, close - i - 1)), 0});
            i = close + 1;
        } else if (c == '<' || c == '>') {
            std::string op(1, c);
            if (i + 1 < line.size() && (line[i + 1] == '=' || (c == '<' && line[i + 1] == '>'))) op += line[i + 1];
            tokens.push_back({TTokenKind::Symbol, op, 0});
            i += op.size();
        } else if (std::string_view("+-*/^(),=").find(c) != std::string_view::npos) {
            tokens.push_back({TTokenKind::Symbol, std::string(1, c), 0});
            ++i;
        } else {
            tokens.push_back({TTokenKind::Other, std::string(1, c), 0});
            ++i;
        }
    }
    // The parser clamps its cursor to the last token, so even a blank line must yield this one.
    tokens.push_back({TTokenKind::End, "", 0});
    return tokens;
}

// Only the apostrophe form counts here; a REM line gives an empty result. The view points into
// `line`, whose text must outlive it.
std::string_view CommentOf(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '\'') return line.substr(i);
    return {};
}

}  // namespace pravix
