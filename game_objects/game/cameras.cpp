// Which virtual camera is live, and the short focus moves to a facility.
#include "core/helper.h"
#include "core/scene_names.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/player/player_move.h"

std::array<engine::Ref<engine::VirtualCamera>, 5> Game::AllCameras() const {
    return {mainCamera, facilityFocusCamera, makePizzaCamera, makePizzaCamera2, makePizzaCamera3};
}

void Game::SwitchCameraTo(const engine::Ref<engine::VirtualCamera>& camera) {
    for (const auto& c : AllCameras()) {
        if (c) c->priority = 0;
    }
    if (camera) camera->priority = CAMERA_PRIORITY_LIVE;
}

void Game::SwitchCameraToMakePizza1() {
    SwitchCameraTo(makePizzaCamera);
}
void Game::SwitchCameraToMakePizza2() {
    SwitchCameraTo(makePizzaCamera2);
}
void Game::SwitchCameraToMakePizza3() {
    SwitchCameraTo(makePizzaCamera3);
}

void Game::TemporarilyFocusTo(engine::Transform& facility, float duration, std::function<void()> onFocus) {
    if (facilityFocusCamera) facilityFocusCamera->follow = facility.gameObject();
    SwitchCameraTo(facilityFocusCamera);
    // The focus holds movement only for itself: a goal met during the focus holds it too, and the
    // player must not walk free under the clear panel when the focus ends.
    if (playerMove) playerMove->HoldMovement();
    if (onFocus) Helper::DelayCoroutine(*this, FOCUS_CALLBACK_DELAY, std::move(onFocus));
    Helper::DelayCoroutine(*this, duration, [this] {
        SwitchCameraTo(mainCamera);
        if (playerMove) playerMove->ReleaseMovement();
    });
}

void Game::TemporarilyFocusTo(engine::Vector3 worldPosition, float duration, std::function<void()> onFocus) {
    engine::GameObject& target = scene().CreateGameObject(SceneObjectNames::TEMPORARY_FOCUS_TARGET);
    target.transform().SetPosition(worldPosition);
    TemporarilyFocusTo(target.transform(), duration, std::move(onFocus));
    engine::Ref<engine::GameObject> targetRef(target);
    Helper::DelayCoroutine(*this, duration + 0.1f, [this, targetRef] {
        if (targetRef) scene().Destroy(*targetRef);
    });
}
