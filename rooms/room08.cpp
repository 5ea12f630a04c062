/*
 * Describes one room as a single table of data and turns it into a content module once, on first
 * request. The rows name shared actions and stage flags by string, so a tap runs an action, the
 * action works on flags or items, and the conditions given by when() then choose which frame is
 * shown next. Item work happens in two places: frames 255 to 289 hold the views of the room, while
 * clip frames 44 to 50 hold the close-ups where items are combined or taken out of one another.
 * Flags with the suffix _08 tie the two together.
 */
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The kitchen: chairs at a table with a candle, a fridge with two compartments, a rack
// with two drawers, a shelf with a pot, a closet, an oven, a kettle, a second closet and
// the exit door. A cola bottle opened and poured into a cup frees the small key; a block
// of ice melted in the kettle frees the knife; the knife cuts the loaf that hides the
// order of the rack's buttons.
namespace keyhole {

namespace {

// Items reuse slots along a chain, so an earlier item has to be gone before a later one needs its
// place. Slot 1 holds coke, then coke2, then key1: f08_useopener turns coke into coke2,
// f08_usecoke2 turns cup into cup2 in slot 2, and f08_getkey1 takes key1 out of cup2. Slot 5
// passes from bread to bread2 to hint in the same way. Giving a new item an occupied slot, or
// making one of these items obtainable earlier, can put two icons in one place. The f08_ handlers
// are what the taps in the clip frames call.
RoomTable table() {
    // Where a row offers two frames for one item, the frame with the getItem_fnc tap comes first
    // and the emptied one second: ice_pos_08 chooses between 259 and 260. The openDC_fnc3 rows put
    // the locked panel before that pair, as in 264, 265, 266. Open and closed states are separate
    // frames with full lists of taps, so the kettle, oven and closet rows stand in 272, 273 and
    // 274 alike and must be changed together. Back ranges cover 256 to 289 without overlap: from
    // 281 back2 leads to 272, and from there back1 leads to 255.
    return {
        .number = "08",
        .items =
            {
                // The small key comes out of the cup's close-up: its icon is the
                // possession, and its possession flag is never set.
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "coke", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "coke2", .slot = 1},
                {.name = "wire", .slot = 2, .taken = true, .spent = true},
                {.name = "cup", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "cup2", .slot = 2, .tap = IconAction::SelectAndExamine},
                {.name = "ice", .slot = 3, .taken = true, .spent = true},
                {.name = "knife", .slot = 3, .taken = true},
                {.name = "opener", .slot = 4, .taken = true},
                {.name = "matches", .slot = 4, .taken = true, .spent = true},
                {.name = "bread", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "bread2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "hint", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"iord_08", "icode_08"},
        .puzzleState = {{"ch_08", VarType::Int}},
        .backs =
            {
                {"back1", 255, "256-274,288-289"},
                {"back2", 272, "275-287"},
            },
        .clues =
            {
                {"s08_ord1", {inCloseUp(50)}},  // the note baked into the loaf
            },
        .handlers =
            {
                {"f08_useopener", {run("combineItems", {"opener", "coke", "coke2", "Tick"})}},
                {"f08_usecoke2", {run("combineItems", {"coke2", "cup", "cup2", "Spill"})}},
                {"f08_getkey1", {run("extractItem", {"cup2", "key1"})}},
                {"f08_useknife", {run("combineItems", {"knife", "bread", "bread2", "Zip"})}},
                {"f08_gethint", {run("extractItem", {"bread2", "hint"})}},
            },
        .frames =
            {
                {255,
                 {
                     runOn("s08_mskexit", "setVisible", {when("key2_test_08")}),
                     tap("s08_chairs", "GoToCo1_fnc", {when("matches_test_08"), 256, 257, ""}),
                     tap("s08_shelf", "GoToNo_fnc", {269, ""}),
                     tap("s08_rack", "GoToNo_fnc", {263, ""}),
                     tap("s08_fridge", "GoToNo_fnc", {258, ""}),
                     tap("s08_right", "GoToNo_fnc", {272, ""}),
                     tap("s08_door", "GoToNo_fnc", {288, ""}),
                 }},
                {256,
                 {
                     tap("s08_usematches", "useItem_fnc", {"Click"}),
                 }},
                {257, {}},
                {258,
                 {
                     tap("s08_1safe", "openDC_fnc1", {when("ice_pos_08"), 259, 260}),
                     tap("s08_2safe", "openDC_fnc1", {when("coke_pos_08"), 261, 262}),
                 }},
                {259,
                 {
                     tap("s08_2safe", "openDC_fnc1", {when("coke_pos_08"), 261, 262}),
                     tap("s08_xsafe", "CloseDC_fnc", {258}),
                     tap("s08_getice", "getItem_fnc"),
                 }},
                {260,
                 {
                     tap("s08_2safe", "openDC_fnc1", {when("coke_pos_08"), 261, 262}),
                     tap("s08_xsafe", "CloseDC_fnc", {258}),
                 }},
                {261,
                 {
                     tap("s08_1safe", "openDC_fnc1", {when("ice_pos_08"), 259, 260}),
                     tap("s08_xsafe", "CloseDC_fnc", {258}),
                     tap("s08_getcoke", "getItem_fnc"),
                 }},
                {262,
                 {
                     tap("s08_1safe", "openDC_fnc1", {when("ice_pos_08"), 259, 260}),
                     tap("s08_xsafe", "CloseDC_fnc", {258}),
                 }},
                {263,
                 {
                     tap("s08_1drwr", "openDC_fnc2", {when("wire_pos_08"), 267, 268}),
                     tap("s08_2drwr", "openDC_fnc3",
                         {when("iord_08"), when("matches_pos_08"), 264, 265, 266}),
                 }},
                {264,
                 {
                     run("setVar", {"ch_08", 0}),
                     tap("s08_ord1", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord2", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord3", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord4", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord5", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord6", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord7", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord8", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("s08_ord9", "ordBtn_fnc1", {7, 9, "hint", "Lock"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {265,
                 {
                     tap("s08_1drwr", "openDC_fnc2", {when("wire_pos_08"), 267, 268}),
                     tap("s08_xdrwr", "CloseDC_fnc", {263}),
                     tap("s08_getmatches", "getItem_fnc"),
                 }},
                {266,
                 {
                     tap("s08_1drwr", "openDC_fnc2", {when("wire_pos_08"), 267, 268}),
                     tap("s08_xdrwr", "CloseDC_fnc", {263}),
                 }},
                {267,
                 {
                     tap("s08_2drwr", "openDC_fnc3",
                         {when("iord_08"), when("matches_pos_08"), 264, 265, 266}),
                     tap("s08_xdrwr", "CloseDC_fnc", {263}),
                     tap("s08_getwire", "getItem_fnc"),
                 }},
                {268,
                 {
                     tap("s08_2drwr", "openDC_fnc3",
                         {when("iord_08"), when("matches_pos_08"), 264, 265, 266}),
                     tap("s08_xdrwr", "CloseDC_fnc", {263}),
                 }},
                {269,
                 {
                     tap("s08_pot1", "GoToCo1_fnc", {when("opener_pos_08"), 270, 271, "Click"}),
                 }},
                {270,
                 {
                     tap("s08_pot2", "GoToNo_fnc", {269, "Lock"}),
                     tap("s08_getopener", "getItem_fnc"),
                 }},
                {271,
                 {
                     tap("s08_pot2", "GoToNo_fnc", {269, "Lock"}),
                 }},
                {272,
                 {
                     runOn("s08_mskwire", "setVisible", {when("wire_test_08")}),
                     runOn("s08_mskice", "setVisible", {when("ice_test_08")}),
                     tap("s08_oven", "GoToNo_fnc", {281, ""}),
                     tap("s08_closet", "GoToNo_fnc", {284, ""}),
                     tap("s08_kettle", "GoToCo3_fnc",
                         {when("wire_test_08"), when("ice_test_08"), when("knife_pos_08"), 275, 276,
                          278, 279, "", ""}),
                     tap("s08_1closet", "openDC_fnc1", {when("cup_pos_08"), 273, 274}),
                 }},
                {273,
                 {
                     runOn("s08_mskwire", "setVisible", {when("wire_test_08")}),
                     runOn("s08_mskice", "setVisible", {when("ice_test_08")}),
                     tap("s08_oven", "GoToNo_fnc", {281, ""}),
                     tap("s08_closet", "GoToNo_fnc", {284, ""}),
                     tap("s08_kettle", "GoToCo3_fnc",
                         {when("wire_test_08"), when("ice_test_08"), when("knife_pos_08"), 275, 276,
                          278, 279, "", ""}),
                     tap("s08_xcloset", "CloseDC_fnc", {272}),
                     tap("s08_getcup", "getItem_fnc"),
                 }},
                {274,
                 {
                     runOn("s08_mskwire", "setVisible", {when("wire_test_08")}),
                     runOn("s08_mskice", "setVisible", {when("ice_test_08")}),
                     tap("s08_oven", "GoToNo_fnc", {281, ""}),
                     tap("s08_closet", "GoToNo_fnc", {284, ""}),
                     tap("s08_kettle", "GoToCo3_fnc",
                         {when("wire_test_08"), when("ice_test_08"), when("knife_pos_08"), 275, 276,
                          278, 279, "", ""}),
                     tap("s08_xcloset", "CloseDC_fnc", {272}),
                 }},
                {275,
                 {
                     tap("s08_usewire", "useItem_fnc", {"Tick"}),
                 }},
                {276,
                 {
                     tap("s08_useice", "useItem_fnc", {"Water1"}),
                 }},
                {277,
                 {
                     tap("s08_kettle2", "GoToNo_fnc", {278, "Click"}),
                 }},
                {278,
                 {
                     tap("s08_getknife", "getItem_fnc"),
                 }},
                {279, {}},
                {280, {}},  // nothing in the room leads here
                {281,
                 {
                     tap("s08_3safe", "openDC_fnc1", {when("bread_pos_08"), 282, 283}),
                 }},
                {282,
                 {
                     tap("s08_csafe", "CloseDC_fnc", {281}),
                     tap("s08_getbread", "getItem_fnc"),
                 }},
                {283,
                 {
                     tap("s08_csafe", "CloseDC_fnc", {281}),
                 }},
                {284,
                 {
                     tap("s08_2closet", "openDC_fnc3",
                         {when("icode_08"), when("key2_pos_08"), 285, 286, 287}),
                 }},
                {285,
                 {
                     tap("s08_lock1", "LockBtn_fnc"),
                     tap("s08_lock2", "LockBtn_fnc"),
                     tap("s08_lock3", "LockBtn_fnc"),
                     tap("s08_enter1", "checkCode_fnc1", {286, "249", "Opencloset", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {286,
                 {
                     tap("s08_ccloset", "CloseDC_fnc", {284}),
                     tap("s08_getkey2", "getItem_fnc"),
                 }},
                {287,
                 {
                     tap("s08_ccloset", "CloseDC_fnc", {284}),
                 }},
                {288,
                 {
                     runOn("s08_mskexit", "setVisible", {when("key2_test_08")}),
                     runOn("s08_mskexitleaf", "setVisible", {when("key2_test_08")}),
                     tap("s08_opendoor", "openDoor_fnc1"),
                 }},
                {289,
                 {
                     tap("s08_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(44, {tap("s08_useopener", "f08_useopener")}),
                closeUpFrame(45, {}),
                closeUpFrame(46, {tap("s08_usecoke2", "f08_usecoke2")}),
                closeUpFrame(47, {tap("s08_getkey1", "f08_getkey1")}),
                closeUpFrame(48, {tap("s08_useknife", "f08_useknife")}),
                closeUpFrame(49, {tap("s08_gethint", "f08_gethint")}),
                closeUpFrame(50, {}),
            },
    };
}

}  // namespace

// Gives callers a reference to one shared module instead of a copy. The object has static storage
// duration, so the reference stays good until static destruction at program exit, and repeated
// calls return the same address. Callers can't change the room through it, since it is const; the
// player's progress is kept in the named flags and variables that the table refers to, such as
// ch_08, which frame 264 sets to 0 as it opens so that a half-finished button order doesn't carry
// over to the next visit.
const ContentModule& room08() {
    // The table is built and converted when control first passes here, not at program start, so
    // the work doesn't depend on the order in which other files initialise their globals. The
    // language makes concurrent first calls wait for one initialisation to finish. If building
    // throws, the variable counts as uninitialised and the next call tries again. After success
    // table() isn't run again from here, so whatever it returns has to be independent of the
    // moment of the first call.
    static const ContentModule module = makeRoomModule(table());
    // Returning by reference is valid only because module is static; an ordinary local would be
    // destroyed on return and leave the caller with a dangling reference.
    return module;
}

}  // namespace keyhole
