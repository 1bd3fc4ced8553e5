#pragma once
// The short camera moves to a place of the stage (a bought upgrade, the tutorial's next place): the
// camera flies there, `onFocus` runs when it has arrived, and after `duration` it flies back.
#include <functional>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

namespace GameObjects {

class CameraFocus {
public:
    virtual void TemporarilyFocusTo(engine::Transform& place, float duration, std::function<void()> onFocus) = 0;
    virtual void TemporarilyFocusTo(engine::Vector3 worldPosition, float duration, std::function<void()> onFocus) = 0;

protected:
    ~CameraFocus() = default;
};

}  // namespace GameObjects
