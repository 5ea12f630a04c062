#pragma once

#include <string_view>

#include "runtime/stage.h"

// The tile puzzle, for the rooms whose tiles stand in a clip of their own and end there.
namespace keyhole {

// Turns the tapped tile a quarter turn; a turn that leaves tiles 1 to 12 of its room all
// upright solves the picture and moves `clip` one own frame on (the stage when it is
// kNoObject). The selection stays as it is.
void turnTile(const Call& call, ObjectId clip);

// How a player solves it: each of the twelve tiles of the room turned upright, at most
// four quarter turns each; the last turn solves it.
PuzzleEntry uprightEntry(std::string_view room);

}  // namespace keyhole
