/*
 * Drives tile puzzles through taps on a shared panel fixture: a tap turns a tile by 90 degrees,
 * and the picture is solved once the counted tiles all read 0. The cases open a panel by its frame
 * number, tap tiles by name, then read back rotations, events, the frame and the solved flag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class Jigsaw : public test::PuzzlePanels {
protected:
    std::string tile(int k) { return "s01_jig" + std::to_string(k); }
    double rotation(int k) { return object(tile(k)).rotation; }
};

TEST_F(Jigsaw, AScrambleTurnsTheCountedTilesByQuarterTurnsFromTheGamesSeededSource) {
    Stage sameSeed = stage_;  // the same random stream, not yet drawn from
    open(kScrambled);
    for (int k = 1; k <= 12; ++k) {
        // One number is drawn per tile in tile order, or the two streams would part. A draw of 0.8
        // floors to 3 turns, and 270 degrees folds to -90.
        const double quarterTurns = std::floor(sameSeed.random() * 4);
        EXPECT_EQ(rotation(k), foldRotation(90 * quarterTurns)) << tile(k);
    }
    EXPECT_EQ(rotation(13), 90);  // beyond the count: as placed
}

TEST_F(Jigsaw, EveryTapTurnsTheTileAQuarterTurnAndClicks) {
    open(kJigsaw);
    for (double rotation : {90.0, 180.0, -90.0}) {
        tap(tile(5));
        EXPECT_EQ(this->rotation(5), rotation);
        EXPECT_EQ(events(), std::vector<std::string>{"sound Click"});
    }
}

TEST_F(Jigsaw, OnlyTwelveTilesMustStandStraight) {
    open(kJigsaw);
    object(tile(12)).setRotation(90);
    // Four taps bring tile 1 back to 0, so the board is tested with only tile 12 out of place.
    tap(tile(1), 4);
    EXPECT_EQ(stage_.frame(), kJigsaw);
    tap(tile(12), 3);  // the thirteenth still stands at 90
    EXPECT_EQ(stage_.frame(), kJigsaw + 1);
    EXPECT_TRUE(flag("ijig_01"));
}

TEST_F(Jigsaw, ABoardOfItsOwnTestsEachOfItsTilesAndTurnsWithItsOwnSound) {
    open(kBoard);
    tap(tile(1), 4);
    EXPECT_EQ(events(), std::vector<std::string>(4, "sound Beep"));
    EXPECT_EQ(stage_.frame(), kBoard);  // the thirteenth tile still stands at 90
    tap(tile(13), 3);
    // events() gives only what came since the last read, hence three beeps here and not seven.
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Beep", "sound Beep", "sound Beep",
                                                  "sound Beepreset", "frame 38"}));
    EXPECT_TRUE(flag("ijig_01"));
}

TEST_F(Jigsaw, AScrambledPictureIsSolvedByTurningEveryTileHome) {
    open(kScrambled);
    selectItem();
    int lastTurned = 0;
    for (int k = 1; k <= 12; ++k) {
        if (rotation(k) != 0) {
            lastTurned = k;
        }
    }
    ASSERT_NE(lastTurned, 0);
    for (int k = 1; k <= 12 && stage_.frame() == kScrambled; ++k) {
        // A tile at 90 needs (4 - 1) % 4 = 3 taps, one at -90 needs 5 % 4 = 1, and one at 0 needs
        // none.
        const int turns = (4 - static_cast<int>(std::lround(rotation(k) / 90))) % 4;
        tap(tile(k), turns);
        if (k < lastTurned) {
            EXPECT_EQ(stage_.frame(), kScrambled) << "solved before tile " << lastTurned;
        }
    }
    EXPECT_EQ(stage_.frame(), kScrambled + 1);
    EXPECT_TRUE(itemSelected());
}

}  // namespace
}  // namespace keyhole
