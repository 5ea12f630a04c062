#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/queued_network.h"

namespace keyhole {

struct HeadlessOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;  // where the store lives
    std::uint64_t seed = 0;
    std::string script;              // "" or "-": standard input
    std::filesystem::path settings;  // "": settings.conf in the data folder
    bool network = false;            // reach the real network (else there is none)
    // Opens the real network, or says why it cannot; only called with `network`.
    std::function<std::unique_ptr<QueuedNetwork>(std::string& problem)> openNetwork;
    // The network's reader of addresses, or null saying why; called at the first address
    // read, so that a run that reads none loads nothing of the network.
    std::function<const AddressParser*(std::string& problem)> addressParser;
};

// keyhole --headless: no window, no audio device, a virtual clock that moves only with
// `wait`. Returns the exit status: 0 at the end of the script, 1 when an expectation
// failed, 2 for a malformed line, an unresolvable name, a broken asset package, a
// network that cannot be opened or a data folder that another copy of the game is
// using. With
// the network, replies are handed to the game before each line and, at `wait MS`, for up
// to MS of real time while requests are on their way.
int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace keyhole
