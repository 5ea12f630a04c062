#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/script.h"

// What an action states about itself beside its table row, for the content checker:
// the names it composes when it runs, and, for a puzzle, how a player enters its
// solution. The checker reads these and keeps its own reading of what the pieces show.
namespace keyhole {

// One use of an action: the tapped object's name and the step that bound or ran it, on
// a stage frame (`frame`, 0 inside a clip) or on an own frame of the close-up overlay
// (`overlayFrame`, 0 elsewhere).
struct ActionUse {
    std::string_view self;
    const Step& step;
    int frame = 0;
    int overlayFrame = 0;

    // Argument i as written; the empty value when it is missing or of another kind.
    std::string text(std::size_t i) const;
    double number(std::size_t i) const;
    int integer(std::size_t i) const;
    const std::vector<std::string>& list(std::size_t i) const;
    // A solution argument's entries, one per piece: a text's characters, a list's items.
    std::vector<std::string> entries(std::size_t i) const;
};

// A name that an action composes or is given, which must exist when it runs.
struct NameNeed {
    enum class Kind : std::uint8_t {
        Variable,
        Object,
        Icon,
        Sound,
        CloseUp,
        Frame,
        OverlayFrame,
        Colour
    };
    Kind kind = Kind::Variable;
    std::string name;  // Frame and OverlayFrame: empty
    int frame = 0;     // the stage frame, or the overlay's own frame, the action moves to
};

std::string_view describe(NameNeed::Kind kind);

// How a player enters a puzzle's solution, as the checker plays it.
struct PuzzleEntry {
    enum class Way : std::uint8_t {
        Pieces,   // each piece is tapped until it shows its entry; then the check
        InOrder,  // the pieces are tapped once each, in order (a sequence, a keypad's keys)
    };
    // What the checker reads off a piece, in its own way, to see whether it shows its
    // entry: a text field's text, an integer variable, a tint by colour name, a dimmer's
    // level in fifths or quarters, a toggle's 0 or 1, a rotation, a slider's level.
    enum class Reading : std::uint8_t { Text, Count, Tint, Fifths, Quarters, Toggle, Angle, Level };

    struct Piece {
        std::string tap;    // the object tapped to change it
        std::string shows;  // the object, or for Count the variable, that shows its state
        std::string entry;  // what it must show
    };
    // A slider's levels: level d lies at start + d * (end - start) / steps.
    struct Levels {
        double start = 0, steps = 0, end = 0;
    };

    Way way = Way::Pieces;
    Reading reading = Reading::Text;
    std::vector<Piece> pieces;
    int cycle = 0;            // the most taps that bring a piece round its whole cycle
    std::string check;        // the object tapped last; "" when the pieces check themselves
    std::string solvedFlag;   // set once the puzzle is solved, or
    std::string solvedShows;  // the object shown once it is solved, where no flag records it
    std::string solution;     // the solution as a player would read it, for messages
    Levels levels;            // Level only

    // Where a player starts entering it: the check, or else the first piece.
    const std::string& startsAt() const;
};

// Where a player sees a puzzle's clue: a view (a stage frame), a close-up (a frame of
// the close-up overlay) or a screen of a clip (one of the clip's own frames).
struct ClueShown {
    enum class Kind : std::uint8_t { View, CloseUp, Screen };
    Kind kind = Kind::View;
    int frame = 0;
    std::string clip;      // Screen only
    std::string whileSet;  // View only: a flag without which the view hides it, or ""
};

inline ClueShown onView(int frame) { return {ClueShown::Kind::View, frame, {}, {}}; }
// A view that shows the clue only once something is done there (the grime brushed off
// a picture), which the flag records.
inline ClueShown onView(int frame, std::string whileSet) {
    return {ClueShown::Kind::View, frame, {}, std::move(whileSet)};
}
inline ClueShown inCloseUp(int frame) { return {ClueShown::Kind::CloseUp, frame, {}, {}}; }
inline ClueShown onScreen(std::string clip, int frame) {
    return {ClueShown::Kind::Screen, frame, std::move(clip), {}};
}

// A puzzle, by the object where a player starts entering it (PuzzleEntry::startsAt), and
// the places where its clue is shown: a fair player solves it only after seeing one. A
// clue drawn by a picture placed with `solves=` that object needs no row: the picture
// shows where it is shown.
struct PuzzleClue {
    std::string puzzle;  // "s01_enter1"
    std::vector<ClueShown> shown;
};

class ComposedNames;  // actions/composed_names.h

using ComposesFn = void (*)(ComposedNames&);
using EntryFn = PuzzleEntry (*)(const ActionUse&);

struct ActionFacts {
    // The names it composes from the tapped name and its arguments. Every native action
    // states them; `composesNone` says that it composes none.
    ComposesFn composes = nullptr;
    // A puzzle piece: tapped by a player only while entering a solution.
    bool piece = false;
    // A puzzle's check: how its solution is entered, from the binding's arguments.
    EntryFn entry = nullptr;
};

}  // namespace keyhole
