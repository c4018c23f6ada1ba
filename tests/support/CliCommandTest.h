// A test of pravix-cli commands: runs the program with a line of arguments in a
// folder of its own, and reads what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace pravix::testing {

struct TCliRun {
    int Status = -1;
    std::string Out, Err;
};

inline std::string Fixture(const std::string& name) { return std::string(PRAVIX_FIXTURES) + "/" + name; }

class TCliCommandTest : public ::testing::Test {
protected:
    // The arguments are one shell line: quote what needs it.
    TCliRun Run(const std::string& arguments) {
        const std::string line = std::string(PRAVIX_CLI) + " " + arguments + " >'" + Dir.File("out") +
                                 "' 2>'" + Dir.File("err") + "'";
        const int raw = std::system(line.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(Dir.File("out")), ReadBytes(Dir.File("err"))};
    }
    // Runs python3 on the script with the file as its argument; its exit status.
    int Python(const std::string& script, const std::string& file) {
        const std::string line = "python3 -c '" + script + "' '" + file + "'";
        const int raw = std::system(line.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    TTempDir Dir;
};

}  // namespace pravix::testing
