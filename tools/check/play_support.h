#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/reference.h"

namespace keyhole::check {

// Collects the defects the game reports: names that addressed nothing.
class DefectLog : public StageObserver {
public:
    void defect(std::string_view text) override { defects.emplace_back(text); }
    std::vector<std::string> defects;
};

// A fresh game launched past its start-up, on the room's entry frame with the room's
// variables clear and its icons hidden, as the level select leaves it.
Stage startLevel(std::shared_ptr<const Content> content, const RoomReference& room,
                 Services services, std::uint64_t seed);

// What must hold after every event: at most one item selected, at most one slot
// highlighted, the stage on a frame that has a scene script. "" when all hold.
std::string brokenInvariant(const Stage& stage);

// The slots and the selection flags those invariants read, found once for a search that
// tests them after every move: `selections` may be one level's flags alone.
struct InvariantParts {
    std::vector<ObjectId> slots;
    std::vector<std::size_t> selections;
};
InvariantParts invariantParts(const Stage& stage);
std::string brokenInvariant(const Stage& stage, const InvariantParts& parts);

}  // namespace keyhole::check
