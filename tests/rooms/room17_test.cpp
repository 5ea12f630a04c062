/*
 * Checks two devices of room 17 on the shipped game by jumping straight to their frames instead of
 * playing up to them. For the arrow lock the tests write the progress into ch_17, tap one arrow
 * and read back the progress, the events and the arrows' opacity. For the board they turn the
 * tiles by hand or predict their turns from a copy of the stage. The two open helpers enter a
 * device through its own button, so that its entry steps run, and then empty the event log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/game_test.h"

// The games garage's own devices, on the shipped game: the safe's arrow lock, cell by
// cell of its table, and the bike's screen of twenty-four tiles.
namespace keyhole {
namespace {

class Room17Test : public test::GameTest {
protected:
    void SetUp() override {
        launch(test::shippedContent());
        stage_->goToFrame(500);
    }

    // The arrow lock entered afresh from the view behind the picture.
    void openArrowLock() {
        // The jump sets up the view before the lock and the tap enters it. Jumping to 523 directly
        // would leave out what the button does. A failed ASSERT leaves this helper alone, and the
        // test that called it goes on.
        stage_->goToFrame(522);
        tap("s17_1safe");
        ASSERT_EQ(stage_->frame(), 523);
        events();
    }

    // The tiles shown afresh from the dark screen.
    void openBoard() {
        stage_->goToFrame(506);
        tap("s17_screenb");
        ASSERT_EQ(stage_->frame(), 507);
        events();
    }

    // ch_17 must hold a text here: std::get throws if the variable has another type.
    std::string progress() { return std::get<std::string>(stage_->var("ch_17")); }
    std::string tile(int k) { return "s17_jigmc/s17_jig" + std::to_string(k); }
};

TEST_F(Room17Test, EachArrowMovesTheSafesProgressByItsTable) {
    // Seven states with four arrows each, 28 rows. Up, down, up, down, right, left, right leads
    // from "" through "a" to "f" and opens the safe. A wrong up falls back to "a", since it counts
    // as a new first step, and another wrong arrow clears the progress. After "d" an up gives "a"
    // and not "c", although the last three arrows would then read up, down, up.
    const struct Case {
        const char* before;
        const char* arrow;
        const char* after;  // "open": the safe opens
    } cases[] = {
        {"", "s17_ordu", "a"},     {"", "s17_ordd", ""},   {"", "s17_ordr", ""},
        {"", "s17_ordl", ""},      {"a", "s17_ordu", "a"}, {"a", "s17_ordd", "b"},
        {"a", "s17_ordr", ""},     {"a", "s17_ordl", ""},  {"b", "s17_ordu", "c"},
        {"b", "s17_ordd", ""},     {"b", "s17_ordr", ""},  {"b", "s17_ordl", ""},
        {"c", "s17_ordu", "a"},    {"c", "s17_ordd", "d"}, {"c", "s17_ordr", ""},
        {"c", "s17_ordl", ""},     {"d", "s17_ordu", "a"}, {"d", "s17_ordd", ""},
        {"d", "s17_ordr", "e"},    {"d", "s17_ordl", ""},  {"e", "s17_ordu", "a"},
        {"e", "s17_ordd", ""},     {"e", "s17_ordr", ""},  {"e", "s17_ordl", "f"},
        {"f", "s17_ordu", "a"},    {"f", "s17_ordd", ""},  {"f", "s17_ordl", ""},
        {"f", "s17_ordr", "open"},
    };
    const std::vector<std::string> arrows = {"s17_ordu", "s17_ordr", "s17_ordd", "s17_ordl"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.before + "\" then " + c.arrow);
        openArrowLock();
        // Has to come after the lock is entered, because entering clears the progress.
        stage_->setVar("ch_17", std::string(c.before));
        tap(c.arrow);
        if (std::string(c.after) == "open") {
            EXPECT_EQ(events(), (std::vector<std::string>{"sound Tick", "sound Beepreset",
                                                          "sound Opensafe", "frame 524"}));
            EXPECT_TRUE(stage_->flag("iord_17"));
            EXPECT_EQ(progress(), "f");
            // One stage serves the whole table, so the flag is put back as the other rows found
            // it.
            stage_->setVar("iord_17", false);
            continue;
        }
        // A wrong arrow has no sound of its own: only the tap's.
        EXPECT_EQ(events(), std::vector<std::string>{"sound Tick"});
        EXPECT_EQ(progress(), c.after);
        EXPECT_EQ(stage_->frame(), 523);
        for (const std::string& arrow : arrows) {
            // The tapped arrow stands at 204 and the other three at 0, whether the step was right
            // or wrong.
            EXPECT_EQ(object(arrow).opacitySteps, arrow == c.arrow ? 204 : 0) << arrow;
        }
    }
}

TEST_F(Room17Test, TheArrowLockStartsAfreshOnEveryEntry) {
    openArrowLock();
    // The first four right steps, so there is progress to lose when the lock is left.
    for (const char* arrow : {"s17_ordu", "s17_ordd", "s17_ordu", "s17_ordd"}) tap(arrow);
    EXPECT_EQ(progress(), "d");
    tap("close1_btn");
    EXPECT_EQ(stage_->frame(), 522);
    tap("s17_1safe");
    EXPECT_EQ(progress(), "");
    for (const char* arrow : {"s17_ordu", "s17_ordr", "s17_ordd", "s17_ordl"}) {
        EXPECT_EQ(object(arrow).opacitySteps, 0) << arrow;
    }
}

TEST_F(Room17Test, TheBoardIsScrambledAfreshFromTheGamesSourceOnEveryVisit) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        stage_->goToFrame(506);
        // Must be taken after the jump and before the tap: the copy has its own random stream,
        // standing where the board's first draw will be. The second visit needs a new copy, since
        // the game's stream has moved on by then.
        Stage sameSeed = *stage_;  // the same random stream, not yet drawn from
        tap("s17_screenb");
        for (int k = 1; k <= 24; ++k) {
            // One draw per tile, in the order of the tiles. A draw of 0.6 gives 2.4, floored to
            // two quarter turns, so the tile is expected at 180 degrees.
            const double quarterTurns = std::floor(sameSeed.random() * 4);
            EXPECT_EQ(object(tile(k)).rotation, foldRotation(90 * quarterTurns)) << tile(k);
        }
        tap("s17_back2");
    }
}

TEST_F(Room17Test, AllTwentyFourTilesMustStandUprightAndOnlyATapSolvesThem) {
    openBoard();
    for (int k = 1; k <= 24; ++k) object(tile(k)).setRotation(0);
    // A single turned tile is enough to keep the board unsolved.
    object(tile(24)).setRotation(90);
    tap(tile(1));
    tap(tile(1));
    tap(tile(1));
    // The fourth quarter turn brings tile 1 upright again. The board is now as it was before the
    // taps, with 24 the one tile out of place.
    tap(tile(1));
    EXPECT_EQ(stage_->frame(), 507);  // the last tile still stands turned
    EXPECT_EQ(events(), std::vector<std::string>(4, "sound Beep"));
    object(tile(24)).setRotation(0);
    EXPECT_FALSE(stage_->flag("ijig_17"));  // upright, but untouched since
    // The first three taps leave tile 7 turned. The fourth sets it upright, and that tap finds all
    // 24 in place: its Beep comes first, then Beepreset and the move to frame 508.
    for (int turn = 1; turn <= 4; ++turn) tap(tile(7));
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Beep", "sound Beep", "sound Beep",
                                                  "sound Beep", "sound Beepreset", "frame 508"}));
    EXPECT_TRUE(stage_->flag("ijig_17"));
}

}  // namespace
}  // namespace keyhole
