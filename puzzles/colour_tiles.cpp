#include <vector>

#include "actions/composed_names.h"
#include "puzzles/check.h"
#include "puzzles/colours.h"
#include "puzzles/cycle.h"
#include "puzzles/modules.h"

// Tiles painted flat in one of the named colours, stepped through a cycle per tap.
namespace keyhole {

namespace {

std::uint32_t tintOf(const ObjectState& tile) { return tile.tinted ? tile.tint : kBlack; }

std::optional<std::uint32_t> colourArg(const Call& call, std::string_view name) {
    const auto colour = colourNamed(name);
    if (!colour) {
        call.stage().defect("no colour is named \"" + std::string(name) + "\"");
    }
    return colour;
}

// An untinted tile reads as black, so its first tap gives the colour after black.
void stepTint(const Call& call) {
    call.stage().play("Lock");
    ObjectState* tile = tapped(call);
    if (!tile) {
        return;
    }
    std::vector<std::uint32_t> cycle;
    for (const std::string& name : call.list(0)) {
        if (const auto colour = colourArg(call, name)) {
            cycle.push_back(*colour);
        }
    }
    tile->setTint(nextInCycle<std::uint32_t>(cycle, tintOf(*tile), kRed));
}

void checkTints(const Call& call) {
    runCheck(call, {Solution(call.list(0)),
                    [&](int k, std::string_view entry) {
                        const ObjectState* tile = piece(call, "col", k);
                        const auto colour = colourArg(call, entry);
                        return tile && colour && tintOf(*tile) == *colour;
                    },
                    {.kind = "col", .sound = call.text(1), .spentItem = call.text(2)}});
}

void composesTile(ComposedNames& names) {
    names.colours(0);
    names.sound("Lock");
}

void composesCheck(ComposedNames& names) {
    names.pieces("col", names.use().list(0).size());
    names.colours(0);
    names.solvedWith("col", names.use().text(1), names.use().text(2));
    names.sound("Closed");
    names.step(+1);
}

// A tile goes round a cycle of up to twelve colours, and comes into it from outside.
PuzzleEntry tintEntry(const ActionUse& use) {
    return entryOfPieces(use, {0, "col", ShownOn::Piece, PuzzleEntry::Reading::Tint, 13, "col"});
}

}  // namespace

const ContentModule& colourTilesModule() {
    static const ContentModule module{
        .name = "colour tiles",
        .actions =
            {
                {"colBtn_fnc1", stepTint, "cycle: list", {composesTile, true}},
                {"checkCol_fnc1",
                 checkTints,
                 "solution: list, sound, spentItem: text",
                 {composesCheck, false, tintEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
