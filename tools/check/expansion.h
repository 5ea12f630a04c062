#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/check/close_ups.h"
#include "tools/check/game_state.h"
#include "tools/check/move_run.h"

namespace keyhole::check {

// A state one move of the search away, with the player's moves that make it.
struct Successor {
    std::uint64_t key = 0;
    std::uint64_t progress = 0;
    int frame = 0;
    bool rest = false;
    MoveRun run;
    std::optional<StateSnapshot> snapshot;  // only for states not known before
};

// What expanding one state found.
struct Expansion {
    ObjectId exit = kNoObject;      // the exit hotspot, when it can be tapped here
    std::vector<ObjectId> puzzles;  // where a puzzle can be started here
    std::vector<Successor> next;
    std::vector<std::string> problems;
    std::vector<std::string> notes;
    std::string broken;  // an assumption of the search over rest states does not hold
};

// What one thread keeps between expansions: its logs and the stages whose storage each
// copy reuses.
struct Workspace {
    Workspace(const LevelScope& scope, const Player& player, ScreenWatch* screens = nullptr)
        : closeUps(scope, player, screens) {}

    DefectLog defects;
    AccessLog log;
    std::optional<Stage> stage;  // the state being expanded
    std::optional<Stage> next;   // where its moves are made, and undone after each
    CopyBuffers buffers;
    std::vector<ObjectId> keyBuffer;
    std::vector<std::uint32_t> changed;     // the variables of `stage` off their start
    std::vector<std::uint32_t> candidates;  // and those a move may have changed besides
    CloseUps closeUps;
    // Where the main menu and resume lead, by what they depend on (see Expander::toMenu),
    // with how often each was checked by making the move for real.
    std::unordered_map<std::uint64_t, std::pair<Successor, int>> menu;
};

// Expands the states of one level. In the search over rest states (no item selected, no
// close-up open) a move is a tap from rest; "select an item, then tap" for the taps that
// read that item's selection, or hide the icon of an item that a hotspot of the level
// uses; or a way through a close-up (see CloseUps); each is brought back to rest with
// the taps that close the close-up and clear the selection, which the playthrough counts.
// A state that cannot be brought back to rest is expanded move by move, as every state
// is in the exhaustive search.
class Expander {
public:
    // `progress`: each successor's progressKey is wanted too; `screens`, when given, is
    // shown each successor not known before.
    Expander(const LevelScope& scope, const Player& player, StateCodec& codec,
             const std::unordered_map<std::uint64_t, std::uint32_t>& known, bool exhaustive,
             bool progress, ScreenWatch* screens = nullptr)
        : scope_(scope),
          player_(player),
          codec_(codec),
          known_(known),
          exhaustive_(exhaustive),
          progress_(progress),
          screens_(screens) {}

    Expansion expand(const StateSnapshot& snapshot, bool rest, Workspace& space) const;

private:
    struct Context;
    void expandMoveByMove(Context& at) const;
    void expandFromRest(Context& at) const;
    // Makes the moves on the workspace's next stage, reports the state they reach and
    // undoes them. `toRest` brings the state back to rest first.
    template <typename MakeSteps>
    void attempt(Context& at, bool toRest, MakeSteps&& makeSteps) const;
    void emit(Context& at, MoveRun run) const;
    void toMenu(Context& at, const Move& move) const;

    const LevelScope& scope_;
    const Player& player_;
    StateCodec& codec_;
    const std::unordered_map<std::uint64_t, std::uint32_t>& known_;
    bool exhaustive_;
    bool progress_;
    ScreenWatch* screens_;
};

}  // namespace keyhole::check
