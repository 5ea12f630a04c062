/*
 * Types on a keypad whose code is 1905 and reads its display after the keys. The constructor opens
 * the panel, so a case starts with its first tap; digits build up the text, and the enter key
 * either sets the solved flag and moves one frame on or replaces the text with "Wrong".
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class Keypad : public test::PuzzlePanels {
protected:
    Keypad() { open(kKeypad); }
    const std::string& display() { return text("numtxt_01"); }
};

TEST_F(Keypad, DigitsAppendUpToTheLengthLimitAndEveryKeyBeeps) {
    // The fifth key finds four digits already shown: it still beeps, but the 8 is dropped.
    const char* keys[] = {"s01_no3", "s01_no0", "s01_no0", "s01_no9", "s01_no8"};
    const char* shown[] = {"3", "30", "300", "3009", "3009"};
    for (int i = 0; i < 5; ++i) {
        tap(keys[i]);
        EXPECT_EQ(display(), shown[i]);
        EXPECT_EQ(events(), std::vector<std::string>{"sound Beep"});
    }
}

TEST_F(Keypad, AWrongEntryShowsWrongUntilTheNextDigitStartsANewOne) {
    taps({"s01_no1", "s01_no9", "s01_no0", "s01_enter1"});
    EXPECT_EQ(display(), "Wrong");
    EXPECT_EQ(stage_.frame(), kKeypad);
    EXPECT_FALSE(flag("inum_01"));
    EXPECT_EQ(events().back(), "sound Beepreset");

    tap("s01_enter1");  // checking "Wrong" again fails again
    EXPECT_EQ(display(), "Wrong");
    taps({"s01_no1", "s01_no9", "s01_no0", "s01_no5"});
    EXPECT_EQ(display(), "1905");
    tap("s01_enter1");
    EXPECT_TRUE(flag("inum_01"));
    EXPECT_EQ(stage_.frame(), kKeypad + 1);
}

TEST_F(Keypad, TheClearKeyEmptiesTheDisplay) {
    taps({"s01_no4", "s01_no2"});
    // Reading the events here discards the two digit beeps, so the next read holds the clear key's
    // sound alone.
    events();
    tap("s01_clear");
    EXPECT_EQ(display(), "");
    EXPECT_EQ(events(), std::vector<std::string>{"sound Beepreset"});
    tap("s01_no5");
    EXPECT_EQ(display(), "5");
}

}  // namespace
}  // namespace keyhole
