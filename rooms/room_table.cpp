/*
 * Turns a room's declarative table into the content module that the runtime takes. makeRoomModule
 * derives variables and icons from the items, copies the room's own scripts, and then lets the
 * helpers add to that copy: back buttons at the front of their frames' scripts, devices' parts at
 * the end of the lists, level duties at the end of the entry frame. The table itself is only read.
 * A back button that cannot be bound is written to the module's faults, and the build goes on.
 */
#include "rooms/room_table.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "actions/name_grammar.h"
#include "rooms/room_frames.h"
#include "runtime/asset_package.h"

namespace keyhole {

namespace {

// The level duties end the script of the room's entry frame.
void appendEntryDuties(const std::string& room, std::vector<FrameScript>& frames) {
    // Stays 0 when the room's text does not begin with a number, which the range check below then
    // turns away.
    int number = 0;
    std::from_chars(room.data(), room.data() + room.size(), number);
    // Also guards the index below: "20" gives 20 and reads element 19, whose entry frame is 595. A
    // number outside the table adds no duties.
    if (number < 1 || number > static_cast<int>(kRoomFrames.size())) return;
    const int entryFrame = kRoomFrames[number - 1].entry;
    for (FrameScript& frame : frames) {
        if (frame.frame != entryFrame) continue;
        // The order here is the order in the script: the level reset stands before the two steps
        // that set the level. Each duty is a copy made for this pass, so it can be moved into the
        // frame.
        for (Step duty : {tap("menu_btn", "gotomm_fnc"), run("resetLevels_fnc"),
                          run("setCurrentLevel"), run("setLevel_fnc")}) {
            frame.steps.push_back(std::move(duty));
        }
    }
}

// The back button's handler: the overlay closed, the button's own steps, the move.
std::pair<std::string, Script> backHandler(const std::string& room, const RoomBack& back) {
    // The place where the row was written goes along with each generated step, so a message about
    // one can point at the room's file.
    const SourceLine at = back.name.written;
    Script steps = {run("closeOverlay", {}, at)};
    steps.insert(steps.end(), back.first.begin(), back.first.end());
    // A target with a flag keeps both frames and leaves the choice to the tap. A plain target has
    // the same frame in both fields, so ifClear alone is enough.
    if (back.to.flag) {
        steps.push_back(
            run("GoToCo1_fnc", {*back.to.flag, back.to.ifClear, back.to.ifSet, ""}, at));
    } else {
        steps.push_back(run("GoToNo_fnc", {back.to.ifClear, ""}, at));
    }
    return {"f" + room + "_" + back.name.text, std::move(steps)};
}

// Each back button bound on its frames, ahead of the frames' own rows.
void bindBacks(const RoomTable& room, ContentModule& module) {
    // Which button claimed each frame first. The pointers lead into room.backs, which is not
    // changed while the map lives.
    std::map<int, const RoomBack*> boundOn;
    for (const RoomBack& back : room.backs) {
        module.handlers.push_back(backHandler(room.number, back));
        const std::string where = back.name.written.describe() + ": back button " + back.name.text +
                                  " of room " + room.number + ": ";
        std::string error;
        const std::vector<Span> spans = parseSpans(back.on, &error);
        // parseSpans gives back an empty list only when it refuses the text, an empty text
        // included, so this one test catches each failure.
        if (spans.empty()) module.faults.push_back(where + error);
        for (const Span& span : spans) {
            for (int f = span.first; f <= span.last; ++f) {
                // emplace keeps the earlier claim, so the message can name its owner. A button
                // that lists one frame twice, as in "5,4-6", is caught here too and is named as
                // its own rival.
                auto [other, fresh] = boundOn.emplace(f, &back);
                if (!fresh) {
                    module.faults.push_back(where + "frame " + std::to_string(f) +
                                            " already binds the back button " +
                                            other->second->name.text);
                    continue;
                }
                auto row = std::find_if(module.frames.begin(), module.frames.end(),
                                        [&](const FrameScript& frame) { return frame.frame == f; });
                // The claim above already stands at this point, so a second button on the same
                // missing frame is reported as a double binding.
                if (row == module.frames.end()) {
                    module.faults.push_back(where + "frame " + std::to_string(f) +
                                            " has no row in the room's frames");
                    continue;
                }
                const std::string name = back.name.text;
                // Put at the front, so on frame 596 of room 20 the step binding s20_back1 to
                // f20_back1 comes before the bag and the pot.
                row->steps.insert(row->steps.begin(),
                                  tap("s" + room.number + "_" + name,
                                      "f" + room.number + "_" + name, {}, back.name.written));
            }
        }
    }
}

// Appends a device's parts to the module. The declarations are copied and their group is
// overwritten, so whatever group the device wrote, its variables count as puzzle state.
void addDevice(const RoomDevice& device, ContentModule& module) {
    for (VariableDecl decl : device.variables) {
        decl.group = VarGroup::PuzzleState;
        module.variables.push_back(std::move(decl));
    }
    module.actions.insert(module.actions.end(), device.actions.begin(), device.actions.end());
    module.handlers.insert(module.handlers.end(), device.handlers.begin(), device.handlers.end());
    module.clipFrames.insert(module.clipFrames.end(), device.clipFrames.begin(),
                             device.clipFrames.end());
    if (device.solution) module.puzzles.push_back(*device.solution);
}

}  // namespace

// Builds the module by value. The plain copies of handlers and clip frames have to come before
// bindBacks and addDevice: they are assignments, and would wipe out whatever those two had
// appended.
ContentModule makeRoomModule(const RoomTable& room) {
    ContentModule module;
    module.name = "room " + room.number;
    auto flag = [&](std::string name) {
        module.variables.push_back({std::move(name), VarType::Bool, VarGroup::RoomFlag});
    };
    // For key1 of room 20 this gives key1_pos_20, a selection flag, key1_test_20 and the icon
    // s20_key1. An item that is neither taken nor spent gets the selection flag alone.
    for (const RoomItem& item : room.items) {
        if (item.taken) flag(names::possession(item.name.text, room.number));
        flag(names::selection(item.name.text, room.number));
        if (item.spent) flag(names::used(item.name.text, room.number));
        module.icons.push_back(
            {names::icon(room.number, item.name.text), item.slot, item.tap, {}, item.name.written});
    }
    for (const std::string& name : room.solvedFlags) flag(name);
    for (const std::string& name : room.otherFlags) flag(name);
    for (VariableDecl decl : room.puzzleState) {
        decl.group = VarGroup::PuzzleState;
        module.variables.push_back(std::move(decl));
    }
    module.handlers = room.handlers;
    module.frames = room.frames;
    module.clipFrames = room.clipFrames;
    module.clues = room.clues;
    bindBacks(room, module);
    for (const RoomDevice& device : room.devices) addDevice(device, module);
    appendEntryDuties(room.number, module.frames);
    return module;
}

}  // namespace keyhole
