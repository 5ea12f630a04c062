/*
 * Drives a Stage through a twelve-frame fixture and checks how frames, objects, clips, bindings,
 * taps and variables act on each other. StageTest builds the content, launches the stage on frame
 * 1 and records the sounds and defects it sends out; scripts count their own runs and taps through
 * the bump action. Objects live as long as the stage stays within one span of their frames, and
 * much of what is tested follows from that. The StoredValues tests need no stage and check how
 * ObjectState rounds, clamps and folds what it is given.
 */
#include "runtime/stage.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace keyhole {
namespace {

using test::bump;
using test::Recorder;

// The name lid is used twice, on the stage and inside the wheel, so lookups have to respect their
// scope. The door has two spans with frame 4 between them. Positions inside the wheel are stage
// coordinates, not offsets from it.
const char* kAssets = R"(
stage width=200 height=200 frames=12 frame-ms=18
label 3 three
object floor button on=1-12 at=0,0,200,200 layer=0
object lid button on=2-4 at=0,0,100,100 layer=5
object door button on=2-3,5-6 at=100,0,100,100 layer=5
object wheel clip on=4 at=0,100,100,100 frames=3 layer=5
object lid button in=wheel on=1-3 at=50,100,50,50
object knob button in=wheel on=2-3 at=0,100,50,50
)";

// Frame 2 binds the lid to the same action twice on purpose, and frame 3 gives it another one.
// Frames 6 to 12 have no script at all, yet the stage may go there.
const ContentModule& fixtureModule() {
    static const ContentModule module{
        .name = "fixture",
        .variables =
            {
                {"flagA", VarType::Bool, VarGroup::RoomFlag},
                {"floorTaps", VarType::Int},
                {"lidTaps", VarType::Int},
                {"entries2", VarType::Int},
                {"entries3", VarType::Int},
                {"wheelEntries", VarType::Int},
            },
        .actions = {{"bump", bump, "variable: text"}},
        .sounds = {{"Click", "sndclick"}},
        .frames =
            {
                {1, {tap("floor", "bump", {"floorTaps"})}},
                {2,
                 {
                     run("bump", {"entries2"}),
                     tap("lid", "bump", {"lidTaps"}),
                     tap("lid", "bump", {"lidTaps"}),
                     tap("door", "GoToCo1_fnc", {when("flagA"), 3, 5, ""}),
                 }},
                {3, {run("bump", {"entries3"}), tap("lid", "GoToNo_fnc", {3, "Click"})}},
                {4, {}},
                {5, {}},
            },
        .clipFrames = {{"wheel",
                        1,
                        {run("bump", {"wheelEntries"}), runOn("lid", "setOpacity", {0.25})}}},
    };
    return module;
}

class StageTest : public ::testing::Test {
protected:
    // The stage is made in the body because its content must be built first.
    StageTest() {
        auto modules = test::genericModules();
        modules.push_back(&fixtureModule());
        content_ = test::buildFixture(kAssets, modules);
        stage_ = std::make_unique<Stage>(content_, recorder_.services(), 7);
        stage_->launch();
    }

    std::int64_t count(const char* name) { return std::get<std::int64_t>(stage_->var(name)); }
    // Without a scope the name is looked up on the stage; with a clip's id, among that clip's
    // children.
    ObjectId id(const char* name, ObjectId scope = kNoObject) { return stage_->find(name, scope); }

    Recorder recorder_;
    std::shared_ptr<const Content> content_;
    std::unique_ptr<Stage> stage_;
};

TEST_F(StageTest, LaunchCreatesFrameOneAndRunsItsScriptOnce) {
    EXPECT_EQ(stage_->frame(), 1);
    EXPECT_TRUE(stage_->standing(id("floor")));
    // The lid's span begins at frame 2, so it does not exist yet.
    EXPECT_EQ(id("lid"), kNoObject);
    stage_->tapAt(10, 10);
    EXPECT_EQ(count("floorTaps"), 1);
}

TEST_F(StageTest, MoveToTheCurrentFrameChangesNothing) {
    // Jumps straight from frame 1 without running frame 2's script, so the lid carries only the
    // binding that frame 3 gives it.
    stage_->goToFrame(3);
    const ObjectId lid = id("lid");
    stage_->object(lid).setOpacity(0.5);
    recorder_.take();
    stage_->tapAt(50, 50);  // lid: go to frame 3, where the stage already is
    EXPECT_EQ(recorder_.take(), std::vector<std::string>{"sound Click"});
    EXPECT_EQ(count("entries3"), 1);
    EXPECT_EQ(stage_->object(lid).opacity(), 0.5);
    // Had the first tap entered frame 3 again, entries3 would read 2 and the dimmed lid might be
    // reset.
    stage_->tapAt(50, 50);  // still bound exactly once
    EXPECT_EQ(recorder_.take(), std::vector<std::string>{"sound Click"});
}

TEST_F(StageTest, ObjectsKeepTheirStateWithinOneSpanAndStartAfreshOutsideIt) {
    stage_->goToFrame(2);
    const ObjectId lid = id("lid");
    stage_->object(lid).setOpacity(0.5);
    stage_->goToFrame(3);
    EXPECT_EQ(stage_->object(lid).opacity(), 0.5);
    // Frame 7 is outside the lid's span 2-4. Coming back creates it with its default opacity, and
    // the id taken earlier serves for it again.
    stage_->goToFrame(7);
    EXPECT_FALSE(stage_->standing(lid));
    stage_->goToFrame(2);
    EXPECT_EQ(stage_->object(lid).opacity(), 1.0);
}

TEST_F(StageTest, AnObjectOnTwoSpansIsCreatedAfreshWhenCrossingBetweenThem) {
    // The door stands on frame 3 and on frame 5, but in different spans, 2-3 and 5-6, so its
    // rotation is lost although it is present at both ends of the move.
    stage_->goToFrame(3);
    stage_->object(id("door")).setRotation(90);
    stage_->goToFrame(5);
    ASSERT_TRUE(stage_->standing(id("door")));
    EXPECT_EQ(stage_->object(id("door")).rotation, 0);
}

TEST_F(StageTest, BindingTheSameActionAgainAddsNothing) {
    stage_->goToFrame(2);  // binds lid twice in one script
    stage_->goToFrame(3);
    stage_->goToFrame(2);  // lid stood all along: its script binds it again
    EXPECT_EQ(count("entries2"), 2);
    stage_->tapAt(50, 50);
    // Two visits with two bindings each ask for the same action four times, and one tap still runs
    // it once.
    EXPECT_EQ(count("lidTaps"), 1);
    // Frame 3 bound the lid too, and the lid stood all along: both of its bindings ran.
    EXPECT_EQ(stage_->frame(), 3);
}

TEST_F(StageTest, HiddenAndUntappableObjectsNeitherTakeTapsNorBlockThem) {
    // The floor was bound by frame 1's script and stands on frames 1 to 12, so its binding still
    // holds here.
    stage_->goToFrame(2);
    stage_->tapAt(50, 50);
    EXPECT_EQ(count("lidTaps"), 1);
    EXPECT_EQ(count("floorTaps"), 0);  // the lid lies on top of the floor there

    stage_->object(id("lid")).visible = false;
    stage_->tapAt(50, 50);
    stage_->object(id("lid")).visible = true;
    stage_->object(id("lid")).tappable = false;
    stage_->tapAt(50, 50);
    EXPECT_EQ(count("lidTaps"), 1);
    // One tap fell through while the lid was hidden and one while it could not be tapped.
    EXPECT_EQ(count("floorTaps"), 2);
}

TEST_F(StageTest, AFlagArgumentIsReadAtTheTapNotWhenBound) {
    stage_->goToFrame(2);
    // With the flag set the door leads to 5, not 3. Had the condition been read when frame 2 bound
    // it, the flag would still have been clear.
    stage_->setVar("flagA", true);  // after the door was bound
    stage_->tapAt(150, 50);
    EXPECT_EQ(stage_->frame(), 5);
}

TEST_F(StageTest, AClipRunsItsOwnFrameScriptsAndSeesItsOwnChildrenFirst) {
    stage_->goToFrame(4);
    const ObjectId wheel = id("wheel");
    EXPECT_EQ(stage_->object(wheel).ownFrame, 1);
    EXPECT_EQ(count("wheelEntries"), 1);
    // The stage's own lid stands on frame 4 as well. The wheel's script dims "lid", and only the
    // inner one changes, so a clip's script looks among its own children first.
    const ObjectId inner = id("lid", wheel);
    ASSERT_NE(inner, kNoObject);
    EXPECT_NE(inner, id("lid"));
    EXPECT_EQ(stage_->object(inner).opacity(), 0.25);
    EXPECT_EQ(stage_->object(id("lid")).opacity(), 1.0);

    EXPECT_EQ(id("knob", wheel), kNoObject);
    // Spans work inside a clip as on the stage: the knob covers the wheel's frames 2-3, keeps its
    // rotation between them and goes when the wheel returns to 1, whose script then runs a second
    // time.
    stage_->clipGoTo(wheel, 2);
    const ObjectId knob = id("knob", wheel);
    ASSERT_NE(knob, kNoObject);
    stage_->object(knob).setRotation(45);
    stage_->clipGoTo(wheel, 3);
    EXPECT_EQ(stage_->object(knob).rotation, 45);
    stage_->clipGoTo(wheel, 1);
    EXPECT_FALSE(stage_->standing(knob));
    EXPECT_EQ(count("wheelEntries"), 2);

    // The wheel stands on frame 4 only, and when it goes its children go with it.
    stage_->goToFrame(5);
    EXPECT_FALSE(stage_->standing(wheel));
    EXPECT_FALSE(stage_->standing(inner));
}

TEST_F(StageTest, ChildrenOfAClipAreTappedAboveTheClip) {
    stage_->goToFrame(4);
    const ObjectId wheel = id("wheel");
    // The inner lid covers x 50 to 100 and y 100 to 150, so it takes 60,110, while at 10,110 there
    // is only the wheel.
    EXPECT_EQ(stage_->topmostAt(60, 110), id("lid", wheel));
    EXPECT_EQ(stage_->topmostAt(10, 110), wheel);
    stage_->object(wheel).visible = false;  // a hidden clip hides its children too
    EXPECT_EQ(stage_->topmostAt(60, 110), id("floor"));
}

TEST_F(StageTest, LabelsMoveTheStageAndUnknownOnesAreDefects) {
    EXPECT_TRUE(stage_->goToLabel("three"));
    EXPECT_EQ(stage_->frame(), 3);
    EXPECT_EQ(stage_->frameLabel(), "three");
    EXPECT_FALSE(stage_->goToLabel("nowhere"));
    EXPECT_EQ(stage_->frame(), 3);
    EXPECT_EQ(recorder_.defects.size(), 1u);
}

TEST_F(StageTest, AnUndeclaredNameReadsClearAndIsReported) {
    EXPECT_FALSE(stage_->flag("ghost_pos_01"));
    stage_->setVar("ghost_pos_01", true);
    EXPECT_FALSE(stage_->flag("ghost_pos_01"));
    // Reading, setting and reading again each leave a defect, and the set has no effect. require()
    // adds the fourth for an object that is not there.
    EXPECT_EQ(recorder_.defects.size(), 3u);
    EXPECT_EQ(stage_->require("ghost"), kNoObject);
    EXPECT_EQ(recorder_.defects.size(), 4u);
}

TEST_F(StageTest, ACopyOfTheStageIsIndependent) {
    stage_->goToFrame(2);
    Stage copy = *stage_;
    // Empty services replace the recorder's, so what the copy does from here on is not reported
    // there.
    copy.setServices({});
    copy.setVar("flagA", true);
    copy.tapAt(150, 50);
    EXPECT_EQ(copy.frame(), 5);
    EXPECT_EQ(stage_->frame(), 2);
    EXPECT_FALSE(stage_->flag("flagA"));
}

TEST(StoredValues, OpacityIsHeldInStepsOfOne256th) {
    // 0.2 is 51.2 steps of 1/256 and is held as 51, which reads 0.19921875. Values outside 0 to 1
    // are clamped. The expected readings are exact in binary, so they can be compared without a
    // tolerance.
    struct Case {
        double set;
        double reads;
    } cases[] = {
        {0.2, 0.19921875}, {0.25, 0.25}, {0.5, 0.5},
        {0.75, 0.75},      {1, 1},       {0, 0},
        {1.5, 1},          {-0.1, 0},    {0.19921875 + 0.2, 0.3984375},
    };
    for (const Case& c : cases) {
        ObjectState state;
        state.setOpacity(c.set);
        EXPECT_EQ(state.opacity(), c.reads) << "set " << c.set;
    }
}

TEST(StoredValues, ADimmerAddingOneFifthReadsBackTheseSteps) {
    ObjectState state;
    state.setOpacity(0);
    // Each addition starts from the stored value, not the intended sum, and loses a fifth of a
    // step again: 51, 102, 153, 204, 255. Five additions thus end at 255/256, just short of 1.
    const double expected[] = {0.19921875, 0.3984375, 0.59765625, 0.796875, 0.99609375};
    for (double reads : expected) {
        state.setOpacity(state.opacity() + 0.2);
        EXPECT_EQ(state.opacity(), reads);
    }
}

TEST(StoredValues, RotationFoldsIntoMinus180To180) {
    // from is folded before add is applied: 270 is held as -90, and adding 90 gives 0. Both ends
    // of the range stay as they are, so 180 reads 180 and -180 reads -180, while 225 becomes -135.
    struct Case {
        double from, add, reads;
    } cases[] = {
        {0, 270, -90},   {0, 225, -135}, {0, 360, 0},    {90, 180, -90}, {135, 45, 180},
        {180, 45, -135}, {270, 90, 0},   {0, -190, 170}, {0, 180, 180},  {0, -180, -180},
    };
    for (const Case& c : cases) {
        ObjectState state;
        state.setRotation(c.from);
        state.setRotation(state.rotation + c.add);
        EXPECT_EQ(state.rotation, c.reads) << c.from << " + " << c.add;
    }
}

TEST(StoredValues, APointerTurnedBy45ReadsBackExactly) {
    ObjectState state;
    for (int i = 0; i < 4; ++i) state.setRotation(state.rotation + 45);
    EXPECT_EQ(state.rotation, 180);
    // From 180 the next turn reaches 225, which folds to -135.
    state.setRotation(state.rotation + 45);
    EXPECT_EQ(state.rotation, -135);
}

TEST(StoredValues, ANeverTintedObjectReadsTintZero) {
    ObjectState state;
    // A tint of zero is also what black would read as, so the number alone does not say whether an
    // object was tinted.
    EXPECT_FALSE(state.tinted);
    EXPECT_EQ(state.tint, 0u);
    state.setTint(0x00ff00);
    EXPECT_EQ(state.tint, 0x00ff00u);
}

}  // namespace
}  // namespace keyhole
