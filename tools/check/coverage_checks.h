#pragma once

#include "tools/check/content_index.h"
#include "tools/check/findings.h"
#include "tools/check/reference.h"
#include "tools/check/solver.h"

namespace keyhole::check {

// Every native action states its facts (the names it composes), and every solved flag of
// a shipped room belongs to a puzzle whose solution is stated: a check bound with its
// solution, or a device's own solution.
void checkStatedFacts(const ContentIndex& index, const std::vector<const RoomReference*>& rooms,
                      Findings& findings);

// Every object a player can tap on a scripted frame of a shipped room (its stage frames,
// its close-ups, its devices' clip frames) is bound there: an object placed only to be
// looked at is placed with tappable=false.
void checkPlacementsBound(const ContentIndex& index, const std::vector<const RoomReference*>& rooms,
                          Findings& findings);

// Every scripted frame of the room is shown by some play, except the frames that nothing
// leads to; and those are not.
void checkFramesReached(const ContentIndex& index, const RoomReference& room,
                        const LevelSolution& level, Findings& findings);

}  // namespace keyhole::check
