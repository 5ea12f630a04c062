/*
 * Plays single moves on a stage and checks the stage after each one. The step method applies a
 * move through the player, adds it to the run and reports what went wrong; toRest builds its taps
 * with the lookups below and sends them through step, so they are counted and checked like other
 * moves. The defect and access logs are shared with the caller, so step has to pick out the
 * entries of its own move.
 */
#include "tools/check/move_run.h"

#include <algorithm>

#include "tools/check/game_state.h"
#include "tools/check/puzzle_entry.h"

namespace keyhole::check {

// Returns false, and marks the run broken, only when the stage leaves the level's frames. Other
// faults go into the problems and play continues.
bool Play::step(Stage& stage, const Move& move, MoveRun& run, std::vector<std::string>& problems,
                std::vector<std::uint32_t>* selectionsRead) {
    // Taken before the move, so a report names the frame where the move was made and not the one
    // it led to.
    const int frame = stage.frame();
    // Named only when something went wrong: most moves go well. A check's solution is
    // read off its binding before the move takes the panel away.
    const std::string solution =
        move.kind == Move::Kind::Solve ? player_.describe(stage, move) : std::string{};
    auto report = [&](const std::string& what) {
        const std::string name =
            move.kind == Move::Kind::Solve ? solution
            : move.kind == Move::Kind::Menu
                ? "tap menu_btn, then resume_btn"
                : std::string(move.kind == Move::Kind::Press ? "press " : "tap ") +
                      stage.placement(move.object).name;
        problems.push_back("frame " + std::to_string(frame) + ", " + name + ": " + what);
    };
    defects_.defects.clear();
    // The access log keeps growing, so its lengths now mark where this move's entries begin: with
    // 7 reads before and 3 added, the loop below looks at entries 7 to 9.
    const std::size_t reads = log_.read.size();
    const std::size_t touched = log_.objects.size();
    const std::size_t written = log_.written.size();
    const MoveOutcome outcome = player_.apply(stage, move);
    const VariableSchema& schema = stage.vars().schema();
    if (selectionsRead) {
        for (std::size_t i = reads; i < log_.read.size(); ++i) {
            const std::uint32_t flag = log_.read[i];
            if (!schema.isSelectionFlag(flag) || scope_.iconSelectedBy(flag) == kNoObject) continue;
            // The caller's list may already hold flags from earlier moves; each flag is added
            // once.
            if (std::find(selectionsRead->begin(), selectionsRead->end(), flag) ==
                selectionsRead->end()) {
                selectionsRead->push_back(flag);
            }
        }
    }
    run.steps.push_back(move);
    // A move counts as at least one tap, even if its outcome reports none.
    run.taps += std::max(outcome.taps, 1);
    if (move.kind == Move::Kind::Solve) {
        // Must run before the clues of this move are added below. If bit 1 was seen and the
        // solving move brings up bit 2, seenBeforeSolving is 1 and seen becomes 3.
        if (run.solved == 0) run.seenBeforeSolving = run.seen;
        run.solved |= scope_.puzzles().bitOf(stage.placement(move.object).name);
    }
    run.seen |= scope_.puzzles().cluesShown(stage);
    if (!outcome.problem.empty()) report(outcome.problem);
    for (const std::string& defect : defects_.defects) report(defect);
    if (const std::string broken = brokenInvariant(stage, scope_.invariantParts());
        !broken.empty()) {
        report(broken);
    }
    // Another room's objects and variables must stay as the level found them. (Read
    // through a const stage: reading through `object` would log a touch.)
    const Stage& after = stage;
    // Touching is not enough for a report: the state must differ from the level's start, so a
    // change that was undone passes. One object per move is reported.
    for (std::size_t i = touched; i < log_.objects.size(); ++i) {
        const ObjectId id = log_.objects[i];
        if (!scope_.relevant(id) && !sameObjectState(after.object(id), scope_.start().object(id))) {
            report("it changes " + stage.placement(id).name + ", an object of another room");
            break;
        }
    }
    for (std::size_t i = written; i < log_.written.size(); ++i) {
        const std::uint32_t index = log_.written[i];
        if (!scope_.relevantVariable(index) &&
            stage.vars().get(index) != scope_.start().vars().get(index)) {
            report("it changes " + schema.decl(index).name + ", a variable of another room");
            break;
        }
    }
    // Checked after the other faults, so that those are still reported for a move that leaves the
    // level.
    if (!scope_.inRoom(stage.frame())) {
        report("the stage leaves the level, to frame " + std::to_string(stage.frame()));
        run.broken = true;
        return false;
    }
    if (!stage.timers().empty())
        report("a timer runs in the level; the search does not wait for it");
    return true;
}

// Adds no step when nothing is open or selected. After a failure the run may already hold the
// closing tap, and the stage is not put back.
bool Play::toRest(Stage& stage, MoveRun& run, std::vector<std::string>& problems) {
    if (overlayOpen(stage)) {
        const auto close = tapOn(stage, closeButton(stage));
        if (!close || !step(stage, *close, run, problems)) return false;
    }
    // Looked up after the close-up is closed, because that tap may itself have changed the
    // selection.
    if (const ObjectId icon = selectedIcon(stage); icon != kNoObject) {
        const auto clear = tapOn(stage, icon);
        if (!clear || !step(stage, *clear, run, problems)) return false;
    }
    // The taps may succeed without having the wanted effect, so the stage itself decides.
    return atRest(stage, scope_);
}

std::optional<Move> Play::tapOn(const Stage& stage, ObjectId id) {
    if (id == kNoObject || !stage.object(id).tappable || !stage.shown(id)) return std::nullopt;
    const auto point = Player::tapPoint(stage, id);
    if (!point) return std::nullopt;
    return Move{Move::Kind::Tap, id, point->first, point->second};
}

// If several flags are set, the first icon in the scope's order is returned; step reports that
// state as a broken invariant.
ObjectId Play::selectedIcon(const Stage& stage) const {
    for (const LevelIcon& icon : scope_.icons()) {
        if (icon.selection != LevelIcon::kNoFlag && isTruthy(stage.vars().get(icon.selection))) {
            return icon.id;
        }
    }
    return kNoObject;
}

ObjectId Play::closeButton(const Stage& stage) const {
    if (scope_.overlay() == kNoObject) return kNoObject;
    const ObjectId button = stage.find("close1_btn", scope_.overlay());
    return button != kNoObject && scope_.inOverlay(button) ? button : kNoObject;
}

// Only the centre is tested: a rectangle at (100, 50), 40 wide and 20 high, is probed at (120,
// 60). Something lying over another part goes unnoticed.
bool Play::coveredByTheView(const Stage& stage, ObjectId id) const {
    const Rect rect = stage.boundsOf(id);
    const ObjectId above = stage.topmostAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
    return above != kNoObject && above != id && scope_.relevant(above) &&
           !scope_.everywhere(above) && !scope_.inOverlay(above);
}

bool Play::overlayOpen(const Stage& stage) const {
    return scope_.overlay() != kNoObject && stage.object(scope_.overlay()).visible;
}

}  // namespace keyhole::check
