#include <gtest/gtest.h>

#include "puzzles/modules.h"
#include "support/fixture.h"
#include "tools/check/solver.h"

namespace keyhole::check {
namespace {

// A hall with two views, a safe with a one-dial lock and the exit behind it. A stone in
// the hall, once tapped, walls up the first view for good.
const std::string kAssets = std::string(R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
)") + test::inventoryBar(30) +
                            R"(object s01_a button on=20 at=100,100,100,100 layer=10
object s01_b button on=20 at=300,100,100,100 layer=10
object s01_safe button on=20 at=500,100,100,100 layer=10
object s01_stone button on=20 at=700,100,100,100 layer=10
object s01_back button on=21-24,26 at=0,500,100,80 layer=10
object s01_1safe button on=24 at=500,100,100,100 layer=10
object s01_lock1 button on=25 at=500,100,100,100 layer=10
object locktxt1_01 text on=25 at=500,220,100,60 text=0 tappable=false
object s01_enter1 button on=25 at=700,100,100,100 layer=10
object close1_btn button on=25 at=1100,80,60,60 layer=30
object s01_endlevel button on=26 at=500,100,100,100 layer=10
)";

const RoomReference kRoom{"01", 20, 26};

// `pictures`: objects placed beside the fixture's, pictures of the code among them.
LevelSolution solve(std::vector<PuzzleClue> clues, bool exhaustive = false,
                    const std::string& pictures = "") {
    static const ContentModule sounds{
        .name = "sounds",
        .sounds = {{"Click", "sndclick"}, {"Closed", "sndclosed"}, {"Opensafe", "sndopensafe"}}};
    const Step back = tap("s01_back", "GoToNo_fnc", {20, ""});
    ContentModule room{
        .name = "room 01",
        .variables = {{"icode_01", VarType::Bool, VarGroup::RoomFlag},
                      {"walled_01", VarType::Bool, VarGroup::RoomFlag}},
        .frames =
            {
                {20,
                 {tap("s01_a", "GoToCo1_fnc", {when("walled_01"), 21, 23, ""}),
                  tap("s01_b", "GoToNo_fnc", {22, ""}), tap("s01_safe", "GoToNo_fnc", {24, ""}),
                  tap("s01_stone", "setVar", {"walled_01", when("true")})}},
                {21, {back}},  // the first view
                {22, {back}},  // the second view
                {23, {back}},  // the first view, walled up
                {24,
                 {back, tap("s01_1safe", "openDC_fnc3",
                            {when("icode_01"), when("icode_01"), 25, 26, 26})}},
                {25,
                 {tap("s01_lock1", "LockBtn_fnc"),
                  tap("s01_enter1", "checkCode_fnc1", {26, "3", "", ""}),
                  tap("close1_btn", "closeBtn_fnc1")}},
                {26, {back, tap("s01_endlevel", "GoToNo_fnc", {28, ""})}},
            },
        .clues = std::move(clues),
    };
    auto modules = test::genericModules();
    for (const ContentModule* puzzle : puzzleModules()) modules.push_back(puzzle);
    modules.push_back(&sounds);
    modules.push_back(&room);
    return solveLevel(test::buildFixture(kAssets + pictures, modules), kRoom,
                      {.exhaustive = exhaustive});
}

TEST(FairPlay, AClueSeenInEitherOfItsPlacesIsEnough) {
    for (bool exhaustive : {false, true}) {
        SCOPED_TRACE(exhaustive ? "move by move" : "from rest");
        const LevelSolution level = solve({{"s01_enter1", {onView(21), onView(22)}}}, exhaustive);
        EXPECT_TRUE(level.problems.empty()) << level.problems.front();
        EXPECT_EQ(level.softLocks, 0u);
        EXPECT_TRUE(level.fair()) << level.unfairExample;
        EXPECT_GT(level.fairStates, level.states);  // the same states, with and without the clue
    }
}

TEST(FairPlay, AClueThatCanNoLongerBeSeenIsReportedWithTheWayThere) {
    for (bool exhaustive : {false, true}) {
        SCOPED_TRACE(exhaustive ? "move by move" : "from rest");
        const LevelSolution level = solve({{"s01_enter1", {onView(21)}}}, exhaustive);
        EXPECT_EQ(level.softLocks, 0u);  // a player who knows the code still gets out
        EXPECT_FALSE(level.fair());
        EXPECT_GT(level.unfairStates, 0u);
        EXPECT_EQ(level.unfairExample,
                  "on frame 20 holding nothing, after 1 moves: tap s01_stone; the clues not seen: "
                  "s01_enter1");
    }
}

// The second view shows the code once the stone is tapped, or (wrongly stated) only once
// the safe is open.
TEST(FairPlay, AViewShowsAClueOnlyWhileItsFlagIsSet) {
    struct Case {
        const char* flag;
        bool fair;
        const char* fault;  // "" for none
    };
    const std::vector<Case> cases = {
        {"walled_01", true, ""},
        {"icode_01", false, ""},
        {"grime_01", false,
         "the clue of s01_enter1 is shown while grime_01 is set, which no module declares"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const LevelSolution level = solve({{"s01_enter1", {onView(22, c.flag)}}});
        EXPECT_EQ(level.fair(), c.fair) << level.unfairExample;
        const bool faulted = std::find(level.fairProblems.begin(), level.fairProblems.end(),
                                       c.fault) != level.fairProblems.end();
        EXPECT_EQ(faulted, *c.fault != '\0');
    }
}

TEST(FairPlay, APuzzleThatStatesNoPlaceForItsClueIsNotFair) {
    const LevelSolution level = solve({});
    EXPECT_FALSE(level.fair());
    EXPECT_EQ(level.fairProblems,
              std::vector<std::string>{
                  "the puzzle at s01_enter1 states no place where its clue is shown"});
    const LevelSolution misnamed = solve({{"s01_enter2", {onView(21)}}});
    EXPECT_NE(std::find(misnamed.fairProblems.begin(), misnamed.fairProblems.end(),
                        "a clue is stated for s01_enter2, where no puzzle starts"),
              misnamed.fairProblems.end());
}

// The code drawn by two pictures: the same clue twice (either will do) or two parts of it
// (both must be seen). The stone walls up the first view, and with it a part shown there.
TEST(FairPlay, AClueToldInPartsIsSeenOnlyOnceEveryPartWas) {
    struct Case {
        const char* name;
        const char* first;   // the first picture's frame and part
        const char* second;  // the second's
        bool fair;
    };
    const std::vector<Case> cases = {
        {"the same clue twice", "on=21", "on=22", true},
        {"one part in two places", "on=21 part=a", "on=22 part=a", true},
        {"two parts, one walled up", "on=21 part=a", "on=22 part=b", false},
        {"two parts in views always open", "on=22 part=a", "on=24 part=b", true},
    };
    auto picture = [](const char* name, const char* place) {
        return std::string("object ") + name + " button " + place +
               " at=100,300,100,100 layer=10 tappable=false clue=\"3\" solves=s01_enter1\n";
    };
    for (const Case& c : cases) {
        for (bool exhaustive : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (exhaustive ? ", move by move" : ", from rest"));
            const LevelSolution level =
                solve({}, exhaustive, picture("s01_pic1", c.first) + picture("s01_pic2", c.second));
            EXPECT_TRUE(level.fairProblems.empty()) << level.fairProblems.front();
            EXPECT_EQ(level.softLocks, 0u);
            ASSERT_EQ(level.fair(), c.fair) << level.unfairExample;
            if (!c.fair) {
                // Seen the second part only, the code is still not known.
                EXPECT_EQ(level.unfairExample,
                          "on frame 20 holding nothing, after 1 moves: tap s01_stone; the clues "
                          "not seen: s01_enter1");
            }
        }
    }
}

}  // namespace
}  // namespace keyhole::check
