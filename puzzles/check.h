#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/action_facts.h"
#include "runtime/stage.h"

// What every puzzle check shares: a solution of one entry per piece, the comparison
// that stops at the first wrong piece, and what a solved puzzle does.
namespace keyhole {

// A solution as a scene script fixes it, piece 1 first: a text gives one entry per
// character ("216"), a list one per item (["X", "I", "V"]).
class Solution {
public:
    explicit Solution(std::string_view text);
    explicit Solution(const std::vector<std::string>& items);

    int size() const { return static_cast<int>(entries_.size()); }
    std::string_view entry(int k) const { return entries_[k - 1]; }  // k from 1

private:
    std::vector<std::string_view> entries_;
};

// An entry as one digit ("3"), or -1.
int digitOf(std::string_view entry);
// An entry as a number ("-135"), or nothing.
std::optional<double> numberOf(std::string_view entry);

// What a solved puzzle does, in this order: it sets its solved flag "i" + kind + "_" +
// NN, plays the sound, clears the selection, hides the spent clue's icon for good and
// moves the stage.
struct Success {
    std::string_view kind;
    std::string_view sound;
    std::string_view spentItem;  // "" for none
    int frame = 0;               // 0: advance one frame
    bool clearsSelection = true;
    // A puzzle inside a clip of its own moves that clip one own frame on instead of the
    // stage; kNoObject moves the stage.
    ObjectId clip = kNoObject;
};

struct Check {
    Solution solution;
    std::function<bool(int k, std::string_view entry)> pieceMatches;
    Success success;
    std::string_view failSound = "Closed";
};

// Compares piece k with entry k for k = 1 to the solution's length. At the first
// difference only the failure sound plays; when every piece agrees the puzzle is
// solved. Returns whether it was.
bool runCheck(const Call& call, const Check& check);

// The success of a puzzle of the tapped object's room.
void solve(const Call& call, const Success& success);

// The room's piece of that kind and number ("s12_col12"), or null when none stands.
ObjectState* piece(const Call& call, std::string_view kind, int k);
// Any object the puzzle addresses by name, or null when none stands.
ObjectState* named(const Call& call, std::string_view name);
// The tapped object, or null when the action was not run by a tap.
ObjectState* tapped(const Call& call);
// The number the tapped name carries after its kind ("s19_lock3": 3), or -1 when it
// carries none, which is reported.
int tappedNumber(const Call& call, std::string_view kind);

// The number in an integer variable (a wheel's state, a sequence counter).
std::int64_t count(Stage& stage, std::string_view name);

// Where the checker reads piece k of a check's puzzle: on the tapped piece itself, on its
// text field (kind + "txt" + k + "_" + NN) or in its wheel's state variable.
enum class ShownOn : std::uint8_t { Piece, Field, SymbolState };

// The shape of a check whose piece k is tapped on "s" + NN + "_" + tapped + k.
struct EntryShape {
    std::size_t solution;     // the argument that holds the solution
    std::string_view tapped;  // the kind in the pieces' names: "lock" for s02_lock1
    ShownOn shownOn;
    PuzzleEntry::Reading reading;
    int cycle;                // taps that bring a piece round its whole cycle
    std::string_view solved;  // the kind of the solved flag: "code"
};

// How a player enters the check's solution: each piece tapped until it shows its entry,
// then the check itself.
PuzzleEntry entryOfPieces(const ActionUse& use, const EntryShape& shape);

// A word entered on a device's own text wheels: key "s" + NN + "_" + keys + k stepping
// field fields + "txt" + k + "_" + NN.
struct WheelWord {
    std::string_view room;    // "07"
    std::string_view keys;    // "char" for s07_char1
    std::string_view fields;  // "char" for chartxt1_07
    std::string_view word;    // one letter or digit a wheel
    int cycle;                // taps that bring a wheel round its whole cycle
    std::string check;        // the key that reads the word
    std::string solvedFlag;
};

// Key k tapped until field k shows letter k of the word, then the check.
PuzzleEntry wheelWordEntry(const WheelWord& wheels);

}  // namespace keyhole
