#pragma once

#include <string>

namespace keyhole::test {

struct Finished {
    int status = -1;     // the exit status, -1 when it did not exit
    std::string output;  // standard output and error together
};

// Runs a shell command to its end.
Finished runCommand(const std::string& command);

// Runs the game's binary with the arguments, and with the environment settings given.
Finished runKeyhole(const std::string& arguments, const std::string& environment = "");

}  // namespace keyhole::test
