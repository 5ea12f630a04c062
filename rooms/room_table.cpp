#include "rooms/room_table.h"

#include <charconv>

#include "actions/name_grammar.h"
#include "rooms/room_frames.h"

namespace keyhole {

namespace {

// The level duties end the script of the room's entry frame.
void appendEntryDuties(const std::string& room, std::vector<FrameScript>& frames) {
    int number = 0;
    std::from_chars(room.data(), room.data() + room.size(), number);
    if (number < 1 || number > static_cast<int>(kRoomFrames.size())) return;
    const int entryFrame = kRoomFrames[number - 1].entry;
    for (FrameScript& frame : frames) {
        if (frame.frame != entryFrame) continue;
        for (Step duty : {tap("menu_btn", "gotomm_fnc"), run("resetLevels_fnc"),
                          run("setCurrentLevel"), run("setLevel_fnc")}) {
            frame.steps.push_back(std::move(duty));
        }
    }
}

}  // namespace

ContentModule makeRoomModule(const RoomTable& room) {
    ContentModule module;
    module.name = "room " + room.number;
    auto flag = [&](std::string name) {
        module.variables.push_back({std::move(name), VarType::Bool, VarGroup::RoomFlag});
    };
    for (const RoomItem& item : room.items) {
        if (item.taken) flag(names::possession(item.name, room.number));
        flag(names::selection(item.name, room.number));
        if (item.spent) flag(names::used(item.name, room.number));
        module.icons.push_back({names::icon(room.number, item.name), item.slot, item.tap});
    }
    for (const std::string& name : room.solvedFlags) flag(name);
    for (const std::string& name : room.otherFlags) flag(name);
    for (VariableDecl decl : room.puzzleState) {
        decl.group = VarGroup::PuzzleState;
        module.variables.push_back(std::move(decl));
    }
    module.handlers = room.handlers;
    module.actions = room.devices;
    module.frames = room.frames;
    appendEntryDuties(room.number, module.frames);
    module.clipFrames = room.clipFrames;
    return module;
}

}  // namespace keyhole
