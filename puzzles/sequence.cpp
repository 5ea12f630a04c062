/*
 * Handles a tap on a row of numbered buttons: it relights the row, then compares the tapped number
 * with the room's counter to solve the puzzle, count on or start over. The counter is the only
 * progress kept between taps; the lights are for show and are not read back. The functions that
 * take a SequenceRule or a room and length serve any caller, and the panel action at the end feeds
 * them from its arguments.
 */
#include "puzzles/sequence.h"

#include <algorithm>

#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

namespace keyhole {

// A wrong tap only resets the count: it does not start a new try, even when it is
// button 1.
void pressInOrder(const Call& call, const SequenceRule& rule) {
    Stage& stage = call.stage();
    stage.play(rule.sound);
    const int tappedButton = tappedNumber(call, "ord");
    if (tappedButton < 0) {
        return;
    }
    // The whole row is dimmed before the tapped button is lit; the other way round, the tapped
    // button would go dark too.
    for (int k = 1; k <= rule.buttons; ++k) {
        if (ObjectState* button = piece(call, "ord", k)) {
            button->setOpacity(rule.unlit);
        }
    }
    if (ObjectState* button = tapped(call)) {
        button->setOpacity(rule.lit);
    }

    const std::string counter = names::sequenceCounter(names::room(call.name()));
    const std::int64_t inOrder = count(stage, counter);
    // Tested before the general case, which the last button would also satisfy. With length 4, a
    // count of 3 and a tap on 4 solve it. Since the count therefore stays below length here, a
    // decoy numbered above length always falls through to the reset.
    if (inOrder == rule.length - 1 && tappedButton == rule.length) {
        solve(call, {.kind = "ord",
                     .sound = rule.sound == "Lock" ? "Opencloset" : "Beepreset",
                     .spentItem = rule.spentItem});
    } else if (inOrder == tappedButton - 1) {
        stage.setVar(counter, inOrder + 1);
    } else {
        stage.setVar(counter, std::int64_t{0});
    }
}

void composesSequenceButton(ComposedNames& names, const SequenceRule& rule) {
    // A negative count is raised to 0 first, because the cast would turn it into a huge unsigned
    // number.
    names.pieces("ord", static_cast<std::size_t>(std::max(rule.buttons, 0)));
    names.variable(names::sequenceCounter(names.room()));
    names.solvedWith("ord", std::string(rule.sound), std::string(rule.spentItem));
    names.sound(rule.sound == "Lock" ? "Opencloset" : "Beepreset");
    names.step(+1);
}

PuzzleEntry sequenceEntry(std::string_view room, int length) {
    PuzzleEntry entry{.way = PuzzleEntry::Way::InOrder,
                      .solvedFlag = names::solved("ord", room),
                      .solution = "buttons 1 to " + std::to_string(length) + " in order"};
    // Decoys are left out, as only buttons 1 to length are part of the solution.
    for (int k = 1; k <= length; ++k)
        entry.pieces.push_back({names::piece(room, "ord", k), {}, {}});
    return entry;
}

namespace {

// length, buttons, spentItem, sound
void pressPanelButton(const Call& call) {
    pressInOrder(call, {.length = call.integer(0),
                        .buttons = call.integer(1),
                        .spentItem = call.text(2),
                        .sound = call.text(3)});
}

void composesPanelButton(ComposedNames& names) {
    const ActionUse& use = names.use();
    // SequenceRule holds only views, so these strings keep the texts alive until the call below
    // returns.
    const std::string spentItem = use.text(2);
    const std::string sound = use.text(3);
    composesSequenceButton(names, {.length = use.integer(0),
                                   .buttons = use.integer(1),
                                   .spentItem = spentItem,
                                   .sound = sound});
}

PuzzleEntry panelEntry(const ActionUse& use) {
    return sequenceEntry(names::room(use.self), use.integer(0));
}

}  // namespace

const ContentModule& sequenceModule() {
    static const ContentModule module{
        .name = "sequence",
        .actions = {{"ordBtn_fnc1",
                     pressPanelButton,
                     "length: number, buttons: number, spentItem: text, sound",
                     {composesPanelButton, true, panelEntry}}},
    };
    return module;
}

}  // namespace keyhole
