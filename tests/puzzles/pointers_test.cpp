/*
 * Checks pointers that turn in fixed steps and read back a rotation folded into the range above
 * -180 up to 180. Each table row sets a start angle directly, so that rows can begin at angles
 * taps alone might not reach, and then follows the pointer tap by tap.
 */
#include <gtest/gtest.h>

#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

class Pointers : public test::PuzzlePanels {};

// The folded rotations a pointer reads back after each tap from where it was set.
struct Turns {
    int panel;
    const char* pointer;
    double from;
    std::vector<double> rotations;
};

TEST_F(Pointers, EachPointerTurnsThroughItsFoldedPositions) {
    // On kPointers a tap adds 45, except that 90 jumps to -45. On kStepPointers the first pointer
    // adds 45 throughout and the second adds 90, so 135 becomes 225 and reads -135.
    const Turns cases[] = {
        {kPointers, "s01_ang1", 0, {45, 90, -45, 0, 45}},
        {kPointers, "s01_ang1", 90, {-45}},
        {kPointers, "s01_ang1", 135, {180, -135, -90, -45, 0}},
        {kStepPointers, "s01_ang1", 0, {45, 90, 135, 180, -135, -90, -45, 0}},
        {kStepPointers, "s01_ang2", 0, {90, 180, -90, 0}},
        {kStepPointers, "s01_ang2", 135, {-135}},
    };
    for (const Turns& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " from " + std::to_string(c.from));
        open(c.panel);
        object(c.pointer).setRotation(c.from);
        for (double rotation : c.rotations) {
            tap(c.pointer);
            EXPECT_EQ(object(c.pointer).rotation, rotation);
            EXPECT_EQ(events(), std::vector<std::string>{"sound Tick"});
        }
    }
}

TEST_F(Pointers, ThePanelSetsEveryPointerBackToZeroOnEntry) {
    open(kPointers);  // placed at 45
    EXPECT_EQ(object("s01_ang3").rotation, 0);
}

TEST_F(Pointers, TheCheckComparesTheFoldedRotation) {
    const std::pair<const char*, bool> cases[] = {{"180", true}, {"-180", false}};
    for (const auto& [angle, passes] : cases) {
        SCOPED_TRACE(angle);
        open(kStepPointers);
        // Two taps of 90 leave the second pointer at 180. The same direction written as -180
        // fails, so solutions must use the folded form.
        tap("s01_ang2", 2);
        runAs("s01_enter1", "checkAng_fnc1", {list({"0", angle}), "Openbox", "", kOpened});
        EXPECT_EQ(stage_.frame(), passes ? kOpened : kStepPointers);
    }
}

}  // namespace
}  // namespace keyhole
