// What the program's command line asks for: a file to open at start, or the usage
// or version text instead of the window.
#pragma once

#include <string>
#include <vector>

namespace pravix {

struct TCommandLine {
    enum TAction { Run, Help, Version, Error } Action = Run;
    std::string FileName;  // Run: the file to open at start, or empty
    std::string Message;   // Error: what was wrong
};

// `arguments` without the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText(const std::string& programName);
std::string VersionText();

}  // namespace pravix
