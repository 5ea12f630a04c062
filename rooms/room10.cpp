/*
 * Builds a room from a table of views plus two devices that share one clip, s10_lapmc. The laptop
 * device scripts the clip's screens 1 and 2 and the arrows device scripts screen 3, while the
 * room's own frames only bring the player to view 333, where the clip is used. Progress passes
 * between them through flags: ichar_10 decides whether waking the laptop shows screen 2 or 3, and
 * iord_10 skips the clip for views 334 or 335. Both devices bind a constant rule to shared puzzle
 * code, and the same constants feed the scripts, the name declarations and the solutions.
 */
#include <array>

#include "actions/close_up.h"
#include "puzzles/sequence.h"
#include "rooms/password_screen.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The office lobby: a desk with a screen, a bin with a locked box, chairs beside a closet
// with a colour lock, pictures, a reception counter with clocks and a laptop, a cash
// machine and the exit door. The laptop takes a name, then four arrows in the order the
// compass marks, and lets out the door key.
namespace keyhole {

namespace {

// The laptop on the reception counter: a clip of three screens (asleep, password,
// arrows). Asleep, it wakes to the screen the player has reached; once the arrows are
// right it leads straight to the counter with its drawer open.
namespace laptop {

// The choices for the password letters. The five letters of kScreen's word all occur here, which
// they must for the word to be enterable; the other four, C, K, R and X, are decoys. A new word
// needs its missing letters added and the array size changed to match.
constexpr std::array<std::string_view, 9> kLetters = {"A", "C", "D", "E", "H", "K", "M", "R", "X"};
// One description serves the key handler, the enter check, the screen script and the solution, so
// a changed word or letter set reaches all of them together. The clip name must equal the one in
// the clipFrames rows, and unlocked = 3 must stay the number of the screen that arrows::device()
// scripts.
constexpr PasswordScreen kScreen{
    .room = "10", .clip = "s10_lapmc", .unlocked = 3, .word = "AHMED", .letters = kLetters};

// The shared password code takes the screen as a second argument, while an action is entered in
// the device's table as a function of the call alone. This wrapper supplies kScreen, so the table
// can hold a plain function.
void stepLetter(const Call& call) { stepPasswordLetter(call, kScreen); }
// Checks against the same kScreen that stepLetter changes letters for; binding a different
// description here would test a word the player can't see or enter.
void enter(const Call& call) { enterPassword(call, kScreen); }
// Declares the names that enter composes at run time, derived from the same kScreen so that the
// declaration follows the action. It is attached to f10_enterp in device().
void composesEnterKey(ComposedNames& names) { composesPasswordEnter(names, kScreen); }

// The three guards in f10_lap1 exclude one another, which matters because they are separate steps
// and not an if-else chain. With iord_10 set, only the first holds and key2_pos_10 chooses between
// 334, which offers the key, and 335, which doesn't. With only ichar_10 set the clip goes to
// screen 3, and with neither to screen 2. Dropping !iord_10 from the second guard would also move
// the clip when the player is being sent to the drawer.
std::vector<std::pair<std::string, Script>> handlers() {
    std::vector<std::pair<std::string, Script>> rows = {
        {"f10_lap1",
         {
             run("play", {"Click"}),
             guarded("iord_10", run("GoToCo1_fnc", {when("key2_pos_10"), 334, 335, ""})),
             guarded("!iord_10 && ichar_10", runOn("s10_lapmc", "clipGoTo", {3})),
             guarded("!iord_10 && !ichar_10", runOn("s10_lapmc", "clipGoTo", {2})),
         }},
    };
    // Adds the handlers for the letter keys after the wake handler. The string passed here must
    // match the f10_changetext action in device(), as that is what the keys run. The non-const
    // reference lets each row be moved out, which is sound as long as passwordKeyHandlers returns
    // a fresh collection and not a shared one.
    for (auto& key : passwordKeyHandlers(kScreen, "f10_changetext")) rows.push_back(std::move(key));
    return rows;
}

// Covers screens 1 and 2 only; screen 3 of the same clip comes from arrows::device(), so both
// devices must be listed in the room's table for the laptop to be complete.
RoomDevice device() {
    return {
        .name = "laptop",
        .actions =
            {
                {"f10_changetext", stepLetter, "", {composesPasswordKey, true}},
                {"f10_enterp", enter, "", {composesEnterKey}},
            },
        .handlers = handlers(),
        .clipFrames =
            {
                {"s10_lapmc", 1, {tap("s10_lap1", "f10_lap1")}},
                {"s10_lapmc", 2, passwordScreenScript(kScreen)},
            },
        .solution = passwordSolution(kScreen),
    };
}

}  // namespace laptop

// The laptop's last screen: four arrows to tap in order, with sounds, lights and a
// counter of its own; the last one spends the compass and opens the counter's drawer,
// the next view.
namespace arrows {

// length and buttons are both 4 but do different work: buttons sets how many arrows screen() dims
// and makes tappable, and length goes into the solution entry. The compass is used up through
// spentItem, which is why its row in the items table has no spent mark, unlike scissors, card and
// key2.
constexpr SequenceRule kRule{
    .length = 4, .buttons = 4, .spentItem = "compass", .sound = "Beep", .unlit = 0.3, .lit = 0.8};

// All four arrows run this one function, so which arrow was tapped has to come from the call and
// not from an argument in the script.
void press(const Call& call) { pressInOrder(call, kRule); }
// Uses the same kRule as press, so the declared names change along with the rule.
void composesPress(ComposedNames& names) { composesSequenceButton(names, kRule); }

// Produces nine steps for four buttons: one reset, four opacity settings and four taps.
Script screen() {
    // Clears the count whenever the screen opens. If the player leaves after two arrows, the count
    // would otherwise still stand at 2 on return while the loop below has dimmed all the lights
    // again.
    Script steps = {run("setVar", {"ch_10", 0})};
    // Counts from 1 because the objects are named s10_ord1 to s10_ord4; starting from 0 would
    // address an object the table doesn't mention and miss the last arrow.
    for (int k = 1; k <= kRule.buttons; ++k) {
        steps.push_back(runOn("s10_ord" + std::to_string(k), "setOpacity", {kRule.unlit}));
    }
    // Gives every arrow the same action name, which must match the key in device() below.
    for (int k = 1; k <= kRule.buttons; ++k) {
        steps.push_back(tap("s10_ord" + std::to_string(k), "ordBtn_fnc_10"));
    }
    return steps;
}

// ch_10 is declared by the device that uses it, so the room's table needs no puzzleState row for
// it. The clip frame number 3 has to agree with kScreen.unlocked and with the clipGoTo in
// f10_lap1.
RoomDevice device() {
    return {
        .name = "laptop arrows",
        .variables = {{"ch_10", VarType::Unsigned}},
        .actions = {{"ordBtn_fnc_10", press, "", {composesPress, true}}},
        .clipFrames = {{"s10_lapmc", 3, screen()}},
        .solution = sequenceEntry("10", kRule.length),
    };
}

}  // namespace arrows

// The back ranges together cover 316 to 339, each view once, so a new view must be added to
// exactly one of them. back2 alone has a conditional target: leaving the screen at 318 returns to
// 316 while the scissors are still there and to 317 once they are taken. Some returns take several
// steps, as from 334 to 331 by back4 and then to 315 by back1. From 327 to 329 back3 leads to 323,
// the closed closet, even if the player came from the open one.
RoomTable table() {
    // View 333 has an empty script because its taps belong to the clip frames of the two devices.
    // View 334 must directly follow it, since solving the arrows moves on to the next view. The
    // chair row is repeated in 323, 325 and 326 because an open closet is a view of its own, so a
    // change to it belongs in all three. The four colour buttons share one list of six colours,
    // and the four colours checked by s10_enter2 must all be in it.
    return {
        .number = "10",
        .items =
            {
                {.name = "scissors", .slot = 1, .taken = true, .spent = true},
                {.name = "hint", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "compass", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "card", .slot = 4, .taken = true, .spent = true},
                {.name = "key2", .slot = 5, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_10", "icol_10", "ichar_10", "iord_10"},
        .backs =
            {
                {"back1", 315, "316-317,319-326,330-331,336,338-339"},
                {"back2", {when("scissors_pos_10"), 316, 317}, "318"},
                {"back3", 323, "327-329"},
                {"back4", 331, "332-335"},
                {"back5", 336, "337"},
            },
        .devices = {laptop::device(), arrows::device()},
        .clues =
            {
                {"s10_enter1", {onView(332)}},    // the four clocks over the reception
                {"s10_enter2", {inCloseUp(60)}},  // the colour card from the chair
                {"s10_ord1", {inCloseUp(61)}},    // the dots round the compass
            },
        .frames =
            {
                {315,
                 {
                     runOn("s10_mskexit", "setVisible", {when("key2_test_10")}),
                     tap("s10_desk", "GoToCo1_fnc", {when("scissors_pos_10"), 316, 317, ""}),
                     tap("s10_bin", "GoToNo_fnc", {319, ""}),
                     tap("s10_chairs", "GoToNo_fnc", {323, ""}),
                     tap("s10_pics", "GoToNo_fnc", {330, ""}),
                     tap("s10_reception", "GoToNo_fnc", {331, ""}),
                     tap("s10_atm", "GoToNo_fnc", {336, ""}),
                     tap("s10_door", "GoToNo_fnc", {338, ""}),
                 }},
                {316,
                 {
                     tap("s10_screen", "GoToNo_fnc", {318, "Lap1"}),
                     tap("s10_getscissors", "getItem_fnc"),
                 }},
                {317,
                 {
                     tap("s10_screen", "GoToNo_fnc", {318, "Lap1"}),
                 }},
                {318, {}},
                {319,
                 {
                     tap("s10_1box", "openDC_fnc3",
                         {when("icode_10"), when("compass_pos_10"), 320, 321, 322}),
                 }},
                {320,
                 {
                     tap("s10_lock1", "LockBtn_fnc"),
                     tap("s10_lock2", "LockBtn_fnc"),
                     tap("s10_lock3", "LockBtn_fnc"),
                     tap("s10_lock4", "LockBtn_fnc"),
                     tap("s10_enter1", "checkCode_fnc1", {321, "6749", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {321,
                 {
                     tap("s10_xbox", "CloseDC_fnc", {319}),
                     tap("s10_getcompass", "getItem_fnc"),
                 }},
                {322,
                 {
                     tap("s10_xbox", "CloseDC_fnc", {319}),
                 }},
                {323,
                 {
                     runOn("s10_msk1", "setVisible", {when("scissors_test_10")}),
                     tap("s10_1closet", "openDC_fnc3",
                         {when("icol_10"), when("card_pos_10"), 324, 325, 326}),
                     tap("s10_chair", "GoToCo2_fnc",
                         {when("scissors_test_10"), when("hint_pos_10"), 327, 328, 329, ""}),
                 }},
                {324,
                 {
                     runOn("s10_msk1", "setVisible", {when("scissors_test_10")}),
                     tap("s10_col1", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colBlack", "colBlue", "colYellow",
                                "colRed"})}),
                     tap("s10_col2", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colBlack", "colBlue", "colYellow",
                                "colRed"})}),
                     tap("s10_col3", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colBlack", "colBlue", "colYellow",
                                "colRed"})}),
                     tap("s10_col4", "colBtn_fnc1",
                         {list({"colPink", "colGreen", "colBlack", "colBlue", "colYellow",
                                "colRed"})}),
                     tap("s10_enter2", "checkCol_fnc1",
                         {list({"colRed", "colPink", "colGreen", "colBlue"}), "Opencloset", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {325,
                 {
                     runOn("s10_msk1", "setVisible", {when("scissors_test_10")}),
                     tap("s10_chair", "GoToCo2_fnc",
                         {when("scissors_test_10"), when("hint_pos_10"), 327, 328, 329, ""}),
                     tap("s10_xcloset", "CloseDC_fnc", {323}),
                     tap("s10_getcard", "getItem_fnc"),
                 }},
                {326,
                 {
                     runOn("s10_msk1", "setVisible", {when("scissors_test_10")}),
                     tap("s10_chair", "GoToCo2_fnc",
                         {when("scissors_test_10"), when("hint_pos_10"), 327, 328, 329, ""}),
                     tap("s10_xcloset", "CloseDC_fnc", {323}),
                 }},
                {327,
                 {
                     tap("s10_usescissors", "useItem_fnc", {"Blade"}),
                 }},
                {328,
                 {
                     tap("s10_gethint", "getItem_fnc"),
                 }},
                {329, {}},
                {330, {}},
                {331,
                 {
                     tap("s10_clocks", "GoToNo_fnc", {332, ""}),
                     tap("s10_laptop", "GoToNo_fnc", {333, ""}),
                 }},
                {332, {}},
                {333, {}},
                {334,
                 {
                     tap("s10_lap2", "GoToNo_fnc", {333, "Click"}),
                     tap("s10_getkey2", "getItem_fnc"),
                 }},
                {335,
                 {
                     tap("s10_lap2", "GoToNo_fnc", {333, "Click"}),
                 }},
                {336,
                 {
                     tap("s10_usecard", "useItem_fnc", {"Beepreset"}),
                 }},
                {337,
                 {
                     run("play", {"Beepreset"}),
                 }},
                {338,
                 {
                     runOn("s10_mskexit", "setVisible", {when("key2_test_10")}),
                     runOn("s10_mskexitleaf", "setVisible", {when("key2_test_10")}),
                     tap("s10_opendoor", "openDoor_fnc1"),
                 }},
                {339,
                 {
                     tap("s10_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(60, {}),
                closeUpFrame(61, {}),
            },
    };
}

}  // namespace

// The first call builds both devices along with the table; later calls return the same const
// object, so the reference can be kept while the program runs.
const ContentModule& room10() {
    // Being static, this is initialised once even if several threads arrive together, and a build
    // that throws is attempted again on the next call.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
