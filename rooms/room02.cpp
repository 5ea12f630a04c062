/*
 * Lists the views, pickups, locks and handlers of a room in one table and turns it into a module
 * the first time it is asked for. A tap names an action and passes it frame numbers, sounds or
 * items, so play runs from frame to frame along these arguments, while conditions on flags pick
 * the view that fits what has been taken, used or unlocked. Hotspots in the close-up frames reach
 * the combineItems handlers by names such as f02_usesd2, which must match in both lists. The items
 * made there are named again in the frames: sd by a hotspot, hint2 and ipad2 by lock checks.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The bedroom: a screwdriver in two parts, a note that needs a pencil, a tablet that needs a
// card, a dial, a letter and a pointer lock, a key-locked closet and the exit door.
namespace keyhole {

namespace {

// Some unrelated items share a slot, and the route through the frames keeps them apart. sd2 and
// card both have slot 4: the card lies at 64, behind the picture where sd is used at 62, and sd is
// itself made from sd2, so sd2 has been combined before the card can be reached. cube and key2
// share slot 6, and the check in front of key2 names the cube. An item made by combining has the
// slot of the second item its handler names: sd follows sd1 in slot 3, and ipad2 follows ipad in
// slot 5.
RoomTable table() {
    // The lock checks differ in argument order: checkCode_fnc1 has its target frame, 71, first,
    // while checkChar_fnc1 and checkAng_fnc1 have 79 and 83 last. Those two are the views with the
    // prize still inside, since neither prize can be taken before its lock opens. Frame 78 sets
    // four fields to "A", one for each letter of "YASO", and frame 82 turns three pointers to 0.
    // Their targets must be reachable in steps of 45: 90 is two steps from 0, the middle pointer
    // stays at 0, and -90 is two steps the other way.
    return {
        .number = "02",
        .items =
            {
                {.name = "pencil", .slot = 1, .taken = true},
                {.name = "hint", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "hint2", .slot = 2, .tap = IconAction::SelectAndExamine},
                {.name = "sd1", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "sd", .slot = 3, .spent = true},
                {.name = "sd2", .slot = 4, .taken = true},
                {.name = "card", .slot = 4, .taken = true},
                {.name = "key1", .slot = 5, .taken = true, .spent = true},
                {.name = "ipad", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "ipad2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "cube", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_02", "ichar_02", "iang_02"},
        .backs =
            {
                {"back1", 55, "56-60,66-86"},
                {"back2", 56, "61-65"},
            },
        .handlers =
            {
                {"f02_usesd2", {run("combineItems", {"sd2", "sd1", "sd", "Tick"})}},
                {"f02_usepencil", {run("combineItems", {"pencil", "hint", "hint2", "Scratch"})}},
                {"f02_usecard", {run("combineItems", {"card", "ipad", "ipad2", "Click"})}},
                {"f02_usecube", {run("stepOverlay", {"Click"})}},
            },
        .frames =
            {
                {55,
                 {
                     runOn("s02_mskexit", "setVisible", {when("key2_test_02")}),
                     tap("s02_bed", "GoToNo_fnc", {56, ""}),
                     tap("s02_hanger", "GoToNo_fnc", {66, ""}),
                     tap("s02_wardrobe", "GoToNo_fnc", {69, ""}),
                     tap("s02_table", "GoToNo_fnc", {74, ""}),
                     tap("s02_mirror", "GoToNo_fnc", {77, ""}),
                     tap("s02_safe", "GoToNo_fnc", {81, ""}),
                     tap("s02_door", "GoToNo_fnc", {85, ""}),
                 }},
                {56,
                 {
                     tap("s02_pillow1", "GoToCo1_fnc", {when("sd1_pos_02"), 57, 58, ""}),
                     tap("s02_closetl", "GoToNo_fnc", {61, ""}),
                     tap("s02_1closet", "openDC_fnc2", {when("ipad_pos_02"), 59, 60}),
                 }},
                {57,
                 {
                     tap("s02_getsd1", "getItem_fnc"),
                     tap("s02_pillow2", "GoToNo_fnc", {56, ""}),
                     tap("s02_closetl", "GoToNo_fnc", {61, ""}),
                     tap("s02_1closet", "openDC_fnc2", {when("ipad_pos_02"), 59, 60}),
                 }},
                {58,
                 {
                     tap("s02_pillow2", "GoToNo_fnc", {56, ""}),
                     tap("s02_closetl", "GoToNo_fnc", {61, ""}),
                     tap("s02_1closet", "openDC_fnc2", {when("ipad_pos_02"), 59, 60}),
                 }},
                {59,
                 {
                     tap("s02_getipad", "getItem_fnc"),
                     tap("s02_pillow1", "GoToCo1_fnc", {when("sd1_pos_02"), 57, 58, ""}),
                     tap("s02_closetl", "GoToNo_fnc", {61, ""}),
                     tap("s02_xcloset", "CloseDC_fnc", {56}),
                 }},
                {60,
                 {
                     tap("s02_pillow1", "GoToCo1_fnc", {when("sd1_pos_02"), 57, 58, ""}),
                     tap("s02_closetl", "GoToNo_fnc", {61, ""}),
                     tap("s02_xcloset", "CloseDC_fnc", {56}),
                 }},
                {61,
                 {
                     tap("s02_pic1", "GoToCo1_fnc", {when("sd_test_02"), 62, 63, "Move1"}),
                 }},
                {62,
                 {
                     tap("s02_usesd", "useItem_fnc", {"Tick"}),
                     tap("s02_pic2", "GoToNo_fnc", {61, ""}),
                 }},
                {63,
                 {
                     tap("s02_openpic", "GoToCo1_fnc", {when("card_pos_02"), 64, 65, "Click"}),
                 }},
                {64,
                 {
                     tap("s02_pic2", "GoToNo_fnc", {61, ""}),
                     tap("s02_xpic", "GoToNo_fnc", {63, "Closebox"}),
                     tap("s02_getcard", "getItem_fnc"),
                 }},
                {65,
                 {
                     tap("s02_pic2", "GoToNo_fnc", {61, ""}),
                     tap("s02_xpic", "GoToNo_fnc", {63, "Closebox"}),
                 }},
                // The pencil is taken in place from the coat's pocket: coming back to the
                // hanger shows neither its picture nor a hotspot where it was.
                {66,
                 {
                     runOn("s02_mskpencil", "setVisible", {when("!pencil_pos_02")}),
                     runOn("s02_getpencil", "setVisible", {when("!pencil_pos_02")}),
                     tap("s02_getpencil", "getItem_fnc4"),
                     tap("s02_shoes1", "GoToCo1_fnc", {when("sd2_pos_02"), 67, 68, "Move1"}),
                 }},
                {67,
                 {
                     runOn("s02_mskpencil", "setVisible", {when("!pencil_pos_02")}),
                     runOn("s02_getpencil", "setVisible", {when("!pencil_pos_02")}),
                     tap("s02_getpencil", "getItem_fnc4"),
                     tap("s02_shoes2", "GoToNo_fnc", {66, "Click"}),
                     tap("s02_getsd2", "getItem_fnc"),
                 }},
                {68,
                 {
                     runOn("s02_mskpencil", "setVisible", {when("!pencil_pos_02")}),
                     runOn("s02_getpencil", "setVisible", {when("!pencil_pos_02")}),
                     tap("s02_getpencil", "getItem_fnc4"),
                     tap("s02_shoes2", "GoToNo_fnc", {66, "Click"}),
                 }},
                {69,
                 {
                     tap("s02_1wd", "openDC_fnc3",
                         {when("icode_02"), when("icode_02"), 70, 71, 71}),
                 }},
                {70,
                 {
                     tap("s02_lock1", "LockBtn_fnc"),
                     tap("s02_lock2", "LockBtn_fnc"),
                     tap("s02_lock3", "LockBtn_fnc"),
                     tap("s02_enter1", "checkCode_fnc1", {71, "613", "Openwd", "hint2"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {71,
                 {
                     tap("s02_clothes1", "GoToCo1_fnc", {when("key1_pos_02"), 72, 73, ""}),
                     tap("s02_xwd", "CloseDC_fnc", {69}),
                 }},
                {72,
                 {
                     tap("s02_getkey1", "getItem_fnc"),
                     tap("s02_xwd", "CloseDC_fnc", {69}),
                     tap("s02_clothes2", "GoToNo_fnc", {71, "Closesafe"}),
                 }},
                {73,
                 {
                     tap("s02_xwd", "CloseDC_fnc", {69}),
                     tap("s02_clothes2", "GoToNo_fnc", {71, "Closesafe"}),
                 }},
                {74,
                 {
                     tap("s02_book1", "GoToCo1_fnc", {when("hint_pos_02"), 75, 76, "Move1"}),
                 }},
                {75,
                 {
                     tap("s02_gethint", "getItem_fnc"),
                     tap("s02_book2", "GoToNo_fnc", {74, "Click"}),
                 }},
                {76,
                 {
                     tap("s02_book2", "GoToNo_fnc", {74, "Click"}),
                 }},
                {77,
                 {
                     tap("s02_1drwr", "openDC_fnc3",
                         {when("ichar_02"), when("cube_pos_02"), 78, 79, 80}),
                 }},
                {78,
                 {
                     runOn("chartxt1_02", "setText", {"A"}),
                     runOn("chartxt2_02", "setText", {"A"}),
                     runOn("chartxt3_02", "setText", {"A"}),
                     runOn("chartxt4_02", "setText", {"A"}),
                     tap("s02_char1", "charBtn_fnc1"),
                     tap("s02_char2", "charBtn_fnc1"),
                     tap("s02_char3", "charBtn_fnc1"),
                     tap("s02_char4", "charBtn_fnc1"),
                     tap("s02_enter2", "checkChar_fnc1", {"YASO", "Opendrwr", "ipad2", 79}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {79,
                 {
                     tap("s02_getcube", "getItem_fnc"),
                     tap("s02_xdrwr", "CloseDC_fnc", {77}),
                 }},
                {80,
                 {
                     tap("s02_xdrwr", "CloseDC_fnc", {77}),
                 }},
                {81,
                 {
                     tap("s02_1safe", "openDC_fnc3",
                         {when("iang_02"), when("key2_pos_02"), 82, 83, 84}),
                 }},
                {82,
                 {
                     runOn("s02_ang1", "setRotation", {0}),
                     runOn("s02_ang2", "setRotation", {0}),
                     runOn("s02_ang3", "setRotation", {0}),
                     tap("s02_ang1", "angBtn_fnc2", {45}),
                     tap("s02_ang2", "angBtn_fnc2", {45}),
                     tap("s02_ang3", "angBtn_fnc2", {45}),
                     tap("s02_enter3", "checkAng_fnc1",
                         {list({"90", "0", "-90"}), "Opensafe", "cube", 83}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {83,
                 {
                     tap("s02_getkey2", "getItem_fnc"),
                     tap("s02_xsafe", "CloseDC_fnc", {81}),
                 }},
                {84,
                 {
                     tap("s02_xsafe", "CloseDC_fnc", {81}),
                 }},
                {85,
                 {
                     runOn("s02_mskexit", "setVisible", {when("key2_test_02")}),
                     tap("s02_opendoor", "openDoor_fnc1"),
                 }},
                {86,
                 {
                     tap("s02_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(6, {tap("s02_usesd2", "f02_usesd2")}),
                closeUpFrame(7, {}),
                closeUpFrame(8, {tap("s02_usepencil", "f02_usepencil")}),
                closeUpFrame(9, {}),
                closeUpFrame(10, {tap("s02_usecard", "f02_usecard")}),
                closeUpFrame(11, {run("play", {"Lap1"})}),
                closeUpFrame(12, {tap("s02_usecube", "f02_usecube")}),
                closeUpFrame(13, {}),
            },
    };
}

}  // namespace

// Some views in this module stand for a combination of states, which matters when one is added. By
// the bed, the pillow and the closet are not shown open together: from 57 the closet leads to 59,
// which binds the pillow as closed again. The wardrobe passes icode_02 twice and frame 71 twice,
// because whether key1 is still there is settled one step later, when the clothes lead to 72 or
// 73. The pencil stays in view while the shoes move, so 66, 67 and 68 each repeat its visibility
// lines and its pickup.
const ContentModule& room02() {
    // The table() called here is the one in this file's unnamed namespace, so another room can use
    // the same function name without a clash at link time. The table is a temporary that lives
    // until the end of this statement; the static module is what remains, and later calls skip the
    // initializer altogether. An edit to the table therefore shows only in a new run of the
    // program.
    static const ContentModule module = makeRoomModule(table());
    // Returning a reference is sound because the module is static and outlives the call; a plain
    // local would be gone by the time the caller used it. The backs inside it cover 56 to 86 once
    // each: 61-65 return to the bed at 56 and the rest to 55, which has no back of its own.
    return module;
}

}  // namespace keyhole
