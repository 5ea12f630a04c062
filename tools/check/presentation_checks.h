#pragma once

#include <memory>

#include "runtime/content.h"
#include "tools/check/findings.h"

namespace keyhole::check {

// The names a player reads: every item icon of a shipped room and every close-up
// reached by an item's label has a player-facing name. Filed under the room.
void checkItemNames(const Content& content, Findings& findings);

// The layout of every shipped frame and close-up at the reference size 1280x720: no
// text smaller than the minimum after fitting, no two hint labels overlapping, no clue
// covered by another object, the caption clear of the shell's buttons, one look for
// each kind of button. Filed under "layout".
void checkLayout(const std::shared_ptr<const Content>& content, Findings& findings);

}  // namespace keyhole::check
