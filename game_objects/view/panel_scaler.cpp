/*
 * Sets one uniform scale in Start from the rectangle's canvas height: 2400 units give a scale of
 * 1.25.
 */
#include "game_objects/view/panel_scaler.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace GameObjects {

void PanelScaler::Start() {
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        transform().SetLocalScale(engine::Vector3::One() * (rect->CanvasRect().Height() / DESIGN_HEIGHT));
    }
}

}  // namespace GameObjects
