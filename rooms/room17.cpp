/*
 * Holds a room's data together with two puzzles that need code of their own, the arrow lock and
 * the screen jigsaw. Each puzzle is packed as a RoomDevice with its actions, the names those
 * actions use and its solution, and table() plugs both in beside the frames. The frames call the
 * devices by action name, and the devices report back through the solved flags iord_17 and
 * ijig_17, which choose the next frames. The arrow lock is driven by one table: tapping follows
 * it, and the published solution is worked out from it, so the two cannot drift apart.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/jigsaw.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "runtime/stage.h"

// The games garage: a tennis corner, an exercise bike with a screen, a parked car, a
// billiard table with a cue rack, a bag of balls, a box and a picture over a safe, and the
// exit door with a dart board beside it. A knife is put together to cut the bag open for
// the car key; the car's player shows the box's code, the bike's picture, put together,
// the safe's arrows; a dart, thrown, opens the board with the door key behind it.
namespace keyhole {

namespace {

// Used to compose the names of flags and tiles. The frames below spell names such as ch_17 and
// iord_17 out in full, so a change here does not reach them.
constexpr std::string_view kRoom = "17";

// The safe's lock: four arrows over a progress of its own, "" to "f". Each arrow lights
// alone and moves the progress on by its table; the last right arrow opens the safe.
namespace arrows {

// The values serve as indexes into Row::after, kButtons and kArrowNames; reordering them means
// reordering all three and the columns of kTable.
enum Arrow : std::uint8_t { kUp, kRight, kDown, kLeft };

// Holds "" or a letter from "a" to "f". kOpens is never stored, because press returns before
// writing it.
constexpr std::string_view kProgress = "ch_17";
constexpr double kLit = 0.8;
// The arrows' buttons, in the order of Arrow.
constexpr std::array<std::string_view, 4> kButtons = {"s17_ordu", "s17_ordr", "s17_ordd",
                                                      "s17_ordl"};
// Wording for the solution entry; taps do not depend on it.
constexpr std::array<std::string_view, 4> kArrowNames = {"up", "right", "down", "left"};
// Where each arrow leads from each progress: a wrong arrow starts again, from "a" when it
// is the first arrow of the sequence. kOpens marks the arrow that solves it.
constexpr std::string_view kOpens = "open";
// One state of the lock and the four states its arrows lead to.
struct Row {
    std::string_view before;
    std::array<std::string_view, 4> after;  // by Arrow: up, right, down, left
};
// The way through is up, down, up, down, right, left, right: "" to a, b, c, d, e, f and then open.
// Elsewhere, up leads to "a", since it may begin a new attempt, and the other arrows lead to "".
// Only that last arrow counts on a restart: after up, down, up, down, another up gives "a", not
// "c". The empty progress has a row of its own, without which the first up would get nowhere.
constexpr std::array<Row, 7> kTable = {{
    {"", {"a", "", "", ""}},
    {"a", {"a", "", "b", ""}},
    {"b", {"c", "", "", ""}},
    {"c", {"a", "", "d", ""}},
    {"d", {"a", "e", "", ""}},
    {"e", {"a", "", "", "f"}},
    {"f", {"a", kOpens, "", ""}},
}};

// Where the arrow leads from the progress; a progress the table does not know starts
// again.
std::string_view next(std::string_view progress, Arrow arrow) {
    // The result views a literal from the table, not the progress passed in, so it stays valid
    // after the caller's string is gone.
    for (const Row& row : kTable) {
        if (row.before == progress) return row.after[arrow];
    }
    return "";
}

// The arrows that open it from a fresh start, read off the table: from each progress the
// arrow that leads on to a progress not reached yet.
std::vector<Arrow> solution() {
    std::vector<Arrow> taps;
    // Starting with "" among the reached progresses keeps a wrong arrow, which leads back there,
    // from looking like a step forward.
    std::vector<std::string_view> reached = {""};
    // The default view is empty and so equals the fresh progress "". Each pass either adds a new
    // progress to reached or returns, so a table with a loop in it cannot keep this running.
    for (std::string_view at; at != kOpens;) {
        // A starting value only; it is used just when the loop below finds a fresh progress and
        // sets it along with to.
        Arrow found = kUp;
        std::string_view to = at;
        // There is no early exit, so with two fresh targets in a row the later arrow would win. On
        // the path through this table each row has exactly one: at "c", up gives "a", already
        // reached, and down gives "d".
        for (Arrow arrow : {kUp, kRight, kDown, kLeft}) {
            const std::string_view after = next(at, arrow);
            if (std::find(reached.begin(), reached.end(), after) == reached.end()) {
                found = arrow;
                to = after;
            }
        }
        // at is itself in reached, so to can equal it only when no arrow led to anything new.
        if (to == at) return {};  // the table leads nowhere new: no solution
        taps.push_back(found);
        reached.push_back(to);
        at = to;
    }
    return taps;
}

// Serves both as the reset step of the lock's frame and as the first half of lighting an arrow. A
// button that named does not find is passed over.
void darken(const Call& call) {
    for (std::string_view button : kButtons) {
        if (ObjectState* shown = named(call, button)) shown->setOpacity(0);
    }
}

// Shared by the four arrow actions: lights the tapped arrow, looks up where it leads and either
// stores the new progress or solves the lock.
void press(const Call& call, Arrow arrow) {
    Stage& stage = call.stage();
    stage.play("Tick");
    // This must come before the lighting below, or the tapped arrow would be darkened again along
    // with the previous one.
    darken(call);
    if (ObjectState* lit = named(call, kButtons[arrow])) lit->setOpacity(kLit);
    // Takes a copy. std::get throws if the variable holds another type, which is why the device
    // declares it as a String and frame 523 resets it to a string.
    const std::string progress = std::get<std::string>(stage.var(kProgress));
    const std::string_view after = next(progress, arrow);
    // Reached from "f" by right alone. The progress stays at "f" on this path; frame 523 clears it
    // whenever the lock is shown again.
    if (after == kOpens) {
        stage.play("Beepreset");
        solve(call, {.kind = "ord", .sound = "Opensafe", .clearsSelection = false});
        return;
    }
    // A wrong arrow is stored the same way as a right one, as "" or "a", so the player gets no
    // sign of the mistake beyond the lit arrow.
    stage.setVar(kProgress, std::string(after));
}

// An action receives only the Call, so each arrow needs a function that supplies its direction.
void pressUp(const Call& call) { press(call, kUp); }
void pressRight(const Call& call) { press(call, kRight); }
void pressDown(const Call& call) { press(call, kDown); }
void pressLeft(const Call& call) { press(call, kLeft); }

// Lists the object names darken looks up from kButtons.
void composesDarkening(ComposedNames& names) {
    for (std::string_view button : kButtons) names.object(std::string(button));
}

// Mirrors press: the variable, both sounds and the solving that it does by name. Anything added
// there by name belongs here as well. The step of +1 fits the frames, where 523 is the lock and
// 524 the open safe.
void composesArrow(ComposedNames& names) {
    composesDarkening(names);
    names.variable(std::string(kProgress));
    names.solvedWith("ord", "Opensafe", "");
    names.sound("Tick");
    names.sound("Beepreset");
    names.step(+1);
}

// Turns the derived taps into the solution entry: seven pieces and the text "up, down, up, down,
// right, left, right". A button can appear more than once, as up does, because the pieces are taps
// in order and not distinct objects.
PuzzleEntry entry() {
    PuzzleEntry entry{.way = PuzzleEntry::Way::InOrder, .solvedFlag = names::solved("ord", kRoom)};
    for (Arrow arrow : solution()) {
        entry.pieces.push_back({std::string(kButtons[arrow]), {}, std::string(kArrowNames[arrow])});
        // The separator is added only when some text is already there, so there is no leading
        // comma.
        entry.solution += (entry.solution.empty() ? "" : ", ") + std::string(kArrowNames[arrow]);
    }
    return entry;
}

// Declares ch_17 here, which is why the room's table has no puzzleState for it. The action names
// are the ones frame 523 binds to the four buttons and runs as its reset.
RoomDevice device() {
    return {
        .name = "arrow lock",
        .variables = {{std::string(kProgress), VarType::String}},
        .actions =
            {
                {"f17_oreset", darken, "", {composesDarkening}},
                {"f17_up", pressUp, "", {composesArrow, true}},
                {"f17_right", pressRight, "", {composesArrow, true}},
                {"f17_down", pressDown, "", {composesArrow, true}},
                {"f17_left", pressLeft, "", {composesArrow, true}},
            },
        .solution = entry(),
    };
}

}  // namespace arrows

// The bike's screen: its picture in twenty-four tiles, scrambled afresh each time the
// board is shown, turned a quarter turn at each tap; whole, it leaves the board for the
// picture, the next view.
namespace board {

// The one source of the tile count for turning, scrambling, naming and the solution.
constexpr TileBoard kBoard{.tiles = 24, .turnSound = "Beep"};

// Adapts turnTile to the form of an action, adding the board that the Call does not carry.
void turnScreenTile(const Call& call) { turnTile(call, kNoObject, kBoard); }

// Names what a tile tap may touch: the tiles, the solved flag, the sounds and the move from 507 to
// 508.
void composesTileTurn(ComposedNames& names) {
    names.pieces("jig", static_cast<std::size_t>(kBoard.tiles));
    names.variable(names::solved("jig", kRoom));
    names.sound(std::string(kBoard.turnSound));
    names.sound("Beepreset");
    names.step(+1);
}

// Gives 25 steps: one that scrambles, then a tap for each of the tiles.
Script scramble() {
    Script steps = {run("randJig_fnc", {kBoard.tiles, std::string(kRoom)})};
    // Tiles count from 1 to 24, hence the inclusive bound.
    for (int k = 1; k <= kBoard.tiles; ++k) {
        steps.push_back(tap(names::piece(kRoom, "jig", k), "f17_jig"));
    }
    return steps;
}

// Attaches the script to frame 1 of the clip s17_jigmc, so no room frame has to start the board;
// 507 itself is empty.
RoomDevice device() {
    return {
        .name = "screen jigsaw",
        .actions = {{"f17_jig", turnScreenTile, "", {composesTileTurn, true}}},
        .clipFrames = {{"s17_jigmc", 1, scramble()}},
        .solution = uprightEntry(kRoom, kBoard),
    };
}

}  // namespace board

// Slots are shared where items cannot meet: knife1 goes into the knife before the bag can be cut
// for key1, so both use slot 2. The finished knife and dart take the slot of their second part and
// are not marked taken, as they are made in close-up. The bag passes through 518 to be cut, 519
// with key1 and 520 empty. back2 picks 504 or 505 by cd_pos_17, so leaving the screen does not
// show a disc already taken.
RoomTable table() {
    return {
        .number = "17",
        .items =
            {
                {.name = "cd", .slot = 1, .taken = true, .spent = true},
                {.name = "key1", .slot = 2, .taken = true, .spent = true},
                {.name = "knife1", .slot = 2, .taken = true},
                {.name = "knife2", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "knife", .slot = 3, .spent = true},
                {.name = "dart1", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "dart", .slot = 4, .spent = true},
                {.name = "dart2", .slot = 5, .taken = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_17", "iord_17", "ijig_17"},
        .backs =
            {
                {"back1", 500, "501-505,509-515,526-530"},
                {"back2", {when("cd_pos_17"), 504, 505}, "506-508"},
                {"back3", 512, "516-525"},
            },
        .devices = {arrows::device(), board::device()},
        .clues =
            {
                {"s17_jig1", {onView(507)}},  // the picture on its own tiles
                {"s17_ordu", {onView(508)}},  // the bike's picture, whole: the route's arrows
            },
        .handlers =
            {
                {"f17_useknife1", {run("combineItems", {"knife1", "knife2", "knife", "Blade"})}},
                {"f17_usedart2", {run("combineItems", {"dart2", "dart1", "dart", "Tick"})}},
            },
        .frames =
            {
                {500,
                 {
                     runOn("s17_mskexit", "setVisible", {when("key2_test_17")}),
                     tap("s17_tennis", "GoToNo_fnc", {501, ""}),
                     tap("s17_bike", "GoToCo1_fnc", {when("cd_pos_17"), 504, 505, ""}),
                     tap("s17_car", "GoToCo1_fnc", {when("key1_test_17"), 509, 510, ""}),
                     tap("s17_billiard", "GoToNo_fnc", {512, ""}),
                     tap("s17_door", "GoToCo1_fnc", {when("dart_test_17"), 528, 529, ""}),
                 }},
                {501,
                 {
                     tap("s17_tennis1", "GoToCo1_fnc", {when("knife1_pos_17"), 502, 503, "Move1"}),
                 }},
                {502,
                 {
                     tap("s17_getknife1", "getItem_fnc"),
                 }},
                {503,
                 {
                     tap("s17_tennis2", "GoToNo_fnc", {501, "Click"}),
                 }},
                {504,
                 {
                     tap("s17_getcd", "getItem_fnc"),
                     tap("s17_screen1", "GoToNo_fnc", {506, ""}),
                 }},
                {505,
                 {
                     tap("s17_screen1", "GoToNo_fnc", {506, ""}),
                 }},
                {506,
                 {
                     tap("s17_screenb", "GoToCo1_fnc", {when("ijig_17"), 507, 508, "Lap1"}),
                 }},
                {507, {}},
                {508,
                 {
                     tap("s17_screen2", "GoToNo_fnc", {506, "Click"}),
                 }},
                {509,
                 {
                     tap("s17_usekey1", "useItem_fnc", {"Tick"}),
                 }},
                {510,
                 {
                     tap("s17_usecd", "useItem_fnc", {"Lap1"}),
                 }},
                {511,
                 {
                     tap("s17_screenc", "GoToNo_fnc", {510, "Click"}),
                 }},
                {512,
                 {
                     tap("s17_rack", "GoToCo1_fnc", {when("knife2_pos_17"), 516, 517, ""}),
                     tap("s17_balls", "GoToCo2_fnc",
                         {when("knife_test_17"), when("key1_pos_17"), 518, 519, 520, ""}),
                     tap("s17_pic", "GoToNo_fnc", {521, ""}),
                     tap("s17_1box", "openDC_fnc3",
                         {when("icode_17"), when("dart1_pos_17"), 513, 514, 515}),
                 }},
                {513,
                 {
                     tap("s17_lock1", "LockBtn_fnc"),
                     tap("s17_lock2", "LockBtn_fnc"),
                     tap("s17_lock3", "LockBtn_fnc"),
                     tap("s17_lock4", "LockBtn_fnc"),
                     tap("s17_enter1", "checkCode_fnc1", {514, "2751", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {514,
                 {
                     tap("s17_rack", "GoToCo1_fnc", {when("knife2_pos_17"), 516, 517, ""}),
                     tap("s17_balls", "GoToCo2_fnc",
                         {when("knife_test_17"), when("key1_pos_17"), 518, 519, 520, ""}),
                     tap("s17_pic", "GoToNo_fnc", {521, ""}),
                     tap("s17_getdart1", "getItem_fnc"),
                 }},
                {515,
                 {
                     tap("s17_rack", "GoToCo1_fnc", {when("knife2_pos_17"), 516, 517, ""}),
                     tap("s17_balls", "GoToCo2_fnc",
                         {when("knife_test_17"), when("key1_pos_17"), 518, 519, 520, ""}),
                     tap("s17_pic", "GoToNo_fnc", {521, ""}),
                     tap("s17_xbox", "CloseDC_fnc", {512}),
                 }},
                {516,
                 {
                     tap("s17_getknife2", "getItem_fnc"),
                     tap("s17_pic", "GoToNo_fnc", {521, ""}),
                 }},
                {517,
                 {
                     tap("s17_pic", "GoToNo_fnc", {521, ""}),
                 }},
                {518,
                 {
                     tap("s17_useknife", "useItem_fnc", {"Blade"}),
                 }},
                {519,
                 {
                     tap("s17_getkey1", "getItem_fnc"),
                 }},
                {520, {}},
                {521,
                 {
                     tap("s17_pic1", "GoToNo_fnc", {522, "Move1"}),
                 }},
                {522,
                 {
                     tap("s17_pic2", "GoToNo_fnc", {521, "Closebox"}),
                     tap("s17_1safe", "openDC_fnc3",
                         {when("iord_17"), when("dart2_pos_17"), 523, 524, 525}),
                 }},
                {523,
                 {
                     run("setVar", {"ch_17", ""}),
                     run("f17_oreset"),
                     tap("s17_ordu", "f17_up"),
                     tap("s17_ordr", "f17_right"),
                     tap("s17_ordd", "f17_down"),
                     tap("s17_ordl", "f17_left"),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {524,
                 {
                     tap("s17_pic2", "GoToNo_fnc", {521, "Closebox"}),
                     tap("s17_xsafe", "CloseDC_fnc", {522}),
                     tap("s17_getdart2", "getItem_fnc"),
                 }},
                {525,
                 {
                     tap("s17_pic2", "GoToNo_fnc", {521, "Closebox"}),
                     tap("s17_xsafe", "CloseDC_fnc", {522}),
                 }},
                {526,
                 {
                     tap("s17_darts2", "GoToNo_fnc", {529, "Closebox"}),
                     tap("s17_getkey2", "getItem_fnc"),
                 }},
                {527,
                 {
                     tap("s17_darts2", "GoToNo_fnc", {529, "Closebox"}),
                 }},
                {528,
                 {
                     tap("s17_usedart", "useItem_fnc", {"Click"}),
                 }},
                {529,
                 {
                     runOn("s17_mskexit", "setVisible", {when("key2_test_17")}),
                     runOn("s17_mskexitleaf", "setVisible", {when("key2_test_17")}),
                     tap("s17_opendoor", "openDoor_fnc1"),
                     tap("s17_darts1", "GoToCo1_fnc",
                         {when("key2_pos_17"), 526, 527, "Opencloset"}),
                 }},
                {530,
                 {
                     tap("s17_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(81, {tap("s17_useknife1", "f17_useknife1")}),
                closeUpFrame(82, {}),
                closeUpFrame(83, {tap("s17_usedart2", "f17_usedart2")}),
                closeUpFrame(84, {}),
            },
    };
}

}  // namespace

const ContentModule& room17() {
    // Building the table also builds both devices, so solution() is worked out once, during the
    // first call.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
