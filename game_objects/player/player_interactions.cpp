// What the character's collider meets: entering an item's trigger picks the item up, staying in a
// facility's area while nearly still hands one carried item over per physics step. Every change of
// the stock goes through the add operations, so the limit and the backpack stay consistent; when the
// backpack is full, a pick-up is skipped and the item stays where it is (counted as refused, which
// shakes the MAX sign).
#include "core/scene_names.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/contract/player_stay.h"
#include "game_objects/facilities/factory_receive_source_trigger.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/pizza.h"
#include "game_objects/items/pizza_complete.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"
#include "store/player_state.h"

namespace GameObjects {

namespace {

// Resolved once: the player's triggers ask for these on every physics step it stands in an area.
struct InteractionTags {
    engine::TagId wheat{Tags::WHEAT};
    engine::TagId wheatPackage{Tags::WHEAT_PACKAGE};
    engine::TagId flour{Tags::FLOUR};
    engine::TagId topping{Tags::TOPPING};
    engine::TagId pizza{Tags::PIZZA};
    engine::TagId mill{Tags::MILL};
    engine::TagId pizzasFactory{Tags::PIZZAS_FACTORY};
    engine::TagId pizzasShop{Tags::PIZZAS_SHOP};
    engine::TagId contributionArea{Tags::CONTRIBUTION_AREA};
};

const InteractionTags& Tagged() {
    static const InteractionTags tags;
    return tags;
}

}  // namespace

// Both speeds must be low: a baker pushing against a wall has little velocity but a large wished
// movement, and so does not count as still. Without a playerMove the answer is yes.
bool Player::IsNearlyStill() const {
    if (!playerMove) return true;
    return playerMove->GetVelocity().Magnitude() <= STILL_SPEED &&
           playerMove->GetMoveVector().Magnitude() <= STILL_SPEED;
}

bool Player::BackpackFull() const {
    return _state && CarriedTotal() + InFlight() >= _state->maxTotalStock;
}

bool Player::RoomForPickUp(ItemType itemType) {
    if (CanAddItem(itemType, 1)) return true;
    ++_refusedPickUps;
    return false;
}

// An item without an owning factory only loses its collider. Switching that off keeps a model
// already on the back from being met again as a pick-up.
void Player::TakeOffDistributionArea(FactoryDistribution& item) {
    if (BaseFactory* owner = item.BelongsToFactory.Get()) owner->ReleaseDistribution(item);
    item.DisableCollider();
}

void Player::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    const InteractionTags& tags = Tagged();
    if (object.CompareTag(tags.wheat)) {
        MowWheat(object);
    } else if (object.CompareTag(tags.wheatPackage) || object.CompareTag(tags.flour)) {
        const ItemType kind = object.CompareTag(tags.flour) ? ItemType::Flour : ItemType::Wheat;
        auto* item = object.GetComponent<FactoryDistribution>();
        if (!item || !RoomForPickUp(kind)) return;
        TakeOffDistributionArea(*item);
        (void)ChangeStock(kind, 1, &object);
        engine::Audio::Play(_pickupSound);
    } else if (object.CompareTag(tags.topping)) {
        PickUpTopping(object);
    } else if (object.CompareTag(tags.pizza)) {
        PickUpPizza(object);
    }
}

void Player::MowWheat(engine::GameObject& stalk) {
    auto* wheat = stalk.GetComponent<Wheat>();
    if (!wheat || !RoomForPickUp(ItemType::Wheat)) return;
    wheat->Mow();
    PlayMowingEffect(MOWING_EFFECT_SECONDS);
    engine::Audio::Play(_harvestSound);
    if (++_wheatCount < WHEAT_STALKS_PER_PACKAGE) return;
    _wheatCount = 0;
    (void)AddWheat(1);
}

void Player::PickUpTopping(engine::GameObject& plant) {
    auto* maker = plant.GetComponent<ToppingMaker>();
    if (!maker || maker->TypeIndex() < 0 || !RoomForPickUp(ItemTypeExtension::ToppingOfIndex(maker->TypeIndex())))
        return;
    if (FactoryDistribution* item = maker->AsFactoryDistribution()) TakeOffDistributionArea(*item);
    (void)AddToppings(1, nullptr, maker->TypeIndex());
    maker->Mow();
    engine::Audio::Play(_harvestSound);
}

void Player::PickUpPizza(engine::GameObject& pizza) {
    auto* complete = pizza.GetComponent<PizzaComplete>();
    if (!complete || complete->TypeIndex < 0 || !RoomForPickUp(ItemTypeExtension::PizzaOfIndex(complete->TypeIndex))) {
        return;
    }
    if (FactoryDistribution* item = pizza.GetComponent<FactoryDistribution>()) TakeOffDistributionArea(*item);
    (void)AddPizzas(1, &pizza, complete->TypeIndex);
    engine::Audio::Play(_pickupSound);
}

void Player::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    const InteractionTags& tags = Tagged();
    if (object.CompareTag(tags.mill)) {
        HandOverToMill(object);
    } else if (object.CompareTag(tags.pizzasFactory)) {
        HandOverToPizzasFactory(object);
    } else if (object.CompareTag(tags.pizzasShop)) {
        SellAtPizzasShop(object);
    } else if (object.CompareTag(tags.contributionArea)) {
        ContributeAt(object);
    } else if (object.CompareTag(tags.pizza) || object.CompareTag(tags.flour) || object.CompareTag(tags.wheatPackage)) {
        RetryPickUp(other);
    }
}

// An item met while the backpack had no room (items still flying onto it count) stays under the
// baker, and no new meeting comes while the baker stands on it: once there is room, it is taken as
// if met afresh. Without room nothing is counted again, so the MAX sign shakes once per meeting.
void Player::RetryPickUp(engine::Collider& item) {
    const engine::GameObject& object = item.gameObject();
    const InteractionTags& tags = Tagged();
    ItemType kind = ItemType::Wheat;
    if (object.CompareTag(tags.flour)) {
        kind = ItemType::Flour;
    } else if (object.CompareTag(tags.pizza)) {
        const auto* complete = object.GetComponent<PizzaComplete>();
        if (!complete || complete->TypeIndex < 0) return;
        kind = ItemTypeExtension::PizzaOfIndex(complete->TypeIndex);
    }
    if (CanAddItem(kind, 1)) OnTriggerEnter(item);
}

// Everything that could refuse the hand-over is asked before AddWheat takes a package off, since a
// popped model has left both the stock and the backpack and nothing here would put it back.
void Player::HandOverToMill(engine::GameObject& area) {
    auto* trigger = area.GetComponent<FactoryReceiveSourceTrigger>();
    if (!trigger || !CanAddItem(ItemType::Wheat, -1) || !trigger->CanReceiveSource(ItemType::Wheat) ||
        !IsNearlyStill()) {
        return;
    }
    const std::optional<Models> taken = AddWheat(-1);
    if (!taken) return;
    trigger->ReceiveSource(taken->empty() ? nullptr : taken->front().Get(), ItemType::Wheat);
}

void Player::HandOverToPizzasFactory(engine::GameObject& area) {
    auto* trigger = area.GetComponent<FactoryReceiveSourceTrigger>();
    if (!trigger || !IsNearlyStill()) return;
    // Flour first: a step that hands flour over hands nothing else.
    if (trigger->CanReceiveSource(ItemType::Flour) && CanAddItem(ItemType::Flour, -1)) {
        const std::optional<Models> taken = AddFlour(-1);
        if (!taken) return;
        engine::GameObject* model = taken->empty() ? nullptr : taken->front().Get();
        // The dough shows the toppings of the factory it was handed to.
        Pizza* dough = model ? model->GetComponent<Pizza>() : nullptr;
        const PizzasFactory* factory = trigger->pizzasFactory.Get();
        if (dough && factory) dough->FactoryAppearanceIndex = factory->FactoryIndex;
        trigger->ReceiveSource(model, ItemType::Flour);
        return;
    }
    for (int index = 0; index < ItemTypeExtension::TOPPING_TYPE_COUNT; ++index) {
        const ItemType kind = ItemTypeExtension::ToppingOfIndex(index);
        if (!CanAddToppings(-1, index) || !trigger->CanReceiveSource(kind)) continue;
        const std::optional<Models> taken = AddToppings(-1, nullptr, index);
        if (!taken) return;
        trigger->ReceiveSource(taken->empty() ? nullptr : taken->front().Get(), kind);
        return;
    }
}

// The shop sets its own pace and sells to a baker running through, so no stillness check here.
void Player::SellAtPizzasShop(engine::GameObject& counter) {
    if (auto* shop = counter.GetComponent<PlayerStayTarget>()) shop->OnPlayerStay();
}

void Player::ContributeAt(engine::GameObject& area) {
    if (!IsNearlyStill()) return;
    if (auto* contribution = area.GetComponent<PlayerStayTarget>()) contribution->OnPlayerStay();
}

}  // namespace GameObjects
