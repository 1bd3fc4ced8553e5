/*
 * Takes items from the baker standing at the counter and throws their models into the shop.
 * OnPlayerStay drives it: when the cool time set by the last attempt has run out in Update, it
 * tries pizzas, then wheat or flour, then toppings, until one take succeeds. Each attempt removes
 * an item through Player, which hands back the models, and the first of them goes to a tween
 * sequence that ends by destroying it. The player, view and stage are looked up in Start and
 * tested before use, so a scene without them simply sells nothing.
 */
#include "game_objects/shop/pizzas_shop.h"

#include <algorithm>
#include <optional>

#include "core/scene_names.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/player/player.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "game_objects/view/baker_view.h"

namespace GameObjects {

void PizzasShop::Start() {
    _stage = InterfaceRef<StageMap>::OnController(scene());
    _saleSound = engine::Audio::Find("sale");
    if (engine::GameObject* player = scene().FindWithTag(Tags::PLAYER)) {
        _player = player->GetComponent<Player>();
        _view = player->GetComponent<BakerView>();
    }
}

void PizzasShop::Update() {
    // Runs on below zero; only the sign matters. From 0.05 with frames of 0.02 s, the third update
    // lets the next take through.
    _receiveTimeout -= time().deltaTime;
}

void PizzasShop::OnPlayerStay() {
    // Comes before the cool-time check so that sight is asked for on every call, not only on those
    // that may take an item.
    KeepCustomersInSight();
    if (_receiveTimeout > 0.0f) return;
    // Set before trying, so a baker with nothing to give is also checked only once per cool time.
    _receiveTimeout = RECEIVE_COOL_TIME;
    Player* player = _player.Get();
    if (!player) return;
    if (SellPizza(*player)) return;
    if (SellWheatOrFlour(*player)) return;
    (void)TakeTopping(*player);
}

void PizzasShop::KeepCustomersInSight() {
    BakerView* view = _view.Get();
    const PizzasShopCustomers* customers = pizzasShopCustomers.Get();
    if (!view || !customers) return;
    // Chest height: a customer's head over a low roof still reads as somebody there.
    const engine::Vector3 chest{0.0f, 1.0f, 0.0f};
    view->KeepInSight(customers->BuyerPlace() + chest);
    view->KeepInSight(customers->LinePlace(1) + chest);
    // Only place 1 and the last place are passed on. The max keeps the index at 1 when
    // MaxLineUpCount is 0.
    view->KeepInSight(customers->LinePlace(std::max(1, customers->MaxLineUpCount())) + chest);
}

namespace {
engine::GameObject* FirstModel(const std::optional<Player::Models>& taken) {
    // Null both when the take was refused and when it brought no model; in the second case the
    // sale still counts and only the throw is left out.
    return taken && !taken->empty() ? taken->front().Get() : nullptr;
}
}  // namespace

bool PizzasShop::SellPizza(Player& player) {
    // By index rather than through the kind list, which is built afresh on every call: the baker
    // stands here empty-handed for long stretches, and that must not allocate.
    for (int index = 0; index < ItemTypeExtension::PIZZA_TYPE_COUNT; ++index) {
        const ItemType kind = ItemTypeExtension::PizzaOfIndex(index);
        if (!player.CanAddItem(kind, -1)) continue;
        const std::optional<Player::Models> taken = player.AddItem(kind, -1);
        // A refused give-away took nothing: no sale, no customer.
        if (!taken) return false;
        // Raised only after AddItem succeeded, so the count never runs ahead of the pizzas taken.
        if (pizzasShopCustomers) ++pizzasShopCustomers->loopCount;
        PlayReceiveItemMotion(FirstModel(taken));
        player.OnSellItemToPizzasShop(kind);
        engine::Audio::Play(_saleSound);
        return true;
    }
    return false;
}

bool PizzasShop::SellWheatOrFlour(Player& player) {
    // The list order is the selling order: flour goes only once no wheat can be taken.
    for (const ItemType kind : {ItemType::Wheat, ItemType::Flour}) {
        if (!player.CanAddItem(kind, -1)) continue;
        const std::optional<Player::Models> taken = player.AddItem(kind, -1);
        if (!taken) return false;
        PlayReceiveItemMotion(FirstModel(taken));
        player.OnSellItemToPizzasShop(kind);
        engine::Audio::Play(_saleSound);
        return true;
    }
    return false;
}

bool PizzasShop::TakeTopping(Player& player) {
    if (!_stage) return false;
    for (const ItemType kind : _stage->ToppingTypeList()) {
        // Topping0 marks an empty slot; it is never carried.
        const int index = ItemTypeExtension::GetToppingIndex(kind);
        // The index is tested first, so CanAddItem is not asked about an empty slot.
        if (index < 0 || !player.CanAddItem(kind, -1)) continue;
        // Toppings are removed by index through AddToppings, with no sale report and no sound.
        const std::optional<Player::Models> taken = player.AddToppings(-1, nullptr, index);
        if (!taken) return false;
        PlayReceiveItemMotion(FirstModel(taken));
        return true;
    }
    return false;
}

void PizzasShop::PlayReceiveItemMotion(engine::GameObject* itemModel) {
    if (!itemModel) return;
    const engine::GameObject* origin = receivePoint ? receivePoint.Get() : &gameObject();
    // Read once, so the whole flight aims at where the counter stood at the start. The offsets are
    // added without the origin's rotation.
    const engine::Vector3 p = origin->transform().Position();
    engine::Random& random = scene().GetRandom();
    engine::Transform& item = itemModel->transform();
    auto& tweens = engine::Tweens(*this);
    // The model may still be flying onto the stack; that motion must not pull it back.
    tweens.Kill(item);
    // About 7.8 above the origin and 2.5 along z, moved by up to 0.1 so that throws differ.
    const engine::Vector3 top = p + THROW_TOP_OFFSET + random.InsideUnitSphere() * THROW_TOP_SPREAD;
    const engine::Quaternion spin = random.Rotation();
    // Takes 0.95 s in all: 0.15 to the counter, 0.4 up while turning, and 0.4 down from about 7.8
    // to 4.8 above the origin.
    tweens.Sequence()
        .Append(tweens.Move(item, p + THROW_START_OFFSET, THROW_START_SECONDS).SetEase(engine::Ease::Linear))
        .AppendCallback([model = engine::Ref<engine::GameObject>(itemModel)] {
            // The callbacks hold a Ref and test it, since the model may be destroyed before they
            // run.
            if (!model) return;
            model->transform().SetLocalScale(engine::Vector3::One() * THROWN_SCALE);
            model->transform().SetRotation(model->scene().GetRandom().Rotation());
        })
        .Append(tweens.Move(item, top, THROW_RISE_SECONDS).SetEase(engine::Ease::OutCubic))
        .Join(tweens.Rotate(item, spin, THROW_RISE_SECONDS).SetEase(engine::Ease::OutSine))
        .Append(tweens.MoveY(item, p.y + THROW_DROP_HEIGHT, THROW_DROP_SECONDS).SetEase(engine::Ease::InCubic))
        .OnComplete([model = engine::Ref<engine::GameObject>(itemModel)] {
            if (model) model->scene().Destroy(*model);
        });
}

}  // namespace GameObjects
