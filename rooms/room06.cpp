/*
 * Describes one playable room as tables of items, flags, views and taps, with hardly any logic of
 * its own. The laptop's parts share one screen description and form a device that is placed in the
 * room's table, which becomes a module on the first request. Progress passes between the parts by
 * name: flags such as ichar_06 and cup2_test_06 pick the numbered view a tap leads to, and handler
 * names tie a hotspot to its script. A renamed flag, handler or view number has to change wherever
 * it is written.
 */
#include <array>

#include "actions/close_up.h"
#include "rooms/password_screen.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The café: coffee made in three steps (a spoon filled from the tin behind the oven's
// dimmer lock, emptied into a cup, the cup brewed at the machine's sliders), a laptop that
// takes a password, a dial lock on the clock's box with the door key and the exit door.
namespace keyhole {

namespace {

// The laptop on the second table: a clip of three screens (start, password, result).
namespace laptop {

// The count is part of the type: with fewer than nine letters the last entries would be empty
// views, and with more the code would not compile. The letters of CALOR are all present, at
// indexes 1, 0, 3, 4 and 5, so a change of word needs a look at this list too.
constexpr std::array<std::string_view, 9> kLetters = {"A", "C", "G", "L", "O", "R", "S", "W", "X"};
// The two actions, the key rows, the password screen's script and the solution all take this one
// description, so the word is set in one place. The clip name and frame 3 are written out again in
// handlers() and device() and must change together with it.
constexpr PasswordScreen kScreen{
    .room = "06", .clip = "s06_lapmc", .unlocked = 3, .word = "CALOR", .letters = kLetters};

// The action table takes functions of the call alone, so this binds the laptop's screen to the
// shared password code. device() registers it as f06_changetext, the same name handlers() passes
// on for the letter keys.
void stepLetter(const Call& call) { stepPasswordLetter(call, kScreen); }
void enter(const Call& call) { enterPassword(call, kScreen); }
// Stands beside enter in the action table. The letter action needs no such wrapper, because
// composesPasswordKey takes no screen and goes into the table directly.
void composesEnterKey(ComposedNames& names) { composesPasswordEnter(names, kScreen); }

// Joins two kinds of rows: the fixed ones that move between the clip's screens, and those the
// shared password code makes for the letter keys.
std::vector<std::pair<std::string, Script>> handlers() {
    // The two guards on f06_lmc1 are opposites, so one tap on the start screen leads to one
    // screen: with ichar_06 unset the clip goes to 2, the password, and with it set straight to 3.
    // From there f06_lmc2 returns to 1, and the next tap reaches 3 again without the word being
    // asked for.
    std::vector<std::pair<std::string, Script>> rows = {
        {"f06_lmc1",
         {run("play", {"Click"}), guarded("ichar_06", runOn("s06_lapmc", "clipGoTo", {3})),
          guarded("!ichar_06", runOn("s06_lapmc", "clipGoTo", {2}))}},
        {"f06_lmc2", {run("play", {"Click"}), runOn("s06_lapmc", "clipGoTo", {1})}},
    };
    // The action name must match the one registered in device(), or the letter keys would call
    // something the laptop does not define. The returned list lives until the loop ends, so its
    // rows can be moved out rather than copied.
    for (auto& key : passwordKeyHandlers(kScreen, "f06_changetext")) rows.push_back(std::move(key));
    return rows;
}

// Ties the laptop together by name: the taps on clip frames 1 and 3 call rows from handlers(),
// while frame 2 takes its script from kScreen. The room's table holds the result in its devices,
// and the laptop shares ichar_06 with the room, where the flag also picks the view behind
// s06_table2.
RoomDevice device() {
    return {
        .name = "laptop",
        .actions =
            {
                {"f06_changetext", stepLetter, "", {composesPasswordKey, true}},
                {"f06_enterp", enter, "", {composesEnterKey}},
            },
        .handlers = handlers(),
        .clipFrames =
            {
                {"s06_lapmc", 1, {tap("s06_lmc1", "f06_lmc1")}},
                {"s06_lapmc", 2, passwordScreenScript(kScreen)},
                {"s06_lapmc", 3, {tap("s06_lmc2", "f06_lmc2")}},
            },
        .solution = passwordSolution(kScreen),
    };
}

}  // namespace laptop

// Many taps choose a view by progress, with the flags first and the views after. The oven's lock
// gives 206 while idrk_06 is unset, 207 with the bin once it is solved, and 208 when the bin is
// taken; the clock's box does the same with 210, 211 and 212. The machine gives 198 until the
// filled cup is used, then 199, which leads to the sliders in 200, and 201 after they are solved.
RoomTable table() {
    // Each view from 196 to 217 falls under one back button, so a new view needs a place in those
    // ranges. From 202 the way back is 201, then 197, then 195. Items that replace one another
    // share a slot: spoon and bin make spoon2 in slot 1, then spoon2 and cup make cup2 in slot 2.
    return {
        .number = "06",
        .items =
            {
                {.name = "spoon", .slot = 1, .taken = true},
                {.name = "spoon2", .slot = 1},
                {.name = "cup", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "cup2", .slot = 2, .spent = true},
                {.name = "bin", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "key2", .slot = 4, .taken = true, .spent = true},
            },
        .solvedFlags = {"ichar_06", "idrk_06", "icode_06", "iind_06"},
        .backs =
            {
                {"back1", 195, "196-197,209-217"},
                {"back2", 197, "198-201,203-208"},
                {"back3", 201, "202"},
            },
        .devices = {laptop::device()},
        .clues =
            {
                {"s06_enter1", {onView(215)}},  // the house coffee's sliders on the menu card
                {"s06_enter2", {onView(196)}},  // the lamps doodled on the napkin
            },
        .handlers =
            {
                {"f06_cof1", {run("stepOverlay", {"Openbox"})}},
                {"f06_usespoon", {run("combineItemsAndClose", {"spoon", "bin", "spoon2", "Lock"})}},
                {"f06_usespoon2", {run("combineItems", {"spoon2", "cup", "cup2", "Zip"})}},
            },
        .frames =
            {
                {195,
                 {
                     runOn("s06_mskexit", "setVisible", {when("key2_test_06")}),
                     runOn("s06_msk1", "setVisible", {when("cup2_test_06")}),
                     tap("s06_table1", "GoToNo_fnc", {196, ""}),
                     tap("s06_bar", "GoToNo_fnc", {197, ""}),
                     tap("s06_clock", "GoToNo_fnc", {209, ""}),
                     tap("s06_table2", "GoToCo1_fnc", {when("ichar_06"), 213, 214, ""}),
                     tap("s06_door", "GoToNo_fnc", {216, ""}),
                 }},
                {196, {}},
                {197,
                 {
                     runOn("s06_mskcup1", "setVisible", {when("cup2_test_06")}),
                     tap("s06_oven", "GoToNo_fnc", {205, ""}),
                     tap("s06_rack", "GoToCo1_fnc", {when("cup_pos_06"), 203, 204, ""}),
                     tap("s06_machine", "GoToCo2_fnc",
                         {when("cup2_test_06"), when("iind_06"), 198, 199, 201, ""}),
                     tap("s06_menu", "GoToNo_fnc", {215, ""}),
                 }},
                // The spoon lies beside the machine and is taken in place: coming back
                // shows neither its picture nor a hotspot where it was.
                {198,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_usecup2", "useItem_fnc", {"Lock"}),
                 }},
                {199,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_coffee1", "GoToNo_fnc", {200, ""}),
                 }},
                {200,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_ind1", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_ind2", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_ind3", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_enter1", "checkInd_fnc1", {"201", 350, 2, 210, "Coffe", "", 201}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {201,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_coffee2", "GoToNo_fnc", {202, ""}),
                 }},
                {202, {}},
                {203,
                 {
                     tap("s06_getcup", "getItem_fnc"),
                 }},
                {204, {}},
                {205,
                 {
                     tap("s06_1safe", "openDC_fnc3",
                         {when("idrk_06"), when("bin_pos_06"), 206, 207, 208}),
                 }},
                {206,
                 {
                     tap("s06_drk1", "drkBtn_fnc1"),
                     tap("s06_drk2", "drkBtn_fnc1"),
                     tap("s06_drk3", "drkBtn_fnc1"),
                     tap("s06_drk4", "drkBtn_fnc1"),
                     tap("s06_enter2", "checkDrk_fnc1", {207, "3241", "Opensafe", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {207,
                 {
                     tap("s06_getbin", "getItem_fnc"),
                     tap("s06_xsafe", "CloseDC_fnc", {205}),
                 }},
                {208,
                 {
                     tap("s06_xsafe", "CloseDC_fnc", {205}),
                 }},
                {209,
                 {
                     tap("s06_1box", "openDC_fnc3",
                         {when("icode_06"), when("key2_pos_06"), 210, 211, 212}),
                 }},
                {210,
                 {
                     tap("s06_lock1", "LockBtn_fnc"),
                     tap("s06_lock2", "LockBtn_fnc"),
                     tap("s06_lock3", "LockBtn_fnc"),
                     tap("s06_lock4", "LockBtn_fnc"),
                     tap("s06_enter3", "checkCode_fnc1", {211, "1295", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {211,
                 {
                     tap("s06_getkey2", "getItem_fnc"),
                     tap("s06_xbox", "CloseDC_fnc", {209}),
                 }},
                {212,
                 {
                     tap("s06_xbox", "CloseDC_fnc", {209}),
                 }},
                {213,
                 {
                     tap("s06_lap1", "GoToNo_fnc", {214, "Lap1"}),
                 }},
                {214,
                 {
                     tap("s06_lap2", "GoToNo_fnc", {213, "Tick"}),
                 }},
                {215, {}},
                {216,
                 {
                     runOn("s06_mskexit", "setVisible", {when("key2_test_06")}),
                     runOn("s06_mskexitleaf", "setVisible", {when("key2_test_06")}),
                     tap("s06_opendoor", "openDoor_fnc1"),
                 }},
                {217,
                 {
                     tap("s06_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(34, {tap("s06_cof1", "f06_cof1")}),
                closeUpFrame(35, {tap("s06_usespoon", "f06_usespoon")}),
                closeUpFrame(36, {tap("s06_usespoon2", "f06_usespoon2")}),
                closeUpFrame(37, {}),
            },
    };
}

}  // namespace

// Callers get a reference to one shared, read-only module, which stays valid until the program
// shuts down its statics.
const ContentModule& room06() {
    // Built on the first call and kept, so table() runs once even if several threads ask together.
    // Should building throw, nothing is kept and the next call tries again.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
