// The shortest text of a long double that reads back as the same value, the way
// std::to_chars(first, last, v) writes it, at a fraction of its cost: a CSV holds
// millions of such texts.
#pragma once

namespace pravix {

// Room enough for any value's text (sign, 21 digits, point and a four-digit exponent).
constexpr int ShortestTextMax = 32;

// Writes the text of `v` at `out` (at most ShortestTextMax bytes, no terminator)
// and returns its end. Byte for byte what std::to_chars(out, out + ShortestTextMax, v)
// writes, for every value.
char* WriteShortest(char* out, long double v);

// The fast path alone: the same text where its bounds decide every digit, or
// nullptr (nothing written) where they do not, for zeros, non-finite values and
// encodings the hardware does not compute with. WriteShortest then asks to_chars.
char* WriteShortestFast(char* out, long double v);

}  // namespace pravix
