#include "tools/check/expansion.h"

#include <algorithm>

namespace keyhole::check {

namespace {

// A hotspot of the view that lies wholly under another object while no close-up is
// open: a player can never tap it there.
void noteCovered(const Stage& stage, const LevelScope& scope, const std::vector<ObjectId>& covered,
                 Expansion& out) {
    if (covered.empty() ||
        (scope.overlay() != kNoObject && stage.object(scope.overlay()).visible)) {
        return;
    }
    for (ObjectId id : covered) {
        const Rect rect = stage.boundsOf(id);
        const ObjectId above = stage.topmostAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
        out.notes.push_back(
            "frame " + std::to_string(stage.frame()) + ": " + stage.placement(id).name +
            " is bound but lies under " +
            (above == kNoObject ? std::string("nothing tappable") : stage.placement(above).name));
    }
}

// The move again where the object now stands; none when it cannot be tapped.
std::optional<Move> again(const Stage& stage, Move move) {
    const auto point = Player::tapPoint(stage, move.object);
    if (!point) return std::nullopt;
    move.x = point->first;
    move.y = point->second;
    return move;
}

}  // namespace

struct Expander::Context {
    Workspace& space;
    Play play;
    Expansion& out;
    std::uint64_t own;  // the key of the state expanded

    const Stage& stage() const { return *space.stage; }
    Stage& next() { return *space.next; }
};

Expansion Expander::expand(const StateSnapshot& snapshot, bool rest, Workspace& space) const {
    Expansion out;
    codec_.decodeInto(snapshot, space.stage, space.buffers);
    Stage& stage = *space.stage;
    stage.setAccessLog(nullptr);
    stage.setServices(Services{.observer = &space.defects});
    if (space.next) {
        assignStage(*space.next, stage, scope_, space.buffers);
    } else {
        space.next.emplace(stage);
    }
    space.next->setAccessLog(&space.log);
    space.log.clear();
    changedVariables(stage, scope_, space.changed);
    Context at{space, Play(scope_, player_, space.defects, space.log), out,
               stateKey(stage, scope_, space.keyBuffer)};
    if (rest && !exhaustive_) {
        expandFromRest(at);
    } else {
        expandMoveByMove(at);
    }
    return out;
}

template <typename MakeSteps>
void Expander::attempt(Context& at, bool toRest, MakeSteps&& makeSteps) const {
    MoveRun run;
    Stage& next = at.next();
    at.space.log.clear();
    if (makeSteps(next, run) && !run.broken) {
        if (toRest) at.play.toRest(next, run, at.out.problems);
        if (!run.broken) emit(at, std::move(run));
    }
    revertStage(next, at.stage(), at.space.log);
    at.space.log.clear();
}

void Expander::emit(Context& at, MoveRun run) const {
    const Stage& next = at.next();
    std::vector<std::uint32_t>& changed = at.space.candidates;
    changed = at.space.changed;
    changed.insert(changed.end(), at.space.log.written.begin(), at.space.log.written.end());
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::erase_if(changed, [&](std::uint32_t index) { return !scope_.relevantVariable(index); });
    Successor successor;
    successor.key = stateKey(next, scope_, at.space.keyBuffer, &changed);
    // Back where it started, a move still counts for the clues it showed on the way.
    if (successor.key == at.own && run.seen == 0) return;
    if (progress_) successor.progress = progressKey(next, scope_, &changed);
    successor.frame = next.frame();
    successor.rest = atRest(next, scope_);
    if (!known_.count(successor.key)) {
        successor.snapshot = codec_.encode(next, at.space.buffers);
        if (screens_) screens_->reached(next);
    }
    successor.run = std::move(run);
    at.out.next.push_back(std::move(successor));
}

// The main menu and back through resume: on the way to the main menu every object of the
// room is dropped, so that from rest the state it leads to depends only on the variables,
// the items held and spent, the overlay and the random source, whatever the view. Kept by
// those, it is made for real on its first uses again and compared.
void Expander::toMenu(Context& at, const Move& move) const {
    constexpr int kChecks = 2;
    const Stage& stage = at.stage();
    // At rest no item is selected: what the player has achieved stands for the variables.
    std::uint64_t by = progressKey(stage, scope_, &at.space.changed);
    auto mix = [&](std::uint64_t value) {
        by ^= value + 0x9e3779b97f4a7c15ULL + (by << 6) + (by >> 2);
    };
    if (scope_.overlay() != kNoObject) {
        mix(static_cast<std::uint64_t>(stage.object(scope_.overlay()).ownFrame));
    }
    mix(stage.randomState());
    auto known = at.space.menu.find(by);
    if (known != at.space.menu.end() && known->second.second >= kChecks) {
        Successor again = known->second.first;
        if (again.snapshot && known_.count(again.key)) again.snapshot.reset();
        at.out.next.push_back(std::move(again));
        return;
    }
    const std::size_t before = at.out.next.size();
    attempt(at, true, [&](Stage& next, MoveRun& run) {
        return at.play.step(next, move, run, at.out.problems);
    });
    if (at.out.next.size() == before) return;  // back where it started, or gone wrong
    const Successor& made = at.out.next.back();
    if (known == at.space.menu.end()) {
        at.space.menu.emplace(by, std::pair{made, 1});
    } else if (known->second.first.key != made.key) {
        at.out.broken = "on frame " + std::to_string(stage.frame()) +
                        " the main menu and resume lead elsewhere than from another view";
    } else {
        ++known->second.second;
    }
}

void Expander::expandMoveByMove(Context& at) const {
    std::vector<ObjectId> covered;
    const std::vector<Move> moves = player_.moves(at.stage(), &at.out.exit, &covered);
    noteCovered(at.stage(), scope_, covered, at.out);
    for (const Move& move : moves) {
        if (move.kind == Move::Kind::Solve) at.out.puzzles.push_back(move.object);
        attempt(at, false, [&](Stage& next, MoveRun& run) {
            return at.play.step(next, move, run, at.out.problems);
        });
    }
}

void Expander::expandFromRest(Context& at) const {
    const Stage& stage = at.stage();
    std::vector<ObjectId> covered;
    const std::vector<Move> moves = player_.moves(stage, &at.out.exit, &covered);
    noteCovered(stage, scope_, covered, at.out);
    std::vector<std::string>& problems = at.out.problems;

    for (const Move& move : moves) {
        if (move.kind == Move::Kind::Solve) at.out.puzzles.push_back(move.object);
        if (scope_.isIcon(move.object) || scope_.inOverlay(move.object)) continue;
        if (move.kind == Move::Kind::Menu) {
            toMenu(at, move);
            continue;
        }
        std::vector<std::uint32_t> selections;
        std::vector<std::uint32_t> hidden;
        attempt(at, true, [&](Stage& next, MoveRun& run) {
            const bool made = at.play.step(next, move, run, problems, &selections);
            // An item whose icon a tap hid may have been selected before it, and stay so.
            for (const LevelIcon& icon : scope_.icons()) {
                if (move.kind != Move::Kind::Solve && move.kind != Move::Kind::Menu &&
                    icon.selection != LevelIcon::kNoFlag && scope_.selectionUsed(icon.selection) &&
                    stage.object(icon.id).visible && !next.object(icon.id).visible) {
                    hidden.push_back(icon.selection);
                }
            }
            return made;
        });
        for (std::uint32_t flag : hidden) {
            if (std::find(selections.begin(), selections.end(), flag) == selections.end()) {
                selections.push_back(flag);
            }
        }
        // The same tap with an item selected, for each item whose selection it read or
        // whose icon it hid.
        for (std::uint32_t flag : selections) {
            const ObjectId item = scope_.iconSelectedBy(flag);
            if (!stage.object(item).visible) continue;  // not held
            const auto select = Play::tapOn(stage, item);
            if (!select) {
                // Only a tap that reads the selection needs the item selected over this view.
                const bool read = std::find(hidden.begin(), hidden.end(), flag) == hidden.end();
                if (read && at.play.coveredByTheView(stage, item)) {
                    at.out.broken = "on frame " + std::to_string(stage.frame()) + " the icon " +
                                    stage.placement(item).name + " lies under the view";
                }
                continue;
            }
            attempt(at, true, [&](Stage& next, MoveRun& run) {
                if (!at.play.step(next, *select, run, problems)) return false;
                // An item with a close-up of its own opens it: closed again, it stays selected.
                if (at.play.overlayOpen(next)) {
                    const auto close = Play::tapOn(next, at.play.closeButton(next));
                    if (!close || !at.play.step(next, *close, run, problems)) return false;
                }
                const auto tap = again(next, move);
                return tap && at.play.step(next, *tap, run, problems);
            });
        }
    }

    CloseUps& closeUps = at.space.closeUps;
    for (const LevelIcon& icon : scope_.icons()) {
        if (!stage.object(icon.id).visible || !Play::tapOn(stage, icon.id)) continue;
        const std::vector<CloseUpRun> runs = closeUps.runs(stage, icon, at.play, problems);
        bool matched = true;
        for (const CloseUpRun& found : runs) {
            attempt(at, false, [&](Stage& next, MoveRun& run) {
                for (const Move& step : found.run.steps) {
                    const auto tap = again(next, step);
                    if (!tap || !at.play.step(next, *tap, run, problems)) {
                        matched = false;
                        return false;
                    }
                }
                matched = matched && closeUps.effectOf(stage, next) == found.effect;
                return true;
            });
        }
        if (!matched) {
            // The close-up acts otherwise over this view: tried afresh, and kept per view.
            closeUps.dependsOnView(icon.id);
            const std::vector<CloseUpRun> fresh = closeUps.runs(stage, icon, at.play, problems);
            for (const CloseUpRun& found : fresh) {
                attempt(at, false, [&](Stage& next, MoveRun& run) {
                    for (const Move& step : found.run.steps) {
                        const auto tap = again(next, step);
                        if (!tap || !at.play.step(next, *tap, run, problems)) return false;
                    }
                    return true;
                });
            }
        }
        if (!closeUps.broken().empty()) at.out.broken = closeUps.broken();
    }
}

}  // namespace keyhole::check
