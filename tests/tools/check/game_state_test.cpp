#include "tools/check/game_state.h"

#include <gtest/gtest.h>

#include "actions/close_up.h"
#include "support/fixture.h"
#include "tools/check/play_support.h"
#include "tools/check/player.h"

namespace keyhole::check {
namespace {

// Two items with close-ups of their own, and a view with a spot that draws a number.
const std::string kAssets = std::string(R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
object close1_btn button in=examine_mc on=2-3 at=1090,40,60,60 layer=51
clip-label examine_mc 2 a_01
clip-label examine_mc 3 b_01
object s01_spot button on=20 at=100,100,100,100 layer=10
object s01_door button on=20 at=300,100,100,100 layer=10
object s01_back button on=21 at=300,100,100,100 layer=10
)") + test::inventoryBar(30);

void bindIcons(const Call& call) {
    call.stage().runScript(call.stage().content().iconBindings, kNoObject, kNoObject);
}
void draw(const Call& call) { call.stage().setVar("drawn_01", call.stage().random()); }

const RoomReference kRoom{"01", 20, 21};

std::shared_ptr<const Content> content() {
    static const ContentModule startUp{.name = "start-up",
                                       .actions = {{"bindIcons", bindIcons, ""}},
                                       .frames = {{1, {run("bindIcons")}}}};
    static const ContentModule room{
        .name = "room 01",
        .variables = {{"a_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"b_foc_01", VarType::Bool, VarGroup::RoomFlag},
                      {"drawn_01", VarType::Real, VarGroup::PuzzleState}},
        .icons = {{"s01_a", 1, IconAction::SelectAndExamine},
                  {"s01_b", 2, IconAction::SelectAndExamine}},
        .actions = {{"draw", draw, ""}},
        .frames = {{20, {tap("s01_spot", "draw"), tap("s01_door", "GoToNo_fnc", {21, ""})}},
                   {21, {tap("s01_back", "GoToNo_fnc", {20, ""})}}},
        .clipFrames = {closeUpFrame(2, {}), closeUpFrame(3, {})},
    };
    static const auto built = [] {
        auto modules = test::genericModules();
        modules.push_back(&startUp);
        modules.push_back(&room);
        return test::buildFixture(kAssets, modules);
    }();
    return built;
}

// The level's start, holding both items.
Stage holdingBoth() {
    Stage stage = startLevel(content(), kRoom, {}, 7);
    for (const char* icon : {"s01_a", "s01_b"}) stage.object(stage.find(icon)).visible = true;
    return stage;
}

void tap(Stage& stage, const char* name) {
    ASSERT_TRUE(Player::tapObject(stage, stage.find(name))) << name;
}

// The close-up's close button is bound by the script of whichever close-up was opened
// first; bound by one step or by an equal one, it acts alike, and so the states are one.
TEST(StateKey, KnowsABindingByItsActionAndArgumentsNotByTheStepThatMadeIt) {
    Stage viaA = holdingBoth();
    tap(viaA, "s01_a");
    tap(viaA, "s01_b");
    Stage direct = holdingBoth();
    tap(direct, "s01_b");
    const LevelScope scope(holdingBoth(), kRoom);
    std::vector<ObjectId> buffer;
    const ObjectId close = viaA.find("close1_btn");
    ASSERT_NE(close, kNoObject);
    ASSERT_FALSE(viaA.object(close).bindings.empty());
    EXPECT_NE(viaA.object(close).bindings[0].step, direct.object(close).bindings[0].step);
    EXPECT_EQ(stateKey(viaA, scope, buffer), stateKey(direct, scope, buffer));
    tap(direct, "s01_b");  // the selection cleared and the close-up hidden: another state
    EXPECT_NE(stateKey(viaA, scope, buffer), stateKey(direct, scope, buffer));
}

// A copy that moves and is put back by what it logged holds the original's state again;
// a snapshot holds the random source too, so that what play draws next is the same.
TEST(StateKey, MovesAreUndoneByWhatTheyTouchedAndSnapshotsCarryTheRandomSource) {
    const Stage original = holdingBoth();
    const LevelScope scope(original, kRoom);
    std::vector<ObjectId> buffer;
    AccessLog log;
    Stage moved = original;
    moved.setAccessLog(&log);
    for (const char* name :
         {"s01_a", "s01_b", "s01_b", "s01_spot", "s01_door", "s01_back", "s01_a"})
        tap(moved, name);
    EXPECT_NE(stateKey(moved, scope, buffer), stateKey(original, scope, buffer));
    revertStage(moved, original, log);
    EXPECT_EQ(stateKey(moved, scope, buffer), stateKey(original, scope, buffer));
    EXPECT_EQ(moved.vars(), original.vars());
    EXPECT_EQ(moved.randomState(), original.randomState());

    Stage drawn = original;
    tap(drawn, "s01_spot");
    StateCodec codec(scope);
    CopyBuffers buffers;
    codec.encode(original, buffers);  // the frame's base
    const StateSnapshot snapshot = codec.encode(drawn, buffers);
    std::optional<Stage> decoded;
    codec.decodeInto(snapshot, decoded, buffers);
    EXPECT_EQ(stateKey(*decoded, scope, buffer), stateKey(drawn, scope, buffer));
    EXPECT_EQ(decoded->random(), drawn.random());
}

}  // namespace
}  // namespace keyhole::check
