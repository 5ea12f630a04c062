#pragma once

#include <string>

#include "runtime/stage.h"

namespace keyhole {

// Takes a game just launched to a frame as directly as play can reach it: through the
// start-up to the main menu, then for a room's frame to its level's entry frame, whose
// script does the level's duties as when the level is chosen, and on to the frame. For
// whoever places a deep view without walking the way there. Says what is wrong instead
// when the frame is not one that play shows.
std::string startAt(Stage& stage, int frame);

}  // namespace keyhole
