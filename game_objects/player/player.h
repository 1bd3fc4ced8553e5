#pragma once
// The player character: what it carries (the counts in the store and the stack of models on its
// back), its grade (speed, stock limit, model, backpack place), its facing toward the movement, and
// its run/walk/idle animation.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/item_type.h"
#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/item_spawner.h"
#include "game_objects/contract/sales_board.h"
#include "game_objects/player/backpack_layout.h"
#include "game_objects/player/human_animation.h"

namespace engine {
class Collider;
class ParticleSystem;
}
namespace Store {
struct PlayerState;
}

namespace GameObjects {

class PlayerMove;
class FactoryDistribution;

// One model on the baker's back. A model still flying onto the stack holds a place (it counts
// against the limit) but is not yet in the stock: an item counts once its model has landed.
struct BackpackEntry {
    ItemType itemType = ItemType::Wheat;
    engine::Ref<engine::GameObject> model;
    bool landed = false;
};

class Player : public engine::Component {
public:
    static constexpr float RUN_SQR_SPEED = 20.25f;  // |m| >= 4.5
    static constexpr float MOVING_SQR_SPEED = 0.0001f;
    static constexpr float FACING_KEEP_BASE = 0.9f;  // per 0.01 s
    static constexpr float FACING_KEEP_UNIT = 0.01f;

    engine::Ref<PlayerMove> playerMove;
    engine::Ref<HumanAnimation> modelNormal1;
    engine::Ref<HumanAnimation> modelNormal2;
    engine::Ref<HumanAnimation> modelNormal3;
    engine::Ref<engine::GameObject> backpackContainer;
    engine::Vector3 backpackContainerLocalPositionGrade1{};
    engine::Vector3 backpackContainerLocalPositionGrade2{};
    engine::Vector3 backpackContainerLocalPositionGrade3{};
    BackpackLayout backpackLayout{};
    // Both are looping emitters that the baker starts and stops; either may be left unset.
    engine::Ref<engine::ParticleSystem> pickEffectMoney;
    engine::Ref<engine::ParticleSystem> mowingEffect;
    static constexpr float SALE_EFFECT_SECONDS = 0.2f;
    static constexpr float MOWING_EFFECT_SECONDS = 0.2f;
    static constexpr int WHEAT_STALKS_PER_PACKAGE = 4;
    // Nearly still: hand-overs need both the body's speed and the wished speed at or below this.
    static constexpr float STILL_SPEED = 1.0f;

    using Models = std::vector<engine::Ref<engine::GameObject>>;

    // A positive count is a gain, checked against the grade's limit on the total of every kind
    // (models still flying onto the stack included); zero or less gives away that many of the kind.
    // @warning throws std::out_of_range naming "itemType" for a kind that is never carried.
    bool CanAddItem(ItemType itemType, int count) const;
    bool CanAddWheat(int count) const { return CanAddItem(ItemType::Wheat, count); }
    bool CanAddFlour(int count) const { return CanAddItem(ItemType::Flour, count); }
    bool CanAddToppings(int count, int index) const;
    bool CanAddPizzas(int count, int index) const;

    // Gains or gives away `count` items. A gain puts `count` models on the back (`model` first, when
    // given; the rest are made); a give-away takes the kind's newest models off. A change the stock
    // cannot take (past the limit, more than is carried) is refused whole: nullopt, nothing changes.
    // The result holds the models that went on or came off; a taken-off model has no parent.
    // @warning AddItem throws std::out_of_range naming "itemType" for toppings and uncarried kinds.
    std::optional<Models> AddItem(ItemType itemType, int count);
    std::optional<Models> AddWheat(int count, engine::GameObject* model = nullptr);
    std::optional<Models> AddFlour(int count, engine::GameObject* model = nullptr);
    std::optional<Models> AddToppings(int count, engine::GameObject* model, int index);
    std::optional<Models> AddPizzas(int count, engine::GameObject* model, int index);

    // One item handed to the pizza shop: a pizza counts toward the stage's goal in the store, flour
    // toward the first stage's; every sale plays the money effect a little longer.
    void OnSellItemToPizzasShop(ItemType itemType);
    // Keeps the mowing effect playing for `seconds` from now.
    void PlayMowingEffect(float seconds) { _effectTimeoutMowing = seconds; }

    // The carried count of a kind, as the store keeps it; 0 for a kind never carried.
    int CountOf(ItemType itemType) const;
    // Every carried unit of every kind.
    int CarriedTotal() const;
    // Bottom first.
    const std::vector<BackpackEntry>& Backpack() const { return _backpack; }

    void UpdatePlayerGrade(int grade);
    void UpdatePlayerModel();
    HumanAnimation* ActiveModel() const { return _activeModel.Get(); }
    int Grade() const;
    // Stalks mowed toward the next wheat package (0 to 3); not saved.
    int MowedStalks() const { return _wheatCount; }
    bool IsNearlyStill() const;
    // No room for one more item (models still flying onto the stack count): what the MAX sign shows.
    bool BackpackFull() const;
    // Pick-ups turned away for a full backpack since the scene started: each one shakes the MAX sign.
    int RefusedPickUps() const { return _refusedPickUps; }

protected:
    void Start() override;
    void Update() override;
    // Picking up what the character walks into, and handing over while it stands in an area
    // (player_interactions.cpp).
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    int32_t* CountField(ItemType itemType) const;
    int InFlight() const;
    std::optional<Models> ChangeStock(ItemType itemType, int count, engine::GameObject* model);
    engine::GameObject& Spawn(ItemType itemType);
    void PutToBackpack(ItemType itemType, engine::GameObject& itemObject, bool skipMotion);
    engine::Ref<engine::GameObject> PopBackpack(ItemType itemType);
    void AdjustBackpackPositionAt(int index, bool skipMotion);
    void Land(int index);
    void OnLanded(const engine::Ref<engine::GameObject>& model);
    void RebuildBackpack();
    static void RunEffect(engine::ParticleSystem* effect, float& timeout, float deltaTime);
    void MowWheat(engine::GameObject& stalk);
    void PickUpTopping(engine::GameObject& plant);
    void PickUpPizza(engine::GameObject& pizza);
    void RetryPickUp(engine::Collider& item);
    // True when one more item fits; otherwise counts the refusal, which the MAX sign shows.
    bool RoomForPickUp(ItemType itemType);
    // Frees the item's place on the area it lies on and switches its pick-up collider off.
    static void TakeOffDistributionArea(FactoryDistribution& item);
    void HandOverToMill(engine::GameObject& area);
    void HandOverToPizzasFactory(engine::GameObject& area);
    void SellAtPizzasShop(engine::GameObject& counter);
    void ContributeAt(engine::GameObject& area);

    InterfaceRef<ItemSpawner> _spawner;
    InterfaceRef<SalesBoard> _sales;
    Store::PlayerState* _state = nullptr;
    engine::Ref<HumanAnimation> _activeModel;
    std::vector<BackpackEntry> _backpack;
    float _effectTimeoutMoney = 0.0f;
    float _effectTimeoutMowing = 0.0f;
    int _wheatCount = 0;
    int _refusedPickUps = 0;
    engine::SoundId _harvestSound;
    engine::SoundId _pickupSound;
};

}  // namespace GameObjects
