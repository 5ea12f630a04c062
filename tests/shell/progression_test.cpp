/*
 * Follows the player's progress through the levels: unlocking, entering, leaving, resuming and
 * finishing. Tests speak of play positions, and the fixture translates these into room numbers and
 * entry frames, since the two orders differ. A typical test starts from a saved store, chooses a
 * level, sets that room's flag as a trace of play, and then checks whether the flag survived. A
 * kept flag means the room was continued; a cleared one means it was started afresh.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/game_test.h"
#include "support/progress_store.h"
#include "support/standin_rooms.h"

namespace keyhole {
namespace {

using test::roomAt;
using test::standInFlag;
using test::unlockedUpTo;

class ProgressionTest : public test::GameTest {
protected:
    void start(std::vector<std::pair<std::string, bool>> saved = {},
               const Settings& settings = defaultSettings()) {
        toMenu(test::standInGame(), std::move(saved), settings);
    }
    // From the main menu to the entry frame of the level at a play position.
    void choose(int position) {
        // Must be called on the main menu. Position 1 passes through the tutorial, which is
        // declined here so that the level's entry frame is reached as for the others.
        tap("play_btn");
        if (position == 1) {
            tap("selectlvl_btn1");
            tap("tut_mc/tut_btn0");
            tap("tut_mc/tut_no");
        } else {
            tap("selectlvl_btn" + std::to_string(position));
        }
    }
    // Rooms count from 1 and the table from 0. In the shipped content position 1 is room 11, so
    // its entry frame is at index 10.
    int entryFrame(int position) { return kRoomFrames[room(position) - 1].entry; }
    int room(int position) { return roomAt(stage_->content(), position); }
    bool flag(const std::string& name) { return stage_->flag(name); }
};

TEST_F(ProgressionTest, FinishingALevelSavesItsSuccessorAndMovesOn) {
    // The expected events list the save before the frame change, and that order is part of the
    // check.
    struct Case {
        int position;
        int unlocked;  // the saved store unlocks the positions up to this one
        int frameAfter;
        std::vector<std::string> events;
    } cases[] = {
        {1, 1, 20, {"save level02 true", "frame 20"}},  // on to "per"
        {3, 3, 16, {"save level04 true", "frame 16"}},  // the rating prompt
        {20, 20, 12, {"frame 12"}},                     // the end screen, nothing saved
        {2, 5, 55, {"save level03 true", "frame 55"}},  // a replay writes the key again
        {11, 11, 255, {"save level12 true", "frame 255"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        start(unlockedUpTo(c.unlocked));
        choose(c.position);
        ASSERT_EQ(stage_->frame(), entryFrame(c.position));
        // Set before leaving, so the later check can show that finishing the level resets its
        // room.
        stage_->setVar(standInFlag(room(c.position)), true);
        tap("standin_walk");
        events();
        tap("standin_exit");
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(stage_->frame(), c.frameAfter);
        EXPECT_FALSE(flag(standInFlag(room(c.position))));
        // Position 20 has no successor, so there is no marker or key to look up.
        if (c.position < 20) {
            EXPECT_TRUE(flag(unlockedMarker(c.position + 1)));
            EXPECT_TRUE(recorder_.get(levelKey(c.position + 1)));
        }
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(recorder_.defects.empty()) << recorder_.defects.front();
    }
}

TEST_F(ProgressionTest, AfterTheLastLevelResumeStartsItAfresh) {
    start(unlockedUpTo(20));
    choose(20);
    stage_->setVar(standInFlag(room(20)), true);
    tap("standin_walk");
    tap("standin_exit");
    ASSERT_EQ(stage_->frame(), 12);
    EXPECT_TRUE(flag(progressMarker(20)));    // still the level in progress
    EXPECT_TRUE(object("end_note").visible);  // all twenty rooms escaped
    // Resuming a finished level must give a clean room, unlike resuming one left midway, which
    // keeps its flags.
    tap("menu_btn");
    tap("resume_btn");
    EXPECT_EQ(stage_->frame(), entryFrame(20));
    EXPECT_FALSE(flag(standInFlag(room(20))));
}

TEST_F(ProgressionTest, TheEntryFrameMarksTheLevelByPlayPosition) {
    // Only positions 4 and 12 get their own video here; position 1 shows the default "01.html".
    Settings settings = defaultSettings();
    settings.values["video04"] = "four";
    settings.values["video12"] = "twelve";
    const struct Case {
        int position;
        const char* label;
        const char* shown;
        const char* video;
    } cases[] = {{1, "ent", "1", "01.html"}, {4, "rom", "4", "four"}, {12, "pla", "12", "twelve"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start(unlockedUpTo(20), settings);
        EXPECT_FALSE(flag("iplayed"));
        choose(c.position);
        EXPECT_EQ(stage_->frameLabel(), c.label);
        EXPECT_EQ(std::get<std::string>(stage_->var("currentLevel")), c.label);
        EXPECT_EQ(object("lvl_txt").text, c.shown);
        EXPECT_EQ(std::get<std::string>(stage_->var("videoLink")), c.video);
        EXPECT_TRUE(flag("iplayed"));
        // Exactly one progress marker may be set, even though all twenty levels are unlocked.
        for (int p = 1; p <= 20; ++p) EXPECT_EQ(flag(progressMarker(p)), p == c.position) << p;
    }
}

TEST_F(ProgressionTest, ComingBackToTheEntryFrameRunsTheDutiesAgainAndKeepsTheRoom) {
    start(unlockedUpTo(4));
    choose(4);
    stage_->setVar(standInFlag(room(4)), true);
    // Walks out of the entry frame and back, so the entry code runs a second time within the same
    // visit.
    tap("standin_walk");
    tap("standin_back");
    ASSERT_EQ(stage_->frame(), entryFrame(4));
    EXPECT_TRUE(flag(standInFlag(room(4))));
    EXPECT_EQ(object("lvl_txt").text, "4");
    EXPECT_TRUE(flag(progressMarker(4)));
    events();
    tap("menu_btn");  // bound on each entry, still run once
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 5"}));
    tap("resume_btn");
    EXPECT_EQ(stage_->frame(), entryFrame(4));
    EXPECT_TRUE(flag(standInFlag(room(4))));
}

TEST_F(ProgressionTest, ChoosingTheLevelInProgressStartsItAfresh) {
    start(unlockedUpTo(2));
    choose(2);
    stage_->setVar(standInFlag(room(2)), true);
    tap("menu_btn");
    events();
    // The level is picked from the list (frame 9) instead of resumed, and that choice is what
    // clears the flag.
    choose(2);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"sound Btn", "frame 9", "sound Btn", "frame 20"}));
    EXPECT_FALSE(flag(standInFlag(room(2))));
    EXPECT_TRUE(flag(progressMarker(2)));
}

TEST_F(ProgressionTest, PositionOneAlwaysLeadsToTheTutorial) {
    start();
    choose(1);
    tap("standin_walk");
    tap("standin_exit");  // the first level finished unguided
    tap("menu_btn");
    tap("play_btn");
    events();
    tap("selectlvl_btn1");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 19"}));
    // The tutorial must be back at its first step, although it was already answered once in this
    // run.
    EXPECT_EQ(object("tut_mc").ownFrame, 1);
    tap("tut_mc/tut_btn0");
    tap("tut_mc/tut_no");
    EXPECT_EQ(stage_->frame(), 340);
}

TEST_F(ProgressionTest, ALockedLevelSwallowsTheTap) {
    for (int position : {2, 11, 12, 20}) {
        SCOPED_TRACE(position);
        // Unlocks everything just below the position: for 12, levels up to 11 are open. The second
        // half unlocks one more and repeats the choice, showing that the lock alone stopped the
        // tap.
        start(unlockedUpTo(position - 1));
        tap("play_btn");
        events();
        tap("selectlvl_btn" + std::to_string(position));
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(stage_->frame(), 9);
        start(unlockedUpTo(position));
        choose(position);
        EXPECT_EQ(stage_->frame(), entryFrame(position));
    }
}

TEST_F(ProgressionTest, TheLevelLabelsStandOneToARoomOnTheRoomsEntryFrames) {
    const Content& content = *test::shippedContent();
    std::set<int> rooms;
    // Twenty distinct numbers from twenty positions prove that no room is used twice. Zero is
    // ruled out separately, since entryFrame() would then index before the start of its table.
    for (int p = 1; p <= 20; ++p) rooms.insert(roomAt(content, p));
    EXPECT_EQ(rooms.size(), 20u);
    EXPECT_EQ(rooms.count(0), 0u);
    EXPECT_EQ(roomAt(content, 1), 11);  // the room the tutorial walks through
}

}  // namespace
}  // namespace keyhole
