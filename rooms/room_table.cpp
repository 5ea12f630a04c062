#include "rooms/room_table.h"

#include "actions/name_grammar.h"

namespace keyhole {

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
    module.clipFrames = room.clipFrames;
    return module;
}

std::vector<Step> entryDuties() {
    return {
        tap("menu_btn", "gotomm_fnc"),
        run("resetLevels_fnc"),
        run("setCurrentLevel"),
        run("setLevel_fnc"),
    };
}

}  // namespace keyhole
