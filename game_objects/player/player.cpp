/*
 * Keeps what the baker carries in two matching forms: counts in the permanent store and models
 * stacked on the back. ChangeStock is the common path for both directions: added models fly or go
 * straight to their place and are counted when they land, while removal takes landed models and
 * lowers the count. So a kind's count equals its landed entries, and those in flight are tracked
 * apart. The grade sets speed, stock limit and body model, and Update turns and animates the body.
 * Start must bind the store first, as most methods do nothing useful without it.
 */
#include "game_objects/player/player.h"

#include <array>
#include <cassert>
#include <numeric>
#include <stdexcept>

#include "core/master_data.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"

namespace GameObjects {

void Player::Start() {
    _spawner = InterfaceRef<ItemSpawner>::OnController(scene());
    _sales = InterfaceRef<SalesBoard>::OnController(scene());
    // Bound before the grade is applied, because UpdatePlayerGrade returns at once without it.
    _state = &Store::PermanentStore::Instance().player;
    _harvestSound = engine::Audio::Find("harvest");
    _pickupSound = engine::Audio::Find("pickup");
    // Reapplies the saved grade, so that speed and stock limit come from the current tables.
    UpdatePlayerGrade(_state->grade);
    // This also hides the model that UpdatePlayerGrade has just shown, which is why
    // UpdatePlayerModel is called again afterwards.
    for (const auto& model : {modelNormal1, modelNormal2, modelNormal3}) {
        if (model) model->gameObject().SetActive(false);
    }
    UpdatePlayerModel();
    RebuildBackpack();
}

int Player::Grade() const {
    return _state ? _state->grade : 0;
}

void Player::UpdatePlayerGrade(int grade) {
    if (!_state) return;
    _state->grade = grade;
    const auto& speeds = MasterData::PlayerSpeedOfGrade();
    const auto& limits = MasterData::PlayerMaxStocksOfGrade();
    // A grade beyond a table is still stored, but the speed or limit it would have set keeps its
    // former value.
    if (grade >= 0 && grade < static_cast<int>(speeds.size()) && playerMove) playerMove->SetSpeed(speeds[grade]);
    if (grade >= 0 && grade < static_cast<int>(limits.size())) _state->maxTotalStock = limits[grade];
    UpdatePlayerModel();
}

void Player::UpdatePlayerModel() {
    // The old model is hidden before `_activeModel` is replaced; afterwards there would be no
    // reference left to hide it by.
    if (_activeModel) _activeModel->gameObject().SetActive(false);
    const int grade = Grade();
    const std::array<engine::Ref<HumanAnimation>, 3> models{modelNormal1, modelNormal2, modelNormal3};
    const std::array<engine::Vector3, 3> places{backpackContainerLocalPositionGrade1,
                                                backpackContainerLocalPositionGrade2,
                                                backpackContainerLocalPositionGrade3};
    // Grades 0, 1 and 2 pick the first, second and third model. For any other grade the previous
    // model is shown again and the backpack goes to the local origin.
    const bool known = grade >= 0 && grade < 3;
    if (known) _activeModel = models[static_cast<size_t>(grade)];
    if (_activeModel) _activeModel->gameObject().SetActive(true);
    if (backpackContainer) {
        backpackContainer->transform().SetLocalPosition(known ? places[static_cast<size_t>(grade)] : engine::Vector3{});
    }
}

// Finds the stored count for a kind, or null for a kind with no count or before Start. The pointer
// leads into the store itself, so writing through it changes the saved stock. For toppings and
// pizzas it points into a vector and holds only until that vector next grows.
int32_t* Player::CountField(ItemType itemType) const {
    if (!_state) return nullptr;
    Store::PlayerStock& stock = _state->stock;
    if (itemType == ItemType::Wheat) return &stock.wheat;
    if (itemType == ItemType::Flour) return &stock.flour;
    const auto at = [](std::vector<int32_t>& list, int index) -> int32_t* {
        if (index < 0) return nullptr;
        // A list too short for the index is filled up with zeros: index 3 in a list of 2 makes it
        // 4 long. Even a plain read through CountOf can do this.
        if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, 0);
        return &list[static_cast<size_t>(index)];
    };
    if (const int pizza = ItemTypeExtension::GetPizzaIndex(itemType); pizza >= 0) return at(stock.pizzas, pizza);
    if (const int topping = ItemTypeExtension::GetToppingIndex(itemType); topping >= 0) {
        return at(stock.topping, topping);
    }
    return nullptr;
}

int Player::CountOf(ItemType itemType) const {
    const int32_t* field = CountField(itemType);
    return field ? *field : 0;
}

// Counts landed items only; those still flying are added separately by InFlight.
int Player::CarriedTotal() const {
    if (!_state) return 0;
    const Store::PlayerStock& stock = _state->stock;
    return stock.wheat + stock.flour + std::accumulate(stock.topping.begin(), stock.topping.end(), 0) +
           std::accumulate(stock.pizzas.begin(), stock.pizzas.end(), 0);
}

int Player::InFlight() const {
    int flying = 0;
    for (const BackpackEntry& entry : _backpack) flying += entry.landed ? 0 : 1;
    return flying;
}

bool Player::CanAddItem(ItemType itemType, int count) const {
    // A kind that cannot be carried is a caller's mistake and throws, even before Start. Lack of
    // room is an ordinary answer and returns false.
    if (itemType != ItemType::Wheat && itemType != ItemType::Flour && !ItemTypeExtension::IsPizza(itemType) &&
        !ItemTypeExtension::IsTopping(itemType)) {
        throw std::out_of_range("itemType");
    }
    if (!_state) return false;
    // Items in flight already take up room, though they are not in the stock yet. With a limit of
    // 10, 7 counted and 2 flying, one more fits and two do not.
    if (count > 0) return CarriedTotal() + InFlight() + count <= _state->maxTotalStock;
    // A removal is checked against the counted stock of that kind alone, so items in flight cannot
    // be given away.
    return CountOf(itemType) + count >= 0;
}

bool Player::CanAddToppings(int count, int index) const {
    return CanAddItem(ItemTypeExtension::ToppingOfIndex(index), count);
}

bool Player::CanAddPizzas(int count, int index) const {
    return CanAddItem(ItemTypeExtension::PizzaOfIndex(index), count);
}

// Takes pizzas, flour and wheat. Toppings throw here, though CanAddItem accepts them; they go
// through AddToppings.
std::optional<Player::Models> Player::AddItem(ItemType itemType, int count) {
    if (ItemTypeExtension::IsPizza(itemType)) return AddPizzas(count, nullptr, ItemTypeExtension::GetPizzaIndex(itemType));
    if (itemType == ItemType::Flour) return AddFlour(count, nullptr);
    if (itemType == ItemType::Wheat) return AddWheat(count, nullptr);
    throw std::out_of_range("itemType");
}

std::optional<Player::Models> Player::AddWheat(int count, engine::GameObject* model) {
    return ChangeStock(ItemType::Wheat, count, model);
}

std::optional<Player::Models> Player::AddFlour(int count, engine::GameObject* model) {
    return ChangeStock(ItemType::Flour, count, model);
}

std::optional<Player::Models> Player::AddToppings(int count, engine::GameObject* model, int index) {
    return ChangeStock(ItemTypeExtension::ToppingOfIndex(index), count, model);
}

std::optional<Player::Models> Player::AddPizzas(int count, engine::GameObject* model, int index) {
    return ChangeStock(ItemTypeExtension::PizzaOfIndex(index), count, model);
}

std::optional<Player::Models> Player::ChangeStock(ItemType itemType, int count, engine::GameObject* model) {
    assert(_state && "the player has started");
    // The change is all or nothing: if the whole amount does not fit or is not there, nothing is
    // touched and the result is empty.
    if (!_state || !CanAddItem(itemType, count)) return std::nullopt;
    Models changed;
    if (count > 0) {
        changed.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The caller's model serves as the first unit only. Adding 3 with a model given spawns
            // the other two.
            engine::GameObject* given = i == 0 ? model : nullptr;
            engine::GameObject& item = given ? *given : Spawn(itemType);
            // A mowed package flies from in front of the baker; a carried item handed over flies
            // from where it was; one made here has nowhere to come from and goes straight on.
            const bool animate = given != nullptr || itemType == ItemType::Wheat;
            PutToBackpack(itemType, item, !animate);
            changed.emplace_back(item);
        }
    } else {
        changed.reserve(static_cast<size_t>(-count));
        int32_t& stored = *CountField(itemType);
        // Each unit removed takes one model from the back and one from the count, which keeps the
        // two equal.
        for (int i = 0; i < -count; ++i) {
            changed.push_back(PopBackpack(itemType));
            --stored;
        }
    }
    // Items still flying are not in the counts shown here; OnLanded refreshes the display again
    // when each arrives.
    if (_sales) _sales->UpdateDisplayCounts();
    return changed;
}

engine::GameObject& Player::Spawn(ItemType itemType) {
    assert(_spawner && "the scene has a game controller");
    // There is no model to return without a spawner, so this throws in builds where the assert is
    // compiled out.
    if (!_spawner) throw std::logic_error("Player: no game controller to make an item model");
    ItemSpawner& spawner = *_spawner;
    if (itemType == ItemType::Wheat) {
        engine::GameObject& package = spawner.InstantiateWheatPackage(nullptr, false);
        package.transform().SetPosition(transform().TransformPoint(backpackLayout.wheatLaunchPoint));
        return package;
    }
    if (itemType == ItemType::Flour) return spawner.InstantiateFlour(nullptr, false);
    if (const int pizza = ItemTypeExtension::GetPizzaIndex(itemType); pizza >= 0) {
        return spawner.InstantiatePizza(pizza, nullptr, false);
    }
    // Reached by toppings alone, since ChangeStock has let CanAddItem reject kinds that cannot be
    // carried.
    return spawner.InstantiateTopping(ItemTypeExtension::GetToppingIndex(itemType), nullptr, false);
}

void Player::PutToBackpack(ItemType itemType, engine::GameObject& itemObject, bool skipMotion) {
    if (backpackContainer) itemObject.transform().SetParent(&backpackContainer->transform(), true);
    // The entry starts as not landed, even when it goes straight on. The call below lands it, and
    // that is the single place where a new item enters the count.
    _backpack.push_back({itemType, engine::Ref<engine::GameObject>(itemObject), false});
    AdjustBackpackPositionAt(static_cast<int>(_backpack.size()) - 1, skipMotion);
}

// Searches from the newest entry down, so the item of that kind nearest the stack's end leaves
// first. The model is detached and its tweens stopped before it is returned. The reference is
// empty if no landed entry matches.
engine::Ref<engine::GameObject> Player::PopBackpack(ItemType itemType) {
    // Only a landed model stands for a counted unit; one still in flight is not the stock's to give.
    for (int index = static_cast<int>(_backpack.size()) - 1; index >= 0; --index) {
        BackpackEntry& entry = _backpack[static_cast<size_t>(index)];
        if (entry.itemType != itemType || !entry.landed) continue;
        engine::Ref<engine::GameObject> model = entry.model;
        if (engine::GameObject* object = model.Get()) {
            object->transform().SetParent(nullptr, true);
            engine::Tweens(*this).Kill(object->transform());
        }
        _backpack.erase(_backpack.begin() + index);
        // The entries after the gap each move down one place without motion. One that was still
        // flying is put in its place and counted right away.
        for (int rest = index; rest < static_cast<int>(_backpack.size()); ++rest) AdjustBackpackPositionAt(rest, true);
        return model;
    }
    return {};
}

void Player::AdjustBackpackPositionAt(int index, bool skipMotion) {
    assert(index >= 0 && index < static_cast<int>(_backpack.size()));
    if (index < 0 || index >= static_cast<int>(_backpack.size())) return;
    BackpackEntry& entry = _backpack[static_cast<size_t>(index)];
    // The place depends on the index in the whole stack, not within a kind, which is why a removal
    // shifts everything after it.
    const BackpackPlace place = backpackLayout.PlaceOf(entry.itemType, index);
    engine::GameObject* object = entry.model.Get();
    if (object) {
        engine::TweenManager& tweens = engine::Tweens(*this);
        engine::Transform& t = object->transform();
        // Earlier tweens are stopped first; otherwise they would go on pulling the model to its
        // old place.
        tweens.Kill(t);
        if (skipMotion) {
            t.SetLocalPosition(place.localPosition);
            t.SetLocalRotation(engine::Quaternion::Identity());
            t.SetLocalScale(engine::Vector3::One() * place.scale);
        } else {
            const float seconds = backpackLayout.motionSeconds;
            tweens.LocalRotate(t, engine::Quaternion::Identity(), seconds).SetEase(engine::Ease::Linear);
            tweens.Scale(t, place.scale, seconds).SetEase(engine::Ease::Linear);
            // The callback holds the model and not the index, because a removal during the flight
            // shifts the indexes.
            tweens.LocalMove(t, place.localPosition, seconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self = engine::Ref<Player>(this), model = entry.model] {
                    if (self) self->OnLanded(model);
                });
            // Leaves without landing the entry: a flying item is counted by OnLanded when the move
            // completes.
            return;
        }
    }
    // Reached without motion, or when the model no longer exists, so a lost model still gets its
    // unit counted. The test keeps an entry that is merely shifted from being counted twice.
    if (!entry.landed) Land(index);
}

void Player::Land(int index) {
    BackpackEntry& entry = _backpack[static_cast<size_t>(index)];
    entry.landed = true;
    if (int32_t* stored = CountField(entry.itemType)) ++*stored;
}

void Player::OnLanded(const engine::Ref<engine::GameObject>& model) {
    for (int index = 0; index < static_cast<int>(_backpack.size()); ++index) {
        const BackpackEntry& entry = _backpack[static_cast<size_t>(index)];
        // An entry that has landed already, for instance by being shifted in mid-flight, is passed
        // over and not counted again.
        if (entry.model != model || entry.landed) continue;
        Land(index);
        if (_sales) _sales->UpdateDisplayCounts();
        return;
    }
}

void Player::RebuildBackpack() {
    if (!_state || !_spawner) return;
    // The stored counts are the truth: one landed model for each, none counted again.
    const auto rebuild = [this](ItemType itemType, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // Placing a model raises the stored count through Land, so it is lowered again at
            // once. A stock of 5 goes to 6 and back to 5 for each model.
            PutToBackpack(itemType, Spawn(itemType), true);
            --*CountField(itemType);
        }
    };
    // Works from a copy, because the live counts move up and down while the models are placed.
    const Store::PlayerStock stock = _state->stock;
    rebuild(ItemType::Wheat, stock.wheat);
    rebuild(ItemType::Flour, stock.flour);
    for (size_t i = 0; i < stock.topping.size(); ++i) {
        rebuild(ItemTypeExtension::ToppingOfIndex(static_cast<int>(i)), stock.topping[i]);
    }
    for (size_t i = 0; i < stock.pizzas.size(); ++i) {
        rebuild(ItemTypeExtension::PizzaOfIndex(static_cast<int>(i)), stock.pizzas[i]);
    }
}

void Player::OnSellItemToPizzasShop(ItemType itemType) {
    // Books the sale only; neither the backpack nor the carried stock is changed here. A pizza
    // kind sold for the first time extends the list with zeros up to its index.
    if (const int pizza = ItemTypeExtension::GetPizzaIndex(itemType); pizza >= 0 && _state) {
        std::vector<int32_t>& sold = _state->soldPizzas;
        if (static_cast<size_t>(pizza) >= sold.size()) sold.resize(static_cast<size_t>(pizza) + 1, 0);
        ++sold[static_cast<size_t>(pizza)];
        if (_sales) _sales->UpdateDisplayCounts();
    } else if (itemType == ItemType::Flour && _sales) {
        _sales->SellFlourToPizzasShop(1);
        _sales->UpdateDisplayCounts();
    }
    // The time is set anew, not added up, so quick sales in a row prolong the effect without
    // piling up. It starts for any kind passed in.
    _effectTimeoutMoney = SALE_EFFECT_SECONDS;
}

void Player::RunEffect(engine::ParticleSystem* effect, float& timeout, float deltaTime) {
    // The timeout runs down even without an effect and may go below zero; only its sign matters.
    timeout -= deltaTime;
    if (!effect) return;
    if (timeout > 0.0f) {
        // Play and Stop are called only when the state changes, so a running effect is not
        // restarted every frame.
        if (!effect->IsEmitting()) effect->Play();
    } else if (effect->IsEmitting()) {
        effect->Stop();
    }
}

void Player::Update() {
    RunEffect(pickEffectMoney.Get(), _effectTimeoutMoney, time().deltaTime);
    RunEffect(mowingEffect.Get(), _effectTimeoutMowing, time().deltaTime);
    // Without a mover there is no facing or animation to update, but the effects above have
    // already run.
    if (!playerMove) return;
    const engine::Vector3 m = playerMove->GetMoveVector();
    const float sqr = m.SqrMagnitude();
    if (sqr > MOVING_SQR_SPEED) {
        // The share of the old facing kept is a power of the elapsed time: after one
        // FACING_KEEP_UNIT it is the base, after two its square. Two short frames therefore turn
        // the baker about as far as one long frame.
        const float keep = std::pow(FACING_KEEP_BASE, time().deltaTime / FACING_KEEP_UNIT);
        const engine::Vector3 facing = engine::Vector3::Slerp(m.Normalized(), transform().Forward(), keep);
        // A facing of almost no length gives no direction to look in, so the rotation is left as
        // it is.
        if (facing.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(facing));
    }
    if (HumanAnimation* model = _activeModel.Get()) {
        // Speeds are compared as squares, which saves the root, so both limits must be squared
        // values too. The run test comes first because a running speed would also pass the walk
        // test.
        if (sqr >= RUN_SQR_SPEED) {
            model->Run();
        } else if (sqr >= MOVING_SQR_SPEED) {
            model->Walk();
        } else {
            model->Idle();
        }
    }
}

}  // namespace GameObjects
