/*
 * Describes one room wholly as data: numbered frames, each with a short script that binds hotspots
 * to named actions and shows or hides pictures. makeRoomModule turns the table into the module
 * that room01() hands out. Control passes between frames by number, so the arguments of the
 * actions, the ranges of the backs and the list of frames have to agree. Progress is held in named
 * flags such as ring_pos_01 and isym_01, which conditions read to choose a frame, so taking an
 * item or solving a lock changes where later taps lead.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The garden of figures: statues hiding a stone coffin with a box inside a box, a safe
// with a closet, a tiger, a woodpile, two lions, a telescope stand and the exit door.
namespace keyhole {

namespace {

// Where a condition is followed by two frames, the first is the view before the event and the
// second the view after it: the tiger leads to 38, which offers the brush, or to 39, which does
// not. openDC_fnc3 takes three: the lock, the open view with its prize and the open view without
// it, as 27, 28 and 29 for the inner box. The outer box lists 25, 26, 26 because the glass is
// taken in place: its picture depends on !glass_pos_01, so frames 26, 28 and 29 each repeat that
// line and the pickup.
RoomTable table() {
    // The fields must stay in the order RoomTable declares them, since C++ rejects designated
    // initializers that are out of order. The backs divide frames 21 to 53 without gap or overlap:
    // 21, 37-49 and 51-53 return to 20, 22-34 to 21, 35-36 to whichever safe view fits
    // ring_test_01, and 50 to 49. A frame added to the room needs a place in one of these ranges
    // to get a way back. Items whose _pos_ flag a condition reads are marked taken, and those
    // whose _test_ flag is read are marked spent; keep both sides in step.
    return {
        .number = "01",
        .items =
            {
                {.name = "hint", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "hint2", .slot = 1, .tap = IconAction::SelectAndExamine},
                {.name = "brush", .slot = 2, .taken = true},
                {.name = "ring", .slot = 3, .taken = true, .spent = true},
                {.name = "scope", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "scope2", .slot = 4, .spent = true},
                {.name = "glass", .slot = 5, .taken = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"isym_01", "icol_01", "iord_01"},
        .puzzleState =
            {
                {"is1_01", VarType::Unsigned},
                {"is2_01", VarType::Unsigned},
                {"is3_01", VarType::Unsigned},
                {"ch_01", VarType::Unsigned},
            },
        .backs =
            {
                {"back1", 20, "21,37-49,51-53"},
                {"back2", 21, "22-34"},
                {"back3", {when("ring_test_01"), 30, 31}, "35-36"},
                {"back4", 49, "50"},
            },
        .clues =
            {
                {"s01_enter1", {onView(23)}},  // the marks on the second statue's plinth
                {"s01_enter2", {onView(50)}},  // the flags far beyond the wall
                {"s01_ord1", {inCloseUp(3)}},  // the cleaned note
            },
        .handlers =
            {
                {"f01_usebrush", {run("combineItems", {"brush", "hint", "hint2", "Scratch"})}},
                {"f01_useglass", {run("combineItems", {"glass", "scope", "scope2", "Tick"})}},
            },
        .frames =
            {
                {20,
                 {
                     runOn("s01_mskexit", "setVisible", {when("key2_test_01")}),
                     runOn("s01_mskscope", "setVisible", {when("scope2_test_01")}),
                     tap("s01_statues", "GoToNo_fnc", {21, ""}),
                     tap("s01_tiger", "GoToNo_fnc", {37, ""}),
                     tap("s01_woods", "GoToNo_fnc", {40, ""}),
                     tap("s01_lion1", "GoToNo_fnc", {45, ""}),
                     tap("s01_lion2", "GoToNo_fnc", {43, ""}),
                     tap("s01_plants", "GoToNo_fnc", {51, ""}),
                     tap("s01_door", "GoToNo_fnc", {52, ""}),
                     tap("s01_telescope", "GoToCo1_fnc", {when("scope2_test_01"), 48, 49, ""}),
                 }},
                {21,
                 {
                     tap("s01_statue2", "GoToNo_fnc", {22, ""}),
                     tap("s01_cuffin", "GoToNo_fnc", {24, ""}),
                     tap("s01_safe", "GoToCo1_fnc", {when("ring_test_01"), 30, 31, ""}),
                 }},
                {22,
                 {
                     tap("s01_movestatue2", "GoToNo_fnc", {23, "Move1"}),
                 }},
                {23,
                 {
                     tap("s01_xstatue2", "GoToNo_fnc", {22, "Openbox"}),
                 }},
                {24,
                 {
                     tap("s01_1box", "openDC_fnc3",
                         {when("isym_01"), when("glass_pos_01"), 25, 26, 26}),
                 }},
                {25,
                 {
                     run("setVar", {"is1_01", 0}),
                     run("setVar", {"is2_01", 0}),
                     run("setVar", {"is3_01", 0}),
                     tap("s01_mov1", "SymBtn_fnc"),
                     tap("s01_mov2", "SymBtn_fnc"),
                     tap("s01_mov3", "SymBtn_fnc"),
                     tap("s01_enter1", "checkSym_fnc1", {26, "216", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {26,
                 {
                     runOn("s01_mskglass", "setVisible", {when("!glass_pos_01")}),
                     tap("s01_getglass", "getItem_fnc4"),
                     tap("s01_xbox", "CloseDC_fnc", {24}),
                     tap("s01_2box", "openDC_fnc3",
                         {when("icol_01"), when("key2_pos_01"), 27, 28, 29}),
                 }},
                {27,
                 {
                     tap("s01_col1", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colOrange",
                                "colRed"})}),
                     tap("s01_col2", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colOrange",
                                "colRed"})}),
                     tap("s01_col3", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colOrange",
                                "colRed"})}),
                     tap("s01_enter2", "checkCol_fnc1",
                         {list({"colGreen", "colCyan", "colOrange"}), "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {28,
                 {
                     runOn("s01_mskglass", "setVisible", {when("!glass_pos_01")}),
                     tap("s01_getglass", "getItem_fnc4"),
                     tap("s01_getkey2", "getItem_fnc"),
                     tap("s01_xbox", "CloseDC_fnc", {24}),
                 }},
                {29,
                 {
                     runOn("s01_mskglass", "setVisible", {when("!glass_pos_01")}),
                     tap("s01_getglass", "getItem_fnc4"),
                     tap("s01_cbox", "CloseDC_fnc", {26}),
                     tap("s01_xbox", "CloseDC_fnc", {24}),
                 }},
                {30,
                 {
                     tap("s01_pots", "GoToNo_fnc", {35, ""}),
                     tap("s01_usering", "useItem_fnc", {"Tick"}),
                 }},
                {31,
                 {
                     tap("s01_pots", "GoToNo_fnc", {35, ""}),
                     tap("s01_1closet", "openDC_fnc3",
                         {when("iord_01"), when("scope_pos_01"), 32, 33, 34}),
                 }},
                {32,
                 {
                     run("setVar", {"ch_01", 0}),
                     tap("s01_ord1", "ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
                     tap("s01_ord2", "ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
                     tap("s01_ord3", "ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
                     tap("s01_ord4", "ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
                     tap("s01_ord5", "ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {33,
                 {
                     tap("s01_pots", "GoToNo_fnc", {35, ""}),
                     tap("s01_getscope", "getItem_fnc"),
                 }},
                {34,
                 {
                     tap("s01_pots", "GoToNo_fnc", {35, ""}),
                     tap("s01_xcloset", "CloseDC_fnc", {31}),
                 }},
                {35,
                 {
                     tap("s01_pot1", "GoToNo_fnc", {36, "Move1"}),
                 }},
                {36,
                 {
                     tap("s01_pot2", "GoToNo_fnc", {35, "Movechair"}),
                 }},
                {37,
                 {
                     tap("s01_tiger1", "GoToCo1_fnc", {when("brush_pos_01"), 38, 39, "Opensafe"}),
                 }},
                {38,
                 {
                     tap("s01_getbrush", "getItem_fnc"),
                     tap("s01_tiger2", "GoToNo_fnc", {37, "Movechair"}),
                 }},
                {39,
                 {
                     tap("s01_tiger2", "GoToNo_fnc", {37, "Movechair"}),
                 }},
                {40,
                 {
                     tap("s01_wood1", "GoToCo1_fnc", {when("hint_pos_01"), 41, 42, "Move1"}),
                 }},
                {41,
                 {
                     tap("s01_gethint", "getItem_fnc"),
                     tap("s01_wood2", "GoToNo_fnc", {40, "Closebox"}),
                 }},
                {42,
                 {
                     tap("s01_wood2", "GoToNo_fnc", {40, "Closebox"}),
                 }},
                {43,
                 {
                     tap("s01_movelion2", "GoToNo_fnc", {44, "Move1"}),
                 }},
                {44,
                 {
                     tap("s01_xlion2", "GoToNo_fnc", {43, "Closebox"}),
                 }},
                {45,
                 {
                     tap("s01_movelion1", "GoToCo1_fnc", {when("ring_pos_01"), 46, 47, "Move1"}),
                 }},
                {46,
                 {
                     tap("s01_getring", "getItem_fnc"),
                     tap("s01_xlion1", "GoToNo_fnc", {45, "Closebox"}),
                 }},
                {47,
                 {
                     tap("s01_xlion1", "GoToNo_fnc", {45, "Closebox"}),
                 }},
                {48,
                 {
                     tap("s01_woods", "GoToNo_fnc", {40, ""}),
                     tap("s01_usescope2", "useItem_fnc", {"Tick"}),
                 }},
                {49,
                 {
                     tap("s01_woods", "GoToNo_fnc", {40, ""}),
                     tap("s01_usescopex", "GoToNo_fnc", {50, "Lap1"}),
                 }},
                {50, {}},
                {51, {}},
                {52,
                 {
                     runOn("s01_mskexit", "setVisible", {when("key2_test_01")}),
                     tap("s01_opendoor", "openDoor_fnc1"),
                 }},
                {53,
                 {
                     tap("s01_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(2, {tap("s01_usebrush", "f01_usebrush")}),
                closeUpFrame(3, {}),
                closeUpFrame(4, {tap("s01_useglass", "f01_useglass")}),
                closeUpFrame(5, {}),
            },
    };
}

}  // namespace

// The module returned holds a chain of needs that an edit to the table must not break. The ring,
// used at 30, gives way to 31 and the closet, whose five-button lock guards the scope. The glass
// from the outer box turns scope into scope2, which is used at 48, after which the telescope leads
// to 49 and on to 50. The flags seen there are the clue to green, cyan and orange, the second,
// fourth and fifth of the six colours each button carries. That inner box holds key2, whose use
// shows the open exit.
const ContentModule& room01() {
    // Built on the first call and kept for the rest of the run, so table() and makeRoomModule do
    // their work once. C++ lets a single thread run this initialization while others wait for it.
    // If it throws, the static counts as not built and the next call tries again.
    static const ContentModule module = makeRoomModule(table());
    // Callers get the same object each time and may keep the reference, but do not own it. It is
    // const and shared: values that change in play, such as is1_01 and ch_01, go back to 0 through
    // setVar in frames 25 and 32, not by building the module again.
    return module;
}

}  // namespace keyhole
