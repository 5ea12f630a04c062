#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/stage.h"

namespace keyhole::check {

// The identity of a game state: the frame, every standing object's state and bindings,
// the variables and the spent clues. Two stages with the same key play alike.
std::uint64_t stateKey(const Stage& stage);

// A game state held compactly: what differs from a stage that stood on the same frame.
struct StateSnapshot {
    int frame = 0;
    std::vector<std::pair<ObjectId, ObjectState>> objects;
    std::vector<std::pair<std::uint32_t, Value>> variables;
    std::vector<ObjectId> spentIcons;
};

// Turns stages into snapshots and back. It keeps one stage per frame as the base that
// snapshots of that frame differ from, so a snapshot holds only what play changed.
// Encoding and decoding may run on several threads at once.
class StateCodec {
public:
    explicit StateCodec(int frames);

    StateSnapshot encode(const Stage& stage);
    // The stage of the snapshot, with the given devices.
    Stage decode(const StateSnapshot& snapshot, Services services) const;
    // The same into a stage kept for reuse, whose storage the copy reuses.
    void decodeInto(const StateSnapshot& snapshot, Services services,
                    std::optional<Stage>& stage) const;

private:
    std::mutex creating_;
    std::vector<std::unique_ptr<const Stage>> owned_;
    std::vector<std::atomic<const Stage*>> bases_;  // per frame; set once
};

bool sameObjectState(const ObjectState& a, const ObjectState& b);

}  // namespace keyhole::check
