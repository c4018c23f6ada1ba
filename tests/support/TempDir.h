// A folder of its own for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pravix::testing {

class TTempDir {
public:
    TTempDir() {
        // mkdtemp overwrites the six X characters in place, so they must end the name and the
        // string must be writable; afterwards pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "pravix-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~TTempDir() {
        // With an error code these calls report failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        // A test may have taken rights away from the folder; without them its entries could not be
        // removed.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Path, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string File(const std::string& name) const { return (Path / name).string(); }
    std::filesystem::path Path;
};

inline std::string ReadBytes(const std::string& fileName) {
    // A file that cannot be opened reads as "", the same as an empty one.
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines joined with CR LF, as the program writes files.
inline std::string CrLf(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        // The last line gets its ending too: {"a", "b"} gives "a\r\nb\r\n".
        out += "\r\n";
    }
    return out;
}

}  // namespace pravix::testing
