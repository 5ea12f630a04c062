/*
 * Runs the shipped content from launch to the menu and checks what the player and the platform
 * would notice. Time moves only through advanceTime, so the three-second loading screen is tested
 * to the millisecond. The recorder supplies the saved switches and logs every outside effect in
 * order; take() hands over that log and empties it, so each expectation covers only what happened
 * since the previous take.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace keyhole {
namespace {

using test::contains;

class BootTest : public ::testing::Test {
protected:
    void launch(std::vector<std::pair<std::string, bool>> saved = {}) {
        // The store must be filled before the stage launches, because saved progress and switches
        // are read at start-up.
        recorder_.store = std::move(saved);
        stage_ = std::make_unique<Stage>(test::shippedContent(), recorder_.services(), 1);
        stage_->launch();
    }
    // Taps the centre of the object's bounds, as a finger would, so an object that is shown but
    // not tappable can be hit without reacting. A failed assertion leaves only this helper, and
    // the calling test carries on.
    void tap(const char* name) {
        const ObjectId id = stage_->find(name);
        ASSERT_NE(id, kNoObject) << name;
        ASSERT_TRUE(stage_->shown(id)) << name;
        const Rect r = stage_->boundsOf(id);
        stage_->tapAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    const ObjectState& object(const char* name, ObjectId scope = kNoObject) {
        return stage_->object(stage_->find(name, scope));
    }
    ObjectId id(const char* name) { return stage_->find(name); }

    // Declared before the stage that uses its services, so it is destroyed after it.
    test::Recorder recorder_;
    std::unique_ptr<Stage> stage_;
};

TEST_F(BootTest, AFirstLaunchShowsTheMenuAfterThreeSecondsWithOnlyLevelOneOpen) {
    launch();
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"frame 1", "volume 0.6"}));
    // One millisecond short of the 3000 needed, nothing may have happened yet.
    stage_->advanceTime(2999);
    EXPECT_EQ(stage_->frame(), 1);
    EXPECT_TRUE(recorder_.take().empty());
    stage_->advanceTime(1);
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"music start 9999", "frame 5"}));
    for (int p = 2; p <= 20; ++p) {
        EXPECT_FALSE(
            stage_->flag("testLevel" + std::string(p < 10 ? "0" : "") + std::to_string(p)));
    }
    EXPECT_FALSE(stage_->flag("isound"));
    EXPECT_EQ(std::get<double>(stage_->var("soundVal")), 0.6);
    EXPECT_TRUE(stage_->timers().empty());  // the loading bar went with frame 1
    EXPECT_TRUE(recorder_.defects.empty());
}

TEST_F(BootTest, BeforeAnyLevelResumeIsDimmedAndTakesNoTap) {
    launch();
    stage_->advanceTime(3000);
    // The value is 51/256, which a double holds exactly, so an exact comparison works.
    EXPECT_EQ(object("resume_btn").opacity(), 0.19921875);
    EXPECT_FALSE(object("resume_btn").tappable);
    recorder_.take();
    tap("resume_btn");
    EXPECT_TRUE(recorder_.take().empty());
    EXPECT_EQ(stage_->frame(), 5);
}

TEST_F(BootTest, SavedProgressAndSwitchesAreReadAtStartUp) {
    // The saved switches record "off": isnd true starts the game at volume 0, and imsc true stops
    // the music.
    launch({{"level02", true}, {"level07", true}, {"imsc", true}, {"isnd", true}});
    EXPECT_TRUE(stage_->flag("testLevel02"));
    EXPECT_TRUE(stage_->flag("testLevel07"));
    EXPECT_FALSE(stage_->flag("testLevel03"));
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"frame 1", "volume 0"}));
    stage_->advanceTime(3000);
    // The music starts once and is stopped at once: switched off in an earlier run.
    EXPECT_EQ(recorder_.take(),
              (std::vector<std::string>{"music start 9999", "music stop", "frame 5"}));
    EXPECT_EQ(object("musicfx_mc").ownFrame, 2);
    EXPECT_EQ(object("soundfx_mc").ownFrame, 2);
}

TEST_F(BootTest, TheLoadingBarFillsOverItsTicksAtTheDisplayRate) {
    launch();
    const ObjectId bar = id("loading_bar_mc");
    const ObjectId mask = stage_->find("loadmsk_mc", bar);
    const double full = stage_->placement(mask).rect.w;
    EXPECT_EQ(stage_->object(mask).width, 0);
    // A tick lasts 18 ms, so 83 ticks take 1494 ms and all 166 take 2988 ms. The bar is therefore
    // full just before the 3000 ms change of frame, and frame 1 can still be checked at the end.
    stage_->advanceTime(18 * 83);  // half of the 166 ticks
    EXPECT_NEAR(stage_->object(mask).width, full / 2, 1e-6);
    stage_->advanceTime(18 * 83);
    EXPECT_NEAR(stage_->object(mask).width, full, 1e-6);
    EXPECT_EQ(stage_->frame(), 1);
}

TEST_F(BootTest, TheSwitchesSaveAtOnceAndSetTheVolume) {
    launch();
    stage_->advanceTime(3000);
    recorder_.take();
    tap("soundfxoff_btn");
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"save isnd true", "volume 0"}));
    EXPECT_EQ(object("soundfx_mc").ownFrame, 2);
    tap("musicfxoff_btn");
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"save imsc true", "music stop"}));
    tap("musicfxon_btn");  // the music restarts from its beginning, not heard yet
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"save imsc false", "music start 9999"}));
    // The beep is requested before the volume comes back; switching off logs no beep at all.
    tap("soundfxon_btn");
    EXPECT_EQ(recorder_.take(),
              (std::vector<std::string>{"sound Beep", "save isnd false", "volume 0.6"}));
    EXPECT_EQ(object("soundfx_mc").ownFrame, 1);
}

TEST_F(BootTest, FocusSilencesTheGameAndComingBackRestoresOnlyAnOnSwitch) {
    launch();
    stage_->advanceTime(3000);
    recorder_.take();
    stage_->focusLost();
    stage_->focusGained();
    EXPECT_EQ(recorder_.take(), (std::vector<std::string>{"volume 0", "volume 0.6"}));
    tap("soundfxoff_btn");
    recorder_.take();
    stage_->focusLost();
    stage_->focusGained();
    // Volume changes are logged only when the value differs, so silencing an already silent game
    // leaves no entry.
    EXPECT_TRUE(recorder_.take().empty());  // stays at 0 throughout
    EXPECT_EQ(stage_->volume(), 0);
}

}  // namespace
}  // namespace keyhole
