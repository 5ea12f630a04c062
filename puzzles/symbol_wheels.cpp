/*
 * Steps wheels through seven symbols and checks a row of them against a string of digits. Each
 * wheel's state variable decides the result, while its clip only displays it. A tap therefore
 * moves both together, and the check reads only the variables.
 */
#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// Wheels of seven symbols: a clip per wheel shows symbol s on its own frame s + 1, and
// the wheel's state variable holds s.
namespace keyhole {

namespace {

constexpr int kLastSymbol = 6;

void stepSymbol(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Lock");
    const int k = tappedNumber(call, "mov");
    if (k < 0) {
        return;
    }
    const std::string_view room = names::room(call.name());
    const std::string state = names::symbolState(k, room);
    const ObjectId clip = call.find(names::piece(room, "sym", k));
    const std::int64_t symbol = count(stage, state);
    // Any value from 6 up wraps, so a variable that somehow holds more also returns to 0. Frame 1
    // is then symbol 0 again.
    if (symbol >= kLastSymbol) {
        stage.setVar(state, std::int64_t{0});
        if (clip != kNoObject) {
            stage.clipGoTo(clip, 1);
        }
    } else {
        stage.setVar(state, symbol + 1);
        // The clip moves on from its present frame and is not set from the variable, so the two
        // must start in step: symbol 2 on frame 3 becomes symbol 3 on frame 4. Without a clip the
        // variable still advances.
        if (clip != kNoObject) {
            stage.clipGoTo(clip, stage.object(clip).ownFrame + 1);
        }
    }
}

void checkSymbols(const Call& call) {
    const std::string room(names::room(call.name()));
    runCheck(call, {Solution(call.text(1)),
                    [&](int k, std::string_view entry) {
                        // Digit 4 in the solution means state 4, which the clip shows on frame 5.
                        return count(call.stage(), names::symbolState(k, room)) == digitOf(entry);
                    },
                    {.kind = "sym",
                     .sound = call.text(2),
                     .spentItem = call.text(3),
                     .frame = call.integer(0)}});
}

void composesWheel(ComposedNames& names) {
    // A name without a wheel number is treated as wheel 0 here, whereas stepSymbol does nothing
    // for it.
    const int k = std::max(0, names::pieceNumber(names.self(), "mov"));
    names.variable(names::symbolState(k, names.room()));
    names.object(names::piece(names.room(), "sym", k));
    names.sound("Lock");
}

void composesCheck(ComposedNames& names) {
    for (std::size_t k = 1; k <= names.use().text(1).size(); ++k) {
        // Variables are named here and not clips, because those are what checkSymbols reads.
        names.variable(names::symbolState(static_cast<int>(k), names.room()));
    }
    names.solvedWith("sym", names.use().text(2), names.use().text(3));
    names.sound("Closed");
}

PuzzleEntry symbolEntry(const ActionUse& use) {
    // Taps go to the "mov" buttons but the result is read from the symbol state; seven taps bring
    // a wheel round.
    return entryOfPieces(use,
                         {1, "mov", ShownOn::SymbolState, PuzzleEntry::Reading::Count, 7, "sym"});
}

}  // namespace

const ContentModule& symbolWheelsModule() {
    static const ContentModule module{
        .name = "symbol wheels",
        .actions =
            {
                {"SymBtn_fnc", stepSymbol, "", {composesWheel, true}},
                {"checkSym_fnc1",
                 checkSymbols,
                 "frame, solution: text, sound, spentItem: text",
                 {composesCheck, false, symbolEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
