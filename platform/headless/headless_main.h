#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace keyhole {

struct HeadlessOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;  // where the store lives
    std::uint64_t seed = 0;
    std::string script;              // "" or "-": standard input
    std::filesystem::path settings;  // "": settings.conf in the data folder
    bool network = false;            // reach the real network (else there is none)
};

// keyhole --headless: no window, no audio device, a virtual clock that moves only with
// `wait`. Returns the exit status: 0 at the end of the script, 1 when an expectation
// failed, 2 for a malformed line, an unresolvable name, a broken asset package or a data
// folder that another copy of the game is using. With
// the network, replies are handed to the game before each line and, at `wait MS`, for up
// to MS of real time while requests are on their way.
int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace keyhole
