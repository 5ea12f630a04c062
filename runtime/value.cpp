/*
 * Gives the variant behind a variable its clear value, its truth and its printed form, and names
 * the declared types. Five declared types share four stored alternatives, since Int and Unsigned
 * are both held as a 64-bit signed integer.
 */
#include "runtime/value.h"

namespace keyhole {

Value clearValue(VarType type) {
    switch (type) {
        case VarType::Bool:
            return false;
        case VarType::Int:
        case VarType::Unsigned:
            return std::int64_t{0};
        case VarType::Real:
            return 0.0;
        case VarType::String:
            return std::string{};
    }
    // Reached only by a value outside the enumerators.
    return false;
}

bool isTruthy(const Value& value) {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            // Text counts as true when it has any characters, so "0" and "false" are true.
            if constexpr (std::is_same_v<T, std::string>) {
                return !v.empty();
            } else {
                // Anything but zero is true, negative numbers included.
                return v != T{};
            }
        },
        value);
}

std::string formatValue(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return formatNumber(v);
            } else {
                // Quotes inside the text are not escaped, so the result is for reading, not for
                // parsing back.
                return "\"" + v + "\"";
            }
        },
        value);
}

std::string_view typeName(VarType type) {
    switch (type) {
        case VarType::Bool:
            return "boolean";
        case VarType::Int:
            return "integer";
        case VarType::Unsigned:
            return "unsigned";
        case VarType::Real:
            return "real";
        case VarType::String:
            return "string";
    }
    return "?";
}

}  // namespace keyhole
