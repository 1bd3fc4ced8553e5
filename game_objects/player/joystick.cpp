/*
 * Converts fractional positions into anchored offsets, scaling the container by the canvas size of
 * this object's own rect and the knob by the size of the ring.
 */
#include "game_objects/player/joystick.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace GameObjects {

namespace {
engine::Vector2 RectSizeOf(const engine::RectTransform& rect) {
    const engine::UiRect r = rect.CanvasRect();
    return {r.Width(), r.Height()};
}
}  // namespace

void Joystick::Start() {
    _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    if (outerImage) _ring = outerImage->gameObject().GetComponent<engine::RectTransform>();
    if (innerImage) _knob = innerImage->gameObject().GetComponent<engine::RectTransform>();
    SetVisible(false);
}

void Joystick::SetVisible(bool isVisible) {
    if (container) container->gameObject().SetActive(isVisible);
}

bool Joystick::IsVisible() const { return container && container->gameObject().ActiveSelf(); }

void Joystick::SetOuterPosition(engine::Vector2 viewport) {
    if (!container || !_rectTransform) return;
    const engine::Vector2 size = RectSizeOf(*_rectTransform);
    // Subtracting a half moves the origin from the bottom left to the centre: on a rect 800 wide,
    // x = 0.75 gives an offset of 200.
    container->anchoredPosition = {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
}

void Joystick::SetInnerPosition(engine::Vector2 vector) {
    if (!_ring || !_knob) return;
    const engine::Vector2 ringSize = RectSizeOf(*_ring);
    // Half the ring's size is its radius, so x = 1 on a ring 200 wide shifts the knob by 100.
    _knob->anchoredPosition = {vector.x * ringSize.x * 0.5f, vector.y * ringSize.y * 0.5f};
}

}  // namespace GameObjects
