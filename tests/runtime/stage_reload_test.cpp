/*
 * Checks what a running Stage carries over when reloaded() gives it newly built content. The
 * fixture plays a small room into a known state: frame 2, one tap each on lid and handle, a dimmed
 * lamp and two pending timers. Each test then edits the asset text, builds it again and looks at
 * the stage that reloaded() returns. The module stays the same throughout, so differences come
 * from the assets alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/stage.h"
#include "support/fixture.h"

namespace keyhole {
namespace {

using test::bump;
using test::Recorder;

// Sets the value and does not add to it, so ticks reads 1 once a timer has fired.
void tick(const Call& call) { call.stage().setVar("ticks", std::int64_t{1}); }

// A room of three views: the hall (1), a desk (2) with a drawer clip and a lamp the game
// dims, and a shelf (3). The desk's script also binds a knob the package does not place
// yet, as a room's table may before its art is placed.
const std::string kRoom = R"(
stage width=400 height=400 frames=3 frame-ms=18
frame 1-3 caption="Hall"
object floor button on=1 at=0,0,400,400 layer=0
object lid button on=2-3 at=0,0,100,100 layer=5
object lamp button on=2 at=100,0,50,50 layer=6
object drawer clip on=2 at=0,100,100,100 frames=3 layer=5
object handle button in=drawer on=2-3 at=0,100,50,50
object vase button on=2 at=300,300,50,50 layer=7
)";

// Entering frame 2 sends the drawer to its own frame 2, where the handle first stands; the clip's
// script for that frame then binds the handle.
const ContentModule& roomModule() {
    static const ContentModule module{
        .name = "reloaded",
        .variables = {{"lidTaps", VarType::Int},
                      {"knobTaps", VarType::Int},
                      {"handleTaps", VarType::Int},
                      {"ticks", VarType::Int}},
        .actions = {{"bump", bump, "variable: text"}, {"tick", tick, ""}},
        .frames = {{1, {tap("floor", "GoToNo_fnc", {2, ""})}},
                   {2,
                    {
                        tap("lid", "bump", {"lidTaps"}),
                        tap("knob", "bump", {"knobTaps"}),
                        runOn("lamp", "setOpacity", {0.5}),
                        runOn("drawer", "clipGoTo", {2}),
                    }},
                   {3, {}}},
        .clipFrames = {{"drawer", 2, {tap("handle", "bump", {"handleTaps"})}}},
    };
    return module;
}

std::shared_ptr<const Content> build(const std::string& assets) {
    auto modules = test::genericModules();
    modules.push_back(&roomModule());
    return test::buildFixture(assets, modules);
}

// Replaces the first match only. If the pattern is not found, the test is marked failed and the
// text comes back unchanged, so patterns must follow kRoom to the letter.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class StageReloadTest : public ::testing::Test {
protected:
    // recorder_ is declared before stage_ and so exists by the time its services are handed over.
    // The order of taps counts too: only the floor's tap leads to frame 2, where the lid and the
    // handle can be found.
    StageReloadTest() : stage_(build(kRoom), recorder_.services(), 5) {
        stage_.launch();
        tapOn("floor");
        tapOn("lid");
        tapOn("drawer/handle");
        stage_.startTimer(stage_.find("lamp"), 500, 0, 1, "tick");
        stage_.startTimer(kNoObject, 900, 0, 1, "tick");
        // Drops what was recorded so far, so the tests see only what comes from the reload
        // onwards.
        recorder_.take();
        recorder_.defects.clear();  // the knob the desk binds is not placed yet
    }

    void tapOn(const std::string& name) { tapOn(stage_, name); }
    static void tapOn(Stage& stage, const std::string& name) {
        // "drawer/handle" is looked up as handle within drawer; a name without a slash is looked
        // up on the stage itself.
        const std::size_t slash = name.find('/');
        const ObjectId scope =
            slash == std::string::npos ? kNoObject : stage.find(name.substr(0, slash));
        const ObjectId id =
            stage.find(name.substr(slash == std::string::npos ? 0 : slash + 1), scope);
        ASSERT_NE(id, kNoObject) << name;
        const Rect r = stage.boundsOf(id);
        // Taps the middle of the object, so whatever lies on top at that point takes the tap.
        stage.tapAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    // The name must be declared as an Int in roomModule(): the lookup is dereferenced unchecked,
    // and std::get throws for any other type.
    std::int64_t count(const Stage& stage, const char* name) {
        return std::get<std::int64_t>(stage.vars().get(*stage.vars().schema().find(name)));
    }

    Recorder recorder_;
    Stage stage_;
};

TEST_F(StageReloadTest, TheGameStaysWhereItStoodWithItsBindings) {
    Stage next = stage_.reloaded(build(kRoom));
    EXPECT_EQ(next.frame(), 2);
    EXPECT_EQ(count(next, "lidTaps"), 1);
    const ObjectId drawer = next.find("drawer");
    ASSERT_NE(drawer, kNoObject);
    EXPECT_EQ(next.object(drawer).ownFrame, 2);
    EXPECT_EQ(next.object(next.find("lamp")).opacity(), 0.5);
    // Each binding runs once, as before; the clip's child keeps its own.
    tapOn(next, "lid");
    tapOn(next, "drawer/handle");
    EXPECT_EQ(count(next, "lidTaps"), 2);
    EXPECT_EQ(count(next, "handleTaps"), 2);
    // The knob is still not placed, so running the desk's script again would have left a defect.
    // The streamed front() is evaluated only on failure, when the list is not empty.
    EXPECT_TRUE(recorder_.defects.empty()) << recorder_.defects.front();
}

TEST_F(StageReloadTest, TimersFollowTheirOwnersAndMovesStillWork) {
    // Without its record the lamp no longer exists in the new content, though the old stage still
    // had a timer on it.
    std::string text = edited(kRoom, "object lamp button on=2 at=100,0,50,50 layer=6\n", "");
    Stage next = stage_.reloaded(build(text));
    // The lamp's timer went with the lamp; the stage's own still fires.
    ASSERT_EQ(next.timers().size(), 1u);
    EXPECT_EQ(next.timers().front().owner, kNoObject);
    // Goes past the 900 of the remaining timer.
    next.advanceTime(1000);
    EXPECT_EQ(count(next, "ticks"), 1);
    // The lid stands on both frames, but the drawer stands on frame 2 only, so it is left and
    // created again.
    next.goToFrame(3);
    next.goToFrame(2);
    EXPECT_EQ(count(next, "lidTaps"), 1);
    EXPECT_EQ(next.object(next.find("drawer")).ownFrame, 2);  // entered anew by the script
}

TEST_F(StageReloadTest, EditedDefaultsShowWhereTheGameLeftThemAlone) {
    struct Case {
        std::string name, from, to;
        std::function<void(const Stage&)> check;
    };
    // Each case edits one record and reloads the same stage_. The lamp shows the rule: its script
    // set 0.5, so a new default of 0.25 does not reach it, while the vase's visibility was never
    // touched and follows the package. The vase moved to frame 3 is gone because the stage stands
    // on 2.
    const std::vector<Case> cases = {
        {"a moved object is drawn and tapped where it now stands",
         "object lid button on=2-3 at=0,0,100,100", "object lid button on=2-3 at=20,40,100,100",
         [](const Stage& s) {
             const Rect r = s.boundsOf(s.find("lid"));
             EXPECT_EQ(r.x, 20);
             EXPECT_EQ(r.y, 40);
         }},
        {"a default the game changed stays as the game set it",
         "object lamp button on=2 at=100,0,50,50 layer=6",
         "object lamp button on=2 at=100,0,50,50 layer=6 opacity=0.25",
         [](const Stage& s) { EXPECT_EQ(s.object(s.find("lamp")).opacity(), 0.5); }},
        {"a default the game left alone takes the new one",
         "object vase button on=2 at=300,300,50,50 layer=7",
         "object vase button on=2 at=300,300,50,50 layer=7 visible=false",
         [](const Stage& s) { EXPECT_FALSE(s.object(s.find("vase")).visible); }},
        {"an object placed elsewhere is gone", "object vase button on=2 ",
         "object vase button on=3 ", [](const Stage& s) { EXPECT_EQ(s.find("vase"), kNoObject); }},
        {"a caption edited is the content's", "caption=\"Hall\"", "caption=\"The hall\"",
         [](const Stage& s) { EXPECT_EQ(s.content().stage().art[1].at("caption"), "The hall"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(stage_.reloaded(build(edited(kRoom, c.from, c.to))));
    }
}

TEST_F(StageReloadTest, AnObjectPlacedAnewIsBoundAsItsViewBindsIt) {
    // kRoom ends in a line break, so the added record gets a line of its own.
    Stage next =
        stage_.reloaded(build(kRoom + "object knob button on=2 at=200,200,50,50 layer=8\n"));
    const ObjectId knob = next.find("knob");
    ASSERT_NE(knob, kNoObject);
    tapOn(next, "knob");
    // The binding comes from frame 2's script, which named the knob before it was placed.
    EXPECT_EQ(count(next, "knobTaps"), 1);
    EXPECT_EQ(count(next, "lidTaps"), 1);  // nothing else of the view ran again
    EXPECT_EQ(next.object(next.find("lamp")).opacity(), 0.5);
    EXPECT_TRUE(recorder_.defects.empty()) << recorder_.defects.front();
}

}  // namespace
}  // namespace keyhole
