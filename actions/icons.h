#pragma once

#include <string_view>

#include "runtime/stage.h"

namespace keyhole {

// Shows an item icon, unless a solved puzzle has spent it: a spent clue stays hidden
// whatever would bring it back (taking it, making it in a close-up), so that it never
// lies over its slot beside the item that replaced it.
void showIcon(Stage& stage, std::string_view icon);
void hideIcon(Stage& stage, std::string_view icon);
// Hides the icon of a clue that a solved puzzle used up, for the rest of the level.
void spendIcon(Stage& stage, std::string_view icon);

}  // namespace keyhole
