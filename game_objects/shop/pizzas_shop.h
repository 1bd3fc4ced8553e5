#pragma once
// The pizza shop's counter: while the baker is in its area the shop takes one carried item at a
// time (pizzas first, lowest kind first, then wheat, then flour, then the stage's toppings), throws
// it up into the shop and reports the sale. Each pizza sold brings one customer; wheat and flour
// are paid for but bring nobody; toppings are taken for nothing.
#include "core/item_type.h"
#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/player_stay.h"
#include "game_objects/contract/stage_map.h"

namespace GameObjects {

class BakerView;
class Player;
class PizzasShopCustomers;

class PizzasShop : public engine::Component, public PlayerStayTarget {
public:
    static constexpr float RECEIVE_COOL_TIME = 0.05f;
    // The throw: from in front of the counter up above the shop, then a short drop into it.
    static constexpr engine::Vector3 THROW_START_OFFSET{0.0f, 1.5f, 1.0f};
    static constexpr engine::Vector3 THROW_TOP_OFFSET{0.0f, 4.8f + 3.0f, 2.5f};
    static constexpr float THROW_TOP_SPREAD = 0.1f;
    static constexpr float THROW_DROP_HEIGHT = 4.8f;
    static constexpr float THROW_START_SECONDS = 0.15f;
    static constexpr float THROW_RISE_SECONDS = 0.4f;
    static constexpr float THROW_DROP_SECONDS = 0.4f;
    static constexpr float THROWN_SCALE = 0.8f;

    // --- scene-set ---
    engine::Ref<PizzasShopCustomers> pizzasShopCustomers;
    // What the throw is measured from; the counter area itself when unset.
    engine::Ref<engine::GameObject> receivePoint;

    // Called by the player at every physics step in the counter area, moving or not. Takes at most
    // one item, and nothing until RECEIVE_COOL_TIME has passed since the last call that could.
    void OnPlayerStay() override;

protected:
    void Start() override;
    void Update() override;

private:
    bool SellPizza(Player& player);
    bool SellWheatOrFlour(Player& player);
    bool TakeTopping(Player& player);
    void PlayReceiveItemMotion(engine::GameObject* itemModel);
    // The buyer and the line stay in sight while the baker sells: a building between them and
    // the camera fades as one between the camera and the baker does.
    void KeepCustomersInSight();

    InterfaceRef<StageMap> _stage;
    engine::Ref<Player> _player;
    engine::Ref<BakerView> _view;
    float _receiveTimeout = 0.0f;
    engine::SoundId _saleSound;
};

}  // namespace GameObjects
