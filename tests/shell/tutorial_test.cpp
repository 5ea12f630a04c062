#include <gtest/gtest.h>

#include "support/game_test.h"
#include "support/progress_store.h"
#include "support/standin_rooms.h"

namespace keyhole {
namespace {

struct WalkStep {
    const char* button;
    std::vector<std::string> events;
    int litSlot;  // 0: none
};

// The guided walk, one step per own frame of tut_mc.
const std::vector<WalkStep> kWalk = {
    {"tut_btn0", {}, 0},
    {"tut_yes", {"sound Btn"}, 0},
    {"tut_btn1", {}, 0},
    {"tut_btn2", {"sound Move1"}, 0},
    {"tut_btn3", {"sound Getitem"}, 0},
    {"tut_btn4", {}, 0},
    {"tut_btn5", {}, 0},
    {"tut_btn6", {"sound Getitem"}, 0},
    {"tut_btn7", {}, 2},
    {"tut_btn8", {}, 1},
    {"tut_btn9", {"sound Tick"}, 0},
    {"tut_btn10", {}, 0},
    {"tut_btn11", {}, 0},
    {"tut_btn12", {}, 2},
    {"tut_btn13", {"sound Tick"}, 0},
    {"tut_btn14", {"sound Getitem"}, 0},
    {"tut_btn15", {}, 0},
    {"tut_btn16", {}, 0},
    {"tut_btn17", {}, 3},
    {"tut_btn18", {"sound Opendoor"}, 0},
};

class TutorialTest : public test::GameTest {
protected:
    void toTutorial(std::vector<std::pair<std::string, bool>> saved = {}) {
        toMenu(test::standInGame(), std::move(saved));
        tap("play_btn");
        tap("selectlvl_btn1");
        ASSERT_EQ(stage_->frame(), 19);
        events();
    }
    std::vector<int> litSlots() {
        std::vector<int> lit;
        for (int slot = 1; slot <= 6; ++slot) {
            if (object("invplace_" + std::to_string(slot)).ownFrame == 2) lit.push_back(slot);
        }
        return lit;
    }
    void walkTo(std::size_t steps) {
        for (std::size_t k = 0; k < steps; ++k) tap("tut_mc/" + std::string(kWalk[k].button));
    }
};

TEST_F(TutorialTest, TheGuidedWalkUnlocksTheSecondLevelAndMovesOnToIt) {
    toTutorial();
    for (std::size_t k = 0; k < kWalk.size(); ++k) {
        const WalkStep& step = kWalk[k];
        SCOPED_TRACE(step.button);
        // Taps beside the step's button, in the view and on an empty slot, do nothing.
        stage_->tapAt(1200, 100);
        stage_->tapAt(700, 660);
        EXPECT_TRUE(events().empty());
        tap("tut_mc/" + std::string(step.button));
        EXPECT_EQ(events(), step.events);
        EXPECT_EQ(object("tut_mc").ownFrame, static_cast<int>(k) + 2);
        EXPECT_EQ(litSlots(), step.litSlot ? std::vector<int>{step.litSlot} : std::vector<int>{});
    }
    EXPECT_FALSE(stage_->flag("iplayed"));  // the walk marks nothing as played
    tap("tut_mc/tut_btn19");
    EXPECT_EQ(events(),
              (std::vector<std::string>{"sound Getitem", "save level02 true", "frame 20"}));
    EXPECT_TRUE(stage_->flag("testLevel02"));
    EXPECT_TRUE(stage_->flag("ilvl02"));  // the second level's own entry duties
    EXPECT_TRUE(recorder_.defects.empty()) << recorder_.defects.front();
}

TEST_F(TutorialTest, FinishingTheWalkAgainWritesTheSecondLevelAgain) {
    toTutorial(test::unlockedUpTo(5));
    walkTo(kWalk.size());
    events();
    tap("tut_mc/tut_btn19");
    EXPECT_EQ(events(),
              (std::vector<std::string>{"sound Getitem", "save level02 true", "frame 20"}));
}

TEST_F(TutorialTest, AnsweringNoStartsTheFirstLevelUnguided) {
    toTutorial();
    tap("tut_mc/tut_btn0");
    tap("tut_mc/tut_no");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 340"}));
    EXPECT_TRUE(stage_->flag("ilvl01"));
    EXPECT_TRUE(recorder_.store.empty());
}

TEST_F(TutorialTest, TheMenuButtonMidWalkLeavesOneSlotLitUntilTheNextStart) {
    toTutorial();
    walkTo(9);  // cutter part 2 selected
    events();
    EXPECT_EQ(litSlots(), std::vector<int>{2});
    tap("menu_btn");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Btn", "frame 5"}));
    EXPECT_EQ(litSlots(), std::vector<int>{2});
    tap("play_btn");
    tap("selectlvl_btn1");  // a level start clears the selection; the walk starts over
    EXPECT_TRUE(litSlots().empty());
    EXPECT_EQ(object("tut_mc").ownFrame, 1);
}

}  // namespace
}  // namespace keyhole
