#include "scene/build/facilities.h"

#include <fmt/format.h>

#include <iterator>

#include "core/scene_names.h"
#include "engine/scene/scene.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

void BuildMill(Scene& scene, Game& game, Transform& world) {
    GameObject& mill = Place(scene, "Mill", world, lay::MILL);
    models::Mill(scene, mill.transform());
    using GameObjects::AreaRole;
    using GameObjects::ContributionTarget;
    MarkArea(Area(scene, "Mill Receive Area", world, lay::MILL_RECEIVE_AREA, lay::MILL_RECEIVE_AREA_SIZE,
                  pal::AREA_RECEIVE, Tags::MILL),
             AreaRole::MillReceive, lay::MILL_RECEIVE_AREA_SIZE);
    MarkArea(Area(scene, "Mill Distribution Area", world, lay::MILL_DISTRIBUTION_AREA, lay::MILL_DISTRIBUTION_AREA_SIZE,
                  pal::AREA_PICKUP, nullptr),
             AreaRole::MillPickup, lay::MILL_DISTRIBUTION_AREA_SIZE);
    MarkArea(Area(scene, "Mill Contribution Area", world, lay::MILL_CONTRIBUTION_AREA, lay::MILL_CONTRIBUTION_AREA_SIZE,
                  pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
             AreaRole::Contribution, lay::MILL_CONTRIBUTION_AREA_SIZE, 0, ContributionTarget::Mill);
    game.mill = mill;
}

void BuildPizzaFactories(Scene& scene, Game& game, Transform& world) {
    static_assert(std::size(pal::FACTORY_ROOFS) == lay::PIZZA_FACTORY_COUNT);
    for (int i = 0; i < lay::PIZZA_FACTORY_COUNT; ++i) {
        GameObject& factory = Place(scene, fmt::format("Pizza Factory {}", i + 1), world, lay::PIZZA_FACTORIES[i]);
        models::PizzaFactory(scene, factory.transform(), pal::FACTORY_ROOFS[i]);
        using GameObjects::AreaRole;
        MarkArea(Area(scene, "Receive Area", factory.transform(), lay::FACTORY_RECEIVE_OFFSET,
                      lay::FACTORY_RECEIVE_AREA_SIZE, pal::AREA_RECEIVE, Tags::PIZZAS_FACTORY),
                 AreaRole::FactoryReceive, lay::FACTORY_RECEIVE_AREA_SIZE, i);
        MarkArea(Area(scene, "Distribution Area", factory.transform(), lay::FACTORY_DISTRIBUTION_OFFSET,
                      lay::FACTORY_DISTRIBUTION_AREA_SIZE, pal::AREA_PICKUP, nullptr),
                 AreaRole::FactoryPickup, lay::FACTORY_DISTRIBUTION_AREA_SIZE, i);
        MarkArea(Area(scene, "Contribution Area", factory.transform(), lay::FACTORY_CONTRIBUTION_OFFSET,
                      lay::FACTORY_CONTRIBUTION_AREA_SIZE, pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
                 AreaRole::Contribution, lay::FACTORY_CONTRIBUTION_AREA_SIZE, i,
                 GameObjects::ContributionTarget::PizzasFactory);
        game.pizzaFactories.emplace_back(&factory.AddComponent<GameObjects::PizzasFactory>());
    }
}

void BuildFactoryShop(Scene& scene, Game& game, Transform& world) {
    GameObject& shop = Place(scene, "Factory Shop", world, lay::FACTORY_SHOP);
    models::FactoryShop(scene, shop.transform());
    MarkArea(Area(scene, "Factory Shop Contribution Area", world, lay::FACTORY_SHOP_CONTRIBUTION_AREA,
                  lay::FACTORY_SHOP_CONTRIBUTION_AREA_SIZE, pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
             GameObjects::AreaRole::Contribution, lay::FACTORY_SHOP_CONTRIBUTION_AREA_SIZE, 0,
             GameObjects::ContributionTarget::FactoryShop);
    game.factoryShop = shop;
}

}  // namespace

void BuildFacilities(Scene& scene, Game& game, Transform& world) {
    BuildMill(scene, game, world);
    BuildPizzaFactories(scene, game, world);
    BuildFactoryShop(scene, game, world);
}

}  // namespace scene::build
