/*
 * Plays a puzzle's stated solution on a stage by tapping its pieces, and finds which puzzles a
 * stage or its content states. Entry does the playing: it taps through the caller's TapObject,
 * reads the stage back between taps when pieces are turned, and leaves its count of taps and the
 * reason it stopped in one EntryResult. The lookups draw on two sources, the actions whose facts
 * carry an entry function and the content's own list of puzzles.
 */
#include "tools/check/puzzle_entry.h"

#include <cmath>
#include <set>

#include "puzzles/colours.h"
#include "runtime/number_text.h"

namespace keyhole::check {

namespace {

using Reading = PuzzleEntry::Reading;

// What a player sees the piece show, read the checker's own way.
bool shows(const Stage& stage, const PuzzleEntry& entry, const PuzzleEntry::Piece& piece) {
    // For Count, piece.shows names a variable, not an object, so this case is settled before the
    // object lookup below.
    if (entry.reading == Reading::Count) {
        const auto index = stage.vars().schema().find(piece.shows);
        const auto want = readNumber(piece.entry);
        if (!index || !want) return false;
        // A variable that holds another type than a 64-bit integer gives null here and counts as
        // not showing the entry.
        const auto* state = std::get_if<std::int64_t>(&stage.vars().get(*index));
        return state && *state == static_cast<std::int64_t>(*want);
    }
    const ObjectId id = stage.find(piece.shows);
    if (id == kNoObject) return false;
    const ObjectState& state = stage.object(id);
    const auto number = readNumber(piece.entry);
    switch (entry.reading) {
        case Reading::Text:
            return state.text == piece.entry;
        case Reading::Tint: {
            const auto colour = colourNamed(piece.entry);
            return colour && state.tint == *colour;
        }
        case Reading::Fifths:
            // Matches a range: entry 3 needs a ceiling of 6, so an opacity above 0.5 and up to 0.6
            // shows it.
            return number && std::ceil(state.opacity() * 10) == 2 * *number;
        case Reading::Quarters:
            // Compared exactly: entry 3 asks for 7.5, an opacity of 0.75. Quarters have exact
            // binary values, so no tolerance is needed.
            return number && state.opacity() * 10 == 2.5 * *number;
        case Reading::Toggle:
            // Only the two ends count: a piece part of the way between 0 and 128 steps shows
            // neither entry.
            return (piece.entry == "0" && state.opacitySteps == 0) ||
                   (piece.entry == "1" && state.opacitySteps == 128);
        case Reading::Angle:
            return number && state.rotation == *number;
        case Reading::Level: {
            const PuzzleEntry::Levels& levels = entry.levels;
            if (!number || levels.steps == 0) return false;
            // Entry 0 gives levels.start and an entry equal to levels.steps gives levels.end, the
            // others lying evenly between. The result is rounded to one decimal because the
            // comparison is exact: 133.33 is looked for as 133.3.
            const double y = *number / levels.steps * (levels.end - levels.start) + levels.start;
            return state.y == std::round(y * 10) / 10;
        }
        case Reading::Count:
            break;
    }
    return false;
}

class Entry {
public:
    Entry(Stage& stage, const PuzzleEntry& entry, const TapObject& tap)
        : stage_(stage), entry_(entry), tap_(tap) {}

    EntryResult run() {
        if (entry_.way == PuzzleEntry::Way::InOrder) {
            for (const PuzzleEntry::Piece& piece : entry_.pieces) {
                if (!tapPiece(piece.tap)) return result_;
            }
        } else if (!turnPieces()) {
            return result_;
        }
        // The check is tapped only when the pieces have not solved the puzzle by themselves, so
        // result_.taps holds no needless tap.
        if (!entry_.check.empty() && !solved() && !tapPiece(entry_.check)) return result_;
        if (!solved()) {
            result_.problem = "entering the solution " + entry_.solution +
                              (entry_.solvedShows.empty() ? " did not set " + entry_.solvedFlag
                                                          : " did not show " + entry_.solvedShows);
        }
        return result_;
    }

private:
    // A solvedShows object takes precedence over the flag; while it is missing from the stage the
    // puzzle counts as unsolved.
    bool solved() const {
        if (!entry_.solvedShows.empty()) {
            const ObjectId shown = stage_.find(entry_.solvedShows);
            return shown != kNoObject && stage_.shown(shown);
        }
        const auto index = stage_.vars().schema().find(entry_.solvedFlag);
        return index && stage_.vars().flag(*index);
    }

    // Looks the name up again for every tap, since the tap before may have changed the stage. A
    // failure writes the problem and returns false, and the callers stop there, so the first
    // reason is the one reported.
    bool tapPiece(const std::string& name) {
        const ObjectId id = stage_.find(name);
        if (id == kNoObject) {
            result_.problem =
                "the piece " + name + " does not stand on frame " + std::to_string(stage_.frame());
            return false;
        }
        if (!tap_(stage_, id)) {
            result_.problem = "the piece " + name + " cannot be tapped: it is hidden or covered";
            return false;
        }
        ++result_.taps;
        return true;
    }

    // Each piece tapped round until it shows its entry. Pieces that check themselves may
    // solve the puzzle before the last one is reached.
    bool turnPieces() {
        const auto& pieces = entry_.pieces;
        for (std::size_t k = 0; k < pieces.size() && !solved(); ++k) {
            int taps = 0;
            while (!shows(stage_, entry_, pieces[k]) && !solved()) {
                // The count is compared before it grows, so exactly entry_.cycle taps are allowed:
                // with a cycle of 4, the fourth tap is still followed by a look at the piece, and
                // only then is it given up.
                if (taps++ == entry_.cycle) {
                    result_.problem = "the piece " + pieces[k].tap + " never shows \"" +
                                      pieces[k].entry + "\", entry " + std::to_string(k + 1) +
                                      " of the solution " + entry_.solution;
                    return false;
                }
                if (!tapPiece(pieces[k].tap)) return false;
            }
        }
        // Pieces that check themselves and all showed the solution from the start are
        // solved only by a tap: the first is turned once round.
        for (int taps = 0;
             entry_.check.empty() && !pieces.empty() && !solved() && taps < entry_.cycle; ++taps) {
            if (!tapPiece(pieces.front().tap)) return false;
        }
        // True even if the puzzle is still unsolved: run() tests that afterwards and words the
        // problem.
        return true;
    }

    Stage& stage_;
    const PuzzleEntry& entry_;
    const TapObject& tap_;
    EntryResult result_;
};

// The puzzle entries the object's bindings state, whatever the object's place in them.
template <typename Visit>
void forEachEntry(const Stage& stage, ObjectId id, const Visit& visit) {
    const std::string& name = stage.placement(id).name;
    for (const Binding& binding : stage.object(id).bindings) {
        if (binding.trigger != Trigger::Tap) continue;
        const ActionDef& def = stage.content().actions[binding.step->actionIndex];
        // Bindings are visited before devices, so a visitor that keeps its first match prefers a
        // binding's entry.
        if (def.facts.entry) visit(def.facts.entry({name, *binding.step, 0, 0}));
    }
    for (const PuzzleEntry& device : stage.content().puzzles) visit(device);
}

}  // namespace

std::optional<PuzzleEntry> puzzleStartingAt(const Stage& stage, ObjectId id) {
    const std::string& name = stage.placement(id).name;
    std::optional<PuzzleEntry> found;
    forEachEntry(stage, id, [&](const PuzzleEntry& entry) {
        // Copied, because an entry built from a binding lives only as long as the visit.
        if (!found && entry.startsAt() == name) found = entry;
    });
    return found;
}

bool isPuzzlePiece(const Stage& stage, ObjectId id) {
    for (const Binding& binding : stage.object(id).bindings) {
        // Any trigger counts here, unlike in forEachEntry(), which looks at taps alone.
        if (stage.content().actions[binding.step->actionIndex].facts.piece) return true;
    }
    const std::string& name = stage.placement(id).name;
    for (const PuzzleEntry& device : stage.content().puzzles) {
        for (const PuzzleEntry::Piece& piece : device.pieces) {
            if (piece.tap == name) return true;
        }
    }
    return false;
}

std::vector<PuzzleEntry> statedPuzzles(const Content& content) {
    std::vector<PuzzleEntry> puzzles;
    std::set<std::string> starts;
    auto add = [&](PuzzleEntry puzzle) {
        // The first puzzle added for a start wins: timeline scripts come first, then action
        // handlers, then devices.
        if (starts.insert(puzzle.startsAt()).second) puzzles.push_back(std::move(puzzle));
    };
    auto scan = [&](const Script& script) {
        for (const Step& step : script) {
            // A negative index names no action and must not reach the array; without an object
            // there is no name to build the entry from.
            if (step.actionIndex < 0 || step.object.empty()) continue;
            if (const EntryFn entry = content.actions[step.actionIndex].facts.entry) {
                add(entry({step.object, step, 0, 0}));
            }
        }
    };
    for (const Timeline& timeline : content.timelines) {
        for (const Script& script : timeline.scripts) scan(script);
    }
    for (const ActionDef& def : content.actions) scan(def.handler);
    for (const PuzzleEntry& puzzle : content.puzzles) add(puzzle);
    return puzzles;
}

EntryResult enterSolution(Stage& stage, const PuzzleEntry& entry, const TapObject& tap) {
    return Entry(stage, entry, tap).run();
}

}  // namespace keyhole::check
