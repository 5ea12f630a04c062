#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/content.h"

namespace keyhole {

// One inventory item of a room, in one of its forms. Every item has a selection flag;
// `taken` adds the possession flag (item_pos_NN), `spent` the used flag (item_test_NN).
struct RoomItem {
    std::string name;  // "ring"; the icon is "s" + NN + "_" + name
    int slot = 1;
    IconAction tap = IconAction::Select;
    bool taken = false;
    bool spent = false;
};

// A room as its file states it: its items, its variables, its handlers and the scripts
// of its frames and close-ups. `makeRoomModule` turns it into a content module and ends
// the script of the room's entry frame with the level duties (the menu button, the level
// reset, the level's label and number).
struct RoomTable {
    std::string number;  // "01"
    std::vector<RoomItem> items;
    std::vector<std::string> solvedFlags;   // "isym_01": cleared with the room's booleans
    std::vector<std::string> otherFlags;    // further per-room booleans (ichar_10)
    std::vector<VariableDecl> puzzleState;  // counters and wheel states its frames set back
    std::vector<std::pair<std::string, Script>> handlers;
    std::vector<ActionSpec> devices;  // the room's own native operations
    std::vector<FrameScript> frames;
    std::vector<ClipFrameScript> clipFrames;  // close-ups of examine_mc, device clips
};

ContentModule makeRoomModule(const RoomTable& room);

}  // namespace keyhole
