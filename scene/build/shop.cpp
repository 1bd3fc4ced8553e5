#include "scene/build/shop.h"

#include <fmt/format.h>

#include <iterator>

#include "core/scene_names.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"
#include "scene/prefabs/characters.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

void BuildShop(engine::Scene& scene, Game& game, engine::Transform& world) {
    GameObject& pizzaShop = Place(scene, "Pizza Shop", world, lay::PIZZA_SHOP);
    models::PizzaShop(scene, pizzaShop.transform());
    MarkArea(Area(scene, "Pizza Shop Counter Area", world, lay::PIZZA_SHOP_COUNTER_AREA,
                  lay::PIZZA_SHOP_COUNTER_AREA_SIZE, pal::AREA_SHOP, Tags::PIZZAS_SHOP),
             GameObjects::AreaRole::ShopCounter, lay::PIZZA_SHOP_COUNTER_AREA_SIZE);
    GameObject& customers = Place(scene, "Customers", world, {});
    static_assert(std::size(pal::CUSTOMER_SHIRTS) == lay::CUSTOMER_POSITIONS.size());
    for (size_t i = 0; i < lay::CUSTOMER_POSITIONS.size(); ++i) {
        GameObject& spot =
            Place(scene, fmt::format("Customer Position {}", i + 1), customers.transform(), lay::CUSTOMER_POSITIONS[i]);
        GameObject& customer = models::Customer(scene, spot.transform(), pal::CUSTOMER_SHIRTS[i]);
        models::AnimateHuman(customer, "");
        // Nobody waits until the first pizza is sold.
        customer.SetActive(false);
    }
    game.pizzaShop = pizzaShop;
}

}  // namespace scene::build
