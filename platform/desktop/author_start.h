#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "runtime/stage.h"

namespace keyhole::desktop {

// Where keyhole --author starts, once the game is launched: on the frame that --goto
// names (a number or a label), with its level's entry duties done, then where the
// headless script that --state names leaves it (its events printed on `out`). Returns 0,
// or the exit status after saying on `err` what is wrong: 2 for a frame that play never
// shows, a script that cannot be opened or a line of it that cannot be read. A script
// whose expectations fail is said, and play goes on from where it stopped.
int takeToStart(Stage& stage, const std::string& frame, const std::filesystem::path& state,
                std::ostream& out, std::ostream& err);

}  // namespace keyhole::desktop
