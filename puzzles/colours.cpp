/*
 * Holds one constant table of colour names and 24-bit values, handed out whole as a span or
 * searched by name.
 */
#include "puzzles/colours.h"

#include <array>

namespace keyhole {

namespace {

constexpr std::array<NamedColour, 12> kColours = {{
    {"colDis", 0xA7955C},
    {"colFoc", 0x66CCFF},
    {"colViolet", 0x4B0082},
    {"colCyan", 0x6FD3FF},
    {"colBlue", 0x3300CC},
    {"colYellow", 0xFFCC00},
    {"colPink", 0xFF6699},
    {"colGreen", 0x006600},
    {"colOrange", 0xFF8C00},
    {"colOlive", 0x3C340F},
    {"colRed", kRed},
    {"colBlack", kBlack},
}};

}  // namespace

std::span<const NamedColour> namedColours() { return kColours; }

// The match is exact, case included. An unknown name gives an empty optional, which stays distinct
// from "colBlack", whose value is 0.
std::optional<std::uint32_t> colourNamed(std::string_view name) {
    for (const NamedColour& colour : kColours) {
        if (colour.name == name) {
            return colour.rgb;
        }
    }
    return std::nullopt;
}

}  // namespace keyhole
