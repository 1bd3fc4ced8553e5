#include "engine/ui/vertical_layout.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void VerticalLayout::Arrange() {
    float y = -paddingTop;
    for (Transform* child : transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveSelf()) continue;
        auto* rect = go.GetComponent<RectTransform>();
        if (!rect) continue;
        // Rows hang from the top edge of the parent, centred across it.
        rect->anchorMin = {0.5f, 1.0f};
        rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {0.0f, y};
        y -= rect->sizeDelta.y + spacing;
    }
}

}  // namespace engine
