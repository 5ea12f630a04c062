#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/stage.h"

namespace keyhole::check {

// True for the actions of puzzle pieces and of puzzle checks: a player solves a panel by
// entering its solution, so these are tapped only as part of that entry.
bool isPuzzlePieceAction(std::string_view action);
bool isPuzzleCheckAction(std::string_view action);

// The solution a check's binding gives, as a player would read it.
std::string describeSolution(const Step& check);

// Taps an object of the stage the way a player would; false when it cannot be tapped.
using TapObject = std::function<bool(Stage&, ObjectId)>;

struct EntryResult {
    int taps = 0;
    std::string solution;  // as the binding gives it, for messages
    std::string problem;   // "" when the solution was entered and solved the puzzle
};

// Enters the solution that the check's binding gives, piece by piece: each piece is
// tapped until it shows its entry of the solution (at most once round its cycle), then
// the check is tapped. A sequence lock is entered by tapping its buttons in order.
EntryResult enterSolution(Stage& stage, ObjectId check, const Binding& binding,
                          const TapObject& tap);

}  // namespace keyhole::check
