#include "runtime/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace keyhole {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != word[i]) return false;
    }
    return true;
}

// "nan" or "nan(" letters, digits and '_' ")".
bool isNan(std::string_view text) {
    if (text.size() < 3 || !equalsNoCase(text.substr(0, 3), "nan")) return false;
    if (text.size() == 3) return true;
    if (text[3] != '(' || text.back() != ')') return false;
    for (char c : text.substr(4, text.size() - 5)) {
        if (!isDigit(c) && !(lower(c) >= 'a' && lower(c) <= 'z') && c != '_') return false;
    }
    return true;
}

// Digits with an optional point and exponent; `nonZero` tells whether a significant
// digit is other than 0.
bool isDecimal(std::string_view text, bool& nonZero) {
    std::size_t i = 0, digits = 0;
    nonZero = false;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    }
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (lower(text[i]) != 'e') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
    }
    return true;
}

// The same significant digits written out without an exponent.
std::string fixedNotation(bool negative, std::string_view digits, int exponent) {
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent >= count - 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return out;
}

// d.ddde+XX, with at least two digits of exponent.
std::string scientificNotation(bool negative, std::string_view digits, int exponent) {
    std::string out = negative ? "-" : "";
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string formatNumber(double number) {
    if (number == 0.0) return "0";  // also folds -0
    if (std::isnan(number)) return std::signbit(number) ? "-nan" : "nan";
    if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
    const bool negative = number < 0;
    // The fewest significant digits that read back as the same number; 17 always do.
    // The nearest digits of a length can miss where their neighbour hits (just above a
    // power of two the numbers below lie closer together), so both neighbours are tried.
    for (int precision = 0; precision <= 16; ++precision) {
        char nearest[32];
        std::snprintf(nearest, sizeof nearest, "%.*e", precision, std::fabs(number));
        const char* e = std::strchr(nearest, 'e');
        std::string digits(nearest, nearest + 1);
        if (precision > 0) {
            digits.append(nearest + 2,
                          static_cast<std::size_t>(e - nearest - 2));  // past the point
        }
        const int exponent = std::atoi(e + 1);
        const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
        for (const unsigned long long candidate : {value, value - 1, value + 1}) {
            std::string text = std::to_string(candidate);
            if (text.size() != digits.size()) continue;
            if (std::strtod(scientificNotation(false, text, exponent).c_str(), nullptr) !=
                std::fabs(number)) {
                continue;
            }
            while (text.size() > 1 && text.back() == '0') text.pop_back();
            std::string fixed = fixedNotation(negative, text, exponent);
            std::string scientific = scientificNotation(negative, text, exponent);
            if (fixed.size() > scientific.size()) return scientific;
            // A whole number written out in full shows its exact digits, as printf's do.
            if (exponent >= static_cast<int>(text.size())) {
                char exact[320];
                std::snprintf(exact, sizeof exact, "%.0f", number);
                return exact;
            }
            return fixed;
        }
    }
    return "nan";  // never reached: 17 digits always read back
}

std::optional<double> readNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view rest = text.substr(negative ? 1 : 0);
    const double sign = negative ? -1.0 : 1.0;
    if (equalsNoCase(rest, "inf") || equalsNoCase(rest, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (isNan(rest)) return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    bool nonZero = false;
    if (!isDecimal(rest, nonZero)) return std::nullopt;
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // Too large becomes infinite, too small becomes 0: neither is the number written.
    if (std::isinf(value) || (value == 0.0 && nonZero)) return std::nullopt;
    return value;
}

}  // namespace keyhole
