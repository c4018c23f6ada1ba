// pravix-cli: the profile without a window, for scripts and tests.
#include <exception>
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
    {"section", "FILE", "the section that saving FILE's profile writes (CR LF, lines cut)", RunSection},
    {"save", "SOURCE TARGET", "open SOURCE and save its profile into TARGET", RunSave},
    {"listing", "FILE [--sector N] [--complete]", "the listing Apply shows after opening FILE", RunListing},
    {"new", "", "the section of a new profile", RunNew},
    {"samples", "FILE --sector N --order K", "sector N's values of order K at its table points", RunSamples},
#ifdef PRAVIX_WITH_PLOT
    {"plot", "FILE --order K (--sector N | --profile) [--size WxH] --out PICTURE.png|.svg", "the sector view or the complete profile as a PNG or SVG picture", RunPlot},
#endif
    {"check", "FILE [--tolerance T] [--controller-tolerance T] [--jerk] [--json]", "characteristic values, joints and the controller's view; exit 1 on a step", RunCheck},
    {"csv", "FILE [--sector N]", "every table point with its exact derivatives, as CSV", RunCsv},
    {"run", "FILE [--all] [--float 32] [--table-size N] [--dump | --json]", "run the program as the controller does; its table against the exact profile", RunRun},
};

void PrintUsage(std::ostream& out) {
    out << "usage: pravix-cli COMMAND [ARGUMENTS]\n"
           "       pravix-cli --help | --version\n\ncommands:\n";
    for (const auto& c : Commands) {
        std::string head = std::string(c.Name) + (*c.Synopsis ? " " : "") + c.Synopsis;
        out << "  " << head << std::string(head.size() < 38 ? 38 - head.size() : 1, ' ')
            << c.Description << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    pravix::IgnoreFileSizeSignal();
    if (argc < 2) {
        std::cerr << "pravix-cli: no command given\n";
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (name == "--version" || name == "-v") {
        std::cout << pravix::version::VersionText();
        return 0;
    }
    const TCommand* command = nullptr;
    for (const auto& c : Commands)
        if (name == c.Name) command = &c;
    if (!command) {
        std::cerr << "pravix-cli: unknown command '" << pravix::ControlCharactersShown(name) << "'\n";
        PrintUsage(std::cerr);
        return 2;
    }
    try {
        return command->Run(TArgs(argv + 2, argv + argc));
    } catch (const TUsageError& e) {
        // Names and values from the command line show with their control characters
        // written out, as everything the messages quote from outside.
        std::cerr << "pravix-cli " << command->Name << ": " << pravix::ControlCharactersShown(e.what())
                  << "\nusage: pravix-cli "
                  << command->Name << ' ' << command->Synopsis << '\n';
        return 2;
    } catch (const std::exception& e) {
        // File, conversion and command errors alike: the message says what and where.
        std::cerr << "pravix-cli " << command->Name << ": " << pravix::ControlCharactersShown(pravix::ErrorText(e))
                  << '\n';
        return 1;
    }
}
