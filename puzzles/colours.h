#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keyhole {

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

// The named 24-bit tints of the colour tiles; scene scripts give cycles and solutions
// by these names.
std::span<const NamedColour> namedColours();
std::optional<std::uint32_t> colourNamed(std::string_view name);

// What an untinted tile reads as, and what a tile outside its cycle turns to.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;

}  // namespace keyhole
