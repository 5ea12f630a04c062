#pragma once

#include <string_view>

#include "runtime/stage.h"

// The tile puzzle, for the rooms whose tiles stand in a clip of their own and end there.
namespace keyhole {

// A room's own board: how many tiles make its picture and what a turn sounds like. The
// generic tile puzzle tests twelve tiles and clicks.
struct TileBoard {
    int tiles = 12;
    std::string_view turnSound = "Click";
};

// Turns the tapped tile a quarter turn; a turn that leaves every tile of the board in its
// room upright solves the picture and moves `clip` one own frame on (the stage when it is
// kNoObject). The selection stays as it is.
void turnTile(const Call& call, ObjectId clip, const TileBoard& board = {});

// How a player solves it: each tile of the board turned upright, at most four quarter
// turns each; the last turn solves it.
PuzzleEntry uprightEntry(std::string_view room, const TileBoard& board = {});

}  // namespace keyhole
