/*
 * Turns header and edit text into numbers and makes control characters visible for messages. Real
 * numbers all pass through ReadReal, which checks the shape by hand, rebuilds the text with "."
 * and only then lets the C library convert it; TryStrToReal fixes the grammar for files. Integers
 * have a digit loop of their own. The throwing forms wrap the Try forms, and a failed read leaves
 * the caller's value untouched.
 */
#include "text/Conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace pravix {

namespace {

// Line ends do not count as blanks, so "5\r" is refused as a number.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    // For text of blanks alone the second loop stops at b, which gives an empty view.
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Files written where "," is the decimal separator carry it in their headers.
constexpr TNumberGrammar FileGrammar{",", true};

}  // namespace

std::string ControlCharactersShown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte would compare as negative and be escaped; as unsigned
        // it passes through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
            case '\0': out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: {
                static const char hex[] = "0123456789ABCDEF";
                out += "\\x";
                // The high four bits, then the low four: byte 27 gives 1 and 11, written \x1B.
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        }
    }
    return out;
}

bool ReadReal(std::string_view text, const TNumberGrammar& grammar, long double& value) {
    const std::string_view s = Trimmed(text);
    const std::string_view other = grammar.OtherSeparator;
    // Validate the shape ourselves: strtold would also take "nan", "inf" and hex.
    // What passes is copied with "." for the separator.
    std::string plain;
    plain.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    std::size_t mantissaDigits = 0;
    bool separatorSeen = false;
    // A second separator ends the loop: "1.234,5" stops at the comma and fails the check that all
    // the text was used.
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            plain += s[i++];
            ++mantissaDigits;
        } else if (!separatorSeen && s[i] == '.') {
            plain += '.';
            ++i;
            separatorSeen = true;
        } else if (!separatorSeen && !other.empty() && s.substr(i, other.size()) == other) {
            plain += '.';
            i += other.size();
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Digits on either side of the separator count, so ".5" and "5." pass while "." and "-" fail.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) plain += s[i++], ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // The window toolkit switches the process to the user's locale, in which
    // strtold may expect ","; the shape is checked above, so read it in "C".
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    // strtold_l sets errno only on failure, so an ERANGE left by an earlier call would pass for
    // this one's.
    errno = 0;
    char* end = nullptr;
    long double v = ::strtold_l(plain.c_str(), &end, cLocale);
    // Overflow comes back as infinity and ends here, so an ERANGE seen below means the value was
    // too small.
    if (end != plain.c_str() + plain.size() || !std::isfinite(v)) return false;
    if (errno == ERANGE && !grammar.TinyReadable) return false;
    value = v;
    return true;
}

bool TryStrToReal(const std::string& text, long double& value) {
    return ReadReal(text, FileGrammar, value);
}

long double StrToReal(const std::string& text) {
    long double v = 0;
    if (!TryStrToReal(text, v))
        throw TConversionError("'" + text + "' is not a valid floating point value", text);
    return v;
}

bool TryStrToInteger(std::string_view text, std::int32_t& value) {
    const std::string_view s = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        // Testing v before it grows keeps it below 2^35, so no length of input overflows it, and
        // leading zeros do no harm.
        if (!IsDigit(s[i]) || v > 2147483648LL) return false;
        v = v * 10 + (s[i] - '0');
    }
    // The sign is applied in 64 bits before the range check, so "-2147483648" reads and
    // "2147483648" does not.
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t StrToInteger(const std::string& text) {
    std::int32_t v = 0;
    if (!TryStrToInteger(text, v))
        throw TConversionError("'" + text + "' is not a valid integer value", text);
    return v;
}

}  // namespace pravix
