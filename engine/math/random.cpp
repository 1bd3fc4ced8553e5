#include "engine/math/random.h"

#include <cmath>

namespace engine {

namespace {
constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ull;
constexpr float TWO_PI = 6.28318530717958647692f;
}  // namespace

void Random::Seed(uint64_t seed, uint64_t stream) {
    // The reference seeding routine (pcg32_srandom): the stream selector becomes the odd increment.
    _seed = seed;
    _state = 0;
    _increment = (stream << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = _state;
    _state = old * PCG_MULTIPLIER + _increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so every value is representable and < 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: the rejected low products are exactly the ones that would bias
    // small outcomes.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32u));
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float value = min + (max - min) * Value();
    // Rounding of the product can land on max itself; the range promises to exclude it.
    return value < max ? value : std::nextafter(max, min);
}

Quaternion Random::Rotation() {
    const float u1 = Value();
    const float u2 = Value() * TWO_PI;
    const float u3 = Value() * TWO_PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube: exact, and on average under two tries.
    for (;;) {
        const Vector3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
