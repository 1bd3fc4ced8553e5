/*
 * Places the shop building with its shopkeeper, the counter pad where the selling happens, and the
 * customers with the points they walk between. BuildShop creates the shopkeeper first, because the
 * customer queue takes over the shopkeeper's animator. The finished queue is then handed to the
 * PizzasShop component on the counter.
 */
#include "scene/build/shop.h"

#include <fmt/format.h>

#include <iterator>

#include "core/scene_names.h"
#include "engine/render/animator.h"
#include "engine/scene/scene.h"
#include "game_objects/view/occluder_fade.h"
#include "game_objects/game/game.h"
#include "game_objects/shop/pizzas_shop.h"
#include "game_objects/shop/pizzas_shop_customer.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"
#include "scene/prefabs/characters.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// The customers, each waiting unseen at the stand-by point, and the points of their way.
GameObjects::PizzasShopCustomers& BuildCustomers(engine::Scene& scene, engine::Transform& world,
                                                 engine::Animator* shopTalk) {
    // The root has no offset, so the points below it can be given in the coordinates of `world`.
    // They are set as local positions and the customers by SetPosition, so the two agree as long
    // as `world` itself is not moved, turned or scaled.
    GameObject& root = Place(scene, "Customers", world, {});
    auto& queue = root.AddComponent<GameObjects::PizzasShopCustomers>();
    const engine::Vector3 steps[] = {lay::CUSTOMER_STAND_BY, lay::CUSTOMER_COUNTER, lay::CUSTOMER_AFTER_BUY,
                                     lay::CUSTOMER_EXIT};
    // Catches a wrong number of steps at compile time, but not a wrong order. The queue receives
    // them by index, so the positions and the names below must be kept in the same sequence.
    static_assert(std::size(steps) == GameObjects::PizzasShopCustomers::STEP_COUNT);
    const char* stepNames[] = {"Stand By", "Counter", "After Buy", "Exit"};
    for (size_t i = 0; i < std::size(steps); ++i) {
        queue.steps.emplace_back(&Place(scene, fmt::format("Customer Step {}", stepNames[i]), root.transform(), steps[i]));
    }
    // The names count from 1 and the list from 0: "Customer Line Place 1" is linePlaces[0].
    for (size_t i = 0; i < lay::CUSTOMER_LINE.size(); ++i) {
        queue.linePlaces.emplace_back(
            &Place(scene, fmt::format("Customer Line Place {}", i + 1), root.transform(), lay::CUSTOMER_LINE[i]));
    }
    for (int i = 0; i < lay::CUSTOMER_COUNT; ++i) {
        // The shirts repeat when there are more customers than colours: with four colours, the
        // fifth customer (i = 4) wears the first one again.
        const engine::Color shirt = pal::CUSTOMER_SHIRTS[static_cast<size_t>(i) % std::size(pal::CUSTOMER_SHIRTS)];
        GameObject& customer = models::Customer(scene, root.transform(), shirt);
        customer.transform().SetPosition(lay::CUSTOMER_STAND_BY);
        // Nobody shows until the first pizza is sold.
        customer.SetActive(false);
        queue.customers.emplace_back(customer.GetComponent<GameObjects::PizzasShopCustomer>());
    }
    // This animator belongs to the shopkeeper, not to a customer.
    queue.animator = shopTalk;
    queue.counterFacing = lay::CUSTOMER_COUNTER_FACING;
    return queue;
}

}  // namespace

void BuildShop(engine::Scene& scene, Game& game, engine::Transform& world) {
    GameObject& pizzaShop = Place(scene, "Pizza Shop", world, lay::PIZZA_SHOP);
    // The fade is applied to the building's model; the shopkeeper is a separate child of the same
    // place and is not passed to it.
    GameObjects::OccluderFade::AddTo(models::PizzaShop(scene, pizzaShop.transform()));
    GameObject& shopkeeper = models::Shopkeeper(scene, pizzaShop.transform());
    // Position and turn are local to the shop, so the shopkeeper moves along when the shop is
    // relocated.
    shopkeeper.transform().SetLocalPosition(lay::SHOPKEEPER_OFFSET);
    shopkeeper.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, lay::SHOPKEEPER_FACING, 0.0f));

    GameObject& counter = Area(scene, "Pizza Shop Counter Area", world, lay::PIZZA_SHOP_COUNTER_AREA,
                               lay::PIZZA_SHOP_COUNTER_AREA_SIZE, pal::AREA_SHOP, Tags::PIZZAS_SHOP);
    MarkArea(counter, GameObjects::AreaRole::ShopCounter, lay::PIZZA_SHOP_COUNTER_AREA_SIZE);
    // The selling component shares its object with the trigger and the area mark, while the
    // controller's `pizzaShop` below is the building. Looking for PizzasShop on that object would
    // not find it.
    auto& shop = counter.AddComponent<GameObjects::PizzasShop>();
    shop.receivePoint = &Place(scene, "Pizza Shop Receive Point", world, lay::PIZZA_SHOP_RECEIVE_POINT);
    shop.pizzasShopCustomers = BuildCustomers(scene, world, shopkeeper.GetComponent<engine::Animator>());
    game.pizzaShop = pizzaShop;
}

}  // namespace scene::build
