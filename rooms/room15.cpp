/*
 * Builds the data of a room whose puzzles feed one another, and wraps it in a module on first use.
 * The brush from behind the sliding panel clears the picture in 462, whose emblems answer the
 * closet's lock; the closet gives the magnifier, and the slip from the book goes with the numeral
 * lock of the inner box, where key2 lies. Flags set along the way choose between the frames of an
 * object, so the data has no branches of its own beyond the conditions in its taps. The magnifier
 * is the one item that leaves the bag and returns, which takes steps in several places.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The gallery: a statue with a book and a closet beside it, a drawer unit with a sliding
// panel, a picture box holding two nested boxes, the pictures on the wall and the exit
// door. The magnifier is lent to the pictures and comes back whenever their enlarged view
// is left.
namespace keyhole {

namespace {

// The book and the closet share one wall but are not shown open together. The closet's frames 448
// and 449 carry the tap that opens the book, and the book's frames 450 and 451 carry the tap on
// the closed closet, so opening one shows the other shut; closing either leads to 446. The closet
// tap is written out in 446, 450 and 451 with the same conditions and frames: 447 while isym_15 is
// unset, 448 while the magnifier is still inside, 449 afterwards. A change to one copy has to be
// made in the others too.
RoomTable table() {
    // Three places put the magnifier's icon back. back3 does it on the way from 463 to 445,
    // f15_usezoom2 does it before going to 462, which has no such step itself, and 445 does it on
    // entry. The last is guarded by zoom_pos_15, for without the guard the icon would appear
    // before the player has found the magnifier. Frame 463 has a back entry of its own because the
    // other two run no extra steps. The locks start afresh on entry: 447 zeroes its three
    // variables, and 459 sets its three texts to a single space.
    return {
        .number = "15",
        .items =
            {
                {.name = "brush", .slot = 1, .taken = true, .spent = true},
                {.name = "hint", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "zoom", .slot = 3, .taken = true},
                {.name = "key2", .slot = 4, .taken = true, .spent = true},
            },
        .solvedFlags = {"isym_15", "idrk_15", "irom_15"},
        .puzzleState =
            {
                {"is1_15", VarType::Unsigned},
                {"is2_15", VarType::Unsigned},
                {"is3_15", VarType::Unsigned},
            },
        .backs =
            {
                {"back1", 445, "446-455,462,464-465"},
                {"back2", 455, "456-461"},
                {"back3", 445, "463", {run("showIcon", {"zoom"})}},
            },
        // The lamps of the tiny painting and the slip's numerals are pictures placed with
        // the puzzles they solve.
        .clues =
            {
                // The emblems, once the brush has swept the middle picture's grime off.
                {"s15_enter1", {onView(462, "brush_test_15")}},
            },
        .handlers =
            {
                {"f15_usezoom2", {run("showIcon", {"zoom"}), run("GoToNo_fnc", {462, ""})}},
            },
        .frames =
            {
                // The magnifier is lent to the pictures' enlarged view only: a player who
                // left that view by the menu button gets it back here, on resuming.
                {445,
                 {
                     runOn("s15_mskexit", "setVisible", {when("key2_test_15")}),
                     guarded("zoom_pos_15", runOn("s15_zoom", "showIcon", {"zoom"})),
                     tap("s15_statue", "GoToNo_fnc", {446, ""}),
                     tap("s15_draw", "GoToNo_fnc", {452, ""}),
                     tap("s15_picbox", "GoToNo_fnc", {455, ""}),
                     tap("s15_pics", "GoToNo_fnc", {462, ""}),
                     tap("s15_door", "GoToNo_fnc", {464, ""}),
                 }},
                {446,
                 {
                     tap("s15_book1", "GoToCo1_fnc", {when("hint_pos_15"), 450, 451, "Move1"}),
                     tap("s15_1closet", "openDC_fnc3",
                         {when("isym_15"), when("zoom_pos_15"), 447, 448, 449}),
                 }},
                {447,
                 {
                     run("setVar", {"is1_15", 0}),
                     run("setVar", {"is2_15", 0}),
                     run("setVar", {"is3_15", 0}),
                     tap("s15_mov1", "SymBtn_fnc"),
                     tap("s15_mov2", "SymBtn_fnc"),
                     tap("s15_mov3", "SymBtn_fnc"),
                     tap("s15_enter1", "checkSym_fnc1", {448, "126", "Opencloset", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {448,
                 {
                     tap("s15_book1", "GoToCo1_fnc", {when("hint_pos_15"), 450, 451, "Move1"}),
                     tap("s15_xcloset", "CloseDC_fnc", {446}),
                     tap("s15_getzoom", "getItem_fnc"),
                 }},
                {449,
                 {
                     tap("s15_book1", "GoToCo1_fnc", {when("hint_pos_15"), 450, 451, "Move1"}),
                     tap("s15_xcloset", "CloseDC_fnc", {446}),
                 }},
                {450,
                 {
                     tap("s15_1closet", "openDC_fnc3",
                         {when("isym_15"), when("zoom_pos_15"), 447, 448, 449}),
                     tap("s15_gethint", "getItem_fnc"),
                     tap("s15_book2", "GoToNo_fnc", {446, "Closebook"}),
                 }},
                {451,
                 {
                     tap("s15_1closet", "openDC_fnc3",
                         {when("isym_15"), when("zoom_pos_15"), 447, 448, 449}),
                     tap("s15_book2", "GoToNo_fnc", {446, "Closebook"}),
                 }},
                {452,
                 {
                     tap("s15_panel1", "GoToCo1_fnc", {when("brush_pos_15"), 453, 454, "Move1"}),
                 }},
                {453,
                 {
                     tap("s15_getbrush", "getItem_fnc"),
                     tap("s15_panel2", "GoToNo_fnc", {452, "Click"}),
                 }},
                {454,
                 {
                     tap("s15_panel2", "GoToNo_fnc", {452, "Click"}),
                 }},
                {455,
                 {
                     tap("s15_box", "GoToNo_fnc", {456, ""}),
                 }},
                {456,
                 {
                     tap("s15_1box", "openDC_fnc3",
                         {when("idrk_15"), when("idrk_15"), 457, 458, 458}),
                 }},
                {457,
                 {
                     tap("s15_drk1", "drkBtn_fnc2"),
                     tap("s15_drk2", "drkBtn_fnc2"),
                     tap("s15_drk3", "drkBtn_fnc2"),
                     tap("s15_enter2", "checkDrk_fnc2", {458, "231", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {458,
                 {
                     tap("s15_2box", "openDC_fnc3",
                         {when("irom_15"), when("key2_pos_15"), 459, 460, 461}),
                     tap("s15_xbox", "CloseDC_fnc", {456}),
                 }},
                {459,
                 {
                     runOn("romtxt1_15", "setText", {" "}),
                     runOn("romtxt2_15", "setText", {" "}),
                     runOn("romtxt3_15", "setText", {" "}),
                     tap("s15_rom1", "romBtn_fnc"),
                     tap("s15_rom2", "romBtn_fnc"),
                     tap("s15_rom3", "romBtn_fnc"),
                     tap("s15_enter3", "checkRom_fnc",
                         {list({"IX", "II", "IV"}), "Openbox", "hint"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {460,
                 {
                     tap("s15_xbox", "CloseDC_fnc", {456}),
                     tap("s15_getkey2", "getItem_fnc"),
                 }},
                {461,
                 {
                     tap("s15_xbox", "CloseDC_fnc", {456}),
                     tap("s15_cbox", "CloseDC_fnc", {458}),
                 }},
                {462,
                 {
                     runOn("s15_mskbrushtest", "setVisible", {when("!brush_test_15")}),
                     tap("s15_usebrush", "useItem_fnc3", {"Spill"}),
                     tap("s15_usezoom", "useItem_fnc2", {"Lap1"}),
                 }},
                {463,
                 {
                     tap("s15_usezoom2", "f15_usezoom2"),
                 }},
                {464,
                 {
                     runOn("s15_mskexit", "setVisible", {when("key2_test_15")}),
                     runOn("s15_mskexitleaf", "setVisible", {when("key2_test_15")}),
                     tap("s15_opendoor", "openDoor_fnc1"),
                 }},
                {465,
                 {
                     tap("s15_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(76, {}),
            },
    };
}

}  // namespace

// Gives access to the room's one module; the caller gets a reference to shared, constant data and
// must not try to own or free it.
const ContentModule& room15() {
    // The table is a temporary that is handed to makeRoomModule and gone once the module is built.
    // Should the build throw, C++ leaves the static uninitialized and the next call tries again.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
