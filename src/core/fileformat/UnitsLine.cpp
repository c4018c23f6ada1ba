/*
 * Writes a profile's units as one semicolon-separated line and reads the text after the key back.
 * Both directions take an empty number field as 0. Reading fills a local copy and hands it over
 * only after the last check, so a failed read leaves the caller's units alone.
 */
#include "fileformat/UnitsLine.h"

#include <vector>

#include "text/Conversion.h"
#include "text/FormatGeneral.h"

namespace pravix {

const char* const UnitsLineKey = "'->Units=";

namespace {

const char* const CyclicWord = "cyclic";

std::string Optional(long double v) { return v == 0 ? std::string() : FormatGeneral(v, 15, 0); }

bool ReadOptional(const std::string& text, long double& v) {
    if (text.empty()) {
        v = 0;
        return true;
    }
    return TryStrToReal(text, v);
}

std::vector<std::string> Fields(const std::string& text) {
    // Starting with one field keeps empty ones: n semicolons give n + 1 fields, also at the end of
    // the text.
    std::vector<std::string> fields(1);
    for (char ch : text) {
        if (ch == ';')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

}  // namespace

std::string UnitsLineText(const TProfileUnits& u) {
    std::string line = std::string(UnitsLineKey) + u.Master + ";" + Optional(u.PerCycle) + ";" + u.Slave + ";" +
                       Optional(u.CyclesPerMinute);
    // The offset is found by position, so a non-cyclic profile with an offset still gets an empty
    // fifth field: mm;;deg;;;5 splits into six.
    if (u.Cyclic || u.OffsetPerCycle != 0) line += std::string(";") + (u.Cyclic ? CyclicWord : "");
    if (u.OffsetPerCycle != 0) line += ";" + Optional(u.OffsetPerCycle);
    return line;
}

bool ReadUnitsValue(const std::string& value, TProfileUnits& units) {
    const std::vector<std::string> f = Fields(value);
    if (f.size() < 4 || f.size() > 6) return false;
    TProfileUnits read;
    read.Master = f[0];
    read.Slave = f[2];
    if (!ReadOptional(f[1], read.PerCycle) || !ReadOptional(f[3], read.CyclesPerMinute)) return false;
    if (f.size() > 4) {
        if (f[4] != CyclicWord && !f[4].empty()) return false;
        read.Cyclic = f[4] == CyclicWord;
    }
    if (f.size() > 5 && !ReadOptional(f[5], read.OffsetPerCycle)) return false;
    if (!ProfileUnitsFault(read).empty()) return false;
    units = read;
    return true;
}

}  // namespace pravix
