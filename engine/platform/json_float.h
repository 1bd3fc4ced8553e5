#pragma once
// A float as a JSON number with the fewest digits that read back as the same float: 0.1f is written
// "0.1", not "0.100000001490116". Values that are not finite pass through (JSON writes them as null).
#include <cmath>
#include <cstdlib>

#include "engine/platform/float_text.h"

namespace engine {

inline double ShortestJsonNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    return std::strtod(FloatText(value).c_str(), nullptr);
}

}  // namespace engine
