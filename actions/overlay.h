#pragma once

#include "runtime/stage.h"

namespace keyhole {

inline constexpr std::string_view kOverlay = "examine_mc";

// Hides the close-up overlay and rewinds it to its rest frame.
void closeOverlay(Stage& stage);

}  // namespace keyhole
