/*
 * Steps text wheels of several kinds (digits, letters, short symbol sets and Roman numerals) and
 * reads the text field belonging to each. A tap on a wheel replaces its field's text with the next
 * symbol of its cycle, so the text itself is the wheel's state. The tables cover a full round,
 * texts outside the cycle, and what is left after entering a panel again.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class TextLocks : public test::PuzzlePanels {};

// A wheel's texts after each tap from where it starts, once round its cycle.
struct Round {
    int panel;
    const char* wheel;
    const char* field;
    const char* sound;
    const char* start;
    std::vector<const char*> texts;
};

TEST_F(TextLocks, EveryWheelStepsOnceRoundItsCycleAndWraps) {
    // Each list ends with the start text, which proves the wrap as well as the steps. The letter
    // wheel's cycle has 15 entries and skips others such as G; the blank is a position of its own
    // on the short and numeral wheels.
    const Round cases[] = {
        {kDial,
         "s01_lock2",
         "locktxt2_01",
         "Click",
         "0",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {kLetters,
         "s01_char2",
         "chartxt2_01",
         "Lock",
         "A",
         {"B", "C", "D", "E", "F", "H", "M", "N", "O", "R", "S", "W", "Y", "Z", "A"}},
        {kShortCycles, "s01_char1", "chartxt1_01", "Lock", " ", {"A", "B", "C", "D", " "}},
        {kShortCycles, "s01_char2", "chartxt2_01", "Lock", " ", {"X", "O", " "}},
        {kNumerals,
         "s01_rom3",
         "romtxt3_01",
         "Lock",
         " ",
         {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", " "}},
    };
    for (const Round& c : cases) {
        SCOPED_TRACE(c.wheel);
        open(c.panel);
        EXPECT_EQ(text(c.field), c.start);
        for (const char* expected : c.texts) {
            tap(c.wheel);
            EXPECT_EQ(text(c.field), expected);
            EXPECT_EQ(events(), std::vector<std::string>{std::string("sound ") + c.sound});
        }
    }
}

// A wheel showing something off its cycle.
struct Stray {
    int panel;
    const char* wheel;
    const char* field;
    const char* shown;
    const char* next;
};

TEST_F(TextLocks, AWheelOffItsCycleComesBackToItsFirstSymbol) {
    // Digit wheels count instead of looking the text up: an empty field acts as 0 and gives 1, and
    // 12 gives 13. The other wheels fall back to the first entry of their cycle, a letter or a
    // blank. An A is stray on the second short wheel, although it belongs to the first one's
    // cycle.
    const Stray cases[] = {
        {kDial, "s01_lock1", "locktxt1_01", "", "1"},
        {kDial, "s01_lock1", "locktxt1_01", "12", "13"},
        {kLetters, "s01_char1", "chartxt1_01", "G", "A"},
        {kLetters, "s01_char1", "chartxt1_01", "", "A"},
        {kShortCycles, "s01_char1", "chartxt1_01", "Z", " "},
        {kShortCycles, "s01_char2", "chartxt2_01", "A", " "},
        {kNumerals, "s01_rom1", "romtxt1_01", "XI", " "},
    };
    for (const Stray& c : cases) {
        SCOPED_TRACE(std::string(c.wheel) + " showing \"" + c.shown + "\"");
        open(c.panel);
        // The text is written straight into the field, as taps from the start text would not
        // produce it.
        object(c.field).text = c.shown;
        tap(c.wheel);
        EXPECT_EQ(text(c.field), c.next);
    }
}

TEST_F(TextLocks, EachWheelStepsOnlyItsOwnField) {
    open(kDial);
    tap("s01_lock3");
    // Joining the four fields shows at once that the third went to 1 and its neighbours stayed at
    // 0.
    EXPECT_EQ(text("locktxt1_01") + text("locktxt2_01") + text("locktxt3_01") + text("locktxt4_01"),
              "0010");
}

TEST_F(TextLocks, LetterAndNumeralPanelsStartAfreshOnEveryEntry) {
    open(kLetters);
    tap("s01_char1", 3);
    open(kLetters);
    EXPECT_EQ(text("chartxt1_01"), "A");
    open(kNumerals);
    tap("s01_rom2");
    open(kNumerals);
    EXPECT_EQ(text("romtxt2_01"), " ");
}

}  // namespace
}  // namespace keyhole
