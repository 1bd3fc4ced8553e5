#pragma once
// The layout of a UI element inside its parent, as in Unity: the anchors are fractions of the
// parent rect, the pivot a fraction of this rect, anchoredPosition the pivot's offset from the
// anchor point and sizeDelta what the rect adds to the anchors' span. The object's Transform
// scale (x, y) scales the element and its children about the pivot; its rotation is not used.
// Sibling order is the Transform's child order: later siblings draw on top.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

struct UiRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
    constexpr Vector2 Min() const { return {xMin, yMin}; }
    constexpr Vector2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size at an anchor point of the parent (anchor and pivot both `at`), offset by `offset`.
    void Place(Vector2 at, Vector2 size, Vector2 offset = {});
    // Moves the pivot without moving the rect: anchoredPosition takes up the difference. Scaling
    // happens about the pivot, so this chooses the point an element grows from (a placed element's
    // pivot sits on its anchor, often an edge).
    void SetPivotInPlace(Vector2 newPivot);

    // This rect inside `parent`, in the parent's units (no scale applied).
    UiRect LayoutIn(const UiRect& parent) const;
    // Where this element is now, in its canvas's units (screen canvas: origin bottom left; world
    // canvas: origin at the canvas pivot). Empty when it is not under a canvas.
    UiRect CanvasRect() const;

protected:
    void Awake() final;
    void OnDestroy() final;
};

}  // namespace engine
