#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/content.h"

namespace keyhole {

// One inventory item of a room, in one of its forms. Every item has a selection flag;
// `taken` adds the possession flag (item_pos_NN), `spent` the used flag (item_test_NN).
struct RoomItem {
    RowName name;  // "ring"; the icon is "s" + NN + "_" + name
    int slot = 1;
    IconAction tap = IconAction::Select;
    bool taken = false;
    bool spent = false;
};

// Where a back button goes: one frame, or the first of two while a flag read at the tap
// is clear and the second once it is set.
struct BackTarget {
    BackTarget(int frame) : ifClear(frame), ifSet(frame) {}  // NOLINT: rows read better
    BackTarget(Arg flag, int ifClear, int ifSet)
        : flag(std::move(flag)), ifClear(ifClear), ifSet(ifSet) {}

    std::optional<Arg> flag;
    int ifClear;
    int ifSet;
};

// A back button of the room, stated once: the hotspot "s" + NN + "_" + name runs the
// handler "f" + NN + "_" + name, which closes the close-up overlay, takes the button's
// own steps and goes one view up. `on` lists the frames that bind it the way the asset
// package lists frames ("21,37-49,51-53"); each of them has a row in the room's frames.
struct RoomBack {
    RowName name;  // "back1"
    BackTarget to;
    std::string on;
    Script first = {};  // steps before the move: a flag set, an icon given back
};

// A device of a room: a clip with frames and fields of its own, a counter, a jigsaw, a
// computer. It is written beside the room's table in a namespace of its own, which holds
// the little code it needs (native actions, each stating its facts) and a `device()`
// function returning this table; the room's table lists it once in `devices`.
struct RoomDevice {
    std::string name;                                      // what it is, for messages: "laptop"
    std::vector<VariableDecl> variables;                   // its own state, set back by its frames
    std::vector<ActionSpec> actions;                       // its code
    std::vector<std::pair<std::string, Script>> handlers;  // steps over actions
    std::vector<ClipFrameScript> clipFrames;               // its clip's own frames
    // How a player enters its solution, for the checker: what is tapped and what shows
    // each piece. The device's code reads its solution from the same constants.
    std::optional<PuzzleEntry> solution;
};

// A room as its file states it: its items, its variables, its back buttons, its devices,
// its handlers and the scripts of its frames and close-ups. `makeRoomModule` turns it
// into a content module: it binds each back button on its frames, ahead of the frame's
// own rows, and ends the script of the room's entry frame with the level duties (the
// menu button, the level reset, the level's label and number).
struct RoomTable {
    std::string number;  // "01"
    std::vector<RoomItem> items;
    std::vector<std::string> solvedFlags;   // "isym_01": cleared with the room's booleans
    std::vector<std::string> otherFlags;    // further per-room booleans (ichar_10)
    std::vector<VariableDecl> puzzleState;  // counters and wheel states its frames set back
    std::vector<RoomBack> backs;
    std::vector<RoomDevice> devices;
    // Where each puzzle's clue is shown, unless a picture placed with `solves=` shows it.
    std::vector<PuzzleClue> clues;
    std::vector<std::pair<std::string, Script>> handlers;  // close-up methods and the like
    std::vector<FrameScript> frames;
    std::vector<ClipFrameScript> clipFrames;  // close-ups of examine_mc
};

ContentModule makeRoomModule(const RoomTable& room);

}  // namespace keyhole
