/*
 * Puts a flat picture on a floor pad to show what standing there does. The pad's role is first
 * turned into an action, and a role without one leaves the pad bare; otherwise a small world-space
 * canvas is laid just above the pad and `PadIcon` draws into it.
 */
#include "scene/build/pad_icons.h"

#include <algorithm>
#include <optional>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "scene/build/item_icons.h"
#include "scene/layout.h"

namespace scene::build {

namespace {

constexpr float SIGN_UNITS = 200.0f;   // canvas units across the sign
constexpr float SIGN_SHARE = 0.55f;    // of the pad's shorter side
constexpr float SIGN_HEIGHT = 0.065f;  // just over the pad's top

std::optional<PadAction> ActionOf(GameObjects::AreaRole role) {
    switch (role) {
        case GameObjects::AreaRole::MillReceive:
        case GameObjects::AreaRole::FactoryReceive:
            return PadAction::HandIn;
        case GameObjects::AreaRole::MillPickup:
        case GameObjects::AreaRole::FactoryPickup:
            return PadAction::PickUp;
        case GameObjects::AreaRole::Contribution:
            return PadAction::Pay;
        case GameObjects::AreaRole::ShopCounter:
            return PadAction::Sell;
        default:
            // Any role not listed above gets no sign, so a new role stays bare until it is given a
            // case.
            return std::nullopt;
    }
}

}  // namespace

void AddPadIcon(engine::GameObject& area, GameObjects::AreaRole role, engine::Vector3 size) {
    const std::optional<PadAction> action = ActionOf(role);
    if (!action) return;
    engine::Scene& scene = area.scene();
    engine::GameObject& sign = scene.CreateGameObject("Pad Sign", &area.transform());
    sign.transform().SetLocalPosition({0.0f, SIGN_HEIGHT, 0.0f});
    // Lying face up, its top away from the follow camera so it reads upright.
    sign.transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto& canvas = sign.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    canvas.worldSize = {SIGN_UNITS, SIGN_UNITS};
    // The shorter side decides, so the sign fits on a long pad too. A pad of 2 by 3 gives 2 * 0.55
    // / 200 = 0.0055 per canvas unit, and 200 units then span 1.1.
    canvas.worldScale = std::min(size.x, size.z) * SIGN_SHARE / SIGN_UNITS;
    PadIcon(scene, sign.transform(), "Icon", {layout::CENTRE, {SIGN_UNITS, SIGN_UNITS}, {}}, *action);
}

}  // namespace scene::build
