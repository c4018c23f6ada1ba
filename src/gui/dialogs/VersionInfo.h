// The program's own version table, generated at build time from the CMake
// project, and the two readers the about box shows it with.
#pragma once

#include <string>

namespace pravix {

struct TVersionTable {
    std::string ProductName;
    std::string FileVersion;     // "a.b.c.d"
    std::string ProductVersion;  // "a.b.c" or "a.b.c.d"
    std::string SpecialBuild;
};

class TVersionInfo {
public:
    explicit TVersionInfo(TVersionTable table);
    // "ProductName", "FileVersion", "ProductVersion" or "SpecialBuild"; any other
    // name, or an empty table, gives an empty text.
    std::string String(const std::string& name) const;
    // 0: file version a.b, 1: file version a.b.c.d, 2: product version a.b,
    // 3: product version a.b.c.d; any other kind, or an unreadable version, "".
    std::string Number(int kind) const;

private:
    TVersionTable Table;
};

// The table of this build, set up once on first use.
const TVersionInfo& ProgramVersion();
std::string VersionString(const std::string& name);
std::string VersionNumber(int kind);

}  // namespace pravix
