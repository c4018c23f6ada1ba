/*
 * Reads the arguments from left to right, and the first one that settles the outcome ends the
 * parse. So "--help --bogus" gives Help, while "--bogus --help" gives Error. Help and Version also
 * drop a file name read before them.
 */
#include "app/CommandLine.h"

#include "VersionTable.h"

namespace pravix {

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine result;
    bool optionsEnded = false;
    for (const std::string& arg : arguments) {
        // Only the first "--" is swallowed; after it "-x.bas" is a file name, and so is a second
        // "--".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            return {TCommandLine::Help, {}, {}};
        } else if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            return {TCommandLine::Version, {}, {}};
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" fails the size test above and is taken as a file name.
            return {TCommandLine::Error, {}, "unknown option " + arg};
        } else if (result.FileName.empty()) {
            result.FileName = arg;
        } else {
            return {TCommandLine::Error, {}, "only one file can be opened: " + arg};
        }
    }
    return result;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName + " [FILE.BAS]\n"
           "Builds cam profiles and writes them as Vexa BASIC programs.\n"
           "\n"
           "  FILE.BAS       open this program file at start\n"
           "  -h, --help     show this text and exit\n"
           "  -v, --version  show the version and exit\n";
}

std::string VersionText() { return version::VersionText(); }

}  // namespace pravix
