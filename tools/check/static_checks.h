#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/content.h"
#include "tools/check/findings.h"
#include "tools/check/reference.h"

namespace keyhole::check {

// The rooms whose content module is part of the game, in room order.
std::vector<const RoomReference*> shippedRooms(const Content& content);

// The part of the game a stage frame belongs to: its room's number, or "shell".
std::string partOfFrame(int frame);

// Checks the content without playing it: which frames carry scripts, that every name a
// binding composes or is given exists where the action runs, the item icons, and the
// counts of each room against its reference figures.
void runStaticChecks(std::shared_ptr<const Content> content, Findings& findings);

}  // namespace keyhole::check
