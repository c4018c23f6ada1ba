/*
 * Turns the text of a header value into a number, strictly: once blanks and tabs at either end are
 * cut, whatever is left must belong to the number. Reals go through TryStrToReal, which reports
 * failure by its result; StrToReal wraps it and throws TConversionError instead. StrToInteger has
 * its own digit loop and throws directly. The errors quote the text as it was given, blanks
 * included.
 */
#include "fileformat/Conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace pravix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TryStrToReal(const std::string& text, long double& value) {
    std::string s = Trimmed(text);
    // Validate the shape ourselves: strtold would also take "nan", "inf" and hex.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        // The shape check takes either separator, but the "C" locale used below knows only ".", so
        // "2,5" becomes "2.5" in the copy.
        s[i] = '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // The window toolkit switches the process to the user's locale, in which
    // strtold may expect ","; the shape is checked above, so read it in "C".
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    char* end = nullptr;
    long double v = ::strtold_l(s.c_str(), &end, cLocale);
    // A well-formed number can still overflow: "1e5000" converts to infinity and is refused here,
    // with `value` left as it was.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

long double StrToReal(const std::string& text) {
    long double v = 0;
    if (!TryStrToReal(text, v))
        throw TConversionError("'" + text + "' is not a valid floating point value", text);
    return v;
}

std::int32_t StrToInteger(const std::string& text) {
    std::string s = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) throw TConversionError("'" + text + "' is not a valid integer value", text);
    long long v = 0;
    for (; i < s.size(); ++i) {
        // Testing `v` before the multiplication keeps it at 21474836489 or less, far inside a long
        // long. 2147483648 itself must pass, since "-2147483648" is valid; without the minus, the
        // range test below refuses it.
        if (!IsDigit(s[i]) || v > 2147483648LL)
            throw TConversionError("'" + text + "' is not a valid integer value", text);
        v = v * 10 + (s[i] - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        throw TConversionError("'" + text + "' is not a valid integer value", text);
    return static_cast<std::int32_t>(v);
}

}  // namespace pravix
