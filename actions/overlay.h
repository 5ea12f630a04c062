#pragma once

#include "runtime/stage.h"

namespace keyhole {

inline constexpr std::string_view kOverlay = "examine_mc";

// Hides the close-up overlay and rewinds it to its rest frame.
void closeOverlay(Stage& stage);
// Moves the overlay on to the close-up after the one it shows (an item after a change).
void advanceOverlay(Stage& stage);

}  // namespace keyhole
