#pragma once
// A float as a JSON number with the fewest digits that read back as the same float: 0.1f is written
// "0.1", not "0.100000001490116". Values that are not finite pass through (JSON writes them as null).
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

inline double ShortestJsonNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace engine
