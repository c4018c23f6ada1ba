// The commands of pravix-cli and what they share. Each command is one function
// taking the arguments after its name; main.cpp lists them in its command table.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Profile.h"
#include "model/Derivative.h"
#include "platform/Prompts.h"

namespace pravix::cli {

using TArgs = std::vector<std::string>;

// Wrong arguments: exit status 2 and the usage text.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure to report: exit status 1. TFileError and TConversionError count as
// such as well.
class TCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exit status of a command whose file was read with losses (sectors skipped
// or cut short) and not given --accept-losses.
constexpr int ReadWithLossesStatus = 3;
extern const char* const AcceptLossesOption;  // "--accept-losses"

struct TCommand {
    const char* Name;
    const char* Synopsis;     // the arguments, for the usage text
    const char* Description;  // one line
    int (*Run)(const TArgs& args);
};

int RunSection(const TArgs& args);
int RunSave(const TArgs& args);
int RunListing(const TArgs& args);
int RunNew(const TArgs& args);
int RunImport(const TArgs& args);
int RunSamples(const TArgs& args);
int RunPlot(const TArgs& args);
// plot in the drawing program beside pravix-cli, which alone loads Qt: the
// commands that draw nothing start without it. Returns only when it cannot start.
int StartPlotter(const TArgs& args);
constexpr const char* PlotSynopsis =
    "FILE --order K (--sector N | --profile) [--size WxH] --out PICTURE.png|.svg";

// Runs the command and turns what it throws into its message and exit status:
// 2 with the usage text for wrong arguments, 1 for every other failure.
int RunCommand(const TCommand& command, const TArgs& args);
int RunCheck(const TArgs& args);
int RunCsv(const TArgs& args);
int RunRun(const TArgs& args);

// Messages of the core go to standard error; questions take their default answer.
class TStderrPrompts : public TPrompts {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override;
    TPromptResult Ask(const std::string& text, const std::string& caption, TPromptButtons buttons,
                      TPromptResult defaultButton) override;
    void Beep() override {}
};

// Positional arguments and options of one command line.
struct TParsedArgs {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values;  // "--sector" -> "2"
    std::set<std::string> Flags;                // "--complete"
};

// Throws TUsageError for an unknown option, an option without its value, or a
// count of positional arguments other than `positional`.
TParsedArgs ParseArgs(const TArgs& args, std::size_t positional,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions);

// Takes "--jobs N" out of the arguments, or else reads PRAVIX_JOBS, and limits
// the threads of the core to it; TUsageError for a count that is no whole number
// from 1 up.
void TakeJobsOption(TArgs& args);

// A whole decimal integer within 32 bits, else TUsageError naming `what`.
int ParseNumber(const std::string& text, const std::string& what);

// A derivative order the views plot: 0 position, 1 speed, 2 acceleration, 3 jerk;
// else TUsageError, so a mistyped order never prints a column of zeros.
TDerivative ParseOrder(const std::string& text);

// Opens the file as the window's open command does. A file without a valid sector
// or with a malformed header value is a TCommandError naming the file.
void OpenProfile(TProfile& profile, const std::string& fileName);
// Tells on stderr of the recovery copies a cut-off save left beside the file.
void WarnOfRecoveryCopies(const std::string& fileName, const std::vector<std::string>& copies);

// ReadWithLossesStatus when the last Open lost sectors and `parsed` does not
// accept that, else `status`.
int StatusAfterLosses(const TProfile& profile, const TParsedArgs& parsed, int status = 0);

// Makes sector `number` current; TCommandError if the profile has no such sector.
TSectorList& SelectSector(TProfile& profile, int number, const std::string& fileName);

// The text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// Writes the bytes to standard output; TCommandError if that fails.
void WriteOutput(const std::string& bytes);

}  // namespace pravix::cli
