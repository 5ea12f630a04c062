/*
 * Holds readNumber and formatNumber against the standard library's <charconv>, which serves as the
 * reference in place of hand-written results. Reading is compared over accepted and refused texts,
 * writing over chosen, evenly spaced and random doubles. Each written number is also read back and
 * must be the same double. The one value where formatNumber departs on purpose, negative zero, has
 * a test of its own.
 */
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace keyhole {
namespace {

// What the standard library's <charconv> makes of the whole text, where it has it.
std::optional<double> standardRead(std::string_view text) {
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is checked too: "12abc" yields 12 with "abc" left over and counts as unreadable. A value too
    // large for a double, such as 1e400, comes back as an error code and also gives nullopt.
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string standardFormat(double number) {
    // Without a precision, to_chars writes the shortest text that reads back to the same double.
    // That takes at most 24 characters, so 64 leaves ample room.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    // Built from the two pointers, because to_chars writes no terminating nul.
    return {buffer, end};
}

// Equality fit for these tests. Plain == would call NaN unequal to itself and 0 equal to -0, so
// NaN matches any NaN and the sign bit is compared as well.
bool sameNumber(std::optional<double> a, std::optional<double> b) {
    // At least one side is missing here, so the two agree only when both are.
    if (!a || !b) return a.has_value() == b.has_value();
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

TEST(NumberText, ReadsWhatTheStandardLibraryReads) {
    // The list mixes plain forms, the edges of the double range, the spellings of infinity and
    // NaN, and malformed texts. No result is noted beside them: "+1" and " 1", for instance, must
    // be refused because from_chars takes neither a leading plus nor a space.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "12",
                                            "0.6",
                                            "-0.6",
                                            "0.19921875",
                                            ".5",
                                            "5.",
                                            "-.5",
                                            "1e3",
                                            "1E-3",
                                            "1e+3",
                                            "2.5e-07",
                                            "007",
                                            "123456789012345678901234567890",
                                            "1.7976931348623157e308",
                                            "4.9e-324",
                                            "2.2250738585072014e-308",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "0e999",
                                            "0.0e-999",
                                            "inf",
                                            "-INF",
                                            "Infinity",
                                            "nan",
                                            "-nan",
                                            "NaN(abc_1)",
                                            "nan()",
                                            "nan(a b)",
                                            "infin",
                                            "",
                                            "-",
                                            ".",
                                            "+1",
                                            " 1",
                                            "1 ",
                                            "1e",
                                            "1e+",
                                            "e5",
                                            "0x10",
                                            "1.2.3",
                                            "--1",
                                            "1,5",
                                            "12abc",
                                            "1e5.5",
                                            "0.1234567890123456789"};
    for (const std::string& text : texts) {
        EXPECT_TRUE(sameNumber(readNumber(text), standardRead(text))) << '"' << text << '"';
    }
}

TEST(NumberText, WritesWhatTheStandardLibraryWrites) {
    // -0.0 is left out on purpose: to_chars writes "-0" where formatNumber writes "0", so it would
    // fail the comparison below.
    std::vector<double> numbers = {0.6,
                                   0.19921875,
                                   12,
                                   -12,
                                   1e20,
                                   1e21,
                                   1e22,
                                   100000,
                                   123456,
                                   0.0001,
                                   0.001,
                                   1e-7,
                                   -2.5e-7,
                                   0.1,
                                   1.0 / 3,
                                   2.0 / 3,
                                   1e308,
                                   5e-324,
                                   1.5e300,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    // Powers of two from the smallest subnormal, 2 to the -1074, up to 2 to the 1019, the last
    // step of 7 that stays within 1023.
    for (int power = -1074; power <= 1023; power += 7) numbers.push_back(std::ldexp(1.0, power));
    // The seed is fixed and the standard defines this generator's sequence, so a failing number
    // turns up again on the next run.
    std::mt19937_64 random(20);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double number = 0;
        // Taking the 64 random bits as a double spreads the samples over all exponents, which
        // drawing from a numeric range would not. The bits may also spell an infinity or a NaN,
        // hence the check that follows.
        std::memcpy(&number, &bits, sizeof number);
        if (std::isfinite(number)) numbers.push_back(number);
        // Values from 0 to 1999.999 in thousandths, drawn on each pass whether or not the bits
        // above were usable.
        numbers.push_back(static_cast<double>(random() % 2000000) / 1000);  // game-sized
    }
    for (double number : numbers) {
        // ASSERT stops at the first mismatch, so one fault does not print thousands of failures.
        ASSERT_EQ(formatNumber(number), standardFormat(number)) << number;
        ASSERT_TRUE(sameNumber(readNumber(formatNumber(number)), number)) << number;
    }
}

TEST(NumberText, FoldsNegativeZeroAndNamesNotANumber) {
    // The sign is lost in writing only; readNumber still keeps it when given "-0".
    EXPECT_EQ(formatNumber(-0.0), "0");
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace keyhole
