#include "tools/check/puzzle_entry.h"

#include <gtest/gtest.h>

#include "support/puzzle_panels.h"
#include "tools/check/player.h"

namespace keyhole::check {
namespace {

// The object where the panel's puzzle starts: its enter button, or a sequence's or a
// jigsaw's first piece.
ObjectId startOn(const Stage& stage) {
    for (ObjectId id : stage.drawList()) {
        if (puzzleStartingAt(stage, id)) return id;
    }
    return kNoObject;
}

Stage panelStage(int frame) {
    Stage stage(test::puzzlePanels(), Services{}, 7);
    stage.launch();
    stage.goToFrame(frame - 1);
    stage.goToFrame(frame);
    return stage;
}

// Every widget's solution is entered as its check's facts state it, from the binding's
// own arguments, and solves the real widget.
TEST(PuzzleEntry, EntersEachWidgetsSolutionAsItsFactsState) {
    namespace panel = test::panel;
    const std::pair<int, int> panels[] = {
        // panel frame, taps: the pieces' taps from their start, then the check (0 where
        // the start is art data or random)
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
        {panel::kJigsaw, 4},  // upright from the start: one tile turned once round
        {panel::kScrambled, 0},
        {panel::kSequence, 3},
        {panel::kBeepSequence, 4},
    };
    for (const auto& [frame, taps] : panels) {
        Stage stage = panelStage(frame);
        const ObjectId start = startOn(stage);
        ASSERT_NE(start, kNoObject) << "panel " << frame;
        const EntryResult entry =
            enterSolution(stage, *puzzleStartingAt(stage, start), Player::tapObject);
        EXPECT_EQ(entry.problem, "") << "panel " << frame;
        if (taps != 0) {
            EXPECT_EQ(entry.taps, taps) << "panel " << frame;
        }
        EXPECT_NE(stage.frame(), frame) << "panel " << frame << " stays shut";
    }
}

TEST(PuzzleEntry, SaysWhichPieceCannotShowItsEntry) {
    Stage stage = panelStage(test::panel::kLetters);
    const ObjectId check = startOn(stage);
    ASSERT_NE(check, kNoObject);
    const Binding& binding = stage.object(check).bindings.front();
    // "G" is not on the letter wheels.
    Step wrong = *binding.step;
    wrong.args[0] = Arg("HGZ");
    const ActionDef& def = stage.content().actions[wrong.actionIndex];
    const PuzzleEntry entry = def.facts.entry({stage.placement(check).name, wrong, 0, 0});
    EXPECT_EQ(enterSolution(stage, entry, Player::tapObject).problem,
              "the piece s01_char2 never shows \"G\", entry 2 of the solution \"HGZ\"");
}

// A puzzle no flag records is solved once its result is shown (a new icon, say).
TEST(PuzzleEntry, APuzzleWithoutAFlagIsSolvedWhenItsResultShows) {
    Stage stage = panelStage(test::panel::kDial);
    PuzzleEntry entry = *puzzleStartingAt(stage, startOn(stage));
    entry.solvedShows = "numtxt_01";  // the keypad's display, which no dial brings out
    EXPECT_EQ(enterSolution(stage, entry, Player::tapObject).problem,
              "entering the solution \"2750\" did not show numtxt_01");
}

// A piece never tapped as a move of its own: the solver enters puzzles whole.
TEST(PuzzleEntry, KnowsAPuzzlesPiecesFromWhereItStarts) {
    Stage stage = panelStage(test::panel::kSequence);
    const auto piece = [&](const char* name) { return isPuzzlePiece(stage, stage.find(name)); };
    EXPECT_TRUE(piece("s01_ord1"));
    EXPECT_TRUE(piece("s01_ord5"));
    EXPECT_TRUE(puzzleStartingAt(stage, stage.find("s01_ord1")));
    EXPECT_FALSE(puzzleStartingAt(stage, stage.find("s01_ord2")));
}

}  // namespace
}  // namespace keyhole::check
