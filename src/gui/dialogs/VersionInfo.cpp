/*
 * Answers questions about a table of four version texts, either by entry name or by a number for
 * the wanted form. String hands out an entry as stored, while Number parses it strictly and joins
 * the parts again, so its result is normalised. The free functions at the end ask the one table
 * built from the version constants.
 */
#include "dialogs/VersionInfo.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "VersionTable.h"

namespace pravix {

namespace {

using TVersionParts = std::array<std::uint16_t, 4>;

// "a.b[.c[.d]]" with each part in 16 bits, as a version resource holds it; the
// parts left out are 0. Anything else is unreadable.
std::optional<TVersionParts> ParseVersion(const std::string& text) {
    // "1.2" gives 1, 2, 0, 0. "7" has too few parts, "1.2." ends in an empty part, "1.70000"
    // exceeds 16 bits and "1.2.3.4.5" has a fifth part, so these give nullopt.
    TVersionParts parts{};
    std::size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        // Tested before the next part is read, so the write to parts below stays within its four
        // elements.
        if (count == parts.size()) return std::nullopt;
        unsigned value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || next == p || value > 0xFFFF) return std::nullopt;
        parts[count++] = static_cast<std::uint16_t>(value);
        p = next;
        if (p == end) break;
        if (*p != '.') return std::nullopt;
        ++p;
    }
    if (count < 2) return std::nullopt;
    return parts;
}

std::string JoinParts(const TVersionParts& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += '.';
        text += std::to_string(parts[i]);
    }
    return text;
}

}  // namespace

TVersionInfo::TVersionInfo(TVersionTable table) : Table(std::move(table)) {}

std::string TVersionInfo::String(const std::string& name) const {
    if (name == "ProductName") return Table.ProductName;
    if (name == "FileVersion") return Table.FileVersion;
    if (name == "ProductVersion") return Table.ProductVersion;
    if (name == "SpecialBuild") return Table.SpecialBuild;
    return {};
}

std::string TVersionInfo::Number(int kind) const {
    if (kind < 0 || kind > 3) return {};
    const auto parts = ParseVersion(kind < 2 ? Table.FileVersion : Table.ProductVersion);
    if (!parts) return {};
    return JoinParts(*parts, kind % 2 == 0 ? 2 : 4);
}

const TVersionInfo& ProgramVersion() {
    static const TVersionInfo info(TVersionTable{version::ProductName, version::FileVersion,
                                                 version::ProductVersion, version::SpecialBuild});
    return info;
}

std::string VersionString(const std::string& name) { return ProgramVersion().String(name); }
std::string VersionNumber(int kind) { return ProgramVersion().Number(kind); }

}  // namespace pravix
