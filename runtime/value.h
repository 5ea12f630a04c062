#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/number_text.h"

namespace keyhole {

enum class VarType : std::uint8_t { Bool, Int, Unsigned, Real, String };

// A variable's value; never-assigned variables read as the clear value of their type.
using Value = std::variant<bool, std::int64_t, double, std::string>;

Value clearValue(VarType type);
bool isTruthy(const Value& value);

std::string formatValue(const Value& value);

std::string_view typeName(VarType type);

}  // namespace keyhole
