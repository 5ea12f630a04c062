/*
 * Exercises a panel that opens when buttons 1, 2 and 3 are tapped in an unbroken run. The run's
 * length is kept in the counter ch_01, which a wrong button and a fresh entry to the panel both
 * set back to 0; completion sets iord_01 and moves one frame on.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class Sequence : public test::PuzzlePanels {
protected:
    void press(int button) { tap("s01_ord" + std::to_string(button)); }
};

// Buttons tapped on a panel whose sequence is 1, 2, 3 among five buttons.
struct Taps {
    std::vector<int> buttons;
    bool completes;
    std::int64_t counter;  // when it does not complete
};

TEST_F(Sequence, OnlyAnUnbrokenRunOneTwoThreeOpensIt) {
    // In 1, 1, 2, 3 the second 1 comes where 2 is due and resets the counter to 0 without counting
    // as a new start. The 2 and 3 after it are then out of order as well.
    const Taps cases[] = {
        {{1, 2, 3}, true, 0},
        {{1, 2, 4, 1, 2, 3}, true, 0},  // 4 resets, then 1 starts again
        {{5, 1, 2, 3}, true, 0},
        {{1, 2, 1, 2, 3}, false, 0},  // the wrong 1 only resets; 2 is then out of order
        {{1, 1, 2, 3}, false, 0},
        {{1, 3}, false, 0},
        {{2, 3}, false, 0},
        {{1, 2}, false, 2},
        {{1, 2, 4, 1}, false, 1},
    };
    for (const Taps& c : cases) {
        std::string taps;
        for (int button : c.buttons) {
            taps += std::to_string(button) + " ";
        }
        SCOPED_TRACE(taps);
        // The rows share one stage, so a flag set by an earlier row would otherwise trip the
        // assertion before the first press.
        stage_.vars().clearAll();
        open(kSequence);
        for (int button : c.buttons) {
            ASSERT_FALSE(flag("iord_01"));
            press(button);
        }
        EXPECT_EQ(flag("iord_01"), c.completes);
        EXPECT_EQ(stage_.frame(), c.completes ? kSequence + 1 : kSequence);
        if (!c.completes) {
            EXPECT_EQ(count("ch_01"), c.counter);
        }
    }
}

TEST_F(Sequence, OnlyTheLastTappedButtonIsLit) {
    open(kSequence);
    for (int button : {4, 1, 5}) {
        press(button);
        for (int k = 1; k <= 5; ++k) {
            // Lighting does not depend on the order being right: 4 and 5 light up although they
            // never belong to the run.
            EXPECT_EQ(object("s01_ord" + std::to_string(k)).opacity(), k == button ? 0.5 : 0)
                << "after " << button << ", button " << k;
        }
        EXPECT_EQ(events(), std::vector<std::string>{"sound Lock"});
    }
}

TEST_F(Sequence, ThePanelStartsCountingAfreshOnEveryEntry) {
    open(kSequence);
    press(1);
    press(2);
    open(kSequence);
    EXPECT_EQ(count("ch_01"), 0);
    press(3);
    EXPECT_FALSE(flag("iord_01"));
}

}  // namespace
}  // namespace keyhole
