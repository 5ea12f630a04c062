#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/stage.h"

namespace keyhole::check {

// The puzzle a player starts entering at this object: a check (or a sequence's first
// button) whose action states how its solution is entered, or the object where a
// device's stated solution starts.
std::optional<PuzzleEntry> puzzleStartingAt(const Stage& stage, ObjectId id);

// True for a puzzle's pieces: a player changes them only as part of entering a solution.
bool isPuzzlePiece(const Stage& stage, ObjectId id);

// Every puzzle the content states, once each: those of the checks bound in its scripts
// and handlers, from their bindings, and its devices' own.
std::vector<PuzzleEntry> statedPuzzles(const Content& content);

// Taps an object of the stage the way a player would; false when it cannot be tapped.
using TapObject = std::function<bool(Stage&, ObjectId)>;

struct EntryResult {
    int taps = 0;
    std::string problem;  // "" when the solution was entered and solved the puzzle
};

// Enters the solution as a player would: each piece tapped until it shows its entry (at
// most once round its cycle), then the check; or the pieces tapped in order. The checker
// reads what each piece shows in its own way, apart from the widgets' code.
EntryResult enterSolution(Stage& stage, const PuzzleEntry& entry, const TapObject& tap);

}  // namespace keyhole::check
