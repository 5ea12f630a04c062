/*
 * Describes room "05" as a table of items, frames, taps and close-ups, which room05() turns into a
 * module once. Taps call shared functions by name and pass them flags and frame numbers, so the
 * course of the game lies in the arguments. Several puzzles feed one another: batteries make the
 * remote usable, the television gives the clue for the sliders, and the note found behind them is
 * shaded to give the order of the nine buttons. Two frames also set flags themselves, closing off
 * earlier finds that are no longer needed.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The dormitory: four beds, a table with a lamp, a television and its remote, a closet
// behind three sliders with a blank note, a closet behind nine buttons with a torn paper,
// a chest of drawers behind a dial with the door key, and the exit door. The pen writes
// the buttons' order onto the note; the paper and two puzzle pieces make up the dial's
// code; the television, once its remote has batteries, shows how the sliders stand.
namespace keyhole {

namespace {

// The flags passed to openDC_fnc3 choose among a lock, a full place and an emptied one. The first
// closet shows 168 while iind_05 is unset, 169 with the note inside, and 170 once hint_pos_05 is
// set. That is why frame 173 sets hint_pos_05 itself: hint, hint2 and key2 share slot 6, and a
// note still waiting in the closet could otherwise be picked up beside the key. Frame 188 does the
// same with pen_pos_05, as the pen and the torn paper share slot 3, and the chairs then lead to
// 164 instead of 163.
RoomTable table() {
    // The three sliders and the check in frame 168 receive the same 360, 2 and 230, so a change to
    // one has to be made in all four. Frame 187 sets ch_05 to 0 as it opens, which makes the nine
    // buttons start a fresh order on each visit. The tap on the chairs is repeated in 160, 171,
    // 173 and 174 with the same flag and frames. remote2 and hint2 are not marked taken, since no
    // frame offers them: combineItems makes them in close-ups 27 and 32.
    return {
        .number = "05",
        .items =
            {
                {.name = "puz1", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "puz2", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "pen", .slot = 3, .taken = true},
                {.name = "paper", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "bats", .slot = 4, .taken = true},
                {.name = "remote", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "remote2", .slot = 5, .spent = true},
                {.name = "hint", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "hint2", .slot = 6, .tap = IconAction::SelectAndExamine},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"iind_05", "iord_05", "icode_05"},
        .puzzleState = {{"ch_05", VarType::Int}},
        .backs =
            {
                {"back1", 160, "161-166,175-177,181-191"},
                {"back2", 165, "167-170"},
                {"back3", 167, "171-174"},
                {"back4", 175, "178-180"},
            },
        .clues =
            {
                {"s05_enter1", {onView(185)}},  // the television, switched on
                {"s05_ord1", {inCloseUp(33)}},  // the shaded note
            },
        .handlers =
            {
                {"f05_rem1", {run("stepOverlay", {"Move1"})}},
                {"f05_usebats", {run("combineItems", {"bats", "remote", "remote2", "Tick"})}},
                {"f05_rem2", {run("closeOverlay")}},
                {"f05_usepen", {run("combineItems", {"pen", "hint", "hint2", "Scratch"})}},
            },
        .frames =
            {
                {160,
                 {
                     runOn("s05_mskexit", "setVisible", {when("key2_test_05")}),
                     tap("s05_chair", "GoToCo1_fnc", {when("puz1_pos_05"), 161, 162, ""}),
                     tap("s05_chairs", "GoToCo1_fnc", {when("pen_pos_05"), 163, 164, ""}),
                     tap("s05_table", "GoToNo_fnc", {165, ""}),
                     tap("s05_bed1", "GoToNo_fnc", {181, ""}),
                     tap("s05_bed2", "GoToNo_fnc", {175, ""}),
                     tap("s05_tv", "GoToNo_fnc", {184, ""}),
                     tap("s05_safe", "GoToNo_fnc", {186, ""}),
                     tap("s05_door", "GoToNo_fnc", {190, ""}),
                 }},
                {161,
                 {
                     tap("s05_getpuz1", "getItem_fnc"),
                 }},
                {162, {}},
                {163,
                 {
                     tap("s05_getpen", "getItem_fnc"),
                 }},
                {164, {}},
                {165,
                 {
                     tap("s05_bed4", "GoToNo_fnc", {167, ""}),
                     tap("s05_light1", "GoToNo_fnc", {166, "Tick"}),
                 }},
                {166,
                 {
                     tap("s05_bed4", "GoToNo_fnc", {167, ""}),
                     tap("s05_light2", "GoToNo_fnc", {165, "Click"}),
                 }},
                {167,
                 {
                     tap("s05_drwrs", "GoToNo_fnc", {171, ""}),
                     tap("s05_1closet", "openDC_fnc3",
                         {when("iind_05"), when("hint_pos_05"), 168, 169, 170}),
                 }},
                {168,
                 {
                     tap("s05_ind1", "indBtn_fnc1", {360, 2, 230}),
                     tap("s05_ind2", "indBtn_fnc1", {360, 2, 230}),
                     tap("s05_ind3", "indBtn_fnc1", {360, 2, 230}),
                     tap("s05_enter1", "checkInd_fnc1",
                         {"102", 360, 2, 230, "Opencloset", "", 169}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {169,
                 {
                     tap("s05_drwrs", "GoToNo_fnc", {171, ""}),
                     tap("s05_gethint", "getItem_fnc"),
                     tap("s05_xcloset", "CloseDC_fnc", {167}),
                 }},
                {170,
                 {
                     tap("s05_drwrs", "GoToNo_fnc", {171, ""}),
                     tap("s05_xcloset", "CloseDC_fnc", {167}),
                 }},
                {171,
                 {
                     tap("s05_chairs", "GoToCo1_fnc", {when("pen_pos_05"), 163, 164, ""}),
                     tap("s05_1drwr", "openDC_fnc3",
                         {when("icode_05"), when("key2_pos_05"), 172, 173, 174}),
                 }},
                {172,
                 {
                     tap("s05_lock1", "LockBtn_fnc"),
                     tap("s05_lock2", "LockBtn_fnc"),
                     tap("s05_lock3", "LockBtn_fnc"),
                     tap("s05_lock4", "LockBtn_fnc"),
                     tap("s05_enter2", "checkCode_fnc1", {173, "8576", "Opendrwr", "paper"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                // The open drawer clears what led to it: the first closet counts as
                // emptied from now on, and the pieces and notes leave the bag.
                {173,
                 {
                     run("setVar", {"hint_pos_05", when("true")}),
                     runOn("s05_puz1", "setVisible", {when("false")}),
                     runOn("s05_puz2", "setVisible", {when("false")}),
                     runOn("s05_hint", "setVisible", {when("false")}),
                     runOn("s05_hint2", "setVisible", {when("false")}),
                     tap("s05_chairs", "GoToCo1_fnc", {when("pen_pos_05"), 163, 164, ""}),
                     tap("s05_getkey2", "getItem_fnc"),
                     tap("s05_xdrwr", "CloseDC_fnc", {171}),
                 }},
                {174,
                 {
                     tap("s05_chairs", "GoToCo1_fnc", {when("pen_pos_05"), 163, 164, ""}),
                     tap("s05_xdrwr", "CloseDC_fnc", {171}),
                 }},
                {175,
                 {
                     tap("s05_pillow1", "GoToCo1_fnc", {when("bats_pos_05"), 176, 177, ""}),
                     tap("s05_bed3", "GoToNo_fnc", {178, ""}),
                 }},
                {176,
                 {
                     tap("s05_bed3", "GoToNo_fnc", {178, ""}),
                     tap("s05_pillow2", "GoToNo_fnc", {175, ""}),
                     tap("s05_getbats", "getItem_fnc"),
                 }},
                {177,
                 {
                     tap("s05_bed3", "GoToNo_fnc", {178, ""}),
                     tap("s05_pillow2", "GoToNo_fnc", {175, ""}),
                 }},
                {178,
                 {
                     tap("s05_movebed3", "GoToCo1_fnc", {when("puz2_pos_05"), 179, 180, "Move1"}),
                 }},
                {179,
                 {
                     tap("s05_xbed3", "GoToNo_fnc", {178, "Movechair"}),
                     tap("s05_getpuz2", "getItem_fnc"),
                 }},
                {180,
                 {
                     tap("s05_xbed3", "GoToNo_fnc", {178, "Movechair"}),
                 }},
                {181,
                 {
                     tap("s05_pad1", "GoToCo1_fnc", {when("remote_pos_05"), 182, 183, ""}),
                 }},
                {182,
                 {
                     tap("s05_pad2", "GoToNo_fnc", {181, ""}),
                     tap("s05_getremote", "getItem_fnc"),
                 }},
                {183,
                 {
                     tap("s05_pad2", "GoToNo_fnc", {181, ""}),
                 }},
                {184,
                 {
                     tap("s05_useremote2", "useItem_fnc", {"Click"}),
                 }},
                {185,
                 {
                     tap("s05_xtv", "GoToNo_fnc", {184, "Click"}),
                 }},
                {186,
                 {
                     tap("s05_2closet", "openDC_fnc3",
                         {when("iord_05"), when("paper_pos_05"), 187, 188, 189}),
                 }},
                {187,
                 {
                     run("setVar", {"ch_05", 0}),
                     tap("s05_ord1", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord2", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord3", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord4", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord5", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord6", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord7", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord8", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("s05_ord9", "ordBtn_fnc1", {9, 9, "hint2", "Lock"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                // The open closet clears the pen and the blank note, and the chairs count
                // as emptied from now on.
                {188,
                 {
                     runOn("s05_hint", "setVisible", {when("false")}),
                     runOn("s05_pen", "setVisible", {when("false")}),
                     run("setVar", {"pen_pos_05", when("true")}),
                     tap("s05_getpaper", "getItem_fnc"),
                     tap("s05_ccloset", "CloseDC_fnc", {186}),
                 }},
                {189,
                 {
                     tap("s05_ccloset", "CloseDC_fnc", {186}),
                 }},
                {190,
                 {
                     runOn("s05_mskexit", "setVisible", {when("key2_test_05")}),
                     runOn("s05_mskexitleaf", "setVisible", {when("key2_test_05")}),
                     tap("s05_opendoor", "openDoor_fnc1"),
                     tap("s05_safe", "GoToNo_fnc", {186, ""}),
                 }},
                {191,
                 {
                     tap("s05_endlevel", "endLevel_fnc"),
                     tap("s05_safe", "GoToNo_fnc", {186, ""}),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(26, {tap("s05_rem1", "f05_rem1")}),
                closeUpFrame(27, {tap("s05_usebats", "f05_usebats")}),
                closeUpFrame(28, {tap("s05_rem2", "f05_rem2")}),
                closeUpFrame(29, {}),
                closeUpFrame(30, {}),
                closeUpFrame(31, {}),
                closeUpFrame(32, {tap("s05_usepen", "f05_usepen")}),
                closeUpFrame(33, {}),
            },
    };
}

}  // namespace

// Some state in this room lives in the frame number alone. The lamp is lit in 166 and unlit in
// 165, with no flag behind it, and both the tap on the table and the back button lead to 165, so
// the lamp is off again after leaving. The television works alike: the tap in 160 goes to 184, and
// 185 is the switched-on view that the sliders' clue refers to. Keeping either lit between visits
// would take a flag and a conditional tap like those used for the chairs.
const ContentModule& room05() {
    // The table is a temporary that is used up in building the module, so a change made to the
    // result of table() elsewhere would not reach the room. The module is const, and what changes
    // during play, such as the _pos_ flags and ch_05, is not kept in it.
    static const ContentModule module = makeRoomModule(table());
    // Its backs cover frames 161 to 191 once each, in nested steps: 171 to 174 return to 167, 167
    // to 170 return to 165, and 165 returns to 160. A frame added inside the chest of drawers
    // therefore belongs in the range of back3, or the player would skip a step on the way out.
    return module;
}

}  // namespace keyhole
