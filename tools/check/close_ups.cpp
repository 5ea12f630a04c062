/*
 * Explores what can be done inside a close-up and condenses it into runs that lead from one state
 * at rest to the next. A request first looks for a cached entry whose recorded dependencies agree
 * with the given stage, and explores when none does. Exploring goes breadth first over copies of
 * the stage held in a pool, while an access log gathers what the outcome depended on. The pool,
 * the buffers and the cache are shared between calls, so the order in which pool places are taken
 * and given back matters.
 */
#include "tools/check/close_ups.h"

#include <algorithm>
#include <map>

namespace keyhole::check {

namespace {

// A close-up with more states than this holds a device whose keys are tried one by one:
// such a device needs its solution declared, to be entered in one move.
constexpr std::size_t kMaxCloseUpStates = 4096;

// The result depends on the order of the calls, so values must be fed in a fixed order for equal
// states to give equal hashes. Overflow of the unsigned sums and products wraps and is harmless.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash += value + 0x9e3779b97f4a7c15ULL;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
    return hash ^ (hash >> 31);
}

// Bit i stands for the i-th icon of the scope, not for its object id. Icons from the 65th on are
// left out, as the mask has 64 bits.
std::uint64_t iconsShown(const Stage& stage, const LevelScope& scope) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < scope.icons().size() && i < 64; ++i) {
        if (stage.object(scope.icons()[i].id).visible) mask |= std::uint64_t{1} << i;
    }
    return mask;
}

std::uint64_t iconsSpent(const Stage& stage, const LevelScope& scope) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < scope.icons().size() && i < 64; ++i) {
        if (stage.iconSpent(scope.icons()[i].id)) mask |= std::uint64_t{1} << i;
    }
    return mask;
}

std::uint64_t objectHash(const ObjectState& state) {
    // Three flags fill bits 0 to 2, the opacity starts at bit 8 and the own frame at bit 20.
    // Standing, visible, not tappable, opacity 5 and own frame 2 give 3 + 1280 + 2097152 =
    // 2098435.
    std::uint64_t hash = mix(0, std::uint64_t{state.standing} | std::uint64_t{state.visible} << 1 |
                                    std::uint64_t{state.tappable} << 2 |
                                    static_cast<std::uint64_t>(state.opacitySteps) << 8 |
                                    static_cast<std::uint64_t>(state.ownFrame) << 20);
    // Rotation and height count in sixteenths, so 2.5 enters as 40 and finer differences are cut
    // off.
    hash = mix(hash, static_cast<std::uint64_t>(state.rotation * 16));
    hash = mix(hash, static_cast<std::uint64_t>(state.y * 16));
    hash = mix(hash, std::hash<std::string>{}(state.text));
    // The order of the bindings counts as well as which steps they hold.
    for (const Binding& binding : state.bindings) hash = mix(hash, binding.step->identity);
    return hash;
}

// 0 stands for a scope without an overlay.
int overlayFrame(const Stage& stage, const LevelScope& scope) {
    return scope.overlay() == kNoObject ? 0 : stage.object(scope.overlay()).ownFrame;
}

}  // namespace

// The reference points into the cached entries, which the next call for the same icon may reorder
// or reallocate, so it must be used before then. Problems are added when a close-up is explored; a
// cached entry does not repeat them.
const std::vector<CloseUpRun>& CloseUps::runs(const Stage& rest, const LevelIcon& icon, Play& play,
                                              std::vector<std::string>& problems) {
    std::vector<Entry>& entries = cache_[icon.id];
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (matches(*entry, rest)) {
            ++reused_;
            // The states of a layer come in runs that agree: the last one used goes first.
            std::rotate(entries.begin(), entry, entry + 1);
            return entries.front().runs;
        }
    }
    ++explored_;
    Entry entry = explore(rest, icon, play, problems);
    entries.push_back(std::move(entry));
    return entries.back().runs;
}

// Entries with frame 0 claim to hold on any stage frame, which is no longer true for this icon, so
// they are dropped. Later explorations start with the frame counted as a dependency.
void CloseUps::dependsOnView(ObjectId icon) {
    viewDependent_.insert(icon);
    std::erase_if(cache_[icon], [](const Entry& entry) { return entry.frame == 0; });
}

// An entry fits when all that its exploration depended on has the same value now. Hashes of
// objects in the view come last, since they cost the most to compute.
bool CloseUps::matches(const Entry& entry, const Stage& rest) const {
    for (const auto& [index, value] : entry.variables) {
        if (rest.vars().get(index) != value) return false;
    }
    if (iconsShown(rest, scope_) != entry.icons || iconsSpent(rest, scope_) != entry.spent ||
        overlayFrame(rest, scope_) != entry.overlayFrame) {
        return false;
    }
    // Frame 0 in an entry means that the stage frame made no difference.
    if (entry.frame != 0 && rest.frame() != entry.frame) return false;
    return std::all_of(entry.viewObjects.begin(), entry.viewObjects.end(), [&](const auto& object) {
        return objectHash(rest.object(object.first)) == object.second;
    });
}

std::uint64_t CloseUps::effectOf(const Stage& before, const Stage& after) const {
    std::uint64_t hash = 0;
    for (std::uint32_t index : scope_.variables()) {
        const Value& value = after.vars().get(index);
        // Unchanged variables are left out, so that the hash describes what a run does and not
        // where it began. The index goes in with the value, to tell apart two variables that
        // receive the same one.
        if (value == before.vars().get(index)) continue;
        hash = mix(hash, index);
        hash = mix(hash, std::hash<std::string>{}(formatValue(value)));
    }
    hash = mix(hash, iconsShown(after, scope_));
    hash = mix(hash, iconsSpent(after, scope_));
    hash = mix(hash, static_cast<std::uint64_t>(overlayFrame(after, scope_)));
    // Staying on the frame enters as 0, whichever frame that is.
    hash =
        mix(hash, after.frame() == before.frame() ? 0 : static_cast<std::uint64_t>(after.frame()));
    return hash;
}

// Hands out pool places like a stack: callers free a place, and those above it, by setting used_
// back. The stages are held through pointers, so references to them stay valid when the pool
// grows.
std::size_t CloseUps::stageLike(const Stage& from) {
    if (used_ == pool_.size()) {
        pool_.push_back(std::make_unique<Stage>(from));
    } else {
        assignStage(*pool_[used_], from, scope_, buffers_);
    }
    return used_++;
}

void CloseUps::noteDependencies(const AccessLog& log, std::set<std::uint32_t>& reads,
                                std::set<ObjectId>& viewObjects, bool& frame) const {
    for (std::uint32_t index : log.read) {
        if (scope_.relevantVariable(index)) reads.insert(index);
    }
    for (ObjectId id : log.objects) {
        // Icons and the overlay are left out because the entry records their state separately, and
        // objects the scope counts as everywhere are skipped too.
        if (!scope_.relevant(id) || scope_.isIcon(id) || scope_.inOverlay(id) ||
            id == scope_.overlay() || scope_.everywhere(id)) {
            continue;
        }
        viewObjects.insert(id);
    }
    // Once set, the flag stays set for the rest of the exploration.
    frame = frame || log.frameRead;
}

// Each node is a pool place with the run that led there. Nodes are visited in the order found, and
// the list grows during the loop. What failed attempts read is recorded too, since another value
// could have made them succeed.
CloseUps::Entry CloseUps::explore(const Stage& rest, const LevelIcon& icon, Play& play,
                                  std::vector<std::string>& problems) {
    Entry entry;
    entry.icons = iconsShown(rest, scope_);
    entry.spent = iconsSpent(rest, scope_);
    entry.overlayFrame = overlayFrame(rest, scope_);
    std::set<std::uint32_t> reads;
    std::set<ObjectId> viewObjects;
    bool frame = viewDependent_.count(icon.id) > 0;
    AccessLog& log = play.log();
    // Takes the whole pool over from the start; stages of an earlier exploration are overwritten.
    used_ = 0;

    // Every tap below starts from a stage of the pool that holds a known state.
    auto fresh = [&](const Stage& from) {
        const std::size_t index = stageLike(from);
        pool_[index]->setAccessLog(&log);
        // Cleared for every attempt, so that record adds what this attempt touched and nothing of
        // the copying before it.
        log.clear();
        return index;
    };
    auto record = [&] { noteDependencies(log, reads, viewObjects, frame); };

    std::vector<Node> nodes;
    std::set<std::uint64_t> visited;
    const std::uint64_t restKey = stateKey(rest, scope_, keyBuffer_);
    // (end state, clues seen on the way) -> its run in entry.runs
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::size_t> results;

    {
        const std::size_t first = fresh(rest);
        MoveRun run;
        // When the icon cannot be tapped or its tap opens nothing, no node is added. The entry
        // then has no runs, and this empty answer is cached like any other.
        const auto open = Play::tapOn(rest, icon.id);
        const bool opened = open && play.step(*pool_[first], *open, run, problems) &&
                            play.overlayOpen(*pool_[first]);
        record();
        if (opened) {
            visited.insert(stateKey(*pool_[first], scope_, keyBuffer_));
            if (screens_) screens_->reached(*pool_[first]);
            nodes.push_back({first, std::move(run)});
        }
    }

    // A way from the node to a new state, kept when it leads somewhere new.
    auto tryChild = [&](const Node& node, auto&& makeSteps) {
        const std::size_t child = fresh(*pool_[node.stage]);
        MoveRun run = node.run;
        const bool made = makeSteps(*pool_[child], run) && !run.broken;
        record();
        // A state is entered once, by the first way found to it; later ways to the same state are
        // dropped.
        if (made && visited.insert(stateKey(*pool_[child], scope_, keyBuffer_)).second) {
            if (screens_) screens_->reached(*pool_[child]);
            nodes.push_back({child, std::move(run)});
        } else {
            // Gives the place back, along with those above it, since no node refers to them.
            used_ = child;
        }
    };

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Tested before each node is expanded. Leaving the loop keeps the runs found so far, so
        // the entry is still stored, but incomplete.
        if (nodes.size() > kMaxCloseUpStates) {
            problems.push_back("the close-up opened by " + rest.placement(icon.id).name +
                               " has more than " + std::to_string(kMaxCloseUpStates) +
                               " states: a device in it needs its solution declared");
            break;
        }
        // A copy, because adding children can reallocate the list; the stage itself does not move.
        const Node node = nodes[i];
        const Stage& open = *pool_[node.stage];

        // Back to rest from here: a way through the close-up if that changes anything, or
        // shows a clue on the way.
        {
            const std::size_t back = fresh(open);
            MoveRun run = node.run;
            const bool rested = play.toRest(*pool_[back], run, problems);
            record();
            const std::uint64_t end = stateKey(*pool_[back], scope_, keyBuffer_);
            // A run that ends where it began and shows no clue is of no use to the search. With a
            // clue seen it is kept even if the state is unchanged.
            if (!run.broken && (!rested || end != restKey || run.seen != 0)) {
                const CloseUpRun found{run, effectOf(rest, *pool_[back])};
                // The clues are part of the key, so ways to one end state with different clues are
                // kept side by side. Among equals the one with fewer taps wins: after a run of 5
                // taps, one of 3 takes its place.
                auto known = results.find({end, run.seen});
                if (known == results.end()) {
                    results.emplace(std::pair{end, run.seen}, entry.runs.size());
                    entry.runs.push_back(found);
                } else if (found.run.taps < entry.runs[known->second].run.taps) {
                    entry.runs[known->second] = found;
                }
            }
            used_ = back;
        }
        // The last step has closed the close-up itself. Its way to rest is recorded above, and
        // nothing is left to tap inside.
        if (!play.overlayOpen(open)) continue;

        ObjectId exit = kNoObject;
        for (const Move& move : player_.moves(open, &exit)) {
            const ObjectId target = move.object;
            // Taps outside the overlay are left to checkViewTaps, and closing is covered by the
            // way back to rest above.
            if (!scope_.inOverlay(target) || target == play.closeButton(open)) continue;
            std::vector<std::uint32_t> selections;
            tryChild(node, [&](Stage& stage, MoveRun& run) {
                return play.step(stage, move, run, problems, &selections);
            });
            // The same hotspot with another item selected, where it read that item's flag.
            for (std::uint32_t flag : selections) {
                const ObjectId item = scope_.iconSelectedBy(flag);
                // If the item is already selected, the plain tap above was this very case; if its
                // icon is hidden, it cannot be selected.
                if (isTruthy(open.vars().get(flag)) || !open.object(item).visible) continue;
                const auto select = Play::tapOn(open, item);
                if (!select) {
                    if (play.coveredByTheView(open, item)) {
                        broken_ = "on frame " + std::to_string(open.frame()) + " the icon " +
                                  open.placement(item).name +
                                  " lies under the view while a close-up is open";
                    }
                    continue;
                }
                tryChild(node, [&](Stage& stage, MoveRun& run) {
                    // Selecting and tapping form one child, so the state between them is not
                    // entered as a node of its own.
                    if (!play.step(stage, *select, run, problems) || !play.overlayOpen(stage) ||
                        overlayFrame(stage, scope_) != overlayFrame(open, scope_)) {
                        return false;  // that icon opens a close-up of its own
                    }
                    return play.step(stage, move, run, problems);
                });
            }
        }
        // Hidden through its icon and opened again at once.
        tryChild(node, [&](Stage& stage, MoveRun& run) {
            const bool selected = play.selectedIcon(stage) == icon.id;
            // With the icon selected the loop taps twice, from 0 and 1; otherwise it starts at 1
            // and taps once.
            for (int tap = selected ? 0 : 1; tap < 2; ++tap) {
                const auto again = Play::tapOn(stage, icon.id);
                if (!again || !play.step(stage, *again, run, problems)) return false;
            }
            return play.overlayOpen(stage);
        });
    }

    // One state for each frame of the overlay is enough here, the first one found.
    std::set<int> overlayFrames;
    for (const Node& node : nodes) {
        if (overlayFrames.insert(overlayFrame(*pool_[node.stage], scope_)).second) {
            checkViewTaps(*pool_[node.stage], play);
        }
    }

    // The values are those at rest, not those at the end of a run, because matches compares them
    // with a stage at rest.
    for (std::uint32_t index : reads) entry.variables.emplace_back(index, rest.vars().get(index));
    entry.frame = frame ? rest.frame() : 0;
    for (ObjectId id : viewObjects) entry.viewObjects.emplace_back(id, objectHash(rest.object(id)));
    used_ = 0;
    return entry;
}

// Tests the assumption that lets the exploration ignore taps outside the overlay: such a tap must
// do the same as closing first and tapping then. Each pair of stage frame and overlay frame is
// tested once for the lifetime of the object. The first tap that differs is noted in broken_ and
// ends the test.
void CloseUps::checkViewTaps(const Stage& open, Play& play) {
    if (!play.overlayOpen(open) ||
        !checkedViews_.insert({open.frame(), overlayFrame(open, scope_)}).second) {
        return;
    }
    AccessLog& log = play.log();
    std::vector<std::string> ignored;  // what these taps meet, the search meets at rest too
    ObjectId exit = kNoObject;
    for (const Move& move : player_.moves(open, &exit)) {
        if (move.kind != Move::Kind::Tap || scope_.inOverlay(move.object) ||
            scope_.isIcon(move.object)) {
            continue;
        }
        const std::size_t over = stageLike(open);
        pool_[over]->setAccessLog(&log);
        MoveRun a;
        play.step(*pool_[over], move, a, ignored);
        const std::size_t closed = stageLike(open);
        pool_[closed]->setAccessLog(&log);
        MoveRun b;
        const auto close = Play::tapOn(open, play.closeButton(open));
        // A close button that cannot be tapped counts as a difference, as does a target that can
        // no longer be tapped after closing.
        bool same = close && play.step(*pool_[closed], *close, b, ignored);
        if (same) {
            const auto again = Play::tapOn(*pool_[closed], move.object);
            same = again && play.step(*pool_[closed], *again, b, ignored) &&
                   stateKeyBesideOverlay(*pool_[over], scope_, keyBuffer_) ==
                       stateKeyBesideOverlay(*pool_[closed], scope_, keyBuffer_);
        }
        // Frees both stages at once, as the second lies above the first in the pool.
        used_ = over;
        if (!same) {
            broken_ = "on frame " + std::to_string(open.frame()) + " tapping " +
                      open.placement(move.object).name + " with the close-up on overlay frame " +
                      std::to_string(overlayFrame(open, scope_)) +
                      " open does not act as it does with the close-up closed";
            return;
        }
    }
}

}  // namespace keyhole::check
