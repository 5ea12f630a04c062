/*
 * Compares a puzzle's pieces with its solution and carries out the success, and describes such
 * puzzles as entries that tell which pieces to tap and what they must show. runCheck puts one
 * piece after another to the puzzle's own test and hands over to solve once they agree. Piece,
 * flag and icon names are built from a room number, so one action can serve several rooms.
 */
#include "puzzles/check.h"

#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "actions/resets.h"
#include "runtime/number_text.h"

namespace keyhole {

// The entries are views into the given text, not copies, so the text must outlive the solution.
// Each byte makes one entry: "216" gives "2", "1" and "6".
Solution::Solution(std::string_view text) {
    entries_.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        entries_.push_back(text.substr(i, 1));
    }
}

Solution::Solution(const std::vector<std::string>& items) {
    entries_.reserve(items.size());
    for (const std::string& item : items) {
        // Also a view: the list's strings must stay alive and unchanged while the solution is
        // used.
        entries_.emplace_back(item);
    }
}

int digitOf(std::string_view entry) { return entry.size() == 1 ? names::digitAt(entry, 0) : -1; }

std::optional<double> numberOf(std::string_view entry) { return readNumber(entry); }

bool runCheck(const Call& call, const Check& check) {
    // k counts from 1 because entry(k) reads index k - 1. An empty solution skips the loop and
    // counts as solved.
    for (int k = 1; k <= check.solution.size(); ++k) {
        if (!check.pieceMatches(k, check.solution.entry(k))) {
            call.stage().play(check.failSound);
            return false;
        }
    }
    solve(call, check.success);
    return true;
}

void solve(const Call& call, const Success& success) {
    Stage& stage = call.stage();
    const std::string_view room = names::room(call.name());
    stage.setVar(names::solved(success.kind, room), true);
    stage.play(success.sound);
    if (success.clearsSelection) {
        clearSelection(stage);
    }
    if (!success.spentItem.empty()) spendIcon(stage, names::icon(room, success.spentItem));
    // The clip moves by its own frame and the return leaves the stage where it is, so
    // success.frame has no effect here.
    if (success.clip != kNoObject) {
        stage.clipGoTo(success.clip, stage.object(success.clip).ownFrame + 1);
        return;
    }
    stage.goToFrame(success.frame != 0 ? success.frame : stage.frame() + 1);
}

ObjectState* named(const Call& call, std::string_view name) {
    const ObjectId id = call.find(name);
    return id == kNoObject ? nullptr : &call.stage().object(id);
}

ObjectState* piece(const Call& call, std::string_view kind, int k) {
    return named(call, names::piece(names::room(call.name()), kind, k));
}

ObjectState* tapped(const Call& call) {
    if (call.self() == kNoObject) {
        call.stage().defect("a puzzle piece's action was run without a tapped piece");
        return nullptr;
    }
    return &call.stage().object(call.self());
}

// A missing number is reported but still returned as a negative value, so callers must test for it
// before using it as a piece number.
int tappedNumber(const Call& call, std::string_view kind) {
    const int number = names::pieceNumber(call.name(), kind);
    if (number < 0) {
        call.stage().defect("the " + std::string(kind) + " button \"" + std::string(call.name()) +
                            "\" carries no number");
    }
    return number;
}

PuzzleEntry entryOfPieces(const ActionUse& use, const EntryShape& shape) {
    const std::string_view room = names::room(use.self);
    PuzzleEntry entry{.reading = shape.reading,
                      .cycle = shape.cycle,
                      .check = std::string(use.self),
                      .solvedFlag = names::solved(shape.solved, room),
                      .solution = shape.solution < use.step.args.size()
                                      ? describeArg(use.step.args[shape.solution])
                                      : std::string("nothing")};
    const std::vector<std::string> entries = use.entries(shape.solution);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        std::string tapped = names::piece(room, shape.tapped, k);
        // For room 19, kind "lock" and k = 3, a Field is read at locktxt3_19 and a Piece on
        // s19_lock3 itself. The Piece case copies the name, so this must come before the move
        // below.
        std::string shows = shape.shownOn == ShownOn::Field
                                ? names::wheelText(shape.tapped, k, room)
                            : shape.shownOn == ShownOn::SymbolState ? names::symbolState(k, room)
                                                                    : tapped;
        entry.pieces.push_back({std::move(tapped), std::move(shows), entries[i]});
    }
    return entry;
}

PuzzleEntry wheelWordEntry(const WheelWord& wheels) {
    PuzzleEntry entry{.reading = PuzzleEntry::Reading::Text,
                      .cycle = wheels.cycle,
                      .check = wheels.check,
                      .solvedFlag = wheels.solvedFlag,
                      .solution = "\"" + std::string(wheels.word) + "\""};
    // In room 07 with keys and fields "char", wheel 2 of the word "CAT" pairs s07_char2 with
    // chartxt2_07 and the letter "A".
    for (std::size_t i = 0; i < wheels.word.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        entry.pieces.push_back({names::piece(wheels.room, wheels.keys, k),
                                names::wheelText(wheels.fields, k, wheels.room),
                                std::string(wheels.word.substr(i, 1))});
    }
    return entry;
}

std::int64_t count(Stage& stage, std::string_view name) {
    const Value value = stage.var(name);
    const auto* number = std::get_if<std::int64_t>(&value);
    // A variable that holds anything but an integer reads as 0.
    return number ? *number : 0;
}

}  // namespace keyhole
