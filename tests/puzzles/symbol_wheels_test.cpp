/*
 * Turns symbol wheels that hold a state from 0 to 6 in a variable, while a clip displays that
 * state as its own frame 1 to 7. Each tap must move both together, and opening the panel again
 * must reset both.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class SymbolWheels : public test::PuzzlePanels {
protected:
    SymbolWheels() { open(kSymbols); }
    int shownFrame(const char* clip) { return object(clip).ownFrame; }
};

TEST_F(SymbolWheels, SevenTapsTakeAWheelRoundAndItsClipShowsStatePlusOne) {
    const std::int64_t states[] = {1, 2, 3, 4, 5, 6, 0};
    for (std::int64_t state : states) {
        tap("s01_mov2");
        EXPECT_EQ(count("is2_01"), state);
        EXPECT_EQ(shownFrame("s01_sym2"), state + 1);
        EXPECT_EQ(events(), std::vector<std::string>{"sound Lock"});
    }
    // The first wheel was not tapped, so it still shows its starting state.
    EXPECT_EQ(count("is1_01"), 0);
    EXPECT_EQ(shownFrame("s01_sym1"), 1);
}

TEST_F(SymbolWheels, EnteringThePanelAgainStartsEveryWheelAtZero) {
    tap("s01_mov1", 4);
    tap("s01_mov3", 6);
    open(kSymbols);
    for (const char* state : {"is1_01", "is2_01", "is3_01"}) {
        EXPECT_EQ(count(state), 0);
    }
    for (const char* clip : {"s01_sym1", "s01_sym2", "s01_sym3"}) {
        EXPECT_EQ(shownFrame(clip), 1);
    }
}

}  // namespace
}  // namespace keyhole
