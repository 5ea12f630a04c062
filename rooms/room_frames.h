#pragma once

#include <array>
#include <optional>
#include <string>

#include "actions/name_grammar.h"

namespace keyhole {

// The stage frames each room takes, rooms 01 to 20: the first is its entry frame, which
// carries its level's label, the last its exit frame.
struct RoomFrames {
    int entry = 0;
    int exit = 0;
};

inline constexpr std::array<RoomFrames, 20> kRoomFrames = {{
    {20, 53},   {55, 86},   {90, 116},  {120, 156}, {160, 191}, {195, 217}, {220, 252},
    {255, 289}, {290, 312}, {315, 339}, {340, 350}, {353, 384}, {385, 420}, {423, 443},
    {445, 465}, {468, 497}, {500, 530}, {533, 564}, {565, 593}, {595, 622},
}};

// The room ("01" to "20") whose entry frame this is.
inline std::optional<std::string> roomEnteredAt(int frame) {
    for (std::size_t i = 0; i < kRoomFrames.size(); ++i) {
        if (kRoomFrames[i].entry == frame) return names::twoDigits(static_cast<int>(i) + 1);
    }
    return std::nullopt;
}

}  // namespace keyhole
