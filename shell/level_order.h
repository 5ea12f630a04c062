#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace keyhole {

// The play order: the label of the level at each play position, 1 to 20. Which room's
// entry frame carries each label is stated in the asset package.
inline constexpr std::array<std::string_view, 20> kLvlOrder = {
    "ent", "per", "car", "rom", "beb", "swe", "sta", "mus", "pai", "age",
    "kit", "pla", "toi", "bed", "pol", "stg", "tou", "fur", "cof", "pha",
};

// The play position of a level label, counted from 1.
inline std::optional<int> playPosition(std::string_view label) {
    for (std::size_t i = 0; i < kLvlOrder.size(); ++i) {
        if (kLvlOrder[i] == label) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

}  // namespace keyhole
