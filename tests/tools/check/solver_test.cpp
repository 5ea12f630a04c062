#include "tools/check/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "actions/close_up.h"
#include "support/fixture.h"
#include "tools/check/coverage_checks.h"

namespace keyhole::check {
namespace {

// A room of four views on frames 20 to 23: a shelf with the key, a locked door, the
// open door with the exit. Each case adds one step to see the solver catch a fault.
const std::string kAssets = std::string(R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
)") + test::inventoryBar(30) +
                            R"(object s01_shelf button on=20 at=100,100,100,100 layer=10
object s01_door button on=20 at=300,100,100,100 layer=10
object s01_getkey button on=21 at=100,100,100,100 layer=10
object s01_smash button on=21 at=300,100,100,100 layer=10
object s01_cover button on=21 at=0,0,1280,600 layer=20 visible=false
object s01_back button on=21-22 at=0,500,100,80 layer=10
object s01_lost button on=22 at=300,100,100,100 layer=10
object s01_endlevel button on=23 at=300,100,100,100 layer=10
)";

const RoomReference kRoom{"01", 20, 23};

ContentModule roomModule(std::vector<FrameScript> extra, std::string doorFlag = "key_pos_01") {
    ContentModule module{
        .name = "room 01",
        .variables = {{"key_pos_01", VarType::Bool, VarGroup::RoomFlag},
                      {"broken_01", VarType::Bool, VarGroup::RoomFlag},
                      {"a_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"b_foc_01", VarType::Bool, VarGroup::RoomFlag}},
        .frames =
            {
                {20,
                 {tap("s01_shelf", "GoToNo_fnc", {21, ""}),
                  tap("s01_door", "GoToCo1_fnc", {when(doorFlag), 22, 23, ""})}},
                {21,
                 {tap("s01_getkey", "setVar", {"key_pos_01", when("true")}),
                  tap("s01_back", "GoToNo_fnc", {20, ""})}},
                {22, {tap("s01_back", "GoToNo_fnc", {20, ""})}},
                {23, {tap("s01_endlevel", "GoToNo_fnc", {26, ""})}},
            },
    };
    for (FrameScript& frame : extra) {
        for (FrameScript& own : module.frames) {
            if (own.frame == frame.frame)
                own.steps.insert(own.steps.end(), frame.steps.begin(), frame.steps.end());
        }
    }
    return module;
}

// Each case runs with both searches: from rest, and move by move.
constexpr bool kSearches[] = {false, true};

const char* searchName(bool exhaustive) { return exhaustive ? "move by move" : "from rest"; }

LevelSolution solve(const ContentModule& room, bool exhaustive = false) {
    auto modules = test::genericModules();
    modules.push_back(&room);
    return solveLevel(test::buildFixture(kAssets, modules), kRoom, {.exhaustive = exhaustive});
}

TEST(Solver, FindsTheShortestPlaythroughToTheExit) {
    for (bool exhaustive : kSearches) {
        SCOPED_TRACE(searchName(exhaustive));
        const LevelSolution level = solve(roomModule({}), exhaustive);
        EXPECT_TRUE(level.problems.empty()) << level.problems.front();
        EXPECT_TRUE(level.complete);
        EXPECT_EQ(level.exhaustive, exhaustive);
        EXPECT_EQ(level.softLocks, 0u);
        EXPECT_EQ(level.shortestTaps, 5);
        EXPECT_EQ(level.playthrough,
                  (std::vector<std::string>{"tap s01_shelf", "tap s01_getkey", "tap s01_back",
                                            "tap s01_door", "tap s01_endlevel"}));
        // Entry, shelf, locked door, shelf with the key held, entry with it, open door.
        EXPECT_EQ(level.states, 6u);
    }
}

TEST(Solver, ReportsStatesFromWhichTheExitCannotBeReached) {
    for (bool exhaustive : kSearches) {
        SCOPED_TRACE(searchName(exhaustive));
        const LevelSolution level =
            solve(roomModule({{21, {tap("s01_smash", "setVar", {"broken_01", when("true")})}}},
                             "key_pos_01 && !broken_01"),
                  exhaustive);
        EXPECT_EQ(level.shortestTaps, 5);
        EXPECT_GT(level.softLocks, 0u);
        EXPECT_NE(level.softLockExample.find("tap s01_smash"), std::string::npos)
            << level.softLockExample;
    }
}

// A view that no play shows is reported with its row: here the door never opens.
TEST(Solver, ItsPlaysShowWhichFramesNoPlayReaches) {
    auto modules = test::genericModules();
    const ContentModule room = roomModule({}, "key_pos_01 && broken_01");
    modules.push_back(&room);
    const auto content = test::buildFixture(kAssets, modules);
    const LevelSolution level = solveLevel(content, kRoom);
    EXPECT_EQ(level.framesReached, (std::set<int>{20, 21, 22}));
    Findings findings;
    checkFramesReached(ContentIndex(*content), kRoom, level, findings);
    ASSERT_EQ(findings.items().size(), 1u);
    EXPECT_NE(findings.items()[0].text.find("frame 23 is shown by no play"), std::string::npos)
        << findings.items()[0].text;
    EXPECT_EQ(findings.items()[0].text.rfind("tests/tools/check/solver_test.cpp:", 0), 0u)
        << findings.items()[0].text;
}

struct FaultCase {
    const char* name;
    std::vector<FrameScript> extra;
    const char* problem;  // a part of the problem the solver reports
};

TEST(Solver, ReportsWhatGoesWrongOnTheWay) {
    const FaultCase cases[] = {
        {"a name that addresses nothing",
         {{22, {tap("s01_lost", "clipGoTo", {2})}}},
         "frame 22, tap s01_lost: clip move on s01_lost, which is not a standing clip"},
        {"a hotspot that leaves the level",
         {{22, {tap("s01_lost", "GoToNo_fnc", {5, ""})}}},
         "frame 22, tap s01_lost: the stage leaves the level, to frame 5"},
        {"two items selected at once",
         {{22,
           {tap("s01_lost", "setVar", {"a_foc_01", when("true")}),
            tap("s01_lost", "setVar", {"b_foc_01", when("true")})}}},
         "2 items are selected: a_foc_01, b_foc_01"},
        {"a hotspot under a cover",
         {{21, {runOn("s01_cover", "setVisible", {when("true")})}}},
         "the exit s01_endlevel cannot be reached"},
    };
    for (bool exhaustive : kSearches) {
        for (const FaultCase& c : cases) {
            const LevelSolution level = solve(roomModule(c.extra), exhaustive);
            bool found = false;
            for (const std::string& problem : level.problems) {
                found = found || problem.find(c.problem) != std::string::npos;
            }
            EXPECT_TRUE(found) << c.name << ", " << searchName(exhaustive) << ": "
                               << (level.problems.empty() ? "no problem" : level.problems.front());
        }
    }
}

TEST(Solver, NotesHotspotsThatLieUnderAnotherObject) {
    const LevelSolution level =
        solve(roomModule({{21, {runOn("s01_cover", "setVisible", {when("true")})}}}));
    EXPECT_NE(std::find(level.notes.begin(), level.notes.end(),
                        "frame 21: s01_getkey is bound but lies under s01_cover"),
              level.notes.end());
    EXPECT_TRUE(solve(roomModule({})).notes.empty());
}

TEST(Solver, StopsGrowingAtItsBoundAndSaysSo) {
    auto modules = test::genericModules();
    const ContentModule room = roomModule({});
    modules.push_back(&room);
    const LevelSolution level =
        solveLevel(test::buildFixture(kAssets, modules), kRoom, {.maxStates = 3});
    EXPECT_FALSE(level.complete);
    EXPECT_EQ(level.states, 3u);
    EXPECT_EQ(level.softLocks, 0u);  // states cut off might still lead on
}

// A room played with the inventory and the close-up overlay: a pen and a note taken in
// place, the note's close-up where the pen writes on it, and a door opened by using the
// written note. The door lies under the open overlay, so the close-up must be closed.
// Each case adds objects, steps, actions or variables to see one behaviour.
struct ItemRoomExtra {
    std::string assets;
    std::vector<FrameScript> frames;        // steps added to the room's frames
    std::vector<ClipFrameScript> closeUps;  // steps added to its close-up frames
    std::vector<ActionSpec> actions;
    std::vector<std::pair<std::string, Script>> handlers;
    std::vector<VariableDecl> variables;
};

const std::string kItemAssets = std::string(R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
object close1_btn button in=examine_mc on=2-3 at=1090,40,60,60 layer=51
object s01_usepen button in=examine_mc on=2 at=500,200,200,100 layer=51
clip-label examine_mc 2 note_01
)") + test::inventoryBar(30) + R"(object s01_mskpen button on=20 at=150,100,100,100 tappable=false
object s01_msknote button on=20 at=350,100,100,100 tappable=false
object s01_getpen button on=20 at=150,100,100,100 layer=10
object s01_getnote button on=20 at=350,100,100,100 layer=10
object s01_door button on=20 at=550,100,100,100 layer=10
object s01_usenote2 button on=21 at=550,100,100,100 layer=10
object s01_back button on=21-22 at=150,480,100,80 layer=10
object s01_endlevel button on=22 at=550,100,100,100 layer=10
)";

// Start-up binds every icon to its inventory action, as the game's first frame does.
void bindIcons(const Call& call) {
    call.stage().runScript(call.stage().content().iconBindings, kNoObject, kNoObject);
}

template <typename Scripts>
void addSteps(Scripts& own, const Scripts& extra) {
    for (const auto& more : extra) {
        for (auto& script : own) {
            if (script.frame == more.frame)
                script.steps.insert(script.steps.end(), more.steps.begin(), more.steps.end());
        }
    }
}

LevelSolution solveItemRoom(const ItemRoomExtra& extra, bool exhaustive,
                            ScreenWatch* screens = nullptr) {
    static const ContentModule startUp{.name = "start-up",
                                       .actions = {{"bindIcons", bindIcons, ""}},
                                       .sounds = {{"Getitem", "sndgetitem"}},
                                       .frames = {{1, {run("bindIcons")}}}};
    ContentModule room{
        .name = "room 01",
        .variables = {{"pen_pos_01", VarType::Bool, VarGroup::RoomFlag},
                      {"pen_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"note_pos_01", VarType::Bool, VarGroup::RoomFlag},
                      {"note_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"note2_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"note2_test_01", VarType::Bool, VarGroup::RoomFlag}},
        .icons = {{"s01_pen", 1}, {"s01_note", 2, IconAction::SelectAndExamine}, {"s01_note2", 2}},
        .actions = extra.actions,
        .handlers = {{"f01_usepen", {run("combineItems", {"pen", "note", "note2", ""})}}},
        .frames =
            {
                {20,
                 {guarded("pen_pos_01", runOn("s01_mskpen", "setVisible", {when("false")})),
                  guarded("note_pos_01", runOn("s01_msknote", "setVisible", {when("false")})),
                  tap("s01_getpen", "getItem_fnc4"), tap("s01_getnote", "getItem_fnc4"),
                  tap("s01_door", "GoToCo1_fnc", {when("note2_test_01"), 21, 22, ""})}},
                {21,
                 {tap("s01_usenote2", "useItem_fnc", {""}),
                  tap("s01_back", "GoToNo_fnc", {20, ""})}},
                {22,
                 {tap("s01_endlevel", "GoToNo_fnc", {26, ""}),
                  tap("s01_back", "GoToNo_fnc", {20, ""})}},
            },
        .clipFrames = {closeUpFrame(2, {tap("s01_usepen", "f01_usepen")}), closeUpFrame(3, {})},
    };
    room.variables.insert(room.variables.end(), extra.variables.begin(), extra.variables.end());
    room.handlers.insert(room.handlers.end(), extra.handlers.begin(), extra.handlers.end());
    addSteps(room.frames, extra.frames);
    addSteps(room.clipFrames, extra.closeUps);
    auto modules = test::genericModules();
    modules.push_back(&startUp);
    modules.push_back(&room);
    return solveLevel(test::buildFixture(kItemAssets + extra.assets, modules), {"01", 20, 22},
                      {.exhaustive = exhaustive, .progress = true, .screens = screens});
}

// Both searches of the room, which must reach the same (frame, progress) pairs.
std::pair<LevelSolution, LevelSolution> solveBoth(const ItemRoomExtra& extra) {
    auto both = std::pair{solveItemRoom(extra, false), solveItemRoom(extra, true)};
    EXPECT_EQ(compareReached(both.first, both.second), std::vector<std::string>{});
    return both;
}

TEST(Solver, PlaysTheInventoryAndTheCloseUpsAsAPlayerDoes) {
    const auto [rest, moveByMove] = solveBoth({});
    for (const LevelSolution* level : {&rest, &moveByMove}) {
        SCOPED_TRACE(searchName(level->exhaustive));
        EXPECT_TRUE(level->problems.empty()) << level->problems.front();
        EXPECT_EQ(level->softLocks, 0u);
        // The door may be visited before or after the note is written; the writing itself
        // is one run of taps: open the note, select the pen, write, close the close-up.
        const std::vector<std::string> writing = {"tap s01_note", "tap s01_pen", "tap s01_usepen",
                                                  "tap close1_btn"};
        EXPECT_NE(std::search(level->playthrough.begin(), level->playthrough.end(), writing.begin(),
                              writing.end()),
                  level->playthrough.end());
        ASSERT_GE(level->playthrough.size(), 3u);
        EXPECT_EQ(
            std::vector<std::string>(level->playthrough.end() - 3, level->playthrough.end()),
            (std::vector<std::string>{"tap s01_note2", "tap s01_usenote2", "tap s01_endlevel"}));
        EXPECT_EQ(level->shortestTaps, 10);
    }
    EXPECT_LT(rest.states, moveByMove.states);
}

// The states the search reaches are shown to a watch, close-ups opened on the way
// among them: the views as play shows them, each with what the bag holds.
TEST(Solver, ShowsTheStatesItReachesToAWatch) {
    struct Seen final : ScreenWatch {
        std::mutex mutex;
        std::set<std::pair<int, int>> screens;  // (frame, own frame of the open close-up)
        std::set<int> held;                     // frames seen with the written note held
        void reached(const Stage& stage) override {
            const ObjectId overlay = stage.find("examine_mc");
            const bool open = stage.object(overlay).visible;
            const std::lock_guard lock(mutex);
            screens.emplace(stage.frame(), open ? stage.object(overlay).ownFrame : 0);
            if (stage.object(stage.find("s01_note2")).visible) held.insert(stage.frame());
        }
    };
    for (bool exhaustive : kSearches) {
        SCOPED_TRACE(searchName(exhaustive));
        Seen seen;
        solveItemRoom({}, exhaustive, &seen);
        for (const auto& screen : {std::pair{20, 0}, {21, 0}, {22, 0}, {20, 2}, {20, 3}}) {
            EXPECT_TRUE(seen.screens.count(screen)) << screen.first << ", " << screen.second;
        }
        EXPECT_EQ(seen.held, (std::set<int>{20, 21}));
    }
}

TEST(Solver, SearchesMoveByMoveFromAStateThatCannotBeBroughtBackToRest) {
    // Dropping the pen while it is selected hides its icon and leaves it selected: no tap
    // clears that selection, so the search goes on from there move by move.
    const auto [rest, moveByMove] = solveBoth({
        .assets = "object s01_drop button on=20 at=750,100,100,100 layer=10\n",
        .frames = {{20, {tap("s01_drop", "f01_drop")}}},
        .handlers = {{"f01_drop",
                      {guarded("pen_foc_01", runOn("s01_pen", "setVisible", {when("false")}))}}},
    });
    for (const LevelSolution* level : {&rest, &moveByMove}) {
        SCOPED_TRACE(searchName(level->exhaustive));
        EXPECT_GT(level->softLocks, 0u);
        EXPECT_NE(level->softLockExample.find("tap s01_pen, tap s01_drop"), std::string::npos)
            << level->softLockExample;
    }
    EXPECT_FALSE(rest.exhaustive);
}

// Play reads the overlay or the frame, which close-ups and the views must not depend on.
void ringIfOpen(const Call& call) {
    if (call.stage().object(call.find("examine_mc")).visible) call.stage().setVar("rung_01", true);
}
void markDoorView(const Call& call) {
    if (call.stage().frame() == 21) call.stage().setVar("marked_01", true);
}

TEST(Solver, GivesWayToTheSearchMoveByMoveWhenAViewActsOtherwiseUnderACloseUp) {
    const auto [rest, moveByMove] = solveBoth({
        .assets = "object s01_bell button on=20 at=20,612,100,80 layer=10\n",
        .frames = {{20, {tap("s01_bell", "ringIfOpen")}}},
        .actions = {{"ringIfOpen", ringIfOpen, ""}},
        .variables = {{"rung_01", VarType::Bool, VarGroup::RoomFlag}},
    });
    EXPECT_TRUE(rest.exhaustive);
    EXPECT_NE(rest.moveByMove.find("s01_bell"), std::string::npos) << rest.moveByMove;
}

TEST(Solver, KeepsACloseUpThatReadsTheFrameApartForEachView) {
    // The note's close-up marks something only over the door's view: found there although
    // the close-up was first tried over another view.
    const auto [rest, moveByMove] = solveBoth({
        .assets = "object s01_mark button in=examine_mc on=2 at=300,200,100,100 layer=51\n",
        .closeUps = {{"examine_mc", 2, {tap("s01_mark", "markDoorView")}}},
        .actions = {{"markDoorView", markDoorView, ""}},
        .variables = {{"marked_01", VarType::Bool, VarGroup::RoomFlag}},
    });
    EXPECT_FALSE(rest.exhaustive) << rest.moveByMove;
    EXPECT_GT(rest.reached.size(), solveItemRoom({}, false).reached.size());
}

}  // namespace
}  // namespace keyhole::check
