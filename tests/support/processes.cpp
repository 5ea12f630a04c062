/*
 * Commands run through the shell with standard error folded into the output; runKeyhole just
 * composes a command line for runCommand.
 */
#include "support/processes.h"

#include <sys/wait.h>

#include <cstdio>

namespace keyhole::test {

Finished runCommand(const std::string& command) {
    Finished run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // All output is read first, because pclose waits for the command to end.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

Finished runKeyhole(const std::string& arguments, const std::string& environment) {
    return runCommand("env " + environment + " '" KEYHOLE_BINARY "' " + arguments);
}

}  // namespace keyhole::test
