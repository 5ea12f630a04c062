#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace keyhole {

enum class VarType : std::uint8_t { Bool, Int, Unsigned, Real, String };

// A variable's value; never-assigned variables read as the clear value of their type.
using Value = std::variant<bool, std::int64_t, double, std::string>;

Value clearValue(VarType type);
bool isTruthy(const Value& value);

// Numbers are written the way the game reads them back: the shortest text that
// round-trips ("0.19921875", "0.6", "12").
std::string formatNumber(double number);
std::string formatValue(const Value& value);

std::string_view typeName(VarType type);

}  // namespace keyhole
