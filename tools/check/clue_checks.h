#pragma once

#include "tools/check/content_index.h"
#include "tools/check/findings.h"

namespace keyhole::check {

// A picture placed with `solves=NAME` is the clue of the puzzle a player starts at NAME
// (its check, or its first piece): what it shows must be the solution the puzzle checks.
// A note's clue text gives one entry per character (spaces aside), or per word where the
// solution's entries are longer; a clue drawn in several objects (pointers) gives one
// entry per object, each its rotation, in the order they are placed.
void checkClues(const ContentIndex& index, Findings& findings);

}  // namespace keyhole::check
