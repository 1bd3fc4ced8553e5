#pragma once
// A seeded source of random values for game code: the same seed gives the same values on every
// machine and standard library. The generator is PCG32 (XSH-RR, 64-bit state) and every
// distribution is written out here, because std::uniform_*_distribution is free to differ between
// standard libraries and a headless run must repeat exactly.
//
//   engine::Random& random = scene().GetRandom();
//   const int slot = random.Range(0, 3);           // 0, 1 or 2
//   model.SetRotation(random.Rotation());
#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Random {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x853C49E6748FEA9Bull;
    static constexpr uint64_t DEFAULT_STREAM = 0x6D2F6E1B0F1A2C3Dull;

    explicit Random(uint64_t seed = DEFAULT_SEED, uint64_t stream = DEFAULT_STREAM) { Seed(seed, stream); }

    // Restarts the sequence; every seed, 0 included, gives its own sequence. Two streams with the
    // same seed are independent sequences, so one seed can feed several sources that must not
    // move in step.
    void Seed(uint64_t seed, uint64_t stream = DEFAULT_STREAM);
    uint64_t GetSeed() const { return _seed; }

    // All 32 bits, uniform.
    uint32_t NextUInt();
    // Uniform in [0, 1).
    float Value();
    // Uniform over [minInclusive, maxExclusive), without modulo bias.
    // @warning maxExclusive <= minInclusive returns minInclusive and draws nothing.
    int Range(int minInclusive, int maxExclusive);
    // Uniform over [min, max).
    // @warning max <= min returns min and draws nothing.
    float Range(float min, float max);
    // A rotation drawn uniformly over all rotations (Shoemake's method), not uniform Euler angles,
    // which crowd near the poles.
    Quaternion Rotation();
    // A point drawn uniformly from the solid unit ball (length <= 1).
    Vector3 InsideUnitSphere();

private:
    uint64_t _seed = DEFAULT_SEED;
    uint64_t _state = 0;
    uint64_t _increment = 1;
};

}  // namespace engine
