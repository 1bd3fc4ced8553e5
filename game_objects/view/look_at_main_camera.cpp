/*
 * Copies the camera's rotation instead of aiming at its position; without a camera nothing
 * changes.
 */
#include "game_objects/view/look_at_main_camera.h"

#include "engine/scene/scene.h"

namespace GameObjects {

void LookAtMainCamera::OnEnable() {
    if (engine::GameObject* camera = scene().Find(MAIN_CAMERA_NAME)) {
        transform().SetRotation(camera->transform().Rotation());
    }
}

}  // namespace GameObjects
