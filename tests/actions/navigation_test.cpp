/*
 * Builds a small stage whose frame 2 holds one hotspot, binds that hotspot to a navigation step,
 * taps it and compares the resulting frame and sounds with a table. Each case gets its own
 * recorder and stage, while the room module is one static object refilled for every case. The
 * flags are set once the stage stands on frame 2, and the recorder is emptied just before the tap,
 * so the sounds compared are the tap's alone.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace keyhole {
namespace {

// A room of ten views; frame 2 holds one hotspot per navigation action.
const char* kAssets = R"(
stage frames=10
object examine_mc clip on=1-10 at=0,0,10,10 frames=3 visible=false layer=50
object s99_nav button on=2 at=0,0,100,100
)";

// One row of the table. A row whose frame is 2 expects the tap to leave the stage where it stands,
// and an empty sounds list expects silence.
struct NavCase {
    const char* name;
    Step binding;
    std::vector<const char*> flags;  // set before the tap
    int frame;                       // where the tap leads
    std::vector<std::string> sounds;
};

// Refills one static module and returns a reference to it, so its address stays valid in a module
// list after the call. A second call changes what earlier pointers see, so finish with one binding
// before asking for the next.
const ContentModule& roomModule(const Step& binding) {
    static ContentModule module;
    module = ContentModule{
        .name = "room 99",
        .variables = {{"a_pos_99", VarType::Bool, VarGroup::RoomFlag},
                      {"b_pos_99", VarType::Bool, VarGroup::RoomFlag},
                      {"c_pos_99", VarType::Bool, VarGroup::RoomFlag}},
        .sounds = {{"Move1", "sndmove1"}, {"Lock", "sndlock"}, {"Click", "sndclick"}},
        .frames = {{2, {binding}}},
    };
    return module;
}

// Keeps the events that begin with "sound " and cuts off those six characters, so "sound Lock"
// becomes "Lock". Order and repeats are kept.
std::vector<std::string> soundsOf(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const std::string& e : events) {
        if (e.rfind("sound ", 0) == 0) out.push_back(e.substr(6));
    }
    return out;
}

// Steps list their conditions first, then the target frames, then the sounds. With targets 4, 5
// and 6, GoToCo2 goes to 4 with no flag, 5 with A and 6 with both, and B alone still gives 4. In
// GoToCo3 the later flag wins, and its first sound belongs to the row without flags.
TEST(Navigation, EachActionPlaysItsSoundThenMovesWhereItsFlagsSay) {
    const NavCase cases[] = {
        {"GoToNo", tap("s99_nav", "GoToNo_fnc", {7, "Move1"}), {}, 7, {"Move1"}},
        {"GoToNo silent", tap("s99_nav", "GoToNo_fnc", {7, ""}), {}, 7, {}},
        {"GoToCo0 clear",
         tap("s99_nav", "GoToCo0_fnc8", {when("a_pos_99"), 6, "Lock"}),
         {},
         6,
         {"Lock"}},
        {"GoToCo0 set stays",
         tap("s99_nav", "GoToCo0_fnc8", {when("a_pos_99"), 6, "Lock"}),
         {"a_pos_99"},
         2,
         {"Lock"}},
        {"GoToCo1 clear", tap("s99_nav", "GoToCo1_fnc", {when("a_pos_99"), 4, 5, ""}), {}, 4, {}},
        {"GoToCo1 set",
         tap("s99_nav", "GoToCo1_fnc", {when("a_pos_99"), 4, 5, ""}),
         {"a_pos_99"},
         5,
         {}},
        {"GoToCo2 none",
         tap("s99_nav", "GoToCo2_fnc", {when("a_pos_99"), when("b_pos_99"), 4, 5, 6, "Click"}),
         {},
         4,
         {"Click"}},
        {"GoToCo2 B alone does not count",
         tap("s99_nav", "GoToCo2_fnc", {when("a_pos_99"), when("b_pos_99"), 4, 5, 6, "Click"}),
         {"b_pos_99"},
         4,
         {"Click"}},
        {"GoToCo2 A",
         tap("s99_nav", "GoToCo2_fnc", {when("a_pos_99"), when("b_pos_99"), 4, 5, 6, "Click"}),
         {"a_pos_99"},
         5,
         {"Click"}},
        {"GoToCo2 both",
         tap("s99_nav", "GoToCo2_fnc", {when("a_pos_99"), when("b_pos_99"), 4, 5, 6, "Click"}),
         {"a_pos_99", "b_pos_99"},
         6,
         {"Click"}},
        {"GoToCo3 none",
         tap("s99_nav", "GoToCo3_fnc",
             {when("a_pos_99"), when("b_pos_99"), when("c_pos_99"), 3, 4, 5, 6, "Lock", "Click"}),
         {},
         3,
         {"Lock"}},
        {"GoToCo3 A and B: B wins",
         tap("s99_nav", "GoToCo3_fnc",
             {when("a_pos_99"), when("b_pos_99"), when("c_pos_99"), 3, 4, 5, 6, "Lock", "Click"}),
         {"a_pos_99", "b_pos_99"},
         5,
         {"Click"}},
        {"GoToCo3 all: C wins",
         tap("s99_nav", "GoToCo3_fnc",
             {when("a_pos_99"), when("b_pos_99"), when("c_pos_99"), 3, 4, 5, 6, "Lock", "Click"}),
         {"a_pos_99", "b_pos_99", "c_pos_99"},
         6,
         {"Click"}},
        {"expression",
         tap("s99_nav", "GoToCo1_fnc", {when("!a_pos_99 && b_pos_99"), 4, 5, ""}),
         {"b_pos_99"},
         5,
         {}},
    };
    for (const NavCase& c : cases) {
        auto modules = test::genericModules();
        modules.push_back(&roomModule(c.binding));
        test::Recorder recorder;
        Stage stage(test::buildFixture(kAssets, modules), recorder.services(), 1);
        stage.launch();
        stage.goToFrame(2);
        for (const char* flag : c.flags) stage.setVar(flag, true);  // after entry: read at the tap
        // Drops what launching and entering frame 2 recorded, which would otherwise be counted
        // among the tap's sounds.
        recorder.take();
        stage.tapAt(50, 50);
        EXPECT_EQ(stage.frame(), c.frame) << c.name;
        EXPECT_EQ(soundsOf(recorder.take()), c.sounds) << c.name;
        EXPECT_TRUE(recorder.defects.empty()) << c.name;
    }
}

// The step carries no target frame; tapped on frame 2, it must lead to frame 1.
TEST(Navigation, ThePanelsCloseButtonGoesBackOneFrame) {
    auto modules = test::genericModules();
    modules.push_back(&roomModule(tap("s99_nav", "closeBtn_fnc1")));
    test::Recorder recorder;
    Stage stage(test::buildFixture(kAssets, modules), recorder.services(), 1);
    stage.launch();
    stage.goToFrame(2);
    stage.tapAt(50, 50);
    EXPECT_EQ(stage.frame(), 1);
}

}  // namespace
}  // namespace keyhole
