/*
 * Describes room "04" purely as data: there are no handlers written in code, only names and
 * arguments for shared ones. table() lists the items, the back buttons, the frames with their
 * taps, and the close-ups, and room04() turns that into a module once. Control runs from a tap to
 * a named function, which picks the next frame, often by a flag such as bats_pos_04. Those flags
 * are what ties the frames together: solving a lock or taking an item in one frame changes where
 * taps in other frames lead.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The office: a seat with a bag, a logo on the wall, a desk with two drawers and a
// notice board; to the right a fan, a cabinet with two drawers, a chest of drawers with
// books and a safe, and a closet whose panel takes batteries; and the exit door. A
// lighter warms a blank paper and a screwdriver is put together in the close-ups.
namespace keyhole {

namespace {

// A locked place uses three frames chosen by two flags. For the second cabinet drawer, frame 130
// is the letter lock while ichar_04 is unset, 133 the open drawer with the note, and 134 the same
// drawer once hint_pos_04 is set. The chest's safe uses 136, 137 and 138 in the same way, and the
// locked desk drawer 142, 145 and 146. Neighbouring furniture stays usable in open frames, so its
// taps are repeated: the safe's appears in 135, 139 and 140, and its frame numbers must be changed
// in all three.
RoomTable table() {
    // Slots are shared by items that are not meant to be in the bag together, such as key1 and
    // bats in slot 1. The letter boxes restart at A and the angles at 0 whenever their frames
    // open, so the middle angle already stands at its answer of 0. The first answer is written
    // "-90", the same direction as 270. The three colour buttons carry the same seven names in the
    // same order; an answer colour has to be one of them, or it could not be chosen.
    return {
        .number = "04",
        .items =
            {
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "bats", .slot = 1, .taken = true, .spent = true},
                {.name = "sd", .slot = 2, .spent = true},
                {.name = "sd1", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "sd2", .slot = 3, .taken = true},
                {.name = "lighter", .slot = 4, .taken = true},
                {.name = "hint", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "paper", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "paper2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"ichar_04", "icol_04", "iang_04"},
        .backs =
            {
                {"back1", 120, "121-125,141-153,155-156"},
                {"back2", 125, "126-140"},
                {"back3", 153, "154"},
            },
        .clues =
            {
                {"s04_enter2", {onView(152)}},  // the lamps of the powered panel
            },
        .handlers =
            {
                {"f04_uselighter",
                 {run("combineItems", {"lighter", "paper", "paper2", "Lighter"})}},
                {"f04_usesd2", {run("combineItems", {"sd2", "sd1", "sd", "Tick"})}},
            },
        .frames =
            {
                {120,
                 {
                     runOn("s04_mskexit", "setVisible", {when("key2_test_04")}),
                     tap("s04_seat", "GoToNo_fnc", {121, ""}),
                     tap("s04_right", "GoToNo_fnc", {125, ""}),
                     tap("s04_desk", "GoToNo_fnc", {141, ""}),
                     tap("s04_board", "GoToNo_fnc", {153, ""}),
                     tap("s04_door", "GoToNo_fnc", {155, ""}),
                     tap("s04_logo", "GoToNo_fnc", {124, ""}),
                 }},
                {121,
                 {
                     tap("s04_bag1", "GoToCo1_fnc", {when("sd1_pos_04"), 122, 123, "Move1"}),
                 }},
                {122,
                 {
                     tap("s04_bag2", "GoToNo_fnc", {121, "Lock"}),
                     tap("s04_getsd1", "getItem_fnc"),
                 }},
                {123,
                 {
                     tap("s04_bag2", "GoToNo_fnc", {121, "Lock"}),
                 }},
                {124, {}},
                {125,
                 {
                     tap("s04_fan", "GoToNo_fnc", {126, ""}),
                     tap("s04_office", "GoToNo_fnc", {129, ""}),
                     tap("s04_drwrs", "GoToNo_fnc", {135, ""}),
                     tap("s04_closet", "GoToNo_fnc", {147, ""}),
                 }},
                {126,
                 {
                     tap("s04_fan1", "GoToCo1_fnc", {when("key1_pos_04"), 127, 128, "Opensafe"}),
                 }},
                {127,
                 {
                     tap("s04_fan2", "GoToNo_fnc", {126, "Closesafe"}),
                     tap("s04_getkey1", "getItem_fnc"),
                 }},
                {128,
                 {
                     tap("s04_fan2", "GoToNo_fnc", {126, "Closesafe"}),
                 }},
                {129,
                 {
                     tap("s04_1drwr", "openDC_fnc2", {when("bats_pos_04"), 131, 132}),
                     tap("s04_2drwr", "openDC_fnc3",
                         {when("ichar_04"), when("hint_pos_04"), 130, 133, 134}),
                 }},
                {130,
                 {
                     runOn("chartxt1_04", "setText", {"A"}),
                     runOn("chartxt2_04", "setText", {"A"}),
                     runOn("chartxt3_04", "setText", {"A"}),
                     tap("s04_char1", "charBtn_fnc1"),
                     tap("s04_char2", "charBtn_fnc1"),
                     tap("s04_char3", "charBtn_fnc1"),
                     tap("s04_enter1", "checkChar_fnc1", {"FAN", "Opendrwr", "paper2", 133}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {131,
                 {
                     tap("s04_getbats", "getItem_fnc"),
                     tap("s04_xdrwr", "CloseDC_fnc", {129}),
                 }},
                {132,
                 {
                     tap("s04_xdrwr", "CloseDC_fnc", {129}),
                 }},
                // The letters are known without the heated paper: the blank paper, which
                // could only ever become it, is spent with it, so that it never lies in
                // slot 5 beside the note found here.
                {133,
                 {
                     runOn("s04_paper", "spendIcon"),
                     tap("s04_1drwr", "openDC_fnc2", {when("bats_pos_04"), 131, 132}),
                     tap("s04_gethint", "getItem_fnc"),
                     tap("s04_xdrwr", "CloseDC_fnc", {129}),
                 }},
                {134,
                 {
                     tap("s04_1drwr", "openDC_fnc2", {when("bats_pos_04"), 131, 132}),
                     tap("s04_xdrwr", "CloseDC_fnc", {129}),
                 }},
                {135,
                 {
                     tap("s04_books1", "GoToCo1_fnc", {when("paper_pos_04"), 139, 140, "Move1"}),
                     tap("s04_1safe", "openDC_fnc3",
                         {when("icol_04"), when("key2_pos_04"), 136, 137, 138}),
                 }},
                {136,
                 {
                     tap("s04_col1", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOlive", "colRed"})}),
                     tap("s04_col2", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOlive", "colRed"})}),
                     tap("s04_col3", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOlive", "colRed"})}),
                     tap("s04_enter2", "checkCol_fnc1",
                         {list({"colYellow", "colViolet", "colRed"}), "Opensafe", "hint"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {137,
                 {
                     tap("s04_books1", "GoToCo1_fnc", {when("paper_pos_04"), 139, 140, "Move1"}),
                     tap("s04_getkey2", "getItem_fnc"),
                     tap("s04_xsafe", "CloseDC_fnc", {135}),
                 }},
                {138,
                 {
                     tap("s04_books1", "GoToCo1_fnc", {when("paper_pos_04"), 139, 140, "Move1"}),
                     tap("s04_xsafe", "CloseDC_fnc", {135}),
                 }},
                {139,
                 {
                     tap("s04_books2", "GoToNo_fnc", {135, "Closebook"}),
                     tap("s04_getpaper", "getItem_fnc"),
                     tap("s04_1safe", "openDC_fnc3",
                         {when("icol_04"), when("key2_pos_04"), 136, 137, 138}),
                 }},
                {140,
                 {
                     tap("s04_1safe", "openDC_fnc3",
                         {when("icol_04"), when("key2_pos_04"), 136, 137, 138}),
                     tap("s04_books2", "GoToNo_fnc", {135, "Closebook"}),
                 }},
                {141,
                 {
                     tap("s04_3drwr", "openDC_fnc1", {when("lighter_pos_04"), 143, 144}),
                     tap("s04_4drwr", "openDC_fnc3",
                         {when("iang_04"), when("sd2_pos_04"), 142, 145, 146}),
                 }},
                {142,
                 {
                     runOn("s04_ang1", "setRotation", {0}),
                     runOn("s04_ang2", "setRotation", {0}),
                     runOn("s04_ang3", "setRotation", {0}),
                     tap("s04_ang1", "angBtn_fnc2", {90}),
                     tap("s04_ang2", "angBtn_fnc2", {90}),
                     tap("s04_ang3", "angBtn_fnc2", {90}),
                     tap("s04_enter3", "checkAng_fnc1",
                         {list({"-90", "0", "90"}), "Opendrwr", "", 145}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {143,
                 {
                     tap("s04_getlighter", "getItem_fnc"),
                     tap("s04_cdrwr", "CloseDC_fnc", {141}),
                 }},
                {144,
                 {
                     tap("s04_cdrwr", "CloseDC_fnc", {141}),
                 }},
                {145,
                 {
                     tap("s04_3drwr", "openDC_fnc1", {when("lighter_pos_04"), 143, 144}),
                     tap("s04_getsd2", "getItem_fnc"),
                     tap("s04_cdrwr", "CloseDC_fnc", {141}),
                 }},
                {146,
                 {
                     tap("s04_3drwr", "openDC_fnc1", {when("lighter_pos_04"), 143, 144}),
                     tap("s04_cdrwr", "CloseDC_fnc", {141}),
                 }},
                {147,
                 {
                     tap("s04_opencloset", "GoToCo2_fnc",
                         {when("sd_test_04"), when("bats_test_04"), 148, 149, 152, "Opencloset"}),
                 }},
                {148,
                 {
                     tap("s04_xcloset", "CloseDC_fnc", {147}),
                     tap("s04_usesd", "useItem_fnc", {"Tick"}),
                 }},
                {149,
                 {
                     tap("s04_xcloset", "CloseDC_fnc", {147}),
                     tap("s04_cover1", "GoToNo_fnc", {150, "Click"}),
                 }},
                {150,
                 {
                     tap("s04_xcloset", "CloseDC_fnc", {147}),
                     tap("s04_usebats", "useItem_fnc", {"Lock"}),
                 }},
                {151,
                 {
                     tap("s04_xcloset", "CloseDC_fnc", {147}),
                     tap("s04_cover2", "GoToNo_fnc", {152, "Beepreset"}),
                 }},
                {152,
                 {
                     tap("s04_xcloset", "CloseDC_fnc", {147}),
                 }},
                {153,
                 {
                     tap("s04_board2", "GoToNo_fnc", {154, ""}),
                 }},
                {154, {}},
                {155,
                 {
                     runOn("s04_mskexit", "setVisible", {when("key2_test_04")}),
                     runOn("s04_mskexitleaf", "setVisible", {when("key2_test_04")}),
                     tap("s04_opendoor", "openDoor_fnc1"),
                 }},
                {156,
                 {
                     tap("s04_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(21, {}),
                closeUpFrame(22, {tap("s04_uselighter", "f04_uselighter")}),
                closeUpFrame(23, {}),
                closeUpFrame(24, {tap("s04_usesd2", "f04_usesd2")}),
                closeUpFrame(25, {}),
            },
    };
}

}  // namespace

// The closet is the longest chain in this room and depends on the order of its frames. Frame 148
// takes the screwdriver, 149 has the cover to open, 150 takes the batteries, and 151 has the cover
// to shut, which leads to 152. Opening the closet later starts at 148, 149 or 152, depending on
// sd_test_04 and bats_test_04, so those two items are marked spent in the table. Frame 152 is also
// the view that the clue for the colour lock s04_enter2 points to.
const ContentModule& room04() {
    // A local static is initialised once, on first use, even when several threads call at the same
    // time. Building it here rather than at namespace scope also keeps it independent of the order
    // in which other source files set up their globals. If building it threw, the next call would
    // try again.
    static const ContentModule module = makeRoomModule(table());
    // The backs given to this module cover 121 to 156 once each: 126 to 140 return to 125, 154
    // returns to 153, and the others return to 120. Frame 120 itself has no back button. A frame
    // added to the table needs its number put into one of these ranges as well.
    return module;
}

}  // namespace keyhole
