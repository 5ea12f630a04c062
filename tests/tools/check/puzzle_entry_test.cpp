#include "tools/check/puzzle_entry.h"

#include <gtest/gtest.h>

#include "support/puzzle_panels.h"
#include "tools/check/player.h"

namespace keyhole::check {
namespace {

// The check bound on the panel: the enter button, or a sequence's first button.
std::pair<ObjectId, const Binding*> checkOn(const Stage& stage) {
    for (ObjectId id : stage.drawList()) {
        for (const Binding& binding : stage.object(id).bindings) {
            const std::string& action = stage.content().actions[binding.step->actionIndex].name;
            if (action == "ordBtn_fnc1" ? stage.placement(id).name == "s01_ord1"
                                        : isPuzzleCheckAction(action)) {
                return {id, &binding};
            }
        }
    }
    return {kNoObject, nullptr};
}

// Every widget's solution is entered from the check's own arguments by the widget's
// rules, and solves the real widget.
TEST(PuzzleEntry, EntersEachWidgetsSolutionFromItsBinding) {
    namespace panel = test::panel;
    const std::pair<int, int> panels[] = {
        // panel frame, taps: the pieces' taps from their start, then the check (0 where
        // the start is art data)
        {panel::kDial, 0},
        {panel::kLetters, 1 + 6 + 0 + 14},
        {panel::kNumerals, 1 + 10 + 1 + 5},
        {panel::kKeypad, 1 + 4},
        {panel::kSymbols, 1 + 2 + 1 + 6},
        {panel::kColours, 0},
        {panel::kToggles, 1 + 1 + 0 + 1},
        {panel::kFifths, 1 + 3 + 2 + 4 + 1},
        {panel::kQuarters, 0},
        {panel::kPointers, 1 + 3 + 2 + 0},
        {panel::kStepPointers, 0},
        {panel::kSliders, 0},
        {panel::kSequence, 3},
        {panel::kBeepSequence, 4},
    };
    for (const auto& [frame, taps] : panels) {
        Stage stage(test::puzzlePanels(), Services{}, 7);
        stage.launch();
        stage.goToFrame(frame - 1);
        stage.goToFrame(frame);
        const auto [check, binding] = checkOn(stage);
        ASSERT_NE(binding, nullptr) << "panel " << frame;
        const EntryResult entry = enterSolution(stage, check, *binding, Player::tapObject);
        EXPECT_EQ(entry.problem, "") << "panel " << frame;
        if (taps != 0) {
            EXPECT_EQ(entry.taps, taps) << "panel " << frame;
        }
        EXPECT_NE(stage.frame(), frame) << "panel " << frame << " stays shut";
    }
}

TEST(PuzzleEntry, SaysWhichPieceCannotShowItsEntry) {
    Stage stage(test::puzzlePanels(), Services{}, 7);
    stage.launch();
    stage.goToFrame(test::panel::kLetters - 1);
    stage.goToFrame(test::panel::kLetters);
    const auto [check, binding] = checkOn(stage);
    ASSERT_NE(binding, nullptr);
    // "G" is not on the letter wheels.
    Step wrong = *binding->step;
    wrong.args[0] = Arg("HGZ");
    const Binding changed{Trigger::Tap, &wrong, binding->scope};
    const EntryResult entry = enterSolution(stage, check, changed, Player::tapObject);
    EXPECT_EQ(entry.problem,
              "the piece s01_char2 never shows \"G\", entry 2 of the solution \"HGZ\"");
}

}  // namespace
}  // namespace keyhole::check
