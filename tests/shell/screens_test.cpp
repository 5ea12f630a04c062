#include <gtest/gtest.h>

#include "support/game_test.h"
#include "support/progress_store.h"
#include "support/standin_rooms.h"

namespace keyhole {
namespace {

using test::unlockedUpTo;

class ScreensTest : public test::GameTest {
protected:
    // Plays the level at a play position from the menu to its exit.
    void finish(int position) {
        tap("play_btn");
        tap("selectlvl_btn" + std::to_string(position));
        tap("standin_walk");
        tap("standin_exit");
        events();
    }
    std::string storePage() { return "open " + std::get<std::string>(stage_->var("rate_link")); }
};

TEST_F(ScreensTest, TheOptionsPageLeadsToEveryScreenAndBack) {
    const struct Case {
        const char* button;
        int frame;
        const char* back;
        int backFrame;
    } cases[] = {
        {"howtoplay_btn", 7, "backmm2_btn", 6},
        {"walkthroughs_btn", 10, "backmm2_btn", 6},
        {"moregames_btn", 8, "backmm2_btn", 6},
        {"backmm_btn", 5, "options_btn", 6},
    };
    toMenu(test::standInGame());
    tap("options_btn");
    for (const Case& c : cases) {
        events();
        tap(c.button);
        EXPECT_EQ(events(),
                  (std::vector<std::string>{"sound Btn", "frame " + std::to_string(c.frame)}))
            << c.button;
        tap(c.back);
        EXPECT_EQ(stage_->frame(), c.backFrame) << c.back;
    }
    events();
    tap("ratenow_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", storePage()}));
    EXPECT_EQ(stage_->frame(), 6);
}

TEST_F(ScreensTest, BothAnswersOfTheRatingPromptLeadToTheFourthLevel) {
    const struct Case {
        const char* button;
        bool opensStore;
    } cases[] = {{"rate_btn", true}, {"skip_btn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        toMenu(test::standInGame(), unlockedUpTo(3));
        finish(3);
        ASSERT_EQ(stage_->frame(), 16);
        EXPECT_TRUE(recorder_.get("level04"));  // saved before the prompt shows
        tap(c.button);
        std::vector<std::string> expected = {"sound Btn"};
        if (c.opensStore) expected.push_back(storePage());
        expected.push_back("frame 195");  // "rom", the fourth level
        EXPECT_EQ(events(), expected);
    }
    toMenu(test::standInGame(), unlockedUpTo(3));
    finish(3);
    tap("menu_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 5"}));
}

TEST_F(ScreensTest, TheEndScreenLeadsToTheMenuTheStoreAndThePromotionPage) {
    toMenu(test::standInGame(), unlockedUpTo(20));
    finish(20);
    ASSERT_EQ(stage_->frame(), 12);
    tap("ratenow_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", storePage()}));
    tap("moregames_btn");
    tap("backmm2_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 8", "sound Btn", "frame 6"}));
    tap("backmm_btn");
    finish(20);
    tap("menu_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 5"}));
}

}  // namespace
}  // namespace keyhole
