#pragma once

#include <string>
#include <string_view>

#include "runtime/content.h"

namespace keyhole {

// The name a player reads for an item: its icon's caption, given by the item's record
// in the room's assets. "" when the icon has none.
std::string_view itemName(const Content& content, std::string_view icon);

// The title of a clip's own frame, a close-up: the name of the item its label names, else
// the frame's own caption (a close-up reached only by moving on from another). "" for none.
std::string_view closeUpTitle(const Content& content, const Timeline& clip, int frame);

// The icon whose close-up a label of the overlay names ("cutter2_11" -> "s11_cutter2"),
// or "" when the label is not an item and a room number.
std::string closeUpIcon(std::string_view label);

}  // namespace keyhole
