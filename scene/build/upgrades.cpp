/*
 * Turns each pad marked as a contribution area into a working upgrade point, with a target
 * facility, a balloon and a money effect. The pads are found by searching the scene for their
 * marks, so they and the facilities have to be built and marked beforehand. The mark's target and
 * index then decide which facility a pad pays into.
 */
#include "scene/build/upgrades.h"

#include <fmt/format.h>

#include <cassert>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/upgrades/contribution_area.h"
#include "game_objects/upgrades/factory_shop.h"
#include "game_objects/view/screen_layout.h"
#include "scene/build/hud.h"
#include "scene/build/place.h"
#include "scene/palette.h"
#include "scene/prefabs/effects.h"

namespace scene::build {

using engine::GameObject;
using GameObjects::ContributionTarget;

namespace {

// Finds the facility for a mark, or null when there is none. The index matters for pizza factories
// alone: a mark with index 2 asks for PizzasFactoryAt(2), while for the mill and the shop it is
// ignored.
GameObjects::BaseContributable* TargetOf(const GameObjects::InteractionArea& area, Game& game) {
    switch (area.target) {
        case ContributionTarget::Mill:
            return game.MillFactory();
        case ContributionTarget::PizzasFactory:
            return game.PizzasFactoryAt(area.index);
        case ContributionTarget::FactoryShop:
            // The component looked up here is the one BuildUpgrades adds, so calling this earlier
            // would give null even with the shop built.
            return game.FactoryShop() ? game.FactoryShop()->GetComponent<GameObjects::FactoryShop>() : nullptr;
        case ContributionTarget::None:
            break;
    }
    return nullptr;
}

std::vector<GameObjects::InteractionArea*> ContributionAreas(engine::Scene& scene) {
    std::vector<GameObjects::InteractionArea*> found;
    for (GameObject* root : scene.Roots()) {
        // A fresh list for each root means that no area can be taken twice, whether the call
        // appends to the list or replaces it.
        std::vector<GameObjects::InteractionArea*> areas;
        root->GetComponentsInChildren<GameObjects::InteractionArea>(areas);
        for (auto* area : areas) {
            if (area->role == GameObjects::AreaRole::Contribution) found.push_back(area);
        }
    }
    return found;
}

}  // namespace

void BuildUpgrades(engine::Scene& scene, Game& game) {
    assert(game.FactoryShop() && "BuildFacilities first");
    // Has to come before the loop, where the shop's own pad looks for this component.
    if (GameObject* shop = game.FactoryShop()) shop->AddComponent<GameObjects::FactoryShop>();

    for (GameObjects::InteractionArea* place : ContributionAreas(scene)) {
        GameObject& object = place->gameObject();
        auto& area = object.AddComponent<GameObjects::ContributionArea>();
        area.contributeTarget = TargetOf(*place, game);
        // An area without its facility takes nothing and shows nothing.
        if (!area.contributeTarget) {
            // The loop goes on after the warning, so the pad still gets its balloon and effect,
            // with the target left null.
            engine::log::Warning("{}: no {} {} to upgrade", object.Name(), GameObjects::NameOf(place->target),
                                 place->index);
        }
        // Target and index together keep the names of the balloons apart; the last argument is
        // true for the shop's pad alone.
        GameObjects::ContributionBalloon& balloon = BuildContributionBalloon(
            scene, object.transform(),
            fmt::format("contribution {} {}", GameObjects::NameOf(place->target), place->index),
            place->target == ContributionTarget::FactoryShop);
        area.contributionUI = balloon;
        // The pad is certain to carry a mark, since it was found by it.
        TellsAbout(balloon.gameObject(), {&object});
        // The shop's card is tall and its pad lies right before the building: hung over the pad it
        // would hide the shop it sells from.
        if (place->target == ContributionTarget::FactoryShop) {
            if (auto* placeOf = balloon.gameObject().GetComponent<GameObjects::BalloonPlace>()) {
                placeOf->keepsOff = engine::Ref<GameObject>(game.FactoryShop());
            }
        }
        // As a child of the pad, the effect plays at the pad's place without a position of its
        // own.
        GameObject& money = scene.CreateGameObject("Effect Money", &object.transform());
        area.effectMoney =
            money.AddComponent<engine::ParticleSystem>(models::HeldEffect(scene::palette::COIN, 3.0f, {0, 1, 0}));
    }
}

}  // namespace scene::build
