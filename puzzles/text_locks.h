#pragma once

#include <span>
#include <string_view>

namespace keyhole {

// The letters a letter wheel steps through, in order, from "A".
std::span<const std::string_view> letterWheelCycle();

}  // namespace keyhole
