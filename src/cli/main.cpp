// pravix-cli: the profile without a window, for scripts and tests.
#include <iostream>
#include <string>

#include "Commands.h"
#include "VersionTable.h"
#include "document/FileAccess.h"
#include "text/Conversion.h"

namespace {

using namespace pravix::cli;

// One line per command; a new command is a function and a line here.
const TCommand Commands[] = {
    {"section", "FILE [--accept-losses]", "the section that saving FILE's profile writes (CR LF, lines cut)", RunSection},
    {"save", "SOURCE TARGET [--accept-losses]", "open SOURCE and save its profile into TARGET", RunSave},
    {"listing", "FILE [--sector N] [--complete]", "the listing Apply shows after opening FILE", RunListing},
    {"new", "", "the section of a new profile", RunNew},
    {"import", "POINTS.csv [--kind L|C|S|D|P|H|Y|M|T|V]", "the section of a profile of one piecewise sector through the CSV rows X, Y[, Force][, Kind]", RunImport},
    {"samples", "FILE --sector N --order K", "sector N's values of order K at its table points", RunSamples},
#ifdef PRAVIX_WITH_PLOT
    {"plot", PlotSynopsis, "the sector view or the complete profile as a PNG or SVG picture", StartPlotter},
#endif
    {"check", "FILE [--tolerance T] [--controller-tolerance T] [--jerk] [--json] [--accept-losses] [--master-speed CPM]", "characteristic values, joints and the controller's view; exit 1 on a step", RunCheck},
    {"csv", "FILE [--sector N] [--accept-losses] [--master-speed CPM]", "every table point with its exact derivatives, as CSV", RunCsv},
    {"run", "FILE [--all] [--float 32] [--table-size N] [--dump | --json]", "run the program as the controller does; its table against the exact profile", RunRun},
};

// Writes to the caller's stream: standard output when help was asked for, standard error when the
// usage follows a mistake.
void PrintUsage(std::ostream& out) {
    out << "usage: pravix-cli COMMAND [ARGUMENTS] [--jobs N]\n"
           "       pravix-cli --help | --version\n\ncommands:\n";
    for (const auto& c : Commands) {
        std::string head = std::string(c.Name) + (*c.Synopsis ? " " : "") + c.Synopsis;
        // Descriptions line up 38 characters after the indent; a head of 38 or more gets a single
        // space instead. The head "new" has 3 characters and is padded with 35, the one for "save"
        // has 36 and gets 2.
        out << "  " << head << std::string(head.size() < 38 ? 38 - head.size() : 1, ' ')
            << c.Description << '\n';
    }
    out << "\n--jobs N (or PRAVIX_JOBS=N) runs a command on at most N cores; 1 on one, as\n"
           "the commands did before they used several. The output is the same for any N.\n";
    out << "\nexit status: 0 done, 1 an error, 2 wrong arguments, 3 read with losses (sectors of\n"
           "the file skipped or cut short; --accept-losses takes what was read)\n";
}

}  // namespace

// Settles help, version and the command's name first, then takes --jobs out of the arguments
// before the command sees them. That order matters, since ParseArgs refuses an option it was not
// told of.
int main(int argc, char** argv) {
    pravix::IgnoreFileSizeSignal();
    if (argc < 2) {
        std::cerr << "pravix-cli: no command given\n";
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    // Looked for only as the first argument; a later --help goes to the command along with the
    // rest.
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (name == "--version" || name == "-v") {
        std::cout << pravix::version::VersionText();
        return 0;
    }
    const TCommand* command = nullptr;
    // The pointer stays valid for the whole run, because the table has static storage.
    for (const auto& c : Commands)
        if (name == c.Name) command = &c;
    if (!command) {
        std::cerr << "pravix-cli: unknown command '" << pravix::ControlCharactersShown(name) << "'\n";
        PrintUsage(std::cerr);
        return 2;
    }
    // Skips the program's and the command's names; with argc 2 the range is empty.
    TArgs args(argv + 2, argv + argc);
    // This step runs outside RunCommand, so its usage error needs a handler here. The full usage
    // follows rather than one command's synopsis, because --jobs is described there.
    try {
        TakeJobsOption(args);
    } catch (const TUsageError& e) {
        std::cerr << "pravix-cli " << command->Name << ": " << pravix::ControlCharactersShown(e.what()) << '\n';
        PrintUsage(std::cerr);
        return 2;
    }
    return RunCommand(*command, args);
}
