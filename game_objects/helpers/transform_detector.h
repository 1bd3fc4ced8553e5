#pragma once
// Tells whether its object moved or turned during the last frame. The tractor mows only while it
// moves, so a tractor turning on the spot leaves the stalks under it standing.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace GameObjects {

class TransformDetector : public engine::Component {
public:
    bool Moving = false;
    bool Rotating = false;

protected:
    void OnEnable() override {
        _previousPosition = transform().Position();
        _previousRotation = transform().Rotation();
    }
    void Update() override {
        const engine::Vector3 position = transform().Position();
        const engine::Quaternion rotation = transform().Rotation();
        Moving = position != _previousPosition;
        Rotating = !(rotation == _previousRotation);
        _previousPosition = position;
        _previousRotation = rotation;
    }

private:
    engine::Vector3 _previousPosition{};
    engine::Quaternion _previousRotation = engine::Quaternion::Identity();
};

}  // namespace GameObjects
