/*
 * Moves knobs up vertical tracks and checks their levels. A track is given as start, number of
 * steps and end; one step is (start - end) / steps, and y shrinks as the knob climbs. The tap
 * action changes y, and the check action compares y with the level its digit names.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class Sliders : public test::PuzzlePanels {
protected:
    Sliders() { open(kSliders); }
};

// The whole-pixel positions a knob reads back after each tap on its track.
struct Track {
    std::vector<Arg> args;  // start, steps, end
    double placed;
    std::vector<double> positions;
};

TEST_F(Sliders, AKnobClimbsStepByStepAndDropsBackAfterItsLastLevel) {
    // With 360, 2, 230 a step is 65, giving 360, 295, 230 and then the start again. With 300, 3,
    // 240 a step is 20: from 250 the knob goes to 230, past the end, and only the next tap drops
    // it back to 300.
    const Track cases[] = {
        {{360, 2, 230}, 360, {295, 230, 360, 295}},
        {{350, 2, 210}, 350, {280, 210, 350}},
        {{300, 3, 240}, 250, {230, 300}},  // placed off its levels
    };
    for (const Track& c : cases) {
        SCOPED_TRACE(describeArg(c.args[0]));
        object("s01_ind2").y = c.placed;
        for (double y : c.positions) {
            runAs("s01_ind2", "indBtn_fnc1", c.args);
            EXPECT_EQ(object("s01_ind2").y, y);
            EXPECT_EQ(events(), std::vector<std::string>{"sound Tick"});
        }
    }
}

TEST_F(Sliders, TapsOnTheKnobMoveItUpItsTrack) {
    tap("s01_ind1");
    EXPECT_EQ(object("s01_ind1").y, 295);
    tap("s01_ind1");  // the knob is tapped where it now is
    EXPECT_EQ(object("s01_ind1").y, 230);
}

TEST_F(Sliders, DigitZeroExpectsTheStartAndDigitStepsTheEnd) {
    const std::pair<const char*, bool> atStart[] = {{"0", true}, {"1", false}, {"2", false}};
    for (const auto& [digit, passes] : atStart) {
        SCOPED_TRACE(digit);
        open(kSliders);
        // Digit d stands for start - d * step, so on this track 0, 1 and 2 mean 360, 295 and 230.
        runAs("s01_enter1", "checkInd_fnc1", {digit, 360, 2, 230, "Opencloset", "", kOpened});
        EXPECT_EQ(stage_.frame(), passes ? kOpened : kSliders);
    }
    open(kSliders);
    tap("s01_ind1", 2);
    runAs("s01_enter1", "checkInd_fnc1", {"2", 360, 2, 230, "Opencloset", "", kOpened});
    EXPECT_EQ(stage_.frame(), kOpened);
}

}  // namespace
}  // namespace keyhole
