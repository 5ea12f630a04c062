/*
 * Describes room 13 as data: items, views, back buttons, puzzles and the tablet, all turned into
 * one module the first time the room is asked for. Taps move the player between numbered views,
 * and flags carry progress from one view to another: a pick-up, a used item or a solved lock
 * changes which view a later tap opens. The tablet adds its own action, handler and clip screens
 * to the same table, and shares the flag ijig_13 with it. Most links are plain strings and
 * numbers, so an item, flag, object or view has to be renamed everywhere at once.
 */
#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "puzzles/jigsaw.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "runtime/stage.h"

// The rehearsal room: three tables and a picture with a wall closet behind it on the left,
// a piano, drums, a guitar and a microphone on the right, and a hiding place under the low
// stage. A candle in a glass jar, lit, shows what the dark under the stage holds; a tablet
// whose picture is put together shows the colours of the cabinet's lock.
namespace keyhole {

namespace {

// The tablet: a clip of three screens (off, the twelve tiles of its picture, the picture
// whole) in the tablet's close-up. Every time the board is shown its tiles are scrambled
// afresh from the game's seeded source; each tap turns a tile a quarter turn.
namespace tablet {

// Sets the number of tiles scrambled, the number of tile taps made and the number of pieces
// declared, so these three cannot drift apart. The clip needs an object for each of them, from
// s13_jig1 to s13_jig12.
constexpr int kTiles = 12;

// Serves all twelve tiles: it passes on the call and the tablet's clip without naming a tile, so
// which one was tapped has to come from the call. The clip is looked up again at each tap, and no
// pointer to it is kept between taps.
void turnTabletTile(const Call& call) { turnTile(call, call.find("s13_tabmc")); }

// Declares the names that go with the tile turn but do not appear as arguments of the taps in
// board(), which carry the action's name alone. It is registered next to the action in device(),
// so a change to what the turn touches belongs here too.
void composesTileTurn(ComposedNames& names) {
    // The stem and count must match the objects board() names, s13_jig1 to s13_jig12.
    names.pieces("jig", kTiles);
    // The same flag decides which screen f13_imc1 opens and stands among the room's solvedFlags,
    // so all these spellings have to agree.
    names.variable("ijig_13");
    // Has to be the clip that turnTabletTile looks up.
    names.object("s13_tabmc");
    names.sound("Click");
    names.sound("Beepreset");
}

// Makes the script of the tablet's second screen: thirteen steps, one scramble and then a tap for
// each tile. Building the taps in a loop keeps them in step with kTiles.
Script board() {
    // A plain step, not a tap, so it runs when the screen is shown. A finished picture is not
    // scrambled again from the tablet's first screen, because f13_imc1 skips this screen once
    // ijig_13 is set.
    Script steps = {run("randJig_fnc", {kTiles, "13"})};
    // Counts from 1 to kTiles inclusive because the tile objects are numbered from 1: k = 1 gives
    // s13_jig1 and k = 12 gives s13_jig12. Starting from 0 would name an object s13_jig0.
    for (int k = 1; k <= kTiles; ++k) {
        steps.push_back(tap("s13_jig" + std::to_string(k), "f13_jig"));
    }
    return steps;
}

// Ties the three screens together. A tap on s13_imc1 in screen 1 plays Lap1, and then two opposite
// guards pick the screen: 3 if ijig_13 is set, 2 if it is not. Both guards are needed, since
// without the second an unsolved tablet would stay on its first screen.
RoomDevice device() {
    // Taps find their code by name: f13_jig here must match the string in board(), and f13_imc1
    // the one on screen 1.
    return {
        .name = "tablet",
        .actions = {{"f13_jig", turnTabletTile, "", {composesTileTurn, true}}},
        .handlers =
            {
                {"f13_imc1",
                 {run("play", {"Lap1"}), guarded("ijig_13", runOn("s13_tabmc", "clipGoTo", {3})),
                  guarded("!ijig_13", runOn("s13_tabmc", "clipGoTo", {2}))}},
            },
        .clipFrames =
            {
                {"s13_tabmc", 1, {tap("s13_imc1", "f13_imc1")}},
                {"s13_tabmc", 2, board()},
                {"s13_tabmc", 3, {}},
            },
        .solution = uprightEntry("13"),
    };
}

}  // namespace tablet

// Several finds depend on earlier ones. The candle and the glass make glass2, the lighter turns
// that into glass3, and using glass3 in view 414 sets glass3_test_13, after which view 413 leads
// to 415 and the box that holds cal. The candle is therefore used up before cal can be reached,
// which lets them share slot 3. The pen then turns cal into cal2 in that same slot. Moving one of
// these items to another view or slot means checking this order again.
RoomTable table() {
    // The back ranges cover views 386 to 420 once each, with no overlap, so each view has a single
    // way back: 391 returns to 390, then 386, then 385. A new view has to join exactly one range.
    // Taps with openDC_fnc3 give the solved flag, the pick-up flag and three views: the wall
    // closet opens the lock in 396 until icode_13 is set, then 397 with the key, then 398 once the
    // key is taken. View 410 puts its three dials at 0, while the answer is -45, 90 and 0, so it
    // never starts out solved.
    return {
        .number = "13",
        .items =
            {
                {.name = "tab", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "pen", .slot = 2, .taken = true},
                {.name = "candle", .slot = 3, .taken = true},
                {.name = "cal", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "cal2", .slot = 3, .tap = IconAction::SelectAndExamine},
                {.name = "glass", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "glass2", .slot = 4, .tap = IconAction::SelectAndExamine},
                {.name = "glass3", .slot = 4, .spent = true},
                {.name = "lighter", .slot = 5, .taken = true},
                {.name = "key1", .slot = 6, .taken = true, .spent = true},
                {.name = "key2", .slot = 1, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_13", "icol_13", "iang_13", "ijig_13"},
        .backs =
            {
                {"back1", 385, "386,399,419-420"},
                {"back2", 386, "387-390,393-398"},
                {"back3", 390, "391-392"},
                {"back4", 399, "400-415"},
                {"back5", 415, "416-418"},
            },
        .devices = {tablet::device()},
        .clues =
            {
                {"s13_jig1", {onScreen("s13_tabmc", 2)}},    // the picture on its own tiles
                {"s13_enter2", {onScreen("s13_tabmc", 3)}},  // the tablet's picture, whole
            },
        .handlers =
            {
                {"f13_usepen", {run("combineItems", {"pen", "cal", "cal2", "Scratch"})}},
                {"f13_usecandle", {run("combineItems", {"candle", "glass", "glass2", "Tick"})}},
                {"f13_uselighter",
                 {run("combineItems", {"lighter", "glass2", "glass3", "Lighter"})}},
            },
        .frames =
            {
                {385,
                 {
                     runOn("s13_mskexit", "setVisible", {when("key2_test_13")}),
                     tap("s13_left", "GoToNo_fnc", {386, ""}),
                     tap("s13_right", "GoToNo_fnc", {399, ""}),
                     tap("s13_under", "GoToNo_fnc", {413, ""}),
                     tap("s13_door", "GoToNo_fnc", {419, ""}),
                 }},
                {386,
                 {
                     runOn("s13_msktab", "setVisible", {when("!tab_pos_13")}),
                     tap("s13_table1", "GoToNo_fnc", {390, ""}),
                     tap("s13_table2", "GoToCo1_fnc", {when("tab_pos_13"), 387, 388, ""}),
                     tap("s13_table3", "GoToNo_fnc", {389, ""}),
                     tap("s13_pic", "GoToNo_fnc", {394, ""}),
                 }},
                {387,
                 {
                     tap("s13_gettab", "getItem_fnc"),
                 }},
                {388, {}},
                {389, {}},
                {390,
                 {
                     tap("s13_chair", "GoToCo1_fnc", {when("glass_pos_13"), 391, 392, ""}),
                 }},
                {391,
                 {
                     tap("s13_getglass", "getItem_fnc"),
                 }},
                {392, {}},
                {393, {}},
                {394,
                 {
                     tap("s13_pic1", "GoToNo_fnc", {395, "Openbox"}),
                 }},
                {395,
                 {
                     tap("s13_pic2", "GoToNo_fnc", {394, "Movechair"}),
                     tap("s13_1closet", "openDC_fnc3",
                         {when("icode_13"), when("key2_pos_13"), 396, 397, 398}),
                 }},
                {396,
                 {
                     tap("s13_lock1", "LockBtn_fnc"),
                     tap("s13_lock2", "LockBtn_fnc"),
                     tap("s13_lock3", "LockBtn_fnc"),
                     tap("s13_lock4", "LockBtn_fnc"),
                     tap("s13_enter1", "checkCode_fnc1", {397, "5151", "Opencloset", "cal2"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                // The closet open: the tablet has done its work and leaves the bag for
                // good, so that the door key alone takes the slot they share.
                {397,
                 {
                     runOn("s13_tab", "spendIcon"),
                     tap("s13_pic2", "GoToNo_fnc", {394, "Movechair"}),
                     tap("s13_xcloset", "CloseDC_fnc", {395}),
                     tap("s13_getkey2", "getItem_fnc"),
                 }},
                {398,
                 {
                     tap("s13_pic2", "GoToNo_fnc", {394, "Movechair"}),
                     tap("s13_xcloset", "CloseDC_fnc", {395}),
                 }},
                {399,
                 {
                     tap("s13_piano", "GoToCo1_fnc", {when("pen_pos_13"), 407, 408, ""}),
                     tap("s13_drums", "GoToCo1_fnc", {when("candle_pos_13"), 401, 402, ""}),
                     tap("s13_guitar", "GoToNo_fnc", {409, ""}),
                     tap("s13_mic", "GoToNo_fnc", {403, ""}),
                     tap("s13_under", "GoToNo_fnc", {413, ""}),
                 }},
                {400, {}},
                {401,
                 {
                     tap("s13_getcandle", "getItem_fnc"),
                 }},
                {402, {}},
                {403,
                 {
                     tap("s13_2closet", "openDC_fnc3",
                         {when("icol_13"), when("lighter_pos_13"), 404, 405, 406}),
                 }},
                {404,
                 {
                     tap("s13_col1", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_col2", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_col3", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_col4", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_col5", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_col6", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colYellow", "colBlack", "colCyan",
                                "colOrange", "colRed"})}),
                     tap("s13_enter2", "checkCol_fnc1",
                         {list({"colGreen", "colRed", "colCyan", "colPink", "colOrange",
                                "colYellow"}),
                          "Opencloset", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {405,
                 {
                     tap("s13_ccloset", "CloseDC_fnc", {403}),
                     tap("s13_getlighter", "getItem_fnc"),
                 }},
                {406,
                 {
                     tap("s13_ccloset", "CloseDC_fnc", {403}),
                 }},
                {407,
                 {
                     tap("s13_getpen", "getItem_fnc"),
                 }},
                {408, {}},
                {409,
                 {
                     tap("s13_1box", "openDC_fnc3",
                         {when("iang_13"), when("key1_pos_13"), 410, 411, 412}),
                 }},
                {410,
                 {
                     runOn("s13_ang1", "setRotation", {0}),
                     runOn("s13_ang2", "setRotation", {0}),
                     runOn("s13_ang3", "setRotation", {0}),
                     tap("s13_ang1", "angBtn_fnc1"),
                     tap("s13_ang2", "angBtn_fnc1"),
                     tap("s13_ang3", "angBtn_fnc1"),
                     tap("s13_enter3", "checkAng_fnc1",
                         {list({"-45", "90", "0"}), "Openbox", "", 411}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {411,
                 {
                     tap("s13_xbox", "CloseDC_fnc", {409}),
                     tap("s13_getkey1", "getItem_fnc"),
                 }},
                {412,
                 {
                     tap("s13_xbox", "CloseDC_fnc", {409}),
                 }},
                {413,
                 {
                     tap("s13_under1", "GoToCo1_fnc", {when("glass3_test_13"), 414, 415, "Zip"}),
                 }},
                {414,
                 {
                     tap("s13_useglass3", "useItem_fnc", {"Tick"}),
                     tap("s13_under2", "GoToNo_fnc", {413, "Closesafe"}),
                 }},
                {415,
                 {
                     tap("s13_under2", "GoToNo_fnc", {413, "Closesafe"}),
                     tap("s13_box", "GoToNo_fnc", {416, ""}),
                 }},
                {416,
                 {
                     tap("s13_2box", "openDC_fnc2", {when("cal_pos_13"), 417, 418}),
                 }},
                {417,
                 {
                     tap("s13_cbox", "CloseDC_fnc", {416}),
                     tap("s13_getcal", "getItem_fnc"),
                 }},
                {418,
                 {
                     tap("s13_cbox", "CloseDC_fnc", {416}),
                 }},
                {419,
                 {
                     runOn("s13_mskexit", "setVisible", {when("key2_test_13")}),
                     runOn("s13_mskexitleaf", "setVisible", {when("key2_test_13")}),
                     tap("s13_opendoor", "openDoor_fnc1"),
                 }},
                {420,
                 {
                     tap("s13_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(68, {tap("s13_usepen", "f13_usepen")}),
                closeUpFrame(69, {}),
                closeUpFrame(70, {tap("s13_usecandle", "f13_usecandle")}),
                closeUpFrame(71, {tap("s13_uselighter", "f13_uselighter")}),
                closeUpFrame(72, {}),
                closeUpFrame(73, {}),
            },
    };
}

}  // namespace

// Everything above sits in an unnamed namespace and cannot be reached by name from other source
// files, so this function is how the room is handed out.
const ContentModule& room13() {
    // Initialization of a local static happens once even if several threads make the first call
    // together. If building the table throws, the module stays unbuilt and the next call tries
    // again.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
