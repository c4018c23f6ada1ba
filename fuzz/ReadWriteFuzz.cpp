// Opens any bytes as a program file, prepares every sector as a listing does and
// writes the section. Checks that the reading does not depend on how the bytes
// are cut into blocks, that every number written is one the controller and the
// reader take as a plain decimal, and that the written section reads back to
// itself.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

#include "FuzzSupport.h"

using namespace pravix;
using namespace pravix::fuzz;

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// Digits, then a fraction without trailing zeros, from `p`; returns where it ends.
std::size_t DigitsAndFraction(std::string_view t, std::size_t p, bool oneDigit) {
    if (p >= t.size() || !Digit(t[p])) return std::string_view::npos;
    if (oneDigit || t[p] == '0') {
        if (oneDigit && t[p] == '0') return std::string_view::npos;
        ++p;
    } else {
        while (p < t.size() && Digit(t[p])) ++p;
    }
    if (p < t.size() && t[p] == '.') {
        const std::size_t fraction = ++p;
        while (p < t.size() && Digit(t[p])) ++p;
        if (p == fraction || t[p - 1] == '0') return std::string_view::npos;
    }
    return p;
}

// The writers' numbers: an integer, a fixed decimal, or one non-zero digit with
// such a fraction and an exponent ("1.235E004", "5E-20"); a sign only before a
// value that is not zero.
bool WellFormedNumber(std::string_view t, bool negative) {
    std::size_t fixed = DigitsAndFraction(t, 0, false);
    if (fixed == t.size()) return !(negative && t == "0");
    std::size_t p = DigitsAndFraction(t, 0, true);
    if (p == std::string_view::npos || p >= t.size() || t[p] != 'E') return false;
    ++p;
    if (p < t.size() && t[p] == '-') ++p;
    if (p >= t.size()) return false;
    for (; p < t.size(); ++p)
        if (!Digit(t[p])) return false;
    return true;
}

std::size_t LineStart(const std::string& text, std::size_t at) {
    const std::size_t lf = text.rfind('\n', at - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

void CheckWrittenText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
            Check(i + 1 < text.size() && text[i + 1] == '\n', "a CR without its LF", text);
        else if (c == '\n')
            Check(i > 0 && text[i - 1] == '\r', "an LF without its CR", text);
        else
            Check(c >= 0x20 && c < 0x7f, "a byte that is no printable character", text);
    }
    for (std::size_t i = 0; i < text.size();) {
        if (!WordChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && WordChar(text[j])) ++j;
        const bool number = Digit(text[i]) || text[i] == '.';
        // A negative exponent: "4.857062716E-006".
        if (number && text[j - 1] == 'E' && j < text.size() && text[j] == '-')
            for (++j; j < text.size() && Digit(text[j]);) ++j;
        const std::string_view token(text.data() + i, j - i);
        // A line cut to the file's line length may end in part of a number.
        const bool cut = text.compare(j, 2, "\r\n") == 0 && j - LineStart(text, j) == FileLineLength;
        if (number && !cut) {
            const bool negative = i > 0 && text[i - 1] == '-';
            if (!WellFormedNumber(token, negative))
                Fail("a malformed number", std::string(token) + "\n" + text);
        } else {
            std::string lower(token);
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Check(lower != "nan" && lower != "inf" && lower != "infinity", "a number that is none", text);
        }
        i = j;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TSilentPrompts prompts;

    TProfile profile(prompts);
    const std::string reading = ReadInto(profile, bytes, {});
    {
        TProfile inBlocks(prompts);
        if (ReadInto(inBlocks, bytes, CutsFor(bytes)) != reading)
            Fail("reading in blocks differs from reading at once", reading);
    }
    if (size <= 4096) {
        std::vector<std::size_t> everyByte(size);
        std::iota(everyByte.begin(), everyByte.end(), std::size_t{1});
        TProfile byBytes(prompts);
        if (ReadInto(byBytes, bytes, everyByte) != reading) Fail("reading byte by byte differs", reading);
    }

    if (TablePointsOf(profile) > MaxFuzzTablePoints) return 0;
    std::string written;
    if (!WriteAfterUpdate(profile, written)) return 0;
    CheckWrittenText(written);

    TProfile again(prompts);
    const std::string readBack = ReadInto(again, written, {});
    Check(readBack.rfind("error", 0) != 0, "the written section does not read back", readBack + written);
    Check(again.Sectors.SectorCount == profile.Sectors.SectorCount, "the written section reads back to other sectors",
          written);
    std::string rewritten;
    Check(WriteAfterUpdate(again, rewritten), "the written section is refused once read back", written);
    if (rewritten != written) Fail("the written section does not write itself again", written + "\n----\n" + rewritten);
    return 0;
}
