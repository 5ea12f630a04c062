#pragma once

#include <string>
#include <vector>

#include "tools/check/game_state.h"
#include "tools/check/move_run.h"

namespace keyhole::check {

// Checks one of the level's devices on its own, from a state where a player can start
// entering its stated solution, by tapping its keys (its pieces and its check) in every
// order up to a bound:
// - from every partial entry the solution can still be entered, or else the entry has
//   left the level's variables as they were, so that coming back starts it afresh;
// - a key that does not solve it changes no item and no variable but its own (the
//   counters and wheel states its frames set back, and its solved flag);
// - a jigsaw (pieces that turn by themselves, with no check) can be solved from every
//   scramble: each tile's key turns that tile alone, through all four quarter turns.
// `play` makes the taps, on stages it logs; the codec holds the states tried.
std::vector<std::string> checkDevice(const Stage& start, const PuzzleEntry& device, Play& play,
                                     StateCodec& codec, CopyBuffers& buffers);

}  // namespace keyhole::check
