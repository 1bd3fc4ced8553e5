#include "scene/build/kitchen.h"

#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::Vector3;
namespace lay = scene::layout;

void BuildKitchen(engine::Scene& scene, engine::Transform& world) {
    engine::GameObject& kitchen = Place(scene, "Make Pizza Kitchen", world, lay::KITCHEN);
    models::Kitchen(scene, kitchen.transform());
}

void BuildKitchenCameras(engine::Scene& scene, Game& game) {
    const Vector3 board = lay::KITCHEN + lay::KITCHEN_ROLLING_OFFSET;
    game.makePizzaCamera =
        Camera(scene, "Make Pizza vcam 1", lay::KITCHEN + lay::KITCHEN_CAMERA1_OFFSET, board, lay::KITCHEN_CAMERA_FOV);
    game.makePizzaCamera2 =
        Camera(scene, "Make Pizza vcam 2", lay::KITCHEN + lay::KITCHEN_CAMERA2_OFFSET, board, lay::KITCHEN_CAMERA_FOV);
    game.makePizzaCamera3 = Camera(scene, "Make Pizza vcam 3", lay::KITCHEN + lay::KITCHEN_CAMERA3_OFFSET,
                                   lay::KITCHEN + lay::KITCHEN_OVEN_VIEW_OFFSET, lay::KITCHEN_CAMERA_FOV);
}

}  // namespace scene::build
