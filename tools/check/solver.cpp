#include "tools/check/solver.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <thread>
#include <unordered_map>

#include "tools/check/game_state.h"
#include "tools/check/play_support.h"
#include "tools/check/player.h"

namespace keyhole::check {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxProblems = 40;

struct StateInfo {
    std::uint64_t key = 0;
    std::uint32_t parent = kNone;  // the state it was first reached from
    ObjectId object = kNoObject;   // and the move that reached it
    Move::Kind kind = Move::Kind::Tap;
    bool goal = false;       // the exit hotspot can be tapped here
    bool truncated = false;  // a move led beyond the bound on states
};

struct Edge {
    std::uint32_t to = 0;
    std::uint8_t taps = 1;
};

class Search {
public:
    Search(std::shared_ptr<const Content> content, const RoomReference& room,
           const SolverOptions& options)
        : content_(std::move(content)),
          room_(room),
          options_(options),
          player_(std::string(room.number)) {
        if (options_.threads == 0)
            options_.threads = std::max(1u, std::thread::hardware_concurrency());
        result_.room = std::string(room.number);
    }

    LevelSolution run() {
        Stage start = startLevel(content_, room_, Services{.observer = &log_}, options_.seed);
        if (start.frame() != room_.firstFrame) {
            problem("the level does not start on its entry frame " +
                    std::to_string(room_.firstFrame) + " (the stage stands on " +
                    std::to_string(start.frame()) + ")");
            return std::move(result_);
        }
        reportDefects("entering the level");
        explore(start);
        analyse(start);
        return std::move(result_);
    }

private:
    void problem(std::string text) {
        if (result_.problems.size() < kMaxProblems && seen_.insert(text).second) {
            result_.problems.push_back(std::move(text));
        }
    }

    void reportDefects(const std::string& during) {
        for (const std::string& defect : log_.defects) problem(during + ": " + defect);
        log_.defects.clear();
    }

    bool inRoom(int frame) const { return frame >= room_.firstFrame && frame <= room_.lastFrame; }

    // Breadth first, one layer of states at a time: the states of a layer are expanded
    // on several threads, then their successors are numbered in order, so the result
    // does not depend on the number of threads.
    void explore(const Stage& start) {
        std::vector<Pending> layer;
        const std::uint64_t key = stateKey(start);
        states_.push_back({key});
        index_.emplace(key, 0);
        layer.push_back({0, codec_.encode(start)});
        result_.framesReached.insert(start.frame());
        offsets_.push_back(0);
        while (!layer.empty()) {
            std::vector<Expansion> expansions(layer.size());
            forEach(layer.size(), [&](std::size_t i, Workspace& space) {
                expansions[i] = expand(layer[i], space);
            });
            std::vector<Pending> next;
            for (std::size_t i = 0; i < layer.size(); ++i) merge(layer[i], expansions[i], next);
            layer = std::move(next);
        }
        result_.states = states_.size();
    }

    struct Pending {
        std::uint32_t id = 0;
        StateSnapshot snapshot;
    };

    struct Successor {
        std::uint64_t key = 0;
        Move move;
        std::uint8_t taps = 1;
        std::optional<StateSnapshot> snapshot;  // only for states not known before
    };

    struct Expansion {
        ObjectId exit = kNoObject;
        std::vector<Successor> next;
        std::vector<std::string> problems;
        std::vector<std::string> notes;
    };

    // A hotspot of the view that lies wholly under another object while no close-up is
    // open: a player can never tap it there.
    static void noteCovered(const Stage& stage, const std::vector<ObjectId>& covered,
                            Expansion& out) {
        const ObjectId overlay = stage.find("examine_mc");
        if (covered.empty() || (overlay != kNoObject && stage.shown(overlay))) return;
        for (ObjectId id : covered) {
            const Rect rect = stage.boundsOf(id);
            const ObjectId above = stage.topmostAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
            out.notes.push_back("frame " + std::to_string(stage.frame()) + ": " +
                                stage.placement(id).name + " is bound but lies under " +
                                (above == kNoObject ? std::string("nothing tappable")
                                                    : stage.placement(above).name));
        }
    }

    template <typename Work>
    void forEach(std::size_t count, const Work& work) {
        const std::size_t threads = std::min<std::size_t>(options_.threads, (count + 63) / 64);
        std::atomic<std::size_t> cursor{0};
        auto worker = [&] {
            Workspace space;
            for (std::size_t i = cursor++; i < count; i = cursor++) work(i, space);
        };
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
        for (std::thread& thread : pool) thread.join();
    }

    // What one thread keeps between expansions: its defect log and two stages whose
    // storage each copy reuses.
    struct Workspace {
        DefectLog log;
        std::optional<Stage> stage;
        std::optional<Stage> next;
    };

    Expansion expand(const Pending& pending, Workspace& space) {
        Expansion out;
        DefectLog& log = space.log;
        codec_.decodeInto(pending.snapshot, Services{.observer = &log}, space.stage);
        const Stage& stage = *space.stage;
        const std::uint64_t own = states_[pending.id].key;
        std::vector<ObjectId> covered;
        const std::vector<Move> moves = player_.moves(stage, &out.exit, &covered);
        noteCovered(stage, covered, out);
        for (const Move& move : moves) {
            if (space.next) {
                *space.next = stage;
            } else {
                space.next.emplace(stage);
            }
            Stage& next = *space.next;
            log.defects.clear();
            const MoveOutcome outcome = player_.apply(next, move);
            // Named only when something went wrong: most moves go well.
            auto report = [&](const std::string& what) {
                out.problems.push_back("frame " + std::to_string(stage.frame()) + ", " +
                                       player_.describe(stage, move) + ": " + what);
            };
            if (!outcome.problem.empty()) report(outcome.problem);
            for (const std::string& defect : log.defects) report(defect);
            if (const std::string broken = brokenInvariant(next); !broken.empty()) report(broken);
            if (!inRoom(next.frame())) {
                if (move.kind != Move::Kind::Menu || next.frame() != room_.firstFrame) {
                    report("the stage leaves the level, to frame " + std::to_string(next.frame()));
                }
                continue;
            }
            if (!next.timers().empty()) {
                report("a timer runs in the level; the search does not wait for it");
            }
            Successor successor{stateKey(next),
                                move,
                                static_cast<std::uint8_t>(std::clamp(outcome.taps, 1, 255)),
                                {}};
            if (successor.key == own) continue;
            if (!index_.count(successor.key)) successor.snapshot = codec_.encode(next);
            out.next.push_back(std::move(successor));
        }
        return out;
    }

    void merge(const Pending& pending, Expansion& expansion, std::vector<Pending>& next) {
        const std::uint32_t id = pending.id;
        for (std::string& text : expansion.problems) problem(std::move(text));
        for (std::string& text : expansion.notes) {
            if (result_.notes.size() < kMaxProblems && seen_.insert(text).second) {
                result_.notes.push_back(std::move(text));
            }
        }
        if (expansion.exit != kNoObject) {
            states_[id].goal = true;
            if (!exitChecked_) {
                checkExit(codec_.decode(pending.snapshot, Services{.observer = &log_}),
                          expansion.exit);
            }
        }
        std::set<std::uint32_t> targets;
        for (Successor& successor : expansion.next) {
            std::uint32_t to = kNone;
            if (auto found = index_.find(successor.key); found != index_.end()) {
                to = found->second;
            } else if (states_.size() >= options_.maxStates || !successor.snapshot) {
                result_.complete = false;
                states_[id].truncated = true;
                continue;
            } else {
                to = static_cast<std::uint32_t>(states_.size());
                states_.push_back({successor.key, id, successor.move.object, successor.move.kind});
                index_.emplace(successor.key, to);
                result_.framesReached.insert(successor.snapshot->frame);
                next.push_back({to, std::move(*successor.snapshot)});
            }
            if (targets.insert(to).second) edges_.push_back({to, successor.taps});
        }
        offsets_.push_back(static_cast<std::uint32_t>(edges_.size()));
    }

    // The exit must finish the level: the stage moves on out of the room, unharmed.
    void checkExit(const Stage& stage, ObjectId exit) {
        exitChecked_ = true;
        Stage next = stage;
        Player::tapObject(next, exit);
        const std::string where =
            "frame " + std::to_string(stage.frame()) + ", tap " + stage.placement(exit).name;
        reportDefects(where);
        if (inRoom(next.frame())) problem(where + ": the stage stays in the level");
    }

    void analyse(const Stage& start) {
        const std::size_t n = states_.size();
        // Edges reversed, for the distance of every state to the exit.
        std::vector<std::uint32_t> reverseOffsets(n + 1, 0);
        for (std::size_t from = 0; from < n; ++from) {
            for (std::uint32_t e = offsets_[from]; e < offsets_[from + 1]; ++e)
                ++reverseOffsets[edges_[e].to + 1];
        }
        for (std::size_t i = 0; i < n; ++i) reverseOffsets[i + 1] += reverseOffsets[i];
        std::vector<std::pair<std::uint32_t, std::uint8_t>> reverse(edges_.size());
        std::vector<std::uint32_t> fill(reverseOffsets.begin(), reverseOffsets.end() - 1);
        for (std::size_t from = 0; from < n; ++from) {
            for (std::uint32_t e = offsets_[from]; e < offsets_[from + 1]; ++e) {
                reverse[fill[edges_[e].to]++] = {static_cast<std::uint32_t>(from), edges_[e].taps};
            }
        }
        // Taps to the exit, the exit's own tap included.
        constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> distance(n, kFar);
        using Item = std::pair<std::uint32_t, std::uint32_t>;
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
            if (d != distance[at]) continue;
            for (std::uint32_t r = reverseOffsets[at]; r < reverseOffsets[at + 1]; ++r) {
                const auto [from, taps] = reverse[r];
                if (d + taps < distance[from]) {
                    distance[from] = d + taps;
                    open.emplace(distance[from], from);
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
        findSoftLocks(start, reverse, reverseOffsets);
    }

    std::vector<std::string> shortestPlaythrough(const Stage& start,
                                                 const std::vector<std::uint32_t>& distance) {
        std::vector<std::string> steps;
        Stage stage = start;
        std::uint32_t at = 0;
        while (distance[at] != 1) {
            bool moved = false;
            ObjectId exit = kNoObject;
            for (const Move& move : player_.moves(stage, &exit)) {
                Stage next = stage;
                const MoveOutcome outcome = player_.apply(next, move);
                auto found = index_.find(stateKey(next));
                if (found == index_.end()) continue;
                const std::uint32_t to = found->second;
                if (distance[to] + static_cast<std::uint32_t>(std::max(outcome.taps, 1)) !=
                    distance[at])
                    continue;
                steps.push_back(player_.describe(stage, move));
                stage = std::move(next);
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
        log_.defects.clear();
        steps.push_back("tap s" + result_.room + "_endlevel");
        return steps;
    }

    void findSoftLocks(const Stage& start,
                       const std::vector<std::pair<std::uint32_t, std::uint8_t>>& reverse,
                       const std::vector<std::uint32_t>& reverseOffsets) {
        // States cut off by the bound might still lead to the exit: they count as good.
        const std::size_t n = states_.size();
        std::vector<bool> good(n, false);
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
                const std::uint32_t from = reverse[r].first;
                if (!good[from]) {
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

    // How a state is reached from the entry frame, and what it looks like there.
    std::string describeState(const Stage& start, std::uint32_t target) {
        std::vector<std::uint32_t> path;
        for (std::uint32_t at = target; at != 0 && at != kNone; at = states_[at].parent)
            path.push_back(at);
        std::reverse(path.begin(), path.end());
        Stage stage = start;
        std::vector<std::string> steps;
        for (std::uint32_t at : path) {
            bool moved = false;
            ObjectId exit = kNoObject;
            for (const Move& move : player_.moves(stage, &exit)) {
                if (move.kind != states_[at].kind || move.object != states_[at].object) continue;
                steps.push_back(player_.describe(stage, move));
                player_.apply(stage, move);
                moved = true;
                break;
            }
            if (!moved) break;
        }
        log_.defects.clear();
        std::string held;
        for (const IconDecl& icon : content_->icons) {
            const ObjectId id = stage.find(icon.name);
            if (icon.owner == "room " + result_.room && id != kNoObject &&
                stage.object(id).visible) {
                held += (held.empty() ? "" : " ") + icon.name;
            }
        }
        std::string text = "on frame " + std::to_string(stage.frame()) + " holding " +
                           (held.empty() ? "nothing" : held) + ", after " +
                           std::to_string(steps.size()) + " moves: ";
        const std::size_t shown = 12;
        if (steps.size() > shown) text += "..., ";
        for (std::size_t i = steps.size() > shown ? steps.size() - shown : 0; i < steps.size();
             ++i) {
            text += steps[i] + (i + 1 < steps.size() ? ", " : "");
        }
        return text;
    }

    std::shared_ptr<const Content> content_;
    const RoomReference& room_;
    SolverOptions options_;
    Player player_;
    DefectLog log_;
    StateCodec codec_{content_->stage().frameCount};
    std::vector<StateInfo> states_;
    std::unordered_map<std::uint64_t, std::uint32_t> index_;
    std::vector<std::uint32_t> offsets_;
    std::vector<Edge> edges_;
    bool exitChecked_ = false;
    std::set<std::string> seen_;
    LevelSolution result_;
};

}  // namespace

LevelSolution solveLevel(std::shared_ptr<const Content> content, const RoomReference& room,
                         const SolverOptions& options) {
    return Search(std::move(content), room, options).run();
}

}  // namespace keyhole::check
