// Which virtual camera is live, and the short focus moves to a facility.
#include "core/helper.h"
#include "core/scene_names.h"
#include "engine/render/camera_rig.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/game/reveal_framing.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/mesh_corners.h"
#include "game_objects/view/screen_layout.h"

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

void Game::FrameReveal(engine::GameObject& target) {
    engine::VirtualCamera* camera = facilityFocusCamera.Get();
    if (!camera) return;
    // The builder's offset is the nearest the reveal comes: a small target keeps that view.
    if (!_revealOffset) _revealOffset = camera->followOffset;
    std::vector<engine::MeshRenderer*> meshes;
    // Hidden meshes too: a reveal turns to a building before it shows.
    target.GetComponentsInChildren(meshes, true);
    std::vector<engine::Vector3> corners;
    auto* render = scene().GetSystem<engine::RenderSystem>();
    for (const engine::MeshRenderer* mesh : meshes) {
        for (const engine::Vector3& corner : GameObjects::MeshCorners(render, *mesh)) corners.push_back(corner);
    }
    GameObjects::RevealView view;
    view.rotation = camera->transform().Rotation();
    view.verticalFovDegrees = camera->fieldOfView;
    if (const auto* rig = scene().GetSystem<engine::CameraRig>(); rig && rig->ScreenHeight() > 0) {
        view.aspect = static_cast<float>(rig->ScreenWidth()) / static_cast<float>(rig->ScreenHeight());
    }
    view.minDistance = _revealOffset->Magnitude();
    camera->followOffset = GameObjects::RevealOffset(corners, target.transform().Position(), view);
}

void Game::TemporarilyFocusTo(engine::Transform& facility, float duration, std::function<void()> onFocus) {
    FrameReveal(facility.gameObject());
    if (facilityFocusCamera) facilityFocusCamera->follow = facility.gameObject();
    SwitchCameraTo(facilityFocusCamera);
    auto* layout = scene().GetSystem<GameObjects::ScreenLayout>();
    if (layout) layout->SetRevealed(&facility.gameObject());
    // The focus holds movement only for itself: a goal met during the focus holds it too, and the
    // player must not walk free under the clear panel when the focus ends.
    if (playerMove) playerMove->HoldMovement();
    if (onFocus) Helper::DelayCoroutine(*this, FOCUS_CALLBACK_DELAY, std::move(onFocus));
    Helper::DelayCoroutine(*this, duration, [this, layout] {
        SwitchCameraTo(mainCamera);
        if (layout) layout->SetRevealed(nullptr);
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
