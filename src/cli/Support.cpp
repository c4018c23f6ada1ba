/*
 * Gives the commands their shared steps: splitting arguments, opening a profile, choosing a
 * sector, writing results and turning failures into exit statuses. The helpers report trouble by
 * throwing, TUsageError for a wrong command line and TCommandError for work that failed, and
 * RunCommand turns both into a message and a status. Results go to standard output, messages and
 * prompts to standard error, so piped output holds results alone.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "Commands.h"
#include "document/FileAccess.h"
#include "platform/Chunks.h"
#include "text/Conversion.h"

namespace pravix::cli {

const char* const AcceptLossesOption = "--accept-losses";

void TStderrPrompts::ShowMessage(const std::string& text, const std::string& caption) {
    // Each line of a report stands on its own on standard error.
    std::size_t from = 0;
    // A text that ends in a line break still gives one more line, with the caption and nothing
    // after it.
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        std::cerr << caption << ": " << text.substr(from, end - from) << '\n';
    std::cerr << caption << ": " << text.substr(from) << '\n';
}

// Never waits for input: the question is shown and the caller's default counts as the answer, so
// that default must suit an unattended run.
TPromptResult TStderrPrompts::Ask(const std::string& text, const std::string& caption,
                                  TPromptButtons, TPromptResult defaultButton) {
    std::cerr << caption << ": " << text << '\n';
    return defaultButton;
}

TParsedArgs ParseArgs(const TArgs& args, std::size_t positional,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions) {
    TParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" a file whose name starts with "-" is a file like any other.
        if (optionsEnded) {
            parsed.Positional.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (valueOptions.count(a)) {
            // The next argument is the value whatever it looks like, a leading dash included. A
            // repeated option keeps its last value.
            if (i + 1 >= args.size()) throw TUsageError(a + " needs a value");
            parsed.Values[a] = args[++i];
        } else if (flagOptions.count(a)) {
            parsed.Flags.insert(a);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" has size 1 and so counts as positional.
            throw TUsageError("unknown option " + a);
        } else {
            parsed.Positional.push_back(a);
        }
    }
    if (parsed.Positional.size() != positional)
        throw TUsageError(parsed.Positional.size() < positional ? "missing argument"
                                                                : "too many arguments");
    return parsed;
}

int ParseNumber(const std::string& text, const std::string& what) {
    try {
        return StrToInteger(text);
    } catch (const TConversionError&) {
        throw TUsageError(what + " must be a whole number, not '" + text + "'");
    }
}

// Removes each --jobs with its value from args; the last one wins, so --jobs 2 --jobs 4 sets 4.
// The environment counts only when no option was given, and with neither, SetJobs is not called.
void TakeJobsOption(TArgs& args) {
    std::string text, what = "--jobs";
    bool given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--jobs") continue;
        if (i + 1 >= args.size()) throw TUsageError("--jobs needs a value");
        text = args[i + 1];
        given = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // After the erase the next argument sits at i. At i = 0 the unsigned index wraps round,
        // and the loop's ++i brings it back to 0.
        --i;
    }
    if (!given) {
        const char* fromEnvironment = std::getenv("PRAVIX_JOBS");
        if (!fromEnvironment || !*fromEnvironment) return;
        text = fromEnvironment;
        what = "PRAVIX_JOBS";
    }
    // Stays 0 when the text is no number, so the one check below refuses both that and values
    // under 1.
    int jobs = 0;
    try {
        jobs = StrToInteger(text);
    } catch (const TConversionError&) {
    }
    if (jobs < 1) throw TUsageError(what + " must be a whole number from 1 up, not '" + text + "'");
    SetJobs(static_cast<unsigned>(jobs));
}

TDerivative ParseOrder(const std::string& text) {
    const std::optional<TDerivative> order = DerivativeOf(ParseNumber(text, "--order"));
    if (!order) throw TUsageError("--order must be 0, 1, 2 or 3, not '" + text + "'");
    return *order;
}

void WarnOfRecoveryCopies(const std::string& fileName, const std::vector<std::string>& copies) {
    const std::string notice = RecoveryNotice(fileName, copies);
    if (!notice.empty()) std::fprintf(stderr, "pravix-cli: warning: %s\n", ControlCharactersShown(notice).c_str());
}

void OpenProfile(TProfile& profile, const std::string& fileName) {
    // Told whatever else the open reports: the file may be the wreck of a save.
    const auto warnOfRecoveryCopies = [&] { WarnOfRecoveryCopies(fileName, profile.RecoveryFiles); };
    try {
        const TOpenResult result = profile.Open(fileName);
        warnOfRecoveryCopies();
        if (result == TOpenResult::NoValidSectors) throw TCommandError(NoValidSectorsText + fileName);
    } catch (const TConversionError& e) {
        warnOfRecoveryCopies();
        throw TCommandError(fileName + ": " + e.what());
    }
}

// A failure already found outranks the losses: status 1 stays 1, and only 0 can turn into
// ReadWithLossesStatus.
int StatusAfterLosses(const TProfile& profile, const TParsedArgs& parsed, int status) {
    if (status != 0 || !profile.LastOpen.LostSectors() || parsed.Flags.count(AcceptLossesOption)) return status;
    return ReadWithLossesStatus;
}

// Also moves the profile's current sector. The reference points into the profile and must not
// outlive it.
TSectorList& SelectSector(TProfile& profile, int number, const std::string& fileName) {
    if (!profile.Sectors.MoveTo(number))
        throw TCommandError(fileName + " has no sector " + std::to_string(number) + " (it has " +
                            std::to_string(profile.Sectors.SectorCount) + ")");
    return *profile.Sectors.Current;
}

int RunCommand(const TCommand& command, const TArgs& args) {
    // Handlers are tried in order: the usage error stands before the general one to get its
    // synopsis and status 2.
    try {
        return command.Run(args);
    } catch (const TUsageError& e) {
        // Names and values from the command line show with their control characters
        // written out, as everything the messages quote from outside.
        std::cerr << "pravix-cli " << command.Name << ": " << ControlCharactersShown(e.what())
                  << "\nusage: pravix-cli " << command.Name << ' ' << command.Synopsis << '\n';
        return 2;
    } catch (const std::exception& e) {
        // File, conversion and command errors alike: the message says what and where.
        std::cerr << "pravix-cli " << command.Name << ": " << ControlCharactersShown(ErrorText(e)) << '\n';
        return 1;
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Bytes from 0x20 up pass unchanged, so UTF-8 text stays as it is. Without the cast to
        // unsigned, a signed char such as 0xC3 would be negative and be taken for a control
        // character.
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(ch));
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void WriteOutput(const std::string& bytes) {
    // fwrite may only fill the buffer, so a full disk can show first at the flush; unchecked, lost
    // output would still end in success.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw TCommandError("cannot write to standard output");
}

}  // namespace pravix::cli
