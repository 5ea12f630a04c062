/*
 * Solves a small room with two devices, a dial and a pair of tiles, and compares the problems the
 * solver reports. Two global switches, jamming and lighting, turn faults on inside the device
 * actions, so the same room serves as the sound case and the faulty ones. The test sets the
 * switches before each solve, because the actions read them whenever the solver taps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actions/composed_names.h"
#include "rooms/room_table.h"
#include "support/fixture.h"
#include "tools/check/solver.h"

// Devices written the way a room writes one, each with a fault of its own for the
// checker's device checks to find: a dial that jams, a key that lights a lamp of the
// room, and tiles where one key turns two.
namespace keyhole {
namespace {

// The dial counts 0 to 3 and round; its check opens at 2. A jamming dial, once past 2,
// stays jammed for good.
bool jamming = false;
// Makes each dial tap also set lamp_06, a flag of the room that the dial does not declare.
bool lighting = false;

// An empty text counts as 0, and the dial goes 0, 1, 2, 3 and back to 0. With jamming on, reaching
// 3 sets is1_06, and nothing here sets it back. As the dial declares that variable as its own, the
// jam is not reported as a change to the room.
void turnDial(const Call& call) {
    Stage& stage = call.stage();
    std::string& text = stage.object(call.find("locktxt1_06")).text;
    text = std::to_string((std::stoi(text.empty() ? "0" : text) + 1) % 4);
    if (jamming && text == "3") stage.setVar("is1_06", 1);
    if (lighting) stage.setVar("lamp_06", true);
}

// The flag is set when the text is 2 and the dial has not jammed. A jammed dial can still be
// turned to 2, but trying it then does nothing.
void tryDial(const Call& call) {
    Stage& stage = call.stage();
    if (stage.object(call.find("locktxt1_06")).text == "2" && !stage.flag("is1_06")) {
        stage.setVar("icode_06", true);
    }
}

// Two tiles, scrambled on entry; the picture is whole when both stand at 0. The second
// tile's key turns the first one too.
void scramble(const Call& call) {
    // Each tile gets a quarter turn of its own: a random value of 0.6 gives 2.4, floored to 2, so
    // 180 degrees.
    for (const char* tile : {"s06_jig1", "s06_jig2"}) {
        call.stage()
            .object(call.find(tile))
            .setRotation(90 * std::floor(call.stage().random() * 4));
    }
}

void turnTile(const Call& call) {
    Stage& stage = call.stage();
    ObjectState& tile = stage.object(call.self());
    tile.setRotation(tile.rotation + 90);
    // The jamming switch also spoils the tiles: a tap on the second one turns both, while the
    // first still turns alone.
    if (stage.placement(call.self()).name == "s06_jig2" && jamming) {
        ObjectState& first = stage.object(call.find("s06_jig1"));
        first.setRotation(first.rotation + 90);
    }
    // The picture is tested after each turn, so no separate check button is needed. Comparing with
    // 0 relies on setRotation bringing a full turn, 270 plus 90, back to 0.
    if (stage.object(call.find("s06_jig1")).rotation == 0 &&
        stage.object(call.find("s06_jig2")).rotation == 0) {
        stage.setVar("ijig_06", true);
    }
}

// The piece says that tapping s06_up changes locktxt1_06, which must read 2. The cycle of 4 has to
// match the modulus in turnDial, and the solved flag is the one tryDial sets.
RoomDevice dial() {
    return {.name = "dial",
            .variables = {{"is1_06", VarType::Unsigned}},
            .actions = {{"f06_turn", turnDial, "", {composesNone}},
                        {"f06_try", tryDial, "", {composesNone}}},
            .solution = PuzzleEntry{.pieces = {{"s06_up", "locktxt1_06", "2"}},
                                    .cycle = 4,
                                    .check = "s06_ok",
                                    .solvedFlag = "icode_06",
                                    .solution = "2"}};
}

// Here the key and the object read are the same tile, and the angle is what counts. No check
// object is named, as the last right turn solves it.
RoomDevice tiles() {
    return {.name = "tiles",
            .actions = {{"f06_scramble", scramble, "", {composesNone}},
                        {"f06_tile", turnTile, "", {composesNone}}},
            .solution = PuzzleEntry{
                .reading = PuzzleEntry::Reading::Angle,
                .pieces = {{"s06_jig1", "s06_jig1", "0"}, {"s06_jig2", "s06_jig2", "0"}},
                .cycle = 4,
                .solvedFlag = "ijig_06",
                .solution = "0, 0"}};
}

// Frame 20 is the room's view, 21 the dial, 22 the tiles and 23 the way out. The back button
// stands on 21 to 23.
const std::string kAssets = R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
)" + test::inventoryBar(30) +
                            R"(object s06_panel button on=20 at=100,100,100,100 layer=10
object s06_puzzle button on=20 at=300,100,100,100 layer=10
object s06_door button on=20 at=500,100,100,100 layer=10
object s06_back1 button on=21-23 at=0,500,100,80 layer=10
object s06_up button on=21 at=100,100,100,100 layer=10
object locktxt1_06 text on=21 at=100,220,100,60 text=0 tappable=false
object s06_ok button on=21 at=300,100,100,100 layer=10
object s06_jig1 button on=22 at=100,100,100,100 layer=10
object s06_jig2 button on=22 at=300,100,100,100 layer=10
object s06_endlevel button on=23 at=500,100,100,100 layer=10
)";

// The room is built anew on each call and its module kept, held by pointer so that its address
// stays the same as the vector grows. The door opens frame 23 once both devices are solved, so the
// level cannot be finished without them.
check::LevelSolution solve() {
    static std::vector<std::unique_ptr<ContentModule>> rooms;  // the content points into them
    RoomTable table{
        .number = "06",
        .solvedFlags = {"icode_06", "ijig_06"},
        .otherFlags = {"lamp_06"},
        .backs = {{"back1", 20, "21-23"}},
        .devices = {dial(), tiles()},
        .clues = {{"s06_ok", {onView(20)}}, {"s06_jig1", {onView(20)}}},
        .frames =
            {
                {20,
                 {tap("s06_panel", "GoToNo_fnc", {21, ""}),
                  tap("s06_puzzle", "GoToNo_fnc", {22, ""}),
                  tap("s06_door", "GoToCo1_fnc", {when("icode_06 && ijig_06"), 20, 23, ""})}},
                {21, {tap("s06_up", "f06_turn"), tap("s06_ok", "f06_try")}},
                {22,
                 {run("f06_scramble"), tap("s06_jig1", "f06_tile"), tap("s06_jig2", "f06_tile")}},
                {23, {tap("s06_endlevel", "GoToNo_fnc", {25, ""})}},
            },
    };
    rooms.push_back(std::make_unique<ContentModule>(makeRoomModule(table)));
    auto modules = test::genericModules();
    modules.push_back(rooms.back().get());
    return check::solveLevel(test::buildFixture(kAssets, modules), {"06", 20, 23});
}

TEST(DeviceChecks, FindWhatADeviceLetsGoWrong) {
    struct Case {
        const char* name;
        bool jams;
        bool lights;
        std::vector<std::string> problems;
    };
    // In the second case three taps take the dial through 1 and 2 to 3, where it jams, which is
    // the sequence the finding names. In the third the first tap already lights the lamp, hence
    // "after no key". The lamp is in the room's otherFlags and not among the dial's variables.
    const Case cases[] = {
        {"devices that recover", false, false, {}},
        {"a dial that jams, and tiles turned two at a time",
         true,
         false,
         {"the device entered at s06_ok: after s06_up, s06_up, s06_up its solution can no "
          "longer be entered, and coming back does not start it afresh",
          "the device entered at s06_jig1: its tile s06_jig2 does not turn by itself through "
          "all four quarter turns, so some scrambles cannot be solved"}},
        {"a dial that lights the room's lamp",
         false,
         true,
         {"the device entered at s06_ok: its key s06_up, tapped after no key, changes lamp_06, "
          "which is not the device's own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jamming = c.jams;
        lighting = c.lights;
        const check::LevelSolution level = solve();
        EXPECT_EQ(level.problems, c.problems);
        EXPECT_EQ(level.softLocks, 0u);  // entered in one move, the devices always open
        EXPECT_GT(level.shortestTaps, 0);
    }
    // The switches are globals, so they are turned off again for whatever runs later in the same
    // process.
    jamming = lighting = false;
}

}  // namespace
}  // namespace keyhole
