#pragma once
// The floating joystick overlay: a ring placed under the finger and a knob that shows the drag.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace GameObjects {

class Joystick : public engine::Component {
public:
    engine::Ref<engine::Image> innerImage;  // the knob
    engine::Ref<engine::Image> outerImage;  // the ring
    engine::Ref<engine::RectTransform> container;

    void SetVisible(bool isVisible);
    // `viewport` in 0..1 on each axis, origin bottom left.
    void SetOuterPosition(engine::Vector2 viewport);
    // Knob offset; length 1 puts the knob on the ring's edge.
    void SetInnerPosition(engine::Vector2 vector);
    bool IsVisible() const;

protected:
    void Start() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _ring;
    engine::Ref<engine::RectTransform> _knob;
};

}  // namespace GameObjects
