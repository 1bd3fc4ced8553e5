#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/math/vector.h"

namespace engine {

namespace {

using EaseFunction = float (*)(float);

float Linear(float t) {
    return t;
}
float InSine(float t) {
    return 1.0f - std::cos(t * mathf::PI * 0.5f);
}
float OutSine(float t) {
    return std::sin(t * mathf::PI * 0.5f);
}
float InOutSine(float t) {
    return 0.5f * (1.0f - std::cos(t * mathf::PI));
}
float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float OutQuad(float t) {
    return t * (2.0f - t);
}

// Indexed by Ease; the order must follow the enumeration.
constexpr std::array<EaseFunction, EASE_COUNT> EASES = {
    Linear, InSine, OutSine, InOutSine, InCubic, OutCubic, OutQuad,
};

}  // namespace

float EaseValue(Ease ease, float t) {
    const auto index = static_cast<size_t>(ease);
    if (index >= EASES.size()) throw std::out_of_range("ease");
    // The ends are pinned so that a finished tween lands exactly on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return EASES[index](t);
}

}  // namespace engine
