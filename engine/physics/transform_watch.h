#pragma once
// Tells in two comparisons whether an object's world transform, or the chain of parents above it,
// changed since it was captured, from the versions the transform keeps. A capture refreshes the
// transform's world values, so take it right after reading the values it stands for.
#include <cstdint>

namespace engine {

class Transform;

class TransformWatch {
public:
    enum class Change : uint8_t { None, Moved, Reparented };

    Change Check(const Transform& t) const;
    void Capture(const Transform& t);
    // Until the next capture every check reports Reparented.
    void Reset() { _captured = false; }

private:
    uint32_t _worldVersion = 0;
    uint32_t _hierarchyVersion = 0;
    bool _captured = false;
};

}  // namespace engine
