#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keyhole {

// Real numbers to and from text, the same way the standard library's <charconv> writes
// and reads them, for the standard libraries that lack its floating-point half (the
// browser build's among them).

// The shortest text that reads back as the same number, in fixed or scientific notation,
// whichever is shorter ("0.19921875", "0.6", "12", "1e+20"); 0 and -0 are both "0".
std::string formatNumber(double number);

// The whole text as a number: an optional '-', digits with an optional point and
// exponent, or inf, infinity or nan in any case. Nothing for anything else (spaces, a
// '+', hexadecimal), and for a number too large or too small to be held.
std::optional<double> readNumber(std::string_view text);

}  // namespace keyhole
