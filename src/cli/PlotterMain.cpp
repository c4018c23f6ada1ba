// pravix-cli-plot: the plot command of pravix-cli, which starts it, in a program
// of its own so that only drawing loads Qt. Its messages read as pravix-cli's.
#include <iostream>
#include <string>

#include "Commands.h"
#include "document/FileAccess.h"

int main(int argc, char** argv) {
    using namespace pravix::cli;
    pravix::IgnoreFileSizeSignal();
    static const TCommand Plot{"plot", PlotSynopsis, "", RunPlot};
    if (argc < 2 || std::string(argv[1]) != Plot.Name) {
        std::cerr << "pravix-cli-plot: started by pravix-cli as: pravix-cli-plot plot ARGUMENTS\n";
        return 2;
    }
    return RunCommand(Plot, TArgs(argv + 2, argv + argc));
}
