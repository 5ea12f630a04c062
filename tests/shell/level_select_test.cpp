/*
 * Checks the level list and the walkthrough list, which must agree on what is locked, and the
 * video prompt inside a level, which must open the same address as the walkthrough list. Every
 * test starts at the main menu with a chosen number of unlocked levels and navigates by taps,
 * while the video buttons answer a press. Calling events() between steps discards what navigation
 * logged, so the comparisons see only the action under test.
 */
#include <gtest/gtest.h>

#include "support/game_test.h"
#include "support/progress_store.h"
#include "support/standin_rooms.h"

namespace keyhole {
namespace {

using test::unlockedUpTo;

// The lock's name changes prefix after position 11 and its number is not padded: 11 gives
// "xlevel_btn11" and 12 gives "blevel_btn12".
std::string lockOf(int position) {
    return (position <= 11 ? "xlevel_btn" : "blevel_btn") + std::to_string(position);
}

class LevelSelectTest : public test::GameTest {
protected:
    // Expects to start on the main menu, and drops the navigation's events.
    void toWalkthroughs() {
        tap("options_btn");
        tap("walkthroughs_btn");
        ASSERT_EQ(stage_->frame(), 10);
        events();
    }
    // Builds the expected event from the game's own videoPage variable, so it holds whatever
    // address the settings supply.
    std::string page(const std::string& id) {
        return "open " + std::get<std::string>(stage_->var("videoPage")) + id;
    }
};

TEST_F(LevelSelectTest, BothScreensLockExactlyTheLevelsNotYetUnlocked) {
    // 11 and 12 sit on either side of the change in lock names; 1 and 20 are the extremes.
    for (int unlocked : {1, 11, 12, 20}) {
        SCOPED_TRACE("unlocked up to " + std::to_string(unlocked));
        toMenu(test::standInGame(), unlockedUpTo(unlocked));
        tap("play_btn");
        for (int p = 2; p <= 20; ++p) EXPECT_EQ(shown(lockOf(p)), p > unlocked) << p;
        tap("backmm_btn");
        toWalkthroughs();
        for (int p = 2; p <= 20; ++p) EXPECT_EQ(shown(lockOf(p)), p > unlocked) << p;
        EXPECT_FALSE(shown("closewt_btn"));
    }
}

TEST_F(LevelSelectTest, AWalkthroughButtonOpensItsPositionsPageWithoutMovingOrSound) {
    toMenu(test::standInGame(), unlockedUpTo(12));
    toWalkthroughs();
    press("selectwth_btn01");
    EXPECT_EQ(events(), std::vector<std::string>{page("01.html")});
    press("selectwth_btn12");
    EXPECT_EQ(events(), std::vector<std::string>{page("12.html")});
    EXPECT_EQ(std::get<std::string>(stage_->var("videoLink")), "12.html");
    press("selectwth_btn13");  // locked
    tap("selectwth_btn01");    // the buttons answer a press, not a tap
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(stage_->frame(), 10);
}

TEST_F(LevelSelectTest, InsideALevelThePromptOpensTheSameVideoAsTheScreen) {
    Settings settings = defaultSettings();
    settings.values["video_page"] = "https://videos.example.com/watch?v=";
    // Replaces the default ending "07.html", so the address opened is video_page followed by
    // "seven".
    settings.values["video07"] = "seven";
    toMenu(test::standInGame(), unlockedUpTo(7), settings);
    toWalkthroughs();
    press("selectwth_btn07");
    EXPECT_EQ(events(), std::vector<std::string>{"open https://videos.example.com/watch?v=seven"});
    tap("backmm2_btn");
    tap("backmm_btn");
    tap("play_btn");
    tap("selectlvl_btn7");
    EXPECT_FALSE(shown("wachstage_mc"));
    events();
    tap("showwt_btn");
    EXPECT_EQ(events(), std::vector<std::string>{"sound Btn"});
    EXPECT_TRUE(shown("wachstage_mc"));
    // Visibility and tappability are separate states, so both are checked when the prompt opens
    // and again after it closes.
    EXPECT_TRUE(object("watchnow_btn").tappable);
    press("watchnow_btn");
    EXPECT_EQ(events(), std::vector<std::string>{"open https://videos.example.com/watch?v=seven"});
    for (const char* name : {"wachstage_mc", "watchnow_btn", "watchlater_btn", "closewt_btn"}) {
        EXPECT_FALSE(shown(name)) << name;
    }
    EXPECT_FALSE(object("watchnow_btn").tappable);
    EXPECT_FALSE(object("watchlater_btn").tappable);
}

TEST_F(LevelSelectTest, LaterOrReenteringTheRoomOnlyPutsThePromptAway) {
    toMenu(test::standInGame(), unlockedUpTo(2));
    tap("play_btn");
    tap("selectlvl_btn2");
    const int frame = stage_->frame();
    tap("showwt_btn");
    events();
    press("watchlater_btn");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(stage_->frame(), frame);
    EXPECT_FALSE(shown("wachstage_mc"));
    EXPECT_FALSE(object("watchlater_btn").tappable);
    // Leaves the prompt open on purpose, so that re-entering the room has something to put away.
    tap("showwt_btn");
    tap("menu_btn");
    tap("resume_btn");  // the entry frame again
    EXPECT_FALSE(shown("wachstage_mc"));
    EXPECT_FALSE(shown("watchnow_btn"));
    events();
    tap("showwt_btn");  // bound again on entry, still run once
    EXPECT_EQ(events(), std::vector<std::string>{"sound Btn"});
}

}  // namespace
}  // namespace keyhole
