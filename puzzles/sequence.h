#pragma once

#include <string_view>

#include "actions/composed_names.h"
#include "runtime/action_facts.h"
#include "runtime/stage.h"

// A row of buttons to be tapped in the order 1, 2, ... length; buttons numbered above
// length are decoys. The room's counter "ch_" + NN holds how many were tapped in order so
// far, and the last tapped button alone is lit. Panels bind `ordBtn_fnc1`, whose
// arguments give the rule; a device with a row of its own states its rule once and calls
// these.
namespace keyhole {

struct SequenceRule {
    int length = 0;
    int buttons = 0;
    std::string_view spentItem;  // the clue's icon hidden once it is solved
    std::string_view sound;      // each tap's; "Lock" opens with "Opencloset", others "Beepreset"
    double unlit = 0;            // every button's opacity at a tap ...
    double lit = 0.5;            // ... and the tapped one's
};

// A tap on one of the buttons "s" + NN + "_ord" + k.
void pressInOrder(const Call& call, const SequenceRule& rule);
// What such a tap composes: the buttons, the counter, the solved flag, the sounds.
void composesSequenceButton(ComposedNames& names, const SequenceRule& rule);
// Buttons 1 to length of the room, each tapped once in order: the last one solves it.
PuzzleEntry sequenceEntry(std::string_view room, int length);

}  // namespace keyhole
