/*
 * Tests one puzzle device by tapping its keys on copies of a stage, and returns the faults as
 * text. A breadth-first search from the start state records new states as nodes and the taps
 * between them as moves; a backward pass over the moves then finds entries from which the solution
 * is out of reach. Jigsaws, and devices with too many states for the search, are also tested piece
 * by piece. The taps go through one Play, whose access log lets a tap be undone, so the log is
 * cleared whenever a stage is loaded or reverted.
 */
#include "tools/check/device_checks.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

namespace keyhole::check {

namespace {

// A device with more partial entries than this is checked by the shape of its keys
// instead: each turning its own piece round.
constexpr std::size_t kMaxDeviceStates = 4000;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// When the device names an object that shows it is solved, that object alone decides and the flag
// is not read. An object or flag that cannot be found counts as unsolved.
bool solved(const Stage& stage, const PuzzleEntry& device) {
    if (!device.solvedShows.empty()) {
        const ObjectId shown = stage.find(device.solvedShows);
        return shown != kNoObject && stage.shown(shown);
    }
    const auto index = stage.vars().schema().find(device.solvedFlag);
    return index && isTruthy(stage.vars().get(*index));
}

// The level's variables other than the device's own that differ between the stages.
std::vector<std::string> othersChanged(const Stage& before, const Stage& after,
                                       const LevelScope& scope, const PuzzleEntry& device) {
    std::vector<std::string> changed;
    const VariableSchema& schema = before.vars().schema();
    for (std::uint32_t index : scope.variables()) {
        const VariableDecl& decl = schema.decl(index);
        if (decl.group == VarGroup::PuzzleState || decl.name == device.solvedFlag) continue;
        if (before.vars().get(index) != after.vars().get(index)) changed.push_back(decl.name);
    }
    for (const LevelIcon& icon : scope.icons()) {
        if (before.object(icon.id).visible != after.object(icon.id).visible ||
            before.iconSpent(icon.id) != after.iconSpent(icon.id)) {
            changed.push_back(before.placement(icon.id).name);
        }
    }
    return changed;
}

bool sameVariables(const Stage& a, const Stage& b, const LevelScope& scope) {
    return std::all_of(
        scope.variables().begin(), scope.variables().end(),
        [&](std::uint32_t index) { return a.vars().get(index) == b.vars().get(index); });
}

// Serves one device. keys_ is filled in the constructor and must keep its order afterwards, since
// nodes and strayKeys_ refer to keys by index. The stage, device, play, codec and buffers are held
// by reference and must outlive the check.
class DeviceCheck {
public:
    DeviceCheck(const Stage& start, const PuzzleEntry& device, Play& play, StateCodec& codec,
                CopyBuffers& buffers)
        : start_(start), device_(device), play_(play), codec_(codec), buffers_(buffers) {
        for (const PuzzleEntry::Piece& piece : device.pieces) addKey(piece.tap);
        if (!device.check.empty()) addKey(device.check);
    }

    std::vector<std::string> run() {
        const bool bounded = !explorePartialEntries();
        const bool jigsaw = device_.check.empty() && device_.reading == PuzzleEntry::Reading::Angle;
        // A jigsaw is tested tile by tile even when the search got through all its states; another
        // device is tested this way just when the search hit its bound. A failing key is then
        // reported as a gap in the checking, not as a device that cannot be solved.
        if (jigsaw || bounded) {
            const std::string turning = piecesTurnAlone();
            if (!turning.empty() && jigsaw) {
                fault(where() + ": its tile " + turning +
                      " does not turn by itself through all four quarter turns, so some "
                      "scrambles cannot be solved");
            } else if (!turning.empty()) {
                fault(where() + ": it has more partial entries than the checker tries (" +
                      std::to_string(kMaxDeviceStates) + "), and its key " + turning +
                      " does not turn its own piece round by itself, so they are not all checked");
            }
        }
        return faults_;
    }

private:
    // A state reached by the search. Parent and key form the path back to the start at index 0,
    // which keysTo reads.
    struct Node {
        StateSnapshot snapshot;
        std::uint32_t parent = kNone;
        std::size_t key = 0;  // the key tapped to get here
        bool done = false;    // solved, or the entry left its frame: not tried further
        bool solved = false;
    };

    void addKey(const std::string& name) {
        if (std::find(keys_.begin(), keys_.end(), name) == keys_.end()) keys_.push_back(name);
    }

    std::string where() const { return "the device entered at " + device_.startsAt(); }

    void fault(std::string text) {
        if (std::find(faults_.begin(), faults_.end(), text) == faults_.end()) {
            faults_.push_back(std::move(text));
        }
    }

    // The keys tapped from the device's start to the node.
    std::string keysTo(std::uint32_t node) const {
        std::vector<std::string> taps;
        for (std::uint32_t at = node; at != 0 && at != kNone; at = nodes_[at].parent) {
            taps.push_back(keys_[nodes_[at].key]);
        }
        std::reverse(taps.begin(), taps.end());
        std::string text;
        for (const std::string& tap : taps) text += (text.empty() ? "" : ", ") + tap;
        return text.empty() ? "no key" : text;
    }

    Stage& load(std::optional<Stage>& into, const StateSnapshot& snapshot) {
        // The log is cleared last, so that it holds just what later taps do to the stage;
        // revertStage goes by it to undo them.
        codec_.decodeInto(snapshot, into, buffers_);
        into->setServices(start_.services());
        into->setAccessLog(&play_.log());
        play_.log().clear();
        return *into;
    }

    // False when the device has more states than the bound, which are then not all tried.
    bool explorePartialEntries() {
        const LevelScope& scope = play_.scope();
        std::vector<ObjectId> keyBuffer;
        std::unordered_map<std::uint64_t, std::uint32_t> index;
        nodes_.push_back({codec_.encode(start_, buffers_)});
        index.emplace(stateKey(start_, scope, keyBuffer), 0);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> moves;
        std::optional<Stage> from, to;
        std::vector<std::string> ignored;  // what play meets here, the search meets too
        bool bounded = false;
        for (std::uint32_t at = 0; at < nodes_.size() && !bounded; ++at) {
            if (nodes_[at].done) continue;
            const Stage& before = load(from, nodes_[at].snapshot);
            // Loading attached this stage to the shared log. It is detached because it stays
            // untouched as the state to compare with and revert to, and the log must speak of the
            // tapped stage alone.
            from->setAccessLog(nullptr);
            Stage& after = load(to, nodes_[at].snapshot);
            for (std::size_t k = 0; k < keys_.size(); ++k) {
                // Undoing at the top of the next round also covers the paths that leave the body
                // early with continue. The last key needs no undoing, as the next node is loaded
                // afresh.
                if (k > 0) {  // the key before undone
                    revertStage(after, before, play_.log());
                    play_.log().clear();
                }
                const auto tap = Play::tapOn(before, before.find(keys_[k]));
                if (!tap) continue;
                MoveRun run;
                const int frame = after.frame();
                const int overlayFrame =
                    scope.overlay() == kNoObject ? 0 : after.object(scope.overlay()).ownFrame;
                play_.step(after, *tap, run, ignored);
                const bool isSolved = solved(after, device_);
                // The entry is left when the main frame or the overlay's own frame changes, or the
                // run breaks. Such a state is stored as done, so no keys are tapped from it.
                const bool left = after.frame() != frame ||
                                  (scope.overlay() != kNoObject &&
                                   after.object(scope.overlay()).ownFrame != overlayFrame) ||
                                  run.broken;
                // A tap that solves the device may change other things. For the rest, strayKeys_
                // limits the report to a key's first stray change.
                if (!isSolved && !strayKeys_.count(k)) {
                    const std::vector<std::string> others =
                        othersChanged(before, after, scope, device_);
                    if (!others.empty()) {
                        strayKeys_.insert(k);
                        fault(where() + ": its key " + keys_[k] + ", tapped after " + keysTo(at) +
                              ", changes " + others.front() + ", which is not the device's own");
                    }
                }
                const std::uint64_t reached = stateKey(after, scope, keyBuffer);
                // The state is looked up and claimed in one step, with the index its node would
                // get. Past the bound the claim is withdrawn, since no node follows, and the
                // remaining keys of this node are still tested for stray changes before the outer
                // loop stops.
                auto [found, fresh] =
                    index.emplace(reached, static_cast<std::uint32_t>(nodes_.size()));
                if (fresh) {
                    if (nodes_.size() >= kMaxDeviceStates) {
                        index.erase(found);
                        bounded = true;
                        continue;
                    }
                    nodes_.push_back(
                        {codec_.encode(after, buffers_), at, k, isSolved || left, isSolved});
                }
                moves.emplace_back(at, found->second);
            }
        }
        if (bounded) return false;  // what lies beyond the bound might recover
        findUnrecoverable(moves);
        return true;
    }

    // An unsolved state from which no key leads to the solution, and whose variables differ
    // from the start's, so that leaving and coming back does not start afresh.
    void findUnrecoverable(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& moves) {
        // Works backward from the solved nodes: with moves 0 to 1 and 1 to 2, where 2 is solved,
        // back[2] holds 1 and back[1] holds 0, so all three become good. Nodes are marked as they
        // are pushed, so cycles between states come to an end.
        const std::size_t n = nodes_.size();
        std::vector<std::vector<std::uint32_t>> back(n);
        for (const auto& [from, to] : moves) back[to].push_back(from);
        std::vector<bool> good(n, false);
        std::vector<std::uint32_t> stack;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (nodes_[i].solved) {
                good[i] = true;
                stack.push_back(i);
            }
        }
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            for (std::uint32_t from : back[at]) {
                if (!good[from]) {
                    good[from] = true;
                    stack.push_back(from);
                }
            }
        }
        std::optional<Stage> stage;
        for (std::uint32_t i = 0; i < n; ++i) {
            // No keys were tapped from a done node, so its lack of a path to the solution proves
            // nothing.
            if (good[i] || nodes_[i].done) continue;
            if (sameVariables(load(stage, nodes_[i].snapshot), start_, play_.scope())) continue;
            fault(where() + ": after " + keysTo(i) +
                  " its solution can no longer be entered, and coming back does not start it "
                  "afresh");
            return;
        }
    }

    // The key of the first piece that does not turn its own piece alone, through as many
    // looks as its cycle has (a tile through all four quarter turns) and back; "" when
    // each does, so that any look of the pieces can be turned to the solution.
    std::string piecesTurnAlone() {
        std::optional<Stage> stage;
        const StateSnapshot first = codec_.encode(start_, buffers_);
        std::vector<std::string> ignored;
        const bool tiles = device_.reading == PuzzleEntry::Reading::Angle;
        for (const PuzzleEntry::Piece& piece : device_.pieces) {
            // Loading the start state again keeps the turns of one piece out of the test of the
            // next.
            Stage& at = load(stage, first);
            const std::uint64_t begin = looks(at, piece.shows);
            std::set<std::uint64_t> seen;
            bool alone = true;
            const int cycle = tiles ? 4 : device_.cycle;
            int taps = 0;
            for (; taps < cycle && !solved(at, device_); ++taps) {
                seen.insert(looks(at, piece.shows));
                const std::vector<std::uint64_t> others = looksOfOthers(at, piece.shows);
                const auto move = Play::tapOn(at, at.find(piece.tap));
                MoveRun run;
                if (!move || !play_.step(at, *move, run, ignored)) {
                    alone = false;
                    break;
                }
                alone = alone && others == looksOfOthers(at, piece.shows);
                // A piece other than a tile may come round early: with a cycle of 10, being back
                // at its first look after 5 taps is accepted.
                if (!tiles && looks(at, piece.shows) == begin) break;  // round
            }
            // A piece that solved the puzzle on the way says nothing of its cycle.
            if (alone && solved(at, device_)) continue;
            // A tile must be back after four taps and have shown four different looks. One that
            // flips by 180 degrees is back too, but seen then holds 2 looks, so its key is
            // returned.
            const bool round = looks(at, piece.shows) == begin && (!tiles || seen.size() == 4);
            if (!alone || !round) return piece.tap;
        }
        return {};
    }

    // What the piece shows: its text, rotation, opacity, tint or position.
    static std::uint64_t looks(const Stage& stage, const std::string& name) {
        const ObjectId id = stage.find(name);
        if (id == kNoObject) {
            const auto index = stage.vars().schema().find(name);  // a counter
            return index ? std::hash<std::string>{}(formatValue(stage.vars().get(*index))) : 0;
        }
        // The fields are folded into one number that serves for equality tests alone. Scaling by
        // 16 keeps fractions down to a sixteenth through the cast: a y of 10.25 gives 164.
        const ObjectState& state = stage.object(id);
        return std::hash<std::string>{}(state.text) ^
               (static_cast<std::uint64_t>(state.rotation * 16) << 1) ^
               (static_cast<std::uint64_t>(state.opacitySteps) << 20) ^
               (static_cast<std::uint64_t>(state.tint) << 30) ^
               (static_cast<std::uint64_t>(state.y * 16) << 13);
    }

    std::vector<std::uint64_t> looksOfOthers(const Stage& stage, const std::string& except) const {
        std::vector<std::uint64_t> out;
        for (const PuzzleEntry::Piece& piece : device_.pieces) {
            if (piece.shows != except) out.push_back(looks(stage, piece.shows));
        }
        return out;
    }

    const Stage& start_;
    const PuzzleEntry& device_;
    Play& play_;
    StateCodec& codec_;
    CopyBuffers& buffers_;
    std::vector<std::string> keys_;
    std::vector<Node> nodes_;
    std::set<std::size_t> strayKeys_;  // keys already found changing what is not the device's
    std::vector<std::string> faults_;
};

}  // namespace

// The checker is a temporary, so no nodes or keys carry over between devices. What play's log held
// before the call is lost, since loading a stage clears it.
std::vector<std::string> checkDevice(const Stage& start, const PuzzleEntry& device, Play& play,
                                     StateCodec& codec, CopyBuffers& buffers) {
    return DeviceCheck(start, device, play, codec, buffers).run();
}

}  // namespace keyhole::check
