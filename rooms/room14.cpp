/*
 * Describes one room of a puzzle game as data: items, solved flags, puzzle variables and numbered
 * frames, which makeRoomModule turns into the module that room14 hands out. Frames refer to each
 * other by number and carry the steps they run and the taps they answer, if any. State passes
 * between them through named flags: the _pos and _test flags of items and the solved flags pick
 * the frame a tap leads to, so one object is spread over several frames, one for each state. The
 * towel bares the clue to the symbol lock, that lock guards key2, and key2_test_14 changes the
 * exit.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The garage: a workbench, a mechanic's corner, oil barrels, a stack of tires, a car with a
// safe in its boot, a stand with a box of three lamps holding a closet of symbol wheels,
// and the exit door.
namespace keyhole {

namespace {

// Branching taps list their frames in the order the states come about. The workbench leads to 425,
// which holds s14_getkey1, until key1_pos_14 is set, and from then on to 426, which has no taps.
// The closet does the same in three steps: 439 is the lock while isym_14 is unset, 440 offers
// key2, and 441 is what remains once key2 is taken. Box 1 has no item to take, so its tap passes
// idrk_14 twice and 438 twice, and the second choice makes no difference.
RoomTable table() {
    // The members must stay in the order RoomTable declares them, as C++ requires of designated
    // initializers. A new frame outside 424-443 is not covered by back1 and needs its own way out.
    // Frame 439 sets is1_14, is2_14 and is3_14 back to 0, so a half-tried combination is not kept
    // between visits; the names there must match those in puzzleState, since both are plain
    // strings.
    return {
        .number = "14",
        .items =
            {
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "gps", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "hint", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "towel", .slot = 4, .taken = true, .spent = true},
                {.name = "key2", .slot = 5, .taken = true, .spent = true},
            },
        .solvedFlags = {"idrk_14", "isym_14"},
        .puzzleState =
            {
                {"is1_14", VarType::Unsigned},
                {"is2_14", VarType::Unsigned},
                {"is3_14", VarType::Unsigned},
            },
        .backs = {{"back1", 423, "424-443"}},
        // The satnav's three lamps are pictures placed with the lock they open.
        .clues =
            {
                {"s14_enter2", {onView(430)}},  // the chalk marks under the tires' grime
            },
        .frames =
            {
                {423,
                 {
                     runOn("s14_mskexit", "setVisible", {when("key2_test_14")}),
                     runOn("s14_msk1", "setVisible", {when("!towel_test_14")}),
                     tap("s14_table", "GoToCo1_fnc", {when("key1_pos_14"), 425, 426, ""}),
                     tap("s14_mech", "GoToCo1_fnc", {when("gps_pos_14"), 427, 428, ""}),
                     tap("s14_barels", "GoToCo1_fnc", {when("hint_pos_14"), 431, 432, ""}),
                     tap("s14_tires", "GoToCo1_fnc", {when("towel_test_14"), 429, 430, ""}),
                     tap("s14_car", "GoToNo_fnc", {433, ""}),
                     tap("s14_stand", "GoToNo_fnc", {436, ""}),
                     tap("s14_door", "GoToNo_fnc", {442, ""}),
                 }},
                {424, {}},
                {425,
                 {
                     tap("s14_getkey1", "getItem_fnc"),
                 }},
                {426, {}},
                {427,
                 {
                     tap("s14_getgps", "getItem_fnc"),
                 }},
                {428, {}},
                {429,
                 {
                     tap("s14_usetowel", "useItem_fnc", {"Spill"}),
                 }},
                {430, {}},
                {431,
                 {
                     tap("s14_gethint", "getItem_fnc"),
                 }},
                {432, {}},
                {433,
                 {
                     tap("s14_1safe", "openDC_fnc2", {when("towel_pos_14"), 434, 435}),
                 }},
                {434,
                 {
                     tap("s14_xsafe", "CloseDC_fnc", {433}),
                     tap("s14_gettowel", "getItem_fnc"),
                 }},
                {435,
                 {
                     tap("s14_xsafe", "CloseDC_fnc", {433}),
                 }},
                {436,
                 {
                     tap("s14_1box", "openDC_fnc3",
                         {when("idrk_14"), when("idrk_14"), 437, 438, 438}),
                 }},
                {437,
                 {
                     tap("s14_drk1", "drkBtn_fnc1"),
                     tap("s14_drk2", "drkBtn_fnc1"),
                     tap("s14_drk3", "drkBtn_fnc1"),
                     tap("s14_enter1", "checkDrk_fnc1", {438, "325", "Openbox", "gps"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                // Box 1 open: the slip that told of the satnav's lamps has done its work
                // and leaves the bag for good, taken or not.
                {438,
                 {
                     runOn("s14_hint", "spendIcon"),
                     tap("s14_1closet", "openDC_fnc3",
                         {when("isym_14"), when("key2_pos_14"), 439, 440, 441}),
                     tap("s14_xbox", "CloseDC_fnc", {436}),
                 }},
                {439,
                 {
                     run("setVar", {"is1_14", 0}),
                     run("setVar", {"is2_14", 0}),
                     run("setVar", {"is3_14", 0}),
                     tap("s14_mov1", "SymBtn_fnc"),
                     tap("s14_mov2", "SymBtn_fnc"),
                     tap("s14_mov3", "SymBtn_fnc"),
                     tap("s14_enter2", "checkSym_fnc1", {440, "243", "Opencloset", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {440,
                 {
                     tap("s14_xcloset", "CloseDC_fnc", {438}),
                     tap("s14_xbox", "CloseDC_fnc", {436}),
                     tap("s14_getkey2", "getItem_fnc"),
                 }},
                {441,
                 {
                     tap("s14_xcloset", "CloseDC_fnc", {438}),
                     tap("s14_xbox", "CloseDC_fnc", {436}),
                 }},
                {442,
                 {
                     runOn("s14_mskexit", "setVisible", {when("key2_test_14")}),
                     runOn("s14_mskexitleaf", "setVisible", {when("key2_test_14")}),
                     tap("s14_opendoor", "openDoor_fnc1"),
                 }},
                {443,
                 {
                     tap("s14_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(74, {}),
                closeUpFrame(75, {}),
            },
    };
}

}  // namespace

const ContentModule& room14() {
    // A local static is built on the first call only, and C++ makes concurrent callers wait for
    // that one build, so table() is not run again for later calls. The returned reference stays
    // valid until static objects are destroyed at exit.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
