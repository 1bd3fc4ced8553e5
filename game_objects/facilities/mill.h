#pragma once
// The mill turns wheat into flour. Wheat packages handed over hop onto a pile beside it; one unit
// per cool time the newest package goes into the machine, is squashed under the roller and comes
// out as a flour dough that slides onto the lowest free place of the distribution area. Counts live
// in the mill's record; the models on the pile and the places are rebuilt from them at start.
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "game_objects/facilities/facility.h"

namespace GameObjects {

class FactoryController;

class Mill : public Facility {
public:
    Mill();

    static constexpr float INTAKE_JUMP_SECONDS = 0.4f;
    static constexpr float OUTLET_JUMP_SECONDS = 0.45f;
    static constexpr float JUMP_HEIGHT = 1.0f;
    static constexpr float ROLLER_Z_OFFSET = -0.1f;  // from the arm, in world units
    static constexpr float ROLLER_MAX_LOCAL_Z = 0.5f;
    static constexpr int STEP_COUNT = 2;  // the machine's intake, the outlet

    // --- scene-set references ---
    engine::Ref<FactoryController> factoryController;
    engine::Ref<engine::GameObject> sourcesContainer;
    engine::Ref<engine::GameObject> processingContainer;
    std::vector<engine::Ref<engine::GameObject>> steps;
    engine::Ref<engine::Animator> animator;  // bool parameter "IsCook"
    engine::Ref<engine::GameObject> handTransform;
    engine::Ref<engine::GameObject> RoringTransform;  // the roller, which follows the arm

    // The pile place of the c-th package and the local position of flour place p.
    static engine::Vector3 SourcePosition(int c);
    static engine::Vector3 DistributionPosition(int p);

    // --- the contract (the grade rows and the distribution area: Facility) ---
    ItemType SourceItemType() const override { return ItemType::Wheat; }
    void AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    // @warning the mill takes no dough and no toppings: both throw std::logic_error.
    void AddToDough(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    void AddToTopping(engine::GameObject* source, Callback onComplete, bool skipMotion, ItemType itemtype) override;
    void PlayMotionSourcesToDistribution(MotionCallback onComplete) override;
    void Activate() override;

    // Packages on the pile that have landed; the machine takes the newest.
    size_t SourceModelCount() const { return _sources.size(); }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // A flour dough.
    engine::GameObject& InstantiateFinished(ItemSpawner& spawner, engine::Transform& container) override;
    engine::Vector3 PlacePosition(int p) const override { return DistributionPosition(p); }

private:
    std::vector<engine::Ref<engine::GameObject>> _sources;  // newest at the back
    int _receivingSourcesCount = 0;
    bool _isAnimation = false;
};

}  // namespace GameObjects
