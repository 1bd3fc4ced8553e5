#include "engine/ui/rect_transform.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 at, Vector2 size, Vector2 offset) {
    anchorMin = at;
    anchorMax = at;
    pivot = at;
    sizeDelta = size;
    anchoredPosition = offset;
}

void RectTransform::SetPivotInPlace(Vector2 newPivot) {
    // The rect's low corner is the anchor span's low corner + anchoredPosition - pivot * sizeDelta,
    // whatever the parent's size: shifting by the pivot's change times sizeDelta keeps it.
    anchoredPosition = {anchoredPosition.x + (newPivot.x - pivot.x) * sizeDelta.x,
                        anchoredPosition.y + (newPivot.y - pivot.y) * sizeDelta.y};
    pivot = newPivot;
}

UiRect RectTransform::LayoutIn(const UiRect& parent) const {
    const float pw = parent.Width();
    const float ph = parent.Height();
    const float ax0 = parent.xMin + anchorMin.x * pw;
    const float ay0 = parent.yMin + anchorMin.y * ph;
    const float ax1 = parent.xMin + anchorMax.x * pw;
    const float ay1 = parent.yMin + anchorMax.y * ph;
    const float width = (ax1 - ax0) + sizeDelta.x;
    const float height = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchored position, measured from the point of the anchor span that
    // the pivot names.
    const float px = mathf::Lerp(ax0, ax1, pivot.x) + anchoredPosition.x;
    const float py = mathf::Lerp(ay0, ay1, pivot.y) + anchoredPosition.y;
    const float x0 = px - pivot.x * width;
    const float y0 = py - pivot.y * height;
    return {x0, y0, x0 + width, y0 + height};
}

void RectTransform::Awake() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void RectTransform::OnDestroy() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

UiRect RectTransform::CanvasRect() const {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) return ui->RectOf(*this);
    return {};
}

}  // namespace engine
