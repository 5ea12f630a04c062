#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace keyhole::desktop {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

inline Colour rgb(std::uint32_t hex, double alpha = 1) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex),
            static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
}

// "#rrggbb" (or "0xrrggbb"); nothing for anything else.
std::optional<Colour> parseColour(std::string_view text);
// From a to b by t in 0..1; the alpha of a is kept.
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);
Colour darker(Colour c, double t);
// Multiplies the colour's alpha.
Colour faded(Colour c, double alpha);
// A text colour that reads on the fill.
Colour inkOn(Colour fill);
// A lively colour picked by a name, so that one item always gets the same tile.
Colour colourForName(std::string_view name);

}  // namespace keyhole::desktop
