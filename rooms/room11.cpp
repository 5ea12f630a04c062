// Room 11, the back yard: the level played first. Two halves of a bolt cutter are found
// and joined in the close-up, the cutter frees the door key strapped to the bike and the
// key opens the door.
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

namespace keyhole {

namespace {

// Taps that choose between views list their conditions first, then the views from least done to
// most. The bike leads to 346, where the cutter is used, until cutter_test_11 is set, then to 347
// for the key, and to 348, which has no taps, once key2_pos_11 is set as well. A new view needs an
// entry here, a tap that leads to it and a place in the back1 range.
RoomTable table() {
    // Designated initializers must keep the order in which RoomTable declares its members, and
    // members left out, such as devices, take their defaults. The cutter shares slot 2 with
    // cutter2 because joining the halves replaces that half.
    return {
        .number = "11",
        .items =
            {
                {.name = "cutter1", .slot = 1, .taken = true},
                {.name = "cutter2", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "cutter", .slot = 2, .spent = true},
                {.name = "key2", .slot = 3, .taken = true, .spent = true},
            },
        .backs = {{"back1", 340, "341-350"}},
        .handlers =
            {
                {"f11_usecutter1",
                 {run("combineItems", {"cutter1", "cutter2", "cutter", "Blade"})}},
            },
        .frames =
            {
                {340,
                 {
                     runOn("s11_mskexit", "setVisible", {when("key2_test_11")}),
                     tap("s11_bench", "GoToNo_fnc", {341, ""}),
                     tap("s11_tree", "GoToCo1_fnc", {when("cutter2_pos_11"), 344, 345, ""}),
                     tap("s11_bike", "GoToCo2_fnc",
                         {when("cutter_test_11"), when("key2_pos_11"), 346, 347, 348, ""}),
                     tap("s11_door", "GoToNo_fnc", {349, ""}),
                 }},
                {341,
                 {
                     tap("s11_paper1", "GoToCo1_fnc", {when("cutter1_pos_11"), 342, 343, "Move1"}),
                 }},
                {342,
                 {
                     tap("s11_paper2", "GoToNo_fnc", {341, "Click"}),
                     tap("s11_getcutter1", "getItem_fnc"),
                 }},
                {343,
                 {
                     tap("s11_paper2", "GoToNo_fnc", {341, "Click"}),
                 }},
                {344,
                 {
                     tap("s11_getcutter2", "getItem_fnc"),
                 }},
                {345, {}},
                {346,
                 {
                     tap("s11_usecutter", "useItem_fnc", {"Blade"}),
                 }},
                {347,
                 {
                     tap("s11_getkey2", "getItem_fnc"),
                 }},
                {348, {}},
                {349,
                 {
                     runOn("s11_mskexit", "setVisible", {when("key2_test_11")}),
                     runOn("s11_mskexitleaf", "setVisible", {when("key2_test_11")}),
                     tap("s11_opendoor", "openDoor_fnc1"),
                 }},
                {350,
                 {
                     tap("s11_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(62, {tap("s11_usecutter1", "f11_usecutter1")}),
                closeUpFrame(63, {}),
            },
    };
}

}  // namespace

const ContentModule& room11() {
    // Built on the first call and returned by every later one, so the reference stays valid until
    // the program exits. The table is a temporary that is gone after this statement, so the module
    // must hold no pointers into it.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
