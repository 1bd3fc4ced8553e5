#pragma once
// Tells cheaply whether an object's world transform may have changed since it was captured, by
// comparing the local values of every transform on the way to the root. Transforms cache
// nothing, so this replaces a dirty flag without touching the scene core. Only live transforms
// are dereferenced; the captured pointers are compared, never followed.
#include <array>
#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Transform;

class TransformWatch {
public:
    enum class Change : uint8_t { None, Moved, Reparented };

    Change Check(const Transform& t) const;
    void Capture(const Transform& t);
    void Reset() { _depth = -1; }

private:
    // Deeper chains are always reported as reparented: correct, only slower.
    static constexpr int MAX_DEPTH = 12;
    struct Level {
        const Transform* transform = nullptr;
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale{};
    };
    std::array<Level, MAX_DEPTH> _levels{};
    int _depth = -1;  // -1: never captured; MAX_DEPTH + 1: too deep to watch
};

}  // namespace engine
