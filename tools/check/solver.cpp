/*
 * Searches the game states of one room and reports whether and how it can be finished. run()
 * starts the level and explore() builds a graph of states, breadth first; analyse() then follows
 * it backwards for the shortest way and for states with no way out, and searches it again under
 * the fair rules. The graph lives in flat arrays: states_ by id, edges_ divided by offsets_, and
 * moves_ for the way each state was first reached. Worker threads only expand states; merge()
 * alone adds to the graph after the start, on the calling thread.
 */
#include "tools/check/solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>

#include "tools/check/device_checks.h"
#include "tools/check/expansion.h"
#include "tools/check/fair_play.h"
#include "tools/check/play_support.h"
#include "tools/check/player.h"
#include "tools/check/threads.h"

namespace keyhole::check {

namespace {

// Marks the start state's missing parent and a search that has found no state yet.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Bounds the problems and the notes separately; texts beyond it are dropped.
constexpr std::size_t kMaxProblems = 40;

// One node of the graph; its id is its index in states_. The entries are filled by position, so a
// field put in between the others shifts the values given in explore() and merge().
struct StateInfo {
    std::uint64_t key = 0;
    std::uint64_t progress = 0;
    std::uint32_t parent = kNone;  // the state it was first reached from
    std::uint32_t movesBegin = 0;  // and the player's moves that reached it, in the arena
    std::uint32_t moveCount = 0;
    int frame = 0;
    bool rest = false;
    bool goal = false;       // the exit hotspot can be tapped here
    bool truncated = false;  // a move led beyond the bound on states
};

// A state waiting to be expanded. Its snapshot is let go with its layer, so the later steps replay
// moves to see a state again.
struct Pending {
    std::uint32_t id = 0;
    bool rest = false;
    StateSnapshot snapshot;
};

class Search {
public:
    Search(std::shared_ptr<const Content> content, const RoomReference& room,
           const SolverOptions& options)
        : content_(std::move(content)),
          room_(room),
          options_(options),
          player_(std::string(room.number)) {
        // 0 asks for as many threads as there are usable cores.
        if (options_.threads == 0) options_.threads = usableCores();
        result_.room = std::string(room.number);
        exhaustive_ = options_.exhaustive;
    }

    LevelSolution run() {
        const auto began = std::chrono::steady_clock::now();
        Stage start = startLevel(content_, room_, Services{.observer = &log_}, options_.seed);
        if (start.frame() != room_.firstFrame) {
            // The search stops here: the reports that follow describe ways from the room's entry
            // frame.
            problem("the level does not start on its entry frame " +
                    std::to_string(room_.firstFrame) + " (the stage stands on " +
                    std::to_string(start.frame()) + ")");
            return std::move(result_);
        }
        reportDefects("entering the level");
        // The codec is built on the scope, and the workspaces on both the scope and the player, so
        // these two lines must come before explore().
        scope_.emplace(start, room_);
        codec_.emplace(*scope_);
        explore(start);
        // A search from rest that reports something broken is thrown away and done again move by
        // move. The reason is saved first, because explore() clears broken_. The problems, notes
        // and checks already made stay, so they are not repeated in the second pass.
        if (!exhaustive_ && !broken_.empty()) {
            result_.moveByMove = broken_;
            exhaustive_ = true;
            explore(start);
        }
        result_.exhaustive = exhaustive_;
        for (const StateInfo& info : states_) result_.framesReached.insert(info.frame);
        analyse(start);
        if (options_.progress) collectReached();
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return std::move(result_);
    }

private:
    void problem(std::string text) {
        // The limit is tested first, so a text that is turned away is not marked as seen. The set
        // is shared with the notes: a text appears once in the two lists together.
        if (result_.problems.size() < kMaxProblems && seen_.insert(text).second) {
            result_.problems.push_back(std::move(text));
        }
    }

    void reportDefects(const std::string& during) {
        for (const std::string& defect : log_.defects) problem(during + ": " + defect);
        // Emptied so that the next report does not repeat these defects under another heading.
        log_.defects.clear();
    }

    // Grows the list on demand, which is not safe while threads read it, so forEach() calls it
    // beforehand. The workspaces are held by pointer, so a reference returned here stays good when
    // the list grows.
    Workspace& workspace(std::size_t thread) {
        while (workspaces_.size() <= thread) {
            workspaces_.push_back(std::make_unique<Workspace>(*scope_, player_, options_.screens));
        }
        return *workspaces_[thread];
    }

    // Made anew for each use, because exhaustive_ can change between two explorations.
    Expander expander() {
        return {*scope_,     player_,           *codec_,         index_,
                exhaustive_, options_.progress, options_.screens};
    }

    // Breadth first, one layer of states at a time: the states of a layer are expanded
    // on several threads, then their successors are numbered in order, so the result
    // does not depend on the number of threads.
    void explore(const Stage& start) {
        states_.clear();
        index_.clear();
        offsets_.clear();
        edges_.clear();
        moves_.clear();
        // Holds until merge() has to leave a successor out.
        result_.complete = true;
        broken_.clear();
        std::vector<ObjectId> buffer;
        const std::uint64_t key = stateKey(start, *scope_, buffer);
        // The start has id 0, no parent and no moves; analyse() and describeState() count on
        // finding it there.
        states_.push_back(
            {key, progressKey(start, *scope_), kNone, 0, 0, start.frame(), atRest(start, *scope_)});
        index_.emplace(key, 0);
        if (options_.screens) options_.screens->reached(start);
        std::vector<Pending> layer;
        layer.push_back({0, states_[0].rest, codec_->encode(start, workspace(0).buffers)});
        // merge() adds one end for each state, so the edges of state i run from offsets_[i] to
        // offsets_[i + 1]. That needs states merged in the order of their ids, which holds because
        // next is filled as the ids are given out.
        offsets_.push_back(0);
        const Expander expand = expander();
        while (!layer.empty()) {
            std::vector<Expansion> expansions(layer.size());
            forEach(layer.size(), [&](std::size_t i, Workspace& space) {
                // Each call writes only its own slot of a vector already at full size, so the
                // threads need no lock for the results.
                expansions[i] = expand.expand(layer[i].snapshot, layer[i].rest, space);
            });
            std::vector<Pending> next;
            for (std::size_t i = 0; i < layer.size(); ++i) merge(layer[i], expansions[i], next);
            // The graph is left half built here, with no count of states; run() explores again
            // before anything reads it.
            if (!exhaustive_ && !broken_.empty()) return;
            layer = std::move(next);
        }
        result_.states = states_.size();
    }

    template <typename Work>
    void forEach(std::size_t count, const Work& work) {
        // One thread for every 16 states begun, up to the option's number: 40 states use at most
        // 3, and 16 or fewer use one, so small layers do not pay for threads.
        const std::size_t threads = std::min<std::size_t>(options_.threads, (count + 15) / 16);
        // Every workspace must exist before the work is shared out, since the threads index the
        // vector while it stays unchanged.
        for (std::size_t t = 0; t < threads; ++t) workspace(t);
        shareOut(count, threads,
                 [&](std::size_t i, std::size_t thread) { work(i, *workspaces_[thread]); });
    }

    // Folds the expansion of one state into the graph. New states get their ids here, so the order
    // of these calls settles the numbering, and with it which way to a state counts as the first.
    void merge(const Pending& pending, Expansion& expansion, std::vector<Pending>& next) {
        const std::uint32_t id = pending.id;
        for (std::string& text : expansion.problems) problem(std::move(text));
        for (std::string& text : expansion.notes) {
            if (result_.notes.size() < kMaxProblems && seen_.insert(text).second) {
                result_.notes.push_back(std::move(text));
            }
        }
        // Only the first reason is kept; explore() looks at it once the whole layer is merged.
        if (!expansion.broken.empty() && broken_.empty()) broken_ = expansion.broken;
        if (expansion.exit != kNoObject) {
            states_[id].goal = true;
            // The exit is tried out once, at the first state where it can be tapped; later ones
            // are only marked as goals.
            if (!exitChecked_) checkExit(pending.snapshot, expansion.exit);
        }
        for (ObjectId start : expansion.puzzles) checkDeviceAt(pending.snapshot, start);
        std::vector<SearchEdge> targets;
        for (Successor& successor : expansion.next) {
            std::uint32_t to = kNone;
            if (auto found = index_.find(successor.key); found != index_.end()) {
                // A state already known keeps its first parent and moves; this way to it adds only
                // an edge.
                to = found->second;
            } else if (states_.size() >= options_.maxStates || !successor.snapshot) {
                // The successor is left out, and no edge tells of it. The mark on this state keeps
                // findSoftLocks() from calling it a dead end when the way out may lie beyond the
                // bound.
                result_.complete = false;
                states_[id].truncated = true;
                continue;
            } else {
                to = static_cast<std::uint32_t>(states_.size());
                // movesBegin is read before the steps are appended below: with 30 moves stored and
                // a run of 3, the state gets 30 and 3, and moves_ grows to 33.
                states_.push_back({successor.key, successor.progress, id,
                                   static_cast<std::uint32_t>(moves_.size()),
                                   static_cast<std::uint32_t>(successor.run.steps.size()),
                                   successor.frame, successor.rest});
                moves_.insert(moves_.end(), successor.run.steps.begin(), successor.run.steps.end());
                index_.emplace(successor.key, to);
                next.push_back({to, successor.rest, std::move(*successor.snapshot)});
            }
            const MoveRun& run = successor.run;
            // An edge costs at least one tap, so distances fall strictly along a shortest way and
            // shortestPlaythrough() cannot go round in a circle.
            const SearchEdge edge{to, static_cast<std::uint32_t>(std::max(run.taps, 1)), run.seen,
                                  run.solved, run.seenBeforeSolving};
            // Two ways to the same state are one edge only if they also show and solve the same
            // things in the same respect, since the fair search tells them apart by that. Of two
            // such ways with 3 and 5 taps, 3 is kept.
            auto known = std::find_if(targets.begin(), targets.end(), [&](const SearchEdge& e) {
                return e.to == to && e.seen == edge.seen && e.solved == edge.solved &&
                       e.seenBeforeSolving == edge.seenBeforeSolving;
            });
            if (known == targets.end()) {
                targets.push_back(edge);
            } else {
                known->taps = std::min(known->taps, edge.taps);
            }
        }
        edges_.insert(edges_.end(), targets.begin(), targets.end());
        // Added even for a state without successors, or the offsets of all later states would slip
        // by one.
        offsets_.push_back(static_cast<std::uint32_t>(edges_.size()));
    }

    // Rebuilds a stage from a snapshot with log_ as its observer, so that reportDefects() finds
    // what happens on it next. It uses workspace 0, so it must not run while threads are expanding
    // states.
    Stage decode(const StateSnapshot& snapshot) {
        std::optional<Stage> stage;
        codec_->decodeInto(snapshot, stage, workspace(0).buffers);
        stage->setServices(Services{.observer = &log_});
        stage->setAccessLog(nullptr);
        return std::move(*stage);
    }

    // A device of the room is checked on its own, once, where it can first be started.
    void checkDeviceAt(const StateSnapshot& snapshot, ObjectId start) {
        const std::string& name = content_->placements[start].name;
        // The name is marked before the devices are searched, so a start without a device is not
        // looked up again either.
        if (!devicesChecked_.insert(name).second) return;
        for (const PuzzleEntry& device : content_->puzzles) {
            if (device.startsAt() != name) continue;
            Workspace& space = workspace(0);
            Play play(*scope_, player_, space.defects, space.log);
            Stage stage = decode(snapshot);
            // Replaces the observer that decode() set with the log the Play was given, so both
            // write to the same place.
            stage.setServices(Services{.observer = &space.defects});
            for (std::string& fault : checkDevice(stage, device, play, *codec_, space.buffers)) {
                problem(std::move(fault));
            }
        }
    }

    // The exit must finish the level: the stage moves on out of the room, unharmed.
    void checkExit(const StateSnapshot& snapshot, ObjectId exit) {
        exitChecked_ = true;
        // A stage of its own, so the tap leaves the search's states as they are.
        Stage next = decode(snapshot);
        const std::string where =
            "frame " + std::to_string(next.frame()) + ", tap " + next.placement(exit).name;
        Player::tapObject(next, exit);
        reportDefects(where);
        if (scope_->inRoom(next.frame())) problem(where + ": the stage stays in the level");
    }

    void analyse(const Stage& start) {
        const std::size_t n = states_.size();
        // Edges reversed, for the distance of every state to the exit.
        std::vector<std::uint32_t> reverseOffsets(n + 1, 0);
        // Counts the edges into each state one place too far along, so that the running sum below
        // turns the counts into starts. Edges 0 to 1, 0 to 2 and 1 to 2 give 0, 0, 1, 2 and then
        // 0, 0, 1, 3: the edges into state 2 stand at 1 and 2.
        for (std::size_t from = 0; from < n; ++from) {
            for (std::uint32_t e = offsets_[from]; e < offsets_[from + 1]; ++e)
                ++reverseOffsets[edges_[e].to + 1];
        }
        for (std::size_t i = 0; i < n; ++i) reverseOffsets[i + 1] += reverseOffsets[i];
        std::vector<SearchEdge> reverse(edges_.size());
        // The next free place for each state. It is a copy, as the offsets themselves are still
        // needed; the last one is only an end and is left out.
        std::vector<std::uint32_t> fill(reverseOffsets.begin(), reverseOffsets.end() - 1);
        for (std::size_t from = 0; from < n; ++from) {
            for (std::uint32_t e = offsets_[from]; e < offsets_[from + 1]; ++e) {
                // In a reversed edge, `to` names the state the move came from.
                reverse[fill[edges_[e].to]++] = {static_cast<std::uint32_t>(from), edges_[e].taps};
            }
        }
        // Taps to the exit, the exit's own tap included.
        constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> distance(n, kFar);
        using Item = std::pair<std::uint32_t, std::uint32_t>;
        // Shortest distance first. All goal states start in the queue together, so each state ends
        // up with the distance to its nearest one.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (states_[i].goal) {
                distance[i] = 1;
                open.emplace(1, i);
            }
        }
        while (!open.empty()) {
            const auto [d, at] = open.top();
            open.pop();
            // An entry left over from before a shorter way was found; the state has its own newer
            // entry.
            if (d != distance[at]) continue;
            for (std::uint32_t r = reverseOffsets[at]; r < reverseOffsets[at + 1]; ++r) {
                const SearchEdge& back = reverse[r];
                if (d + back.taps < distance[back.to]) {
                    distance[back.to] = d + back.taps;
                    open.emplace(distance[back.to], back.to);
                }
            }
        }
        if (n > 0 && distance[0] != kFar) {
            result_.shortestTaps = static_cast<int>(distance[0]);
            result_.playthrough = shortestPlaythrough(start, distance);
        } else {
            problem("the exit s" + result_.room + "_endlevel cannot be reached" +
                    (result_.complete ? "" : " within the states explored"));
        }
        // Must come before playFairly(), which passes on the canFinish_ filled here.
        findSoftLocks(start, reverse, reverseOffsets);
        playFairly(start);
    }

    // Describes each of the run's moves as it is made on the stage.
    void describeRun(Stage& stage, const std::vector<Move>& moves, std::vector<std::string>& out) {
        for (const Move& move : moves) {
            // Described first, because the description is made from the stage as it is before the
            // move.
            out.push_back(player_.describe(stage, move));
            player_.apply(stage, move);
        }
    }

    // Expands each state on the way again and takes the first successor that lies on a shortest
    // way: from distance 7, a run of 2 taps must lead to a state at distance 5. Distance 1 means
    // that only the tap on the exit is left.
    std::vector<std::string> shortestPlaythrough(const Stage& start,
                                                 const std::vector<std::uint32_t>& distance) {
        std::vector<std::string> steps;
        Stage stage = start;
        std::uint32_t at = 0;
        const Expander expand = expander();
        Workspace& space = workspace(0);
        while (distance[at] != 1) {
            const Expansion expansion =
                expand.expand(codec_->encode(stage, space.buffers), states_[at].rest, space);
            bool moved = false;
            for (const Successor& successor : expansion.next) {
                auto found = index_.find(successor.key);
                if (found == index_.end()) continue;
                const std::uint32_t to = found->second;
                // Unreachable states are ruled out before the sum, which would wrap round: the
                // largest value plus 8 gives 7, and could pass for a real distance.
                if (distance[to] == std::numeric_limits<std::uint32_t>::max() ||
                    distance[to] + static_cast<std::uint32_t>(std::max(successor.run.taps, 1)) !=
                        distance[at]) {
                    continue;
                }
                describeRun(stage, successor.run.steps, steps);
                at = to;
                moved = true;
                break;
            }
            if (!moved) {
                problem("the shortest playthrough could not be replayed from frame " +
                        std::to_string(stage.frame()));
                return steps;
            }
        }
        // The search has already made these moves and reported on them, so what the replay logs is
        // dropped.
        log_.defects.clear();
        steps.push_back("tap s" + result_.room + "_endlevel");
        return steps;
    }

    void findSoftLocks(const Stage& start, const std::vector<SearchEdge>& reverse,
                       const std::vector<std::uint32_t>& reverseOffsets) {
        // States cut off by the bound might still lead to the exit: they count as good.
        const std::size_t n = states_.size();
        // Filled in place and kept, since the fair search needs the same answer for each state.
        std::vector<bool>& good = canFinish_;
        good.assign(n, false);
        std::vector<std::uint32_t> stack;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (states_[i].goal || states_[i].truncated) {
                good[i] = true;
                stack.push_back(i);
            }
        }
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            for (std::uint32_t r = reverseOffsets[at]; r < reverseOffsets[at + 1]; ++r) {
                const std::uint32_t from = reverse[r].to;
                if (!good[from]) {
                    // Marked when it is put on the stack, not when taken off, so each state is
                    // handled once even if many edges lead to it.
                    good[from] = true;
                    stack.push_back(from);
                }
            }
        }
        std::uint32_t first = kNone;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (good[i]) continue;
            ++result_.softLocks;
            if (first == kNone) first = i;  // ids follow the order of discovery: the nearest
        }
        if (first != kNone) result_.softLockExample = describeState(start, first);
    }

    // The fair search over the graph, and the first state it cannot finish, if any.
    void playFairly(const Stage& start) {
        const LevelPuzzles& puzzles = scope_->puzzles();
        for (std::size_t i = 0; i < puzzles.all().size(); ++i) {
            // In these masks, bit i stands for the puzzle at index i of puzzles.all().
            if (puzzles.unstated() & (std::uint32_t{1} << i)) {
                result_.fairProblems.push_back("the puzzle at " + puzzles.all()[i].start +
                                               " states no place where its clue is shown");
            }
        }
        for (const std::string& fault : puzzles.faults()) result_.fairProblems.push_back(fault);
        std::vector<bool> goal(states_.size()), truncated(states_.size());
        for (std::size_t i = 0; i < states_.size(); ++i) {
            goal[i] = states_[i].goal;
            truncated[i] = states_[i].truncated;
        }
        const FairPlay fair =
            searchFairly({offsets_, edges_, goal, truncated, canFinish_}, puzzles.cluesShown(start),
                         puzzles.unstated(), puzzles.pieces());
        result_.fairStates = fair.states;
        result_.unfairStates = fair.stuck;
        if (fair.firstStuck.empty()) return;
        Stage stage = start;
        std::vector<std::string> steps;
        // firstStuck is a way of fair states whose last one cannot be finished; the stage is
        // brought there so that it can be described.
        if (!replayFairly(stage, fair.firstStuck, steps)) {
            problem("the fair search's first unfinishable state could not be replayed");
            return;
        }
        // With 3 puzzles this is 7, one bit for each. Shifting a 32-bit value by 32 is undefined,
        // so from 32 puzzles on the full mask is written out.
        const std::uint32_t all = puzzles.all().size() >= 32
                                      ? ~std::uint32_t{0}
                                      : (std::uint32_t{1} << puzzles.all().size()) - 1;
        // With three puzzles, the first solved and the clue of the second known, 111 loses 001 and
        // 010, and 100 is left: the third.
        const std::uint32_t unseen = all & ~puzzles.solved(stage) &
                                     ~cluesKnown(fair.firstStuck.back().seen, puzzles.pieces());
        result_.unfairExample = describeStage(stage, steps) + "; the clues not seen: " +
                                (unseen ? puzzles.names(unseen) : std::string("none"));
    }

    // Makes, on the stage, the moves between the fair states of the way, each found again
    // among the moves of the state before.
    bool replayFairly(Stage& stage, const std::vector<FairState>& way,
                      std::vector<std::string>& steps) {
        const Expander expand = expander();
        Workspace& space = workspace(0);
        // Each pair of neighbours needs one run, so a way of a single state makes no move and
        // succeeds.
        for (std::size_t i = 0; i + 1 < way.size(); ++i) {
            const Expansion expansion = expand.expand(codec_->encode(stage, space.buffers),
                                                      states_[way[i].state].rest, space);
            bool moved = false;
            for (const Successor& successor : expansion.next) {
                auto found = index_.find(successor.key);
                const MoveRun& run = successor.run;
                // What may be solved fairly in this run: puzzles whose clues were seen before it
                // or in it ahead of the solving, and those that state no clue.
                const std::uint32_t known =
                    cluesKnown(way[i].seen | run.seenBeforeSolving, scope_->puzzles().pieces()) |
                    scope_->puzzles().unstated();
                // Reaching the right state is not enough: the run must also leave the same clues
                // seen, and must solve nothing whose clue was still unknown.
                if (found == index_.end() || found->second != way[i + 1].state ||
                    (way[i].seen | run.seen) != way[i + 1].seen || (run.solved & ~known) != 0) {
                    continue;
                }
                describeRun(stage, run.steps, steps);
                moved = true;
                break;
            }
            if (!moved) return false;
        }
        log_.defects.clear();
        return true;
    }

    // How a state is reached from the entry frame, and what it looks like there.
    std::string describeState(const Stage& start, std::uint32_t target) {
        std::vector<std::uint32_t> path;
        // Follows the parents back from the target and stops before the start, which has no moves
        // of its own; the path is then turned round to be played forwards.
        for (std::uint32_t at = target; at != 0 && at != kNone; at = states_[at].parent)
            path.push_back(at);
        std::reverse(path.begin(), path.end());
        Stage stage = start;
        std::vector<std::string> steps;
        for (std::uint32_t at : path) {
            const StateInfo& info = states_[at];
            describeRun(stage,
                        std::vector<Move>(moves_.begin() + info.movesBegin,
                                          moves_.begin() + info.movesBegin + info.moveCount),
                        steps);
        }
        // These moves were made in the search before, so their defects are not reported again.
        log_.defects.clear();
        return describeStage(stage, steps);
    }

    // The stage's frame and the items held, after the moves that led there.
    std::string describeStage(const Stage& stage, const std::vector<std::string>& steps) const {
        std::string held;
        for (const LevelIcon& icon : scope_->icons()) {
            // An item counts as held while its icon is visible.
            if (stage.object(icon.id).visible) {
                held += (held.empty() ? "" : " ") + stage.placement(icon.id).name;
            }
        }
        std::string text = "on frame " + std::to_string(stage.frame()) + " holding " +
                           (held.empty() ? "nothing" : held) + ", after " +
                           std::to_string(steps.size()) + " moves: ";
        const std::size_t shown = 12;
        if (steps.size() > shown) text += "..., ";
        // Only the last 12 moves are written out, while the count covers them all: 30 steps give
        // "..., " and then those from index 18 on.
        for (std::size_t i = steps.size() > shown ? steps.size() - shown : 0; i < steps.size();
             ++i) {
            text += steps[i] + (i + 1 < steps.size() ? ", " : "");
        }
        return text;
    }

    void collectReached() {
        for (const StateInfo& info : states_)
            result_.reached.emplace_back(info.frame, info.progress);
        // Sorted so that equal pairs stand together for std::unique, and because compareReached()
        // needs sorted lists.
        std::sort(result_.reached.begin(), result_.reached.end());
        result_.reached.erase(std::unique(result_.reached.begin(), result_.reached.end()),
                              result_.reached.end());
    }

    std::shared_ptr<const Content> content_;
    // A reference: the room's row must outlive the search.
    const RoomReference& room_;
    SolverOptions options_;
    bool exhaustive_ = false;
    Player player_;
    DefectLog log_;
    std::optional<LevelScope> scope_;
    std::optional<StateCodec> codec_;
    // Declared after the player, scope and codec, so the workspaces are destroyed before what they
    // were built on.
    std::vector<std::unique_ptr<Workspace>> workspaces_;
    std::vector<StateInfo> states_;
    std::unordered_map<std::uint64_t, std::uint32_t> index_;
    std::vector<std::uint32_t> offsets_;
    std::vector<SearchEdge> edges_;
    std::vector<Move> moves_;
    std::vector<bool> canFinish_;  // per state: the exit can be reached from it
    std::string broken_;
    bool exitChecked_ = false;
    std::set<std::string> devicesChecked_;
    // Texts already listed, as a problem or as a note.
    std::set<std::string> seen_;
    LevelSolution result_;
};

// The frames of the pairs in `a` that `b` lacks, as text.
std::string framesOnlyIn(const std::vector<std::pair<int, std::uint64_t>>& a,
                         const std::vector<std::pair<int, std::uint64_t>>& b, std::size_t& count) {
    std::vector<std::pair<int, std::uint64_t>> only;
    // Needs both lists sorted, as collectReached() leaves them. The count is of pairs, so it can
    // be higher than the number of frames listed.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    count = only.size();
    std::set<int> frames;
    for (const auto& pair : only) frames.insert(pair.first);
    std::string text;
    std::size_t listed = 0;
    for (int frame : frames) {
        // Twelve frames are written out, in rising order; a thirteenth becomes the dots.
        if (listed++ == 12) {
            text += ", ...";
            break;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(frame);
    }
    return text;
}

}  // namespace

LevelSolution solveLevel(std::shared_ptr<const Content> content, const RoomReference& room,
                         const SolverOptions& options) {
    return Search(std::move(content), room, options).run();
}

// Compares the pairs in both directions. Both solutions must have been made with the progress
// option: without it a list stays empty, and every pair of the other would be reported as missing
// from it.
std::vector<std::string> compareReached(const LevelSolution& reduced,
                                        const LevelSolution& exhaustive) {
    std::vector<std::string> out;
    std::size_t count = 0;
    std::string frames = framesOnlyIn(exhaustive.reached, reduced.reached, count);
    if (count > 0) {
        out.push_back(std::to_string(count) +
                      " (frame, progress) pairs are reached move by move but not from rest, on "
                      "frames " +
                      frames);
    }
    frames = framesOnlyIn(reduced.reached, exhaustive.reached, count);
    if (count > 0) {
        out.push_back(std::to_string(count) +
                      " (frame, progress) pairs are reached from rest but not move by move, on "
                      "frames " +
                      frames);
    }
    return out;
}

}  // namespace keyhole::check
