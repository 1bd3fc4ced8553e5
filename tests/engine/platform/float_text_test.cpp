// FloatText and ParseFloatText stand in for the floating-point std::to_chars / std::from_chars,
// which the browser's standard library lacks. Saves written by one build are read by the other, so
// here, where the standard library has them, both must give exactly what it gives.
#include "engine/platform/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Gives the expected text. Without a precision, to_chars writes the fewest digits that still read
// back to the same Value, so the type matters: 0.1f gives "0.1", but the same number widened to
// double needs many more digits.
template <class Value>
std::string StandardFixed(Value value) {
    // Fixed notation never shortens with an exponent, so tiny values are the longest: -5e-324
    // takes a sign, "0." and 324 decimals, 327 characters in all.
    char text[400] = {};
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

// Reads a word as a double only if the whole word is a number; otherwise the result is empty.
std::optional<double> StandardParse(std::string_view word) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars succeeds on a valid prefix: for "1.2.3" it reads 1.2 and stops at ".3". Comparing
    // the end turns that into a refusal, while "1e400" is refused through ec as out of range.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

TEST(FloatText, WritesTheSameAsTheStandardLibraryForChosenValues) {
    const std::vector<double> doubles = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.0 / 3.0, 2.0 / 3.0, 100.0, 123.456,
                                         1e15, 1e16, 1e17, 1e21, 1e22, 1.5e300, 5e-324, 1e-7, 1.25e-5, 0.001,
                                         std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(), 9007199254740993.0};
    // Comparing text rather than numbers also tells -0.0 from 0.0.
    for (double value : doubles) EXPECT_EQ(FloatText(value), StandardFixed(value)) << value;
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, 0.2f, 0.3f, 1.0f / 60.0f, 16.666666f, 3.4028235e38f,
                                       1.17549435e-38f, 1e-45f, 5e-7f, 123456792.0f, 0.016666668f, -2.5f,
                                       std::numeric_limits<float>::infinity()};
    for (float value : floats) EXPECT_EQ(FloatText(value), StandardFixed(value)) << value;
    // NaN is held to literal text, and its sign must show.
    EXPECT_EQ(FloatText(std::nan("")), "nan");
    EXPECT_EQ(FloatText(-std::nanf("")), "-nan");
}

// Random bits spread the values over all exponents, subnormals included, which random decimal
// values would hardly reach. The fixed seed repeats the same values on each run.
TEST(FloatText, WritesTheSameAsTheStandardLibraryForRandomBitPatterns) {
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32u));
        if (!std::isnan(d)) {
            ASSERT_EQ(FloatText(d), StandardFixed(d)) << bits;
        }
        if (!std::isnan(f)) {
            ASSERT_EQ(FloatText(f), StandardFixed(f)) << bits;
        }
        // Values of the size a game stores: positions, times, volumes.
        const float small = static_cast<float>(static_cast<int64_t>(bits % 2000001) - 1000000) / 997.0f;
        // The numerator runs from -1000000 to 1000000, so these values stay within about 1003 of
        // zero.
        ASSERT_EQ(FloatText(small), StandardFixed(small)) << small;
    }
}

TEST(FloatText, ReadsWhatTheStandardLibraryReadsAndRefusesWhatItRefuses) {
    const std::vector<std::string> words = {
        "0", "-0", "1", "0.5", ".5", "5.", "-.5", "1e3", "1E3", "1e+3", "1e-3", "-2.5e-2", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827", "1e308", "1.7976931348623157e308", "4.9e-324", "2e-320",
        "inf", "-inf", "INF", "Infinity", "nan", "NaN",
        // Refused by both.
        "", "-", ".", "e3", "1e", "1e+", "+1", " 1", "1 ", "0x10", "1.2.3", "1e3.5", "--1", "1,5", "abc", "1e400",
        "-1e400", "infin", "nana"};
    for (const std::string& word : words) {
        const std::optional<double> ours = ParseFloatText(word);
        const std::optional<double> standard = StandardParse(word);
        // Must stop the test on a mismatch: below, *standard is read after checking only ours.
        ASSERT_EQ(ours.has_value(), standard.has_value()) << "'" << word << "'";
        if (!ours) continue;
        if (std::isnan(*standard)) {
            EXPECT_TRUE(std::isnan(*ours)) << word;
        } else {
            // Compares bits because == would accept 0 for "-0".
            EXPECT_EQ(std::bit_cast<uint64_t>(*ours), std::bit_cast<uint64_t>(*standard)) << "'" << word << "'";
        }
    }
}

TEST(FloatText, ReadsBackEveryValueItWrites) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const double d = std::bit_cast<double>(random());
        // Infinities and NaN are skipped, so the round trip covers finite values only.
        if (!std::isfinite(d)) continue;
        const std::optional<double> back = ParseFloatText(FloatText(d));
        ASSERT_TRUE(back) << d;
        ASSERT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(d));
    }
}

}  // namespace
}  // namespace engine
