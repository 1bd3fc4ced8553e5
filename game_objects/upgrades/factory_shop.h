#pragma once
// The game's upgrade menu as a contributable. For the stage it lays out an ordered list of steps
// (build the mill and the stage's pizza factories, raise maximum grades, upgrade the player, add
// the helpers), each with the wheat and flour it costs; its grade is the number of steps bought.
// Steps that are already true are passed over without being bought.
#include <vector>

#include "core/item_type.h"
#include "core/master_data.h"
#include "engine/math/vector.h"
#include "game_objects/contract/base_contributable.h"
#include "game_objects/contract/camera_focus.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/item_spawner.h"
#include "game_objects/contract/stage_map.h"

namespace Store {
struct FactoryShopState;
}

namespace GameObjects {

class Player;
class WorkerController;

// One step of the shop: what buying it does, its number (the new maximum grade for the
// maximum-grade steps, the factory index for a factory, unused otherwise) and its cost.
struct FactoryShopStep {
    GradeUpTarget target = GradeUpTarget::None;
    int targetGrade = 0;
    std::vector<MasterData::ItemCount> requiredItems;

    bool operator==(const FactoryShopStep&) const = default;
};

class FactoryShop : public BaseContributable {
public:
    static constexpr float FOCUS_SECONDS = 2.0f;

    // Entry g is the step that brings the shop to grade g: a starting step, the prior rows of the
    // master data that the stage has reached, one step per pizza definition of the stage, then the
    // other rows. @warning `stageIndex` must be a stage of the loaded master data.
    static std::vector<FactoryShopStep> ConstructGradeUpTargetsTableOfStage(int stageIndex);

    const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const override {
        return _requiredContributions;
    }
    GradeUpTargetList GradeUpTargets() const override;
    // Carries out step `factoryShopNewGrade` with a camera turn to what it builds, then passes over
    // the steps that are already true. @warning throws std::out_of_range naming "target" for a step
    // whose target is outside the enumeration.
    void OnGradeUp(int factoryShopNewGrade) override;
    Store::BaseContributableState* ContributableState() const override;
    const std::vector<FactoryShopStep>& Steps() const { return _gradeUpTargets; }

    // What the helper steps do, one function each: the record says bought and the helper starts
    // work now (the tractor in the active garden, the minecart on its track, the worker from home).
    void ActivateTractor();
    void ActivateMinecart();
    void AddWorker();
    // Where the camera looks and the effect plays for each helper step.
    engine::Vector3 TractorActivationPoint() const;
    engine::Vector3 MinecartActivationPoint() const;
    engine::Vector3 WorkerActivationPoint() const;
    // The scene's worker controller, or null.
    WorkerController* TheWorker() const;

protected:
    void Start() override;

private:
    void AfterStart();
    // Bought steps up to the shop's grade whose effect is not in the store were saved and cut off
    // before the camera turn finished: their effect is carried out now, without camera or effect.
    void CarryOutBoughtSteps();
    void SkipAlreadyAchievedGrades();
    bool AlreadyAchievedGrade(int factoryShopGrade) const;
    // Whether the effect of a step is in the store, regardless of its cost.
    bool StepIsTrue(const FactoryShopStep& step) const;
    // The effect of a step; `withEffects` plays the particle effects.
    void CarryOut(const FactoryShopStep& step, bool withEffects);
    void BuildMill(bool withEffects);
    void RaiseMillMaxGrade(int maxGrade, bool withEffects);
    void BuildPizzasFactory(int factoryIndex, bool withEffects);
    void RaisePizzasFactoriesMaxGrade(int maxGrade, bool withEffects);
    void UpgradePlayer(int grade, bool withEffects);
    void FocusOnFacility(engine::GameObject* facility, const FactoryShopStep& step);
    void FocusOnPoint(engine::Vector3 point, const FactoryShopStep& step);

    Store::FactoryShopState* _state = nullptr;
    std::vector<FactoryShopStep> _gradeUpTargets;
    std::vector<std::vector<MasterData::ItemCount>> _requiredContributions;
    InterfaceRef<StageMap> _stage;
    InterfaceRef<ItemSpawner> _spawner;
    InterfaceRef<CameraFocus> _focus;
    engine::Ref<Player> _player;
};

}  // namespace GameObjects
