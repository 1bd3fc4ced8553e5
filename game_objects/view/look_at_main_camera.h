#pragma once
// Turns a 3D label to face the player's camera once, when it is shown.
#include "core/scene_names.h"
#include "engine/scene/component.h"

namespace GameObjects {

class LookAtMainCamera : public engine::Component {
public:
    // The scene object of the main virtual camera; the player's movement reads its view too.
    static constexpr const char* MAIN_CAMERA_NAME = SceneObjectNames::MAIN_CAMERA;

protected:
    void OnEnable() override;
};

}  // namespace GameObjects
