#pragma once
// The factory scene with the baker sent to the pizza shop: items put on its back through the
// player's own add operations, walks to and through the counter area, and frame-by-frame waits.
#include <functional>

#include "core/scene_names.h"
#include "game_objects/player/player.h"
#include "game_objects/shop/pizzas_shop_customer.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "support/factory_scene_fixture.h"

namespace testing_support {

class ShopSceneFixture : public FactorySceneFixture {
protected:
    GameObjects::Player& player() { return *GetPlayer().GetComponent<GameObjects::Player>(); }
    GameObjects::PizzasShopCustomers& queue() {
        return *GetScene().Find("Customers")->GetComponent<GameObjects::PizzasShopCustomers>();
    }
    GameObjects::PizzasShopCustomer& customer(size_t i) { return *queue().customers.at(i).Get(); }
    int ActiveCustomers() {
        int n = 0;
        for (const auto& c : queue().customers) n += c && c->gameObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    engine::Vector3 Counter() { return GetScene().FindWithTag(Tags::PIZZAS_SHOP)->transform().Position(); }
    double Now() { return GetScene().GetTime().time; }

    // Puts `count` of `kind` on the baker's back; they count once their models have landed.
    void Give(ItemType kind, int count) {
        const int pizza = ItemTypeExtension::GetPizzaIndex(kind);
        const int topping = ItemTypeExtension::GetToppingIndex(kind);
        const bool given = pizza >= 0     ? player().AddPizzas(count, nullptr, pizza).has_value()
                           : topping >= 0 ? player().AddToppings(count, nullptr, topping).has_value()
                                          : player().AddItem(kind, count).has_value();
        ASSERT_TRUE(given) << "the backpack takes " << count;
    }
    // Give, and let the models land.
    void Carry(ItemType kind, int count) {
        Give(kind, count);
        AdvanceSeconds(0.5);
    }

    // Frames until `done` holds (checked after every frame) or `maxSeconds` pass; the seconds taken,
    // or a negative number when it never held.
    double AdvanceUntil(const std::function<bool()>& done, double maxSeconds) {
        const double start = Now();
        const int frames = static_cast<int>(maxSeconds / FRAME) + 1;
        for (int i = 0; i < frames; ++i) {
            AdvanceFrames(1);
            if (done()) return Now() - start;
        }
        return -1.0;
    }

    // From a run-up in front of the counter area, runs straight through it and on, calling
    // `eachFrame` after every frame of the run.
    void RunThroughCounter(const std::function<void()>& eachFrame) {
        const engine::Vector3 counter = Counter();
        ASSERT_TRUE(WalkTo(counter + engine::Vector3{0.0f, 0.0f, -3.0f}, 30.0, 0.2f));
        AdvanceSeconds(0.3);
        const engine::Vector2 origin{0.5f, 0.35f};
        Hold(origin, origin + engine::Vector2{0.0f, GetPlayerMove().maxSwipeDistance});
        for (int i = 0; i < 180 && PlayerPosition().z < counter.z + 2.0f; ++i) {
            AdvanceFrames(1);
            eachFrame();
        }
        Release();
    }
};

}  // namespace testing_support
