#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/level_scope.h"

namespace keyhole::check {

// The identity of a game state in a level: the frame, the level's standing objects with
// their state and bindings (a binding by its action and arguments, not by the script step
// that made it), the variables that differ from the level's start and the spent clues.
// Two stages with the same key play alike. The random source is left out: what it draws
// only scrambles puzzle pieces, and a puzzle is entered in one move from any scramble.
// `changed`, when given, lists (sorted, each once) every variable that may differ from
// the level's start, so that the others need not be compared.
std::uint64_t stateKey(const Stage& stage, const LevelScope& scope, std::vector<ObjectId>& buffer,
                       const std::vector<std::uint32_t>* changed = nullptr);
// The same, leaving out the close-up overlay and what stands in it.
std::uint64_t stateKeyBesideOverlay(const Stage& stage, const LevelScope& scope,
                                    std::vector<ObjectId>& buffer);

// What a player has achieved in the level, whatever view is shown: the variables other
// than the selection, the items held (their icons shown) and the spent clues.
std::uint64_t progressKey(const Stage& stage, const LevelScope& scope,
                          const std::vector<std::uint32_t>* changed = nullptr);

// The level's variables that differ from its start, in the schema's order.
void changedVariables(const Stage& stage, const LevelScope& scope, std::vector<std::uint32_t>& out);

// True when no item is selected and no close-up is open.
bool atRest(const Stage& stage, const LevelScope& scope);

// A game state held compactly: what differs from a stage that stood on the same frame,
// and the random source's state.
struct StateSnapshot {
    int frame = 0;
    std::uint64_t random = 0;
    std::vector<std::pair<ObjectId, ObjectState>> objects;
    std::vector<std::pair<std::uint32_t, Value>> variables;
    std::vector<ObjectId> spentIcons;
};

// Storage a thread reuses for the lists of standing objects that copies walk.
struct CopyBuffers {
    std::vector<ObjectId> a;
    std::vector<ObjectId> b;
};

// Makes `dest` hold `src`'s state, copying the level's objects that stand on either: the
// cost of a view, not of the whole game.
void assignStage(Stage& dest, const Stage& src, const LevelScope& scope, CopyBuffers& buffers);
// Makes `dest`, which held `src`'s state before the moves its log recorded, hold it again.
void revertStage(Stage& dest, const Stage& src, const AccessLog& log);

// Turns stages into snapshots and back. It keeps one stage per frame as the base that
// snapshots of that frame differ from, so a snapshot holds only what play changed.
// Encoding and decoding may run on several threads at once.
class StateCodec {
public:
    explicit StateCodec(const LevelScope& scope);

    StateSnapshot encode(const Stage& stage, CopyBuffers& buffers);
    // Makes `stage` hold the snapshot's state: a copy of the snapshot's base when it holds
    // none yet, else a stage of the same level whose storage the copy reuses.
    void decodeInto(const StateSnapshot& snapshot, std::optional<Stage>& stage,
                    CopyBuffers& buffers) const;

private:
    const Stage& base(int frame) const;

    const LevelScope& scope_;
    std::mutex creating_;
    std::vector<std::unique_ptr<const Stage>> owned_;
    std::vector<std::atomic<const Stage*>> bases_;  // per frame; set once
};

bool sameObjectState(const ObjectState& a, const ObjectState& b);

}  // namespace keyhole::check
