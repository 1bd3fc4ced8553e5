/*
 * Attaches an image to the scene's UiSystem while it is enabled, and detaches it when disabled.
 */
#include "engine/ui/image.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Image::OnEnable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void Image::OnDisable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

}  // namespace engine
