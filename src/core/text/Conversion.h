// Strict conversion of header values and the error it raises.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pravix {

// The text with its control characters written out (\0, \t, \n, \r, \x1B, ...),
// so that a file name or a value from outside shows whole in a message: a NUL
// would end the message there, and a line end or an escape sequence would let a
// name pose as another message or recolour the terminal. Other bytes, the
// backslash among them, stay as they are, so the text shows as typed and
// escaping twice changes nothing.
std::string ControlCharactersShown(std::string_view text);

// A header value that is not a number of the expected kind. The message shows
// the value with its control characters written out; Value keeps it as read.
class TConversionError : public std::runtime_error {
public:
    TConversionError(const std::string& message, std::string value)
        : std::runtime_error(ControlCharactersShown(message)), Value(std::move(value)) {}
    TConversionError(const std::string& message, std::string value, int lineNumber)
        : std::runtime_error(ControlCharactersShown(message)), Value(std::move(value)), LineNumber(lineNumber) {}
    std::string Value;
    // 1-based line of the file that held the value; 0 when not read from a file.
    int LineNumber = 0;
};

// The number grammar the file reader and the pages' edits share: optional blanks,
// optional sign, digits with at most one decimal separator ("." or
// OtherSeparator), optional exponent with E or e, optional blanks. Hex, "nan",
// "inf" and values beyond the extended range never read.
struct TNumberGrammar {
    // The text besides "." that separates the decimals; empty for none.
    std::string_view OtherSeparator;
    // Whether a value too small for the normal range reads as its nearest (0 or a
    // subnormal), as a file's header does; the edits refuse it rather than store a
    // value the user did not type.
    bool TinyReadable = true;
};
bool ReadReal(std::string_view text, const TNumberGrammar& grammar, long double& value);

// A plain decimal number: optional blanks, sign, digits with "." or "," as the
// decimal separator, optional exponent. Anything else, or a value that is not
// finite, throws "'text' is not a valid floating point value".
long double StrToReal(const std::string& text);

// Optional blanks, sign and decimal digits within 32 bits; otherwise throws
// "'text' is not a valid integer value".
std::int32_t StrToInteger(const std::string& text);

// Whether the text is a number StrToReal accepts, without throwing.
bool TryStrToReal(const std::string& text, long double& value);

// Whether the text is a number StrToInteger accepts, without throwing.
bool TryStrToInteger(std::string_view text, std::int32_t& value);

}  // namespace pravix
