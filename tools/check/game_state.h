#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
class StateCodec {
  public:
    StateSnapshot encode(const Stage& stage);
    Stage decode(const StateSnapshot& snapshot) const;

  private:
    std::map<int, Stage> bases_;
};

bool sameObjectState(const ObjectState& a, const ObjectState& b);

}  // namespace keyhole::check
