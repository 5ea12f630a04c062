/*
 * Lists the moves open in one room and carries a chosen one out on a Stage. moves() walks the draw
 * list, finds for each candidate a point where it is topmost, and sorts it into a menu trip, a
 * puzzle entry, a tap or a press. apply() taps or presses the stored point, or looks the puzzle up
 * again from the object, so a move belongs to a stage in the state it was listed for. The Player
 * holds just the strings made from the room, and the stage is passed in.
 */
#include "tools/check/player.h"

#include "tools/check/puzzle_entry.h"

namespace keyhole::check {

Player::Player(std::string room)
    : room_(std::move(room)), prefix_("s" + room_ + "_"), exit_(prefix_ + "endlevel") {}

// The centre is tried first, as it settles the common case with one hit test; a grid follows when
// something lies over it.
std::optional<std::pair<double, double>> Player::tapPoint(const Stage& stage, ObjectId id) {
    const Rect rect = stage.boundsOf(id);
    if (rect.w <= 0 || rect.h <= 0) return std::nullopt;
    const double cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    if (stage.topmostAt(cx, cy) == id) return std::pair{cx, cy};
    // The samples are cell centres: a box 60 wide is probed 5, 15, 25, 35, 45 and 55 from its left
    // edge. An object that shows just between the samples counts as covered.
    constexpr int kGrid = 6;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const double x = rect.x + rect.w * (i + 0.5) / kGrid;
            const double y = rect.y + rect.h * (j + 0.5) / kGrid;
            if (stage.topmostAt(x, y) == id) return std::pair{x, y};
        }
    }
    return std::nullopt;
}

bool Player::tapObject(Stage& stage, ObjectId id) {
    const auto point = tapPoint(stage, id);
    if (!point) return false;
    stage.tapAt(point->first, point->second);
    return true;
}

bool Player::belongs(const Stage& stage, ObjectId id) const {
    const Placement& placed = stage.placement(id);
    if (placed.name.compare(0, prefix_.size(), prefix_) == 0 || placed.name == "close1_btn") {
        return true;
    }
    // Climbs from the object's timeline to the clip that owns it, then to the timeline that clip
    // stands on, until a timeline has no owner. Objects nested at any depth in the close-up
    // overlay are found this way.
    for (ObjectId clip = stage.content().timelines[placed.timeline].owner; clip != kNoObject;
         clip = stage.content().timelines[stage.placement(clip).timeline].owner) {
        if (stage.placement(clip).name == "examine_mc") return true;
    }
    return false;
}

std::vector<Move> Player::moves(const Stage& stage, ObjectId* exit,
                                std::vector<ObjectId>* covered) const {
    std::vector<Move> out;
    if (exit) *exit = kNoObject;
    for (ObjectId id : stage.drawList()) {
        const ObjectState& state = stage.object(id);
        if (state.bindings.empty() || !state.tappable || !stage.shown(id)) continue;
        const Placement& placed = stage.placement(id);
        // Handled before belongs(), which would turn this button away because its name lacks the
        // room's prefix.
        if (placed.name == "menu_btn") {
            if (auto point = tapPoint(stage, id))
                out.push_back({Move::Kind::Menu, id, point->first, point->second});
            continue;
        }
        if (!belongs(stage, id)) continue;
        const auto point = tapPoint(stage, id);
        if (!point) {
            if (covered) covered->push_back(id);
            continue;
        }
        // Tested after the point is known, so a covered exit leaves `exit` at kNoObject and goes
        // into `covered` instead.
        if (placed.name == exit_) {
            if (exit) *exit = id;
            continue;
        }
        // A puzzle is entered from where a player starts it (its check, a sequence's first
        // button); its pieces are tapped only as part of that entry.
        if (puzzleStartingAt(stage, id)) {
            out.push_back({Move::Kind::Solve, id, point->first, point->second});
            continue;
        }
        if (isPuzzlePiece(stage, id)) continue;
        bool tap = false, press = false;
        // An object bound to both triggers yields two moves with the same point.
        for (const Binding& binding : state.bindings) {
            (binding.trigger == Trigger::Tap ? tap : press) = true;
        }
        if (tap) out.push_back({Move::Kind::Tap, id, point->first, point->second});
        if (press) out.push_back({Move::Kind::Press, id, point->first, point->second});
    }
    return out;
}

MoveOutcome Player::apply(Stage& stage, const Move& move) const {
    MoveOutcome outcome;
    switch (move.kind) {
        case Move::Kind::Tap:
            stage.tapAt(move.x, move.y);
            outcome.taps = 1;
            break;
        case Move::Kind::Press:
            stage.pressAt(move.x, move.y);
            outcome.taps = 1;
            break;
        case Move::Kind::Solve: {
            const auto puzzle = puzzleStartingAt(stage, move.object);
            if (!puzzle) {
                outcome.problem = "no puzzle starts here";
                break;
            }
            const EntryResult entry = enterSolution(stage, *puzzle, tapObject);
            outcome.taps = entry.taps;
            outcome.problem = entry.problem;
            break;
        }
        case Move::Kind::Menu: {
            stage.tapAt(move.x, move.y);
            outcome.taps = 1;
            const ObjectId resume = stage.find("resume_btn");
            // The tap on resume is the last condition and really happens here. On failure the
            // stage keeps the effect of the first tap, and taps stays 1.
            if (stage.frameLabel() != "mm" || resume == kNoObject || !tapObject(stage, resume)) {
                outcome.problem =
                    "the menu button does not lead to a main menu whose resume "
                    "button can be tapped";
                break;
            }
            outcome.taps = 2;
            break;
        }
    }
    return outcome;
}

std::string Player::describe(const Stage& stage, const Move& move) const {
    std::string name = move.object == kNoObject ? "?" : stage.placement(move.object).name;
    switch (move.kind) {
        case Move::Kind::Tap:
            return "tap " + name;
        case Move::Kind::Press:
            return "press " + name;
        case Move::Kind::Solve: {
            // The solution is read from the stage given, so describe the move before applying it.
            const auto puzzle = puzzleStartingAt(stage, move.object);
            return "solve " + name + (puzzle ? " with " + puzzle->solution : "");
        }
        case Move::Kind::Menu:
            return "tap menu_btn, then resume_btn";
    }
    return name;
}

}  // namespace keyhole::check
