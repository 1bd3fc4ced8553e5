#pragma once
// A pizza factory turns one flour dough and the toppings of its slots into one pizza of its kind.
// Flour and toppings handed over hop onto separate piles; one unit per cool time the dough and its
// toppings jump onto the work table, the toppings show on the dough, a pad carries it into the
// oven and the baked pizza slides onto the lowest free place of the distribution area.
//
// The game controller sets FactoryIndex (its position in the controller's list, which selects its
// record) for every factory, and the pizza kind, the slots and UsedInStage for the stage's own. A
// factory the stage does not use restores nothing and makes nothing: the controller hides it.
#include <array>
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "game_objects/facilities/facility.h"

namespace GameObjects {

class FactoryController;

class PizzasFactory : public Facility {
public:
    PizzasFactory();

    static constexpr int TOPPING_SLOT_COUNT = 3;
    static constexpr int STEP_COUNT = 4;  // work table, oven intake, oven, outlet
    static constexpr float JUMP_SECONDS = 0.4f;
    static constexpr float TO_INTAKE_SECONDS = 0.4f;
    static constexpr float INTO_OVEN_SECONDS = 0.6f;
    static constexpr float TO_OUTLET_SECONDS = 0.4f;
    static constexpr float REST_SECONDS = 0.4f;
    static constexpr float OVEN_SHARE = 0.45f;  // of the time left over from the fixed parts
    static constexpr float JUMP_HEIGHT = 1.0f;
    static constexpr float PAD_X_OFFSET = -1.25f;  // from the arm, in world units
    static constexpr float PAD_MAX_LOCAL_X = -0.5f;
    static constexpr float PAD_MAX_LOCAL_Z = 0.7f;

    // --- scene-set references ---
    engine::Ref<FactoryController> factoryController;
    engine::Ref<engine::GameObject> sourcesContainer;  // flour received under another kind
    // [0] the dough pile, [1]..[3] the piles of topping slots 0..2
    std::vector<engine::Ref<engine::GameObject>> sourcesContainers;
    engine::Ref<engine::GameObject> processingContainer;
    std::vector<engine::Ref<engine::GameObject>> steps;
    engine::Ref<engine::Animator> animator;  // bool parameters "IsTopping" and "IsBake"
    engine::Ref<engine::GameObject> handTransform;
    engine::Ref<engine::GameObject> padTransform;

    // --- set by the game controller before the factories start ---
    int FactoryIndex = 0;
    int PizzaIndex = 0;
    std::vector<ItemType> ToppingTypeList;  // empty: three empty slots, a plain pizza
    bool UsedInStage = false;
    // Set at start: the slots holding a real topping.
    int ToppingsCount = 0;

    static engine::Vector3 SourcePosition(int c);
    static engine::Vector3 PilePosition(int c);  // the dough pile and each topping pile
    static engine::Vector3 DistributionPosition(int p);

    // --- the contract (the grade rows and the distribution area: Facility) ---
    // Read only by a single-row balloon; a pizza factory shows its counts on its rows.
    ItemType SourceItemType() const override { return ItemType::Topping0; }
    void AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    void AddToDough(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    void AddToTopping(engine::GameObject* source, Callback onComplete, bool skipMotion, ItemType itemtype) override;
    void PlayMotionSourcesToDistribution(MotionCallback onComplete) override;
    // Builds the factory with the highest maximum grade any factory has been granted, so a factory
    // built late inherits what the shop already gave.
    void Activate() override;

    // Landed models: doughs, and the toppings of slot k.
    size_t DoughModelCount() const { return _sources.size(); }
    size_t ToppingModelCount(int slot) const;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // A pizza of this factory's kind.
    engine::GameObject& InstantiateFinished(ItemSpawner& spawner, engine::Transform& container) override;
    engine::Vector3 PlacePosition(int p) const override { return DistributionPosition(p); }

private:
    using Pile = std::vector<engine::Ref<engine::GameObject>>;  // newest at the back

    // The slot (0..2) of a topping kind, or -1.
    int SlotOf(ItemType itemType) const;
    // Parents `model` to `container` and hops it onto `position`, then pushes it on `pile`.
    void Receive(engine::GameObject& model, engine::Transform& container, engine::Vector3 position, Pile& pile,
                 Callback onComplete, bool skipMotion);
    engine::Transform& PileContainer(size_t index);

    Pile _sources;
    std::array<Pile, TOPPING_SLOT_COUNT> _toppingSources;
    int _receivingSourcesCount = 0;
    bool _isAnimation = false;
};

}  // namespace GameObjects
