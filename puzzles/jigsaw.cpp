/*
 * Scrambles a room's tiles by random quarter turns, then turns one tile per tap. Each turn is
 * followed at once by a check of the whole board, so the last correct turn solves the picture
 * without a separate check action. The tiles' own rotations are the state that both actions share.
 */
#include "puzzles/jigsaw.h"

#include <cmath>

#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// A picture cut into tiles that turn by quarter turns; it is whole when every tile
// stands at rotation 0.
namespace keyhole {

namespace {

void scrambleTiles(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = call.text(1);
    for (int k = 1; k <= call.integer(0); ++k) {
        ObjectState* tile = named(call, names::piece(room, "jig", k));
        // Drawn before the tile is tested, so a missing tile still uses up one random number. A
        // draw of 0.6 gives floor(2.4) = 2, a half turn.
        const double quarterTurns = std::floor(stage.random() * 4);
        if (tile) {
            tile->setRotation(90 * quarterTurns);
        }
    }
}

void turnTileOfStage(const Call& call) { turnTile(call, kNoObject); }

// The tiles of the room the arguments name.
void composesScramble(ComposedNames& names) {
    // Same bounds and argument positions as the loop in scrambleTiles; change them together.
    for (int k = 1; k <= names.use().integer(0); ++k) {
        names.object(names::piece(names.use().text(1), "jig", k));
    }
}

// Twelve tiles are tested, whatever number was scrambled.
void composesTurn(ComposedNames& names) {
    names.pieces("jig", static_cast<std::size_t>(TileBoard{}.tiles));
    names.variable(names::solved("jig", names.room()));
    names.sound("Click");
    names.sound("Beepreset");
    names.step(+1);
}

PuzzleEntry uprightEntryOfUse(const ActionUse& use) { return uprightEntry(names::room(use.self)); }

}  // namespace

void turnTile(const Call& call, ObjectId clip, const TileBoard& board) {
    call.stage().play(board.turnSound);
    ObjectState* turned = tapped(call);
    if (!turned) {
        return;
    }
    // The check wants exactly 0, so this relies on the stage folding full turns: a tile at 270
    // reads as -90, and 90 more brings it to 0.
    turned->setRotation(turned->rotation + 90);
    // One '0' per tile: the entry's digit is compared directly with the rotation in degrees, and
    // the string's length sets how many tiles are tested.
    const std::string wholePicture(static_cast<std::size_t>(board.tiles), '0');
    runCheck(call, {Solution(wholePicture),
                    [&](int k, std::string_view entry) {
                        const ObjectState* tile = piece(call, "jig", k);
                        return tile && tile->rotation == digitOf(entry);
                    },
                    {.kind = "jig", .sound = "Beepreset", .clearsSelection = false, .clip = clip},
                    ""});
}

PuzzleEntry uprightEntry(std::string_view room, const TileBoard& board) {
    PuzzleEntry entry{.reading = PuzzleEntry::Reading::Angle,
                      .cycle = 4,
                      .solvedFlag = names::solved("jig", room),
                      .solution = "every tile upright"};
    for (int k = 1; k <= board.tiles; ++k) {
        std::string tile = names::piece(room, "jig", k);
        entry.pieces.push_back({tile, tile, "0"});
    }
    return entry;
}

const ContentModule& jigsawModule() {
    static const ContentModule module{
        .name = "jigsaw",
        .actions =
            {
                {"randJig_fnc", scrambleTiles, "count: number, room: text", {composesScramble}},
                {"jigPuz_fnc1", turnTileOfStage, "", {composesTurn, true, uprightEntryOfUse}},
            },
    };
    return module;
}

}  // namespace keyhole
