#include "text/FormatGeneral.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pravix {

namespace {

// An extended value carries at most 18 reliable decimal digits. The decimal digits
// are first taken to that many places, so that a value typed as 1.2345 rounds as
// the user reads it, not as its binary neighbour just below.
constexpr int ExtendedDigits = 18;

}  // namespace

std::string FormatGeneral(long double value, int precision, int minExponentDigits,
                          char decimalSeparator) {
    if (!std::isfinite(value) || value == 0) return "0";
    if (precision < 1) precision = 1;
    if (precision > ExtendedDigits) precision = ExtendedDigits;

    std::string sign;
    if (value < 0) {
        sign = "-";
        value = -value;
    }

    // d.ddddd...e±XX with ExtendedDigits significant digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", ExtendedDigits - 1, value);
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1) + 1;  // value = 0.d1d2... × 10^exponent

    // Round half up at `precision` digits.
    bool roundUp = digits[precision] >= '5';
    digits.resize(precision);
    if (roundUp) {
        int i = precision - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = sign;
    const int n = static_cast<int>(digits.size());
    if (exponent >= -3 && exponent <= precision) {
        if (exponent > 0) {
            if (n <= exponent) {
                out += digits;
                out.append(exponent - n, '0');
            } else {
                out += digits.substr(0, exponent);
                out += decimalSeparator;
                out += digits.substr(exponent);
            }
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(-exponent, '0');
            out += digits;
        }
    } else {
        out += digits[0];
        if (n > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        int e = exponent - 1;
        if (e < 0) out += '-';
        std::string expText = std::to_string(std::abs(e));
        if (static_cast<int>(expText.size()) < minExponentDigits)
            expText.insert(0, minExponentDigits - expText.size(), '0');
        out += expText;
    }
    return out;
}

std::string FormatGeneral(long double value, int precision, int minExponentDigits, TSectorFault& fault) {
    FiniteOrZero(value, fault);
    return FormatGeneral(value, precision, minExponentDigits);
}

std::string FormatInteger(long long value) { return std::to_string(value); }

}  // namespace pravix
