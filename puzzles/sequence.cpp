#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// A row of buttons to be tapped in the order 1, 2, ... length; buttons numbered above
// length are decoys. The room's counter holds how many were tapped in order so far.
namespace keyhole {

namespace {

constexpr double kLit = 0.5;

// Only the last tapped button is lit. A wrong tap only resets the count: it does not
// start a new try, even when it is button 1.
void pressInOrder(const Call& call) {
    Stage& stage = call.stage();
    const int length = call.integer(0);
    const std::string_view sound = call.text(3);
    stage.play(sound);
    const int tappedButton = tappedNumber(call, "ord");
    if (tappedButton < 0) {
        return;
    }
    for (int k = 1; k <= call.integer(1); ++k) {
        if (ObjectState* button = piece(call, "ord", k)) {
            button->setOpacity(0);
        }
    }
    if (ObjectState* button = tapped(call)) {
        button->setOpacity(kLit);
    }

    const std::string counter = names::sequenceCounter(names::room(call.name()));
    const std::int64_t inOrder = count(stage, counter);
    if (inOrder == length - 1 && tappedButton == length) {
        solve(call, {.kind = "ord",
                     .sound = sound == "Lock" ? "Opencloset" : "Beepreset",
                     .spentItem = call.text(2)});
    } else if (inOrder == tappedButton - 1) {
        stage.setVar(counter, inOrder + 1);
    } else {
        stage.setVar(counter, std::int64_t{0});
    }
}

// length, buttons, spentItem, sound
void composesButton(ComposedNames& names) {
    const ActionUse& use = names.use();
    names.pieces("ord", static_cast<std::size_t>(std::max(use.integer(1), 0)));
    names.variable(names::sequenceCounter(names.room()));
    names.solvedWith("ord", use.text(3), use.text(2));
    names.sound(use.text(3) == "Lock" ? "Opencloset" : "Beepreset");
    names.step(+1);
}

// Buttons 1 to length, each tapped once in order: the last one solves it.
PuzzleEntry orderEntry(const ActionUse& use) {
    const std::string_view room = names::room(use.self);
    const int length = use.integer(0);
    PuzzleEntry entry{.way = PuzzleEntry::Way::InOrder,
                      .solvedFlag = names::solved("ord", room),
                      .solution = "buttons 1 to " + std::to_string(length) + " in order"};
    for (int k = 1; k <= length; ++k)
        entry.pieces.push_back({names::piece(room, "ord", k), {}, {}});
    return entry;
}

}  // namespace

const ContentModule& sequenceModule() {
    static const ContentModule module{
        .name = "sequence",
        .actions = {{"ordBtn_fnc1",
                     pressInOrder,
                     "length: number, buttons: number, spentItem: text, sound",
                     {composesButton, true, orderEntry}}},
    };
    return module;
}

}  // namespace keyhole
