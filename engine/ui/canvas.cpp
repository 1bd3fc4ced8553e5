/*
 * Works out how canvas units map to screen pixels and keeps the scene's UiSystem informed of the
 * canvas. Attach and Detach bracket the component's life, Register and Unregister each spell of
 * being enabled; without a UiSystem these calls are skipped. The screen size comes from that
 * system too, or from Input's defaults when there is none.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

// For a 1080 x 2400 screen, a 1080 x 1920 reference and match 0.5, the ratios are 1 and 1.25 and
// the scale is about 1.118.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // A ratio of zero or less has no usable logarithm; returning 1 also keeps the divisions in
    // Size defined.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(mathf::Lerp(logWidth, logHeight, mathf::Clamp01(match)));
}

float Canvas::ScaleFactor() const {
    if (mode == CanvasMode::World) return 1.0f;
    UiSystem* ui = scene().GetSystem<UiSystem>();
    const Vector2 screen =
        ui ? ui->ScreenSize() : Vector2{static_cast<float>(Input::DEFAULT_WIDTH), static_cast<float>(Input::DEFAULT_HEIGHT)};
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::Size() const {
    if (mode == CanvasMode::World) return worldSize;
    UiSystem* ui = scene().GetSystem<UiSystem>();
    const Vector2 screen =
        ui ? ui->ScreenSize() : Vector2{static_cast<float>(Input::DEFAULT_WIDTH), static_cast<float>(Input::DEFAULT_HEIGHT)};
    const float scale = ScaleFactor();
    // In the example at ScaleFor this gives about 966 x 2147 units.
    return {screen.x / scale, screen.y / scale};
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void Canvas::OnDestroy() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Register(*this);
    else log::Warning("canvas '{}' is neither drawn nor hit: the scene has no UiSystem", gameObject().Name());
}

void Canvas::OnDisable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
