#pragma once
// Easing curves: each maps the linear progress of a tween, 0 at its start and 1 at its end, to the
// eased progress. Every curve starts at 0 and ends at 1 exactly.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    OutQuad,
};

inline constexpr int EASE_COUNT = 7;
// What a tween eases with unless told otherwise.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for linear progress `t`; `t` is clamped to [0, 1].
// @warning an Ease value outside the enumeration throws std::out_of_range.
float EaseValue(Ease ease, float t);

}  // namespace engine
