/*
 * Lays out a room as linked frames and two item recipes, then wraps the table in a module. Two
 * chains run side by side. The cols item, used on one horn, uncovers the arrows for the lock of
 * box 1, which holds the paper; the ball, used on the other horn, leads to the disc. The paper is
 * worked in close-up, first with the pen and then with the tool, and the result belongs to the
 * code lock of the safe, where key2 lies. Item flags and solved flags decide which frame each tap
 * opens, so the frames hold the state of the room between them.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The music hall: an old radio with box 1 beside it, drums, an upright piano with a wall
// safe above it, the microphone corner with guitars and a chair, two horns and the exit
// door. A blank sheet from box 1 is rubbed with the pen and read through the stencil.
namespace keyhole {

namespace {

// The recipes have a fixed order. f16_usepen makes paper2 out of pen and paper, and f16_usetool
// needs that paper2 to make paper3, so the tool does nothing useful on the blank sheet; this is
// why the pen's tap sits in close-up 78 and the tool's in 79. The three sheets share slot 5, each
// taking the place of the one before. paper2 and paper3 are not marked taken, as no frame offers
// them for pickup. The ball and the disc can share slot 3 because 487, the way to the disc, is
// shown only once ball_test_16 is set.
RoomTable table() {
    // Frame 470 turns its five arrows back to 0 on entry, then gives each tap a step of 45. The
    // targets are multiples of 45, so whole taps reach them: 135 is three steps, 90 is two, 0 is
    // none, and -135 is the same direction as 225, five steps. A target such as 60 could not be
    // met. The order of the list is the order of s16_ang1 to s16_ang5. The table has no
    // puzzleState, since the rotations belong to the arrow objects themselves.
    return {
        .number = "16",
        .items =
            {
                {.name = "pen", .slot = 1, .taken = true},
                {.name = "cols", .slot = 2, .taken = true, .spent = true},
                {.name = "ball", .slot = 3, .taken = true, .spent = true},
                {.name = "disc", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "tool", .slot = 4, .taken = true},
                {.name = "paper", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "paper2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "paper3", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"iang_16", "icode_16"},
        .backs =
            {
                {"back1", 468, "469-478,485-497"},
                {"back2", 478, "479-484"},
            },
        // The arrows on the coloured horn and the digits through the stencil are pictures
        // placed with the locks they open.
        .handlers =
            {
                {"f16_usepen", {run("combineItems", {"pen", "paper", "paper2", "Scratch"})}},
                {"f16_usetool", {run("combineItems", {"tool", "paper2", "paper3", "Click"})}},
            },
        .frames =
            {
                {468,
                 {
                     runOn("s16_mskexit", "setVisible", {when("key2_test_16")}),
                     tap("s16_radio", "GoToNo_fnc", {469, ""}),
                     tap("s16_drums", "GoToNo_fnc", {473, ""}),
                     tap("s16_piano", "GoToCo1_fnc", {when("pen_pos_16"), 476, 477, ""}),
                     tap("s16_mic", "GoToNo_fnc", {478, ""}),
                     tap("s16_horns", "GoToNo_fnc", {485, ""}),
                     tap("s16_safe", "GoToNo_fnc", {492, ""}),
                     tap("s16_door", "GoToNo_fnc", {496, ""}),
                 }},
                {469,
                 {
                     tap("s16_1box", "openDC_fnc3",
                         {when("iang_16"), when("paper_pos_16"), 470, 471, 472}),
                 }},
                {470,
                 {
                     runOn("s16_ang1", "setRotation", {0}),
                     runOn("s16_ang2", "setRotation", {0}),
                     runOn("s16_ang3", "setRotation", {0}),
                     runOn("s16_ang4", "setRotation", {0}),
                     runOn("s16_ang5", "setRotation", {0}),
                     tap("s16_ang1", "angBtn_fnc2", {45}),
                     tap("s16_ang2", "angBtn_fnc2", {45}),
                     tap("s16_ang3", "angBtn_fnc2", {45}),
                     tap("s16_ang4", "angBtn_fnc2", {45}),
                     tap("s16_ang5", "angBtn_fnc2", {45}),
                     tap("s16_enter1", "checkAng_fnc1",
                         {list({"135", "-135", "0", "-90", "90"}), "Openbox", "", 471}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {471,
                 {
                     tap("s16_xbox", "CloseDC_fnc", {469}),
                     tap("s16_getpaper", "getItem_fnc"),
                 }},
                {472,
                 {
                     tap("s16_xbox", "CloseDC_fnc", {469}),
                 }},
                {473,
                 {
                     tap("s16_drum1", "GoToCo1_fnc", {when("cols_pos_16"), 474, 475, "Move1"}),
                 }},
                {474,
                 {
                     tap("s16_getcols", "getItem_fnc"),
                     tap("s16_drum2", "GoToNo_fnc", {473, "Movechair"}),
                 }},
                {475,
                 {
                     tap("s16_drum2", "GoToNo_fnc", {473, "Movechair"}),
                 }},
                {476,
                 {
                     tap("s16_getpen", "getItem_fnc"),
                 }},
                {477, {}},
                {478,
                 {
                     tap("s16_guitars", "GoToNo_fnc", {482, ""}),
                     tap("s16_chair", "GoToNo_fnc", {479, ""}),
                     tap("s16_horns", "GoToNo_fnc", {485, ""}),
                 }},
                {479,
                 {
                     tap("s16_chair1", "GoToCo1_fnc", {when("tool_pos_16"), 480, 481, "Move1"}),
                 }},
                {480,
                 {
                     tap("s16_gettool", "getItem_fnc"),
                     tap("s16_chair2", "GoToNo_fnc", {479, "Closebox"}),
                 }},
                {481,
                 {
                     tap("s16_chair2", "GoToNo_fnc", {479, "Closebox"}),
                 }},
                {482,
                 {
                     tap("s16_guitar1", "GoToCo1_fnc", {when("ball_pos_16"), 483, 484, "Move1"}),
                 }},
                {483,
                 {
                     tap("s16_getball", "getItem_fnc"),
                     tap("s16_guitar2", "GoToNo_fnc", {482, "Click"}),
                 }},
                {484,
                 {
                     tap("s16_guitar2", "GoToNo_fnc", {482, "Click"}),
                 }},
                {485,
                 {
                     tap("s16_horn1", "GoToCo1_fnc", {when("ball_test_16"), 486, 487, "Move1"}),
                     tap("s16_horn2", "GoToCo1_fnc", {when("cols_test_16"), 490, 491, "Move1"}),
                 }},
                {486,
                 {
                     tap("s16_horn2", "GoToCo1_fnc", {when("cols_test_16"), 490, 491, "Move1"}),
                     tap("s16_useball", "useItem_fnc", {"Tick"}),
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                 }},
                {487,
                 {
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                     tap("s16_horn2", "GoToCo1_fnc", {when("cols_test_16"), 490, 491, "Move1"}),
                     tap("s16_openhorn", "GoToCo1_fnc",
                         {when("disc_pos_16"), 488, 489, "Opencloset"}),
                 }},
                {488,
                 {
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                     tap("s16_horn2", "GoToCo1_fnc", {when("cols_test_16"), 490, 491, "Move1"}),
                     tap("s16_getdisc", "getItem_fnc"),
                 }},
                {489,
                 {
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                     tap("s16_horn2", "GoToCo1_fnc", {when("cols_test_16"), 490, 491, "Move1"}),
                 }},
                {490,
                 {
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                     tap("s16_horn1", "GoToCo1_fnc", {when("ball_test_16"), 486, 487, "Move1"}),
                     tap("s16_usecols", "useItem_fnc", {"Scratch"}),
                 }},
                {491,
                 {
                     tap("s16_hornx", "GoToNo_fnc", {485, "Closebox"}),
                     tap("s16_horn1", "GoToCo1_fnc", {when("ball_test_16"), 486, 487, "Move1"}),
                 }},
                {492,
                 {
                     tap("s16_1safe", "openDC_fnc3",
                         {when("icode_16"), when("key2_pos_16"), 493, 494, 495}),
                 }},
                {493,
                 {
                     tap("s16_lock1", "LockBtn_fnc"),
                     tap("s16_lock2", "LockBtn_fnc"),
                     tap("s16_lock3", "LockBtn_fnc"),
                     tap("s16_enter2", "checkCode_fnc1", {494, "974", "Opensafe", "disc"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {494,
                 {
                     tap("s16_xsafe", "CloseDC_fnc", {492}),
                     tap("s16_getkey2", "getItem_fnc"),
                 }},
                {495,
                 {
                     tap("s16_xsafe", "CloseDC_fnc", {492}),
                 }},
                {496,
                 {
                     runOn("s16_mskexit", "setVisible", {when("key2_test_16")}),
                     runOn("s16_mskexitleaf", "setVisible", {when("key2_test_16")}),
                     tap("s16_opendoor", "openDoor_fnc1"),
                     tap("s16_safe", "GoToNo_fnc", {492, ""}),
                     tap("s16_piano", "GoToCo1_fnc", {when("pen_pos_16"), 476, 477, ""}),
                 }},
                {497,
                 {
                     tap("s16_endlevel", "endLevel_fnc"),
                     tap("s16_safe", "GoToNo_fnc", {492, ""}),
                     tap("s16_piano", "GoToCo1_fnc", {when("pen_pos_16"), 476, 477, ""}),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(77, {}),
                closeUpFrame(78, {tap("s16_usepen", "f16_usepen")}),
                closeUpFrame(79, {tap("s16_usetool", "f16_usetool")}),
                closeUpFrame(80, {}),
            },
    };
}

}  // namespace

// The horns show how the frames combine. The first horn has 486 while the ball is unused, 487 once
// it is used, then 488 with the disc and 489 without it; the second has 490 before cols is used
// and 491 after. Each of these six frames repeats the tap that opens the second horn or the first,
// so the player can change over without going through 485. Chairs and guitars return to 478 by
// back2, not to 468, because they are reached from there.
const ContentModule& room16() {
    // table() sits in an unnamed namespace, so each room's source can have a function of that name
    // without a clash at link time. It runs for the first call only, and later calls cost little
    // more than a check that the static exists.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
