#include <gtest/gtest.h>

#include <functional>

#include "rooms/rooms.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "shell/game_content.h"
#include "tools/check/reference.h"
#include "tools/check/solver.h"

namespace keyhole::check {
namespace {

void addSteps(ContentModule& room, int frame, const Script& steps) {
    for (FrameScript& script : room.frames) {
        if (script.frame == frame)
            script.steps.insert(script.steps.end(), steps.begin(), steps.end());
    }
}

void addToHandler(ContentModule& room, const std::string& handler, const Step& step) {
    for (auto& [name, steps] : room.handlers) {
        if (name == handler) steps.push_back(step);
    }
}

const Step kLoseTheDoorKey = runOn("s02_key2", "setVisible", {when("false")});

// The shipped game with room 02 replaced by a copy that has the fault planted.
std::shared_ptr<const Content> gameWith(const std::function<void(ContentModule&)>& plant) {
    static const AssetLoadResult assets = loadAssetPackage(KEYHOLE_TEST_ASSETS);
    EXPECT_TRUE(assets.errors.empty());
    ContentModule copy = room02();
    plant(copy);
    std::vector<const ContentModule*> modules;
    for (const ContentModule* module : gameModules()) {
        modules.push_back(module == &room02() ? &copy : module);
    }
    BuildResult built = buildContent(assets.package, modules);
    for (const std::string& error : built.errors) ADD_FAILURE() << error;
    return built.content;
}

struct PlantedFault {
    const char* name;
    std::function<void(ContentModule&)> plant;
    const char* firstExample;  // what the first soft-locked state's moves end with
    bool onlyUnfair = false;   // the level can still be finished, but not by fair play
};

// Each fault leaves room 02 finishable but lets some play lose what the exit needs, or the
// clue a player needs: both searches find states from which the exit cannot be reached
// (with the clues a player can still see), and show how to get there.
TEST(PlantedFaults, AreFoundInACopyOfRoom02ByBothSearches) {
    const PlantedFault faults[] = {
        {"a combine that uses up the door key",
         [](ContentModule& room) { addToHandler(room, "f02_usesd2", kLoseTheDoorKey); },
         "tap s02_usesd2"},
        {"a view tap that uses it up",
         [](ContentModule& room) {
             room.handlers.push_back({"f02_losekey", {kLoseTheDoorKey}});
             addSteps(room, 75, {tap("s02_book2", "f02_losekey")});
         },
         "tap s02_book2"},
        {"a move that hides every icon",
         [](ContentModule& room) { addSteps(room, 84, {tap("s02_xsafe", "hideObj_fnc")}); },
         "tap s02_xsafe"},
        // As in the rooms whose back button hands an item back: the door's view holds the
        // key up to the lock the first time, and its back button gives it back; leaving by
        // the menu button skips that, and the key is lost.
        {"the door key given back by the back button only",
         [](ContentModule& room) {
             for (const char* flag : {"held_02", "keyout_02"}) {
                 room.variables.push_back({flag, VarType::Bool, VarGroup::RoomFlag});
             }
             const char* first = "key2_pos_02 && !key2_test_02 && !held_02";
             addSteps(room, 85,
                      {guarded(first, runOn("s02_key2", "setVisible", {when("false")})),
                       guarded(first, run("setVar", {"keyout_02", when("true")})),
                       guarded(first, run("setVar", {"held_02", when("true")}))});
             addSteps(room, 55, {run("setVar", {"keyout_02", when("false")})});
             for (auto& [name, steps] : room.handlers) {
                 if (name != "f02_back1") continue;
                 steps.insert(steps.begin(), {guarded("keyout_02", run("showIcon", {"key2"})),
                                              run("setVar", {"keyout_02", when("false")})});
             }
         },
         "tap menu_btn, then resume_btn"},
        {"a clue that can be lost: shutting the empty drawer throws the cube away",
         [](ContentModule& room) {
             room.handlers.push_back(
                 {"f02_losecube", {runOn("s02_cube", "setVisible", {when("false")})}});
             addSteps(room, 80, {tap("s02_xdrwr", "f02_losecube")});
         },
         "tap s02_xdrwr", true},
    };
    const RoomReference& room = *roomByNumber("02");
    for (const PlantedFault& fault : faults) {
        const auto content = gameWith(fault.plant);
        ASSERT_TRUE(content);
        for (bool exhaustive : {false, true}) {
            SCOPED_TRACE(std::string(fault.name) + (exhaustive ? ", move by move" : ", from rest"));
            const LevelSolution level = solveLevel(content, room, {.exhaustive = exhaustive});
            EXPECT_TRUE(level.complete);
            EXPECT_EQ(level.exhaustive, exhaustive) << level.moveByMove;
            EXPECT_EQ(level.shortestTaps, 17);
            EXPECT_EQ(level.softLocks > 0, !fault.onlyUnfair);
            EXPECT_GT(level.unfairStates + level.softLocks, 0u);
            const std::string& example =
                fault.onlyUnfair ? level.unfairExample : level.softLockExample;
            EXPECT_NE(example.find(fault.firstExample), std::string::npos) << example;
        }
    }
}

}  // namespace
}  // namespace keyhole::check
