/*
 * Covers pieces whose state is their opacity: dimmers that climb through several levels and
 * toggles with two. Taps change the opacity, and the check actions are then run directly with a
 * solution string of digits, one digit standing for one level. A check that passes moves the stage
 * to kOpened; one that fails leaves it on the panel.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class OpacityPieces : public test::PuzzlePanels {};

// The stored steps and the opacity read back after each tap from dark.
struct DimmerRound {
    int panel;
    std::vector<std::pair<int, double>> levels;
};

TEST_F(OpacityPieces, DimmersStepThroughWholeStepsAndGoDarkAboveNineTenths) {
    // Opacity is stored as whole 256ths, so the expected values are exact and can be compared for
    // equality. A fifth is 51.2 steps and is kept as 51, which reads back as 51 / 256 =
    // 0.19921875. At 204 the opacity is 0.797, so one more step follows; at 255 it is 0.996, above
    // 0.9, and the next tap goes to 0.
    const DimmerRound cases[] = {
        {kFifths,
         {{51, 0.19921875},
          {102, 0.3984375},
          {153, 0.59765625},
          {204, 0.796875},
          {255, 0.99609375},
          {0, 0}}},
        {kQuarters, {{64, 0.25}, {128, 0.5}, {192, 0.75}, {256, 1}, {0, 0}}},
    };
    for (const DimmerRound& c : cases) {
        SCOPED_TRACE(c.panel);
        open(c.panel);
        for (const auto& [steps, opacity] : c.levels) {
            tap("s01_drk2");
            EXPECT_EQ(object("s01_drk2").opacitySteps, steps);
            EXPECT_EQ(object("s01_drk2").opacity(), opacity);
            EXPECT_EQ(events(), std::vector<std::string>{"sound Beep"});
        }
    }
}

TEST_F(OpacityPieces, ADimmerPlacedFullyOpaqueGoesDarkAtItsFirstTap) {
    open(kQuarters);
    EXPECT_EQ(object("s01_drk4").opacity(), 1);
    tap("s01_drk4");
    EXPECT_EQ(object("s01_drk4").opacity(), 0);
}

// Each level a dimmer can show is read back as its own digit, and as no other.
TEST_F(OpacityPieces, EveryDimmerLevelChecksAsItsOwnDigit) {
    const std::pair<int, const char*> panels[] = {{kFifths, "checkDrk_fnc1"},
                                                  {kQuarters, "checkDrk_fnc2"}};
    for (const auto& [panel, check] : panels) {
        // Dark counts as a level too: five steps up plus dark make 6, four plus dark make 5.
        const int levels = panel == kFifths ? 6 : 5;
        for (int level = 0; level < levels; ++level) {
            SCOPED_TRACE(std::string(check) + " at level " + std::to_string(level));
            open(panel);
            tap("s01_drk1", level);
            // The wrong digits go first because the right one leaves the panel.
            for (int digit = 0; digit < levels; ++digit) {
                if (digit == level) {
                    continue;
                }
                runAs("s01_enter1", check, {kOpened, std::to_string(digit), "Openbox", ""});
                EXPECT_EQ(stage_.frame(), panel) << "digit " << digit;
            }
            runAs("s01_enter1", check, {kOpened, std::to_string(level), "Openbox", ""});
            EXPECT_EQ(stage_.frame(), kOpened);
        }
    }
}

TEST_F(OpacityPieces, TogglesSwitchBetweenHiddenAndHalfVisible) {
    open(kToggles);
    for (double opacity : {0.5, 0.0, 0.5}) {
        tap("s01_alph2");
        EXPECT_EQ(object("s01_alph2").opacity(), opacity);
        EXPECT_EQ(events(), std::vector<std::string>{"sound Lock"});
    }
}

TEST_F(OpacityPieces, AToggleCheckAcceptsOnlyZeroAndOneForTheTwoStates) {
    // The toggles start hidden, which is digit 0. Only as many toggles are compared as the
    // solution has digits, so "0" tests one and the empty string none.
    const std::pair<const char*, bool> cases[] = {
        {"000", true}, {"010", false}, {"0", true}, {"200", false}, {"", true},
    };
    for (const auto& [solution, passes] : cases) {
        SCOPED_TRACE(solution);
        open(kToggles);
        runAs("s01_enter1", "checkAlph_fnc1", {solution, "Openbox", "", kOpened});
        EXPECT_EQ(stage_.frame(), passes ? kOpened : kToggles);
    }
    open(kToggles);
    // An opacity of 0.75 is visible but is not the half that digit 1 stands for.
    object("s01_alph1").setOpacity(0.75);
    runAs("s01_enter1", "checkAlph_fnc1", {"1", "Openbox", "", kOpened});
    EXPECT_EQ(stage_.frame(), kToggles);
}

}  // namespace
}  // namespace keyhole
