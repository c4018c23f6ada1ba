// Strict conversion of header values and the error it raises.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pravix {

// A header value that is not a number of the expected kind.
class TConversionError : public std::runtime_error {
public:
    TConversionError(const std::string& message, std::string value)
        : std::runtime_error(message), Value(std::move(value)) {}
    TConversionError(const std::string& message, std::string value, int lineNumber)
        : std::runtime_error(message), Value(std::move(value)), LineNumber(lineNumber) {}
    std::string Value;
    // 1-based line of the file that held the value; 0 when not read from a file.
    int LineNumber = 0;
};

// A plain decimal number: optional blanks, sign, digits with "." or "," as the
// decimal separator, optional exponent. Anything else, or a value that is not
// finite, throws "'text' is not a valid floating point value".
long double StrToReal(const std::string& text);

// Optional blanks, sign and decimal digits within 32 bits; otherwise throws
// "'text' is not a valid integer value".
std::int32_t StrToInteger(const std::string& text);

// Whether the text is a number StrToReal accepts, without throwing.
bool TryStrToReal(const std::string& text, long double& value);

}  // namespace pravix
