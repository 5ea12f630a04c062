#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rooms/room_frames.h"
#include "runtime/stage.h"
#include "shell/level_order.h"
#include "shell/progress.h"

namespace keyhole::test {

// A saved store in which the play positions 2 to `position` are unlocked.
inline std::vector<std::pair<std::string, bool>> unlockedUpTo(int position) {
    std::vector<std::pair<std::string, bool>> saved;
    for (int p = 2; p <= position; ++p) saved.emplace_back(levelKey(p), true);
    return saved;
}

// The room (1 to 20) whose entry frame carries the level label of a play position.
inline int roomAt(const Content& content, int position) {
    const auto& labels = content.stage().frameOfLabel;
    const auto it = labels.find(std::string(kLvlOrder[position - 1]));
    if (it == labels.end()) return 0;
    const auto room = roomEnteredAt(it->second);
    return room ? std::stoi(*room) : 0;
}

}  // namespace keyhole::test
