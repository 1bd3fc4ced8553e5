#pragma once
// A loaded scene with a TweenManager and one object to animate, advanced by whole frames.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace tween_test {

// A frame length that floats hold exactly, so that step boundaries fall on frames.
inline constexpr float DT = 0.125f;

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ")";
}

// Runs hooks handed in by a test at fixed points of the frame.
class Hooks : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class TweenFixture : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::TweenManager& tweens = scene.AddSystem<engine::TweenManager>();
    engine::GameObject& box = scene.CreateGameObject("box");
    engine::Transform& tr = box.transform();

    TweenFixture() { scene.Load(); }

    void Frames(int count, float dt = DT) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }
};

}  // namespace tween_test
