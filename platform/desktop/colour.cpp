/*
 * Parses, blends and derives 8-bit colours. The blending helpers and the name hash compute in
 * doubles and pass their results through one rounding clamp, so a factor outside its range
 * saturates instead of wrapping.
 */
#include "platform/desktop/colour.h"

#include <charconv>
#include <cmath>

namespace keyhole::desktop {

namespace {

// Clamping comes before the cast because a double outside 0..255 has no sound conversion to a
// byte; fmax also turns NaN into 0.
std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0), 255)));
}

}  // namespace

std::optional<Colour> parseColour(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    // Six digits fit in 32 bits, so the number cannot overflow; "#fff" gives nothing.
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first character that is no hex digit, so "12zz00" is caught
    // by the end test.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return rgb(value);
}

Colour mix(Colour a, Colour b, double t) {
    return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
            channel(a.b + (b.b - a.b) * t), a.a};
}

Colour lighter(Colour c, double t) { return mix(c, {255, 255, 255, 255}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, 255}, t); }

Colour faded(Colour c, double alpha) {
    c.a = channel(c.a * alpha);
    return c;
}

Colour inkOn(Colour fill) {
    const double luma = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    return luma > 150 ? rgb(0x1b1b1f) : rgb(0xfbf8f2);
}

Colour colourForName(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // The hue is in sixths of the circle: 90 degrees gives 1.5, hence case 1 with x half of c, and
    // the result (144, 199, 90).
    const double hue = (hash % 360) / 60.0;
    const double s = 0.55, v = 0.78;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {channel((r + m) * 255), channel((g + m) * 255), channel((b + m) * 255), 255};
}

}  // namespace keyhole::desktop
