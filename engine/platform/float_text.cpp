#include "engine/platform/float_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// fmt writes the shortest round-trip digits (Dragonbox, as std::to_chars does), in exponent form
// for very large and small values: "1e+21", "5e-07", "1.25e-05". Laid out again in plain decimal.
// Where the digits end before the decimal point, std::to_chars writes the value's exact integer
// (123456792 for the float nearest 123456790), and so does this.
std::string Fixed(const std::string& shortest, double value) {
    const size_t e = shortest.find('e');
    if (e == std::string::npos) {
        return shortest.find('.') == std::string::npos ? fmt::format("{:.0f}", value) : shortest;
    }
    const int exponent = std::atoi(shortest.c_str() + e + 1);
    std::string mantissa = shortest.substr(0, e);
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    int pointAfter = 0;  // digits before the decimal point in the mantissa
    for (char c : mantissa) {
        if (c == '.') {
            pointAfter = static_cast<int>(digits.size());
            continue;
        }
        digits += c;
    }
    if (mantissa.find('.') == std::string::npos) pointAfter = static_cast<int>(digits.size());
    const int point = pointAfter + exponent;
    if (point <= 0) return sign + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    if (point >= static_cast<int>(digits.size())) return fmt::format("{:.0f}", value);
    return sign + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
}

template <class Value>
std::string FloatTextOf(Value value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return Fixed(fmt::format("{}", value), static_cast<double>(value));
}

}  // namespace

std::string FloatText(double value) { return FloatTextOf(value); }
std::string FloatText(float value) { return FloatTextOf(value); }

std::optional<double> ParseFloatText(std::string_view word) {
    std::string_view rest = word;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (negative) rest.remove_prefix(1);
    if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (EqualsIgnoringCase(rest, "nan")) return negative ? -std::nan("") : std::nan("");
    // The grammar is checked here; strtod, which also takes spaces, '+' and hexadecimal, only
    // converts what passed.
    size_t i = 0, mantissaDigits = 0;
    while (i < rest.size() && Digit(rest[i])) ++i, ++mantissaDigits;
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        while (i < rest.size() && Digit(rest[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        size_t j = i + 1;
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
        size_t exponentDigits = 0;
        while (j < rest.size() && Digit(rest[j])) ++j, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
        i = j;
    }
    if (i != rest.size()) return std::nullopt;
    const std::string text(word);
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // Beyond a double either way, as std::from_chars reports it (result_out_of_range).
    if (errno == ERANGE && (std::isinf(value) || value == 0.0)) return std::nullopt;
    return value;
}

}  // namespace engine
