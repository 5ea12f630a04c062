#pragma once

#include "runtime/stage.h"

namespace keyhole {

// Hides the close-up overlay (rewound) and every item icon of every room.
void hideObjects(Stage& stage);
// No slot highlighted, no item selected; nothing else changes.
void clearSelection(Stage& stage);
// Every per-room boolean cleared, and with them the memory of spent clues.
void clearRoomVariables(Stage& stage);

}  // namespace keyhole
