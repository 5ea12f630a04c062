#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace keyhole {

struct HeadlessOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;      // where the store lives
    std::uint64_t seed = 0;
    std::string script;                 // "" or "-": standard input
};

// keyhole --headless: no window, no audio device, a virtual clock that moves only with
// `wait`. Returns the exit status: 0 at the end of the script, 1 when an expectation
// failed, 2 for a malformed line, an unresolvable name or a broken asset package.
int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace keyhole
