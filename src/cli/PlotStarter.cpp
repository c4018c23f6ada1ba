// plot is drawn by a program of its own: Qt and the libraries under it take longer
// to load than most commands take to run, so only the command that draws pays.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"

namespace pravix::cli {

namespace {

// Where the drawing program lies seen from pravix-cli's own folder: beside it in
// the build tree, in the library folder of an installed tree. Only these two are
// tried, never a name looked up through PATH, so no other program can stand in.
const char* const PlotterBesides[] = {"pravix-cli-plot", PRAVIX_PLOTTER_FROM_BIN};

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

}  // namespace

int StartPlotter(const TArgs& args) {
    const std::string folder = OwnFolder();
    if (folder.empty()) throw TCommandError("cannot find the folder pravix-cli was started from");
    std::vector<std::string> tried;
    for (const char* name : PlotterBesides) {
        const std::string program = folder + "/" + name;
        if (access(program.c_str(), X_OK) != 0) {
            tried.push_back(program);
            continue;
        }
        std::vector<char*> argv;
        std::string zero = program, command = "plot";
        argv.push_back(zero.data());
        argv.push_back(command.data());
        std::vector<std::string> rest(args);
        for (std::string& a : rest) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        throw TCommandError("cannot start " + program + ": " + std::strerror(errno));
    }
    std::string text = "the drawing program is not installed (looked for";
    for (std::size_t i = 0; i < tried.size(); ++i) text += (i ? " and " : " ") + tried[i];
    throw TCommandError(text + ")");
}

}  // namespace pravix::cli
