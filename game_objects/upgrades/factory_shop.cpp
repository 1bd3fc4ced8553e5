/*
 * Runs the shop's upgrades as a list of steps in which grade g stands for entry g. Start builds
 * the list for the current stage; AfterStart then builds the free factories, finishes bought steps
 * the store does not show as done and passes over steps that hold already. A bought step enters
 * through OnGradeUp, which for facilities and helpers turns the camera first and leaves the change
 * to CarryOut. StepIsTrue reads the store, not the scene, and decides both what is finished at the
 * start and what is passed over.
 */
#include "game_objects/upgrades/factory_shop.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/scene_names.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/helpers/minecart_controller.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/player/player.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {
// The garden the stage's tractor works: the controller's active one.
Garden* ActiveGardenOf(const StageMap* stage) {
    engine::GameObject* active = stage ? stage->ActiveGarden() : nullptr;
    return active ? active->GetComponent<Garden>() : nullptr;
}
}  // namespace

namespace {

Store::PermanentStore& TheStore() {
    return Store::PermanentStore::Instance();
}

[[noreturn]] void ThrowUnknownTarget(GradeUpTarget target) {
    throw std::out_of_range(fmt::format("target: {} is not a grade-up target", static_cast<int>(target)));
}

bool IsKnownTarget(GradeUpTarget target) {
    const int value = static_cast<int>(target);
    // Rests on None and AddWorker being the first and last targets; one added outside them would
    // be refused here.
    return value >= static_cast<int>(GradeUpTarget::None) && value <= static_cast<int>(GradeUpTarget::AddWorker);
}

Store::PizzasFactoryState* FactoryRecord(int factoryIndex) {
    auto& records = TheStore().pizzasFactories;
    // Null for an index without a record, which the callers take as not built.
    if (factoryIndex < 0 || factoryIndex >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(factoryIndex)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] the step table

std::vector<FactoryShopStep> FactoryShop::ConstructGradeUpTargetsTableOfStage(int stageIndex) {
    // Entry 0 is the state before any purchase, which makes grade 1 the first step proper.
    std::vector<FactoryShopStep> steps{{GradeUpTarget::None, 0, {}}};
    const auto& rows = MasterData::FactoryShopGradeUpTargets();
    auto addRows = [&](bool prior) {
        for (const auto& row : rows) {
            // minStageIndex is a lower bound: a row with 1 is in from stage 1 upward. The two
            // passes put prior rows first, then the factories, then the rest. With 2 prior rows, 3
            // factories and 4 others there are 10 entries, and the factories take grades 3 to 5.
            if (row.minStageIndex <= stageIndex && row.isPrior == prior) {
                steps.push_back({row.target, row.targetGrade, row.requiredItems});
            }
        }
    };
    addRows(true);
    const auto& stages = MasterData::PizzasOfStage();
    if (stageIndex >= 0 && stageIndex < static_cast<int>(stages.size())) {
        const auto& definitions = stages[static_cast<size_t>(stageIndex)];
        for (size_t i = 0; i < definitions.size(); ++i) {
            FactoryShopStep step{GradeUpTarget::BuildPizzasFactory, static_cast<int>(i), {}};
            // An amount of 0 adds no item, so a factory asking for neither wheat nor flour ends up
            // with an empty list, and an empty list is what marks a step as free.
            if (definitions[i].requiredWheat > 0)
                step.requiredItems.emplace_back(ItemType::Wheat, definitions[i].requiredWheat);
            if (definitions[i].requiredFlour > 0)
                step.requiredItems.emplace_back(ItemType::Flour, definitions[i].requiredFlour);
            steps.push_back(std::move(step));
        }
    }
    addRows(false);
    return steps;
}

GradeUpTargetList FactoryShop::GradeUpTargets() const {
    GradeUpTargetList targets;
    targets.reserve(_gradeUpTargets.size());
    // Kept in step order, since ContributionArea looks its entry up by grade.
    for (const auto& step : _gradeUpTargets) targets.emplace_back(step.target, step.targetGrade);
    return targets;
}

Store::BaseContributableState* FactoryShop::ContributableState() const {
    // Null until Start has run; ContributionArea therefore puts its first display update off until
    // after the starts.
    return _state;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start

void FactoryShop::Start() {
    _state = &TheStore().factoryShop;
    _stage = InterfaceRef<StageMap>::OnController(scene());
    _spawner = InterfaceRef<ItemSpawner>::OnController(scene());
    _focus = InterfaceRef<CameraFocus>::OnController(scene());
    if (engine::GameObject* player = scene().FindWithTag(Tags::PLAYER)) _player = player->GetComponent<Player>();
    _gradeUpTargets = ConstructGradeUpTargetsTableOfStage(TheStore().stageIndex);
    _requiredContributions.clear();
    for (const auto& step : _gradeUpTargets) _requiredContributions.push_back(step.requiredItems);
    // Entry 0 is not bought, so 10 entries give a maximum grade of 9. It is set anew at each start
    // because the list depends on the stage.
    _state->maxGrade = static_cast<int32_t>(_gradeUpTargets.size()) - 1;
    // After every other start: building a pizza factory needs the factory's own record, which it
    // takes at its start.
    Invoke("AfterStart", 0.0f, [this] { AfterStart(); });
}

void FactoryShop::AfterStart() {
    // The grade passes over a free factory without a purchase, so it is built here, without
    // effects. The record check keeps a factory that is already active from being activated again.
    for (const auto& step : _gradeUpTargets) {
        if (step.target != GradeUpTarget::BuildPizzasFactory || !step.requiredItems.empty()) continue;
        const Store::PizzasFactoryState* record = FactoryRecord(step.targetGrade);
        if (record && !record->isActive) BuildPizzasFactory(step.targetGrade, false);
    }
    CarryOutBoughtSteps();
    SkipAlreadyAchievedGrades();
}

// The grade rises before the camera's callback makes the change, so a run that stops in between
// leaves a step paid but not done; the next start makes up for it here.
void FactoryShop::CarryOutBoughtSteps() {
    // A saved grade beyond the list is cut to the last entry: grade 9 with 7 entries ends at 6.
    const int bought = std::min(Grade(), static_cast<int>(_gradeUpTargets.size()) - 1);
    for (int grade = 1; grade <= bought; ++grade) {
        const FactoryShopStep& step = _gradeUpTargets[static_cast<size_t>(grade)];
        // A free step is passed over, never bought: there is nothing of it to finish.
        if (step.requiredItems.empty() || !IsKnownTarget(step.target)) continue;
        if (!StepIsTrue(step)) CarryOut(step, false);
    }
}

void FactoryShop::SkipAlreadyAchievedGrades() {
    // Stops at the first step that still has to be paid. At grade 2, with step 3 already true,
    // step 4 free and step 5 open, the grade ends at 4 and the contribution area asks for step 5.
    // The skipped steps get no OnGradeUp.
    while (Grade() + 1 < static_cast<int>(_gradeUpTargets.size()) && AlreadyAchievedGrade(Grade() + 1)) {
        SetGrade(Grade() + 1);
    }
}

bool FactoryShop::AlreadyAchievedGrade(int factoryShopGrade) const {
    if (factoryShopGrade < 0 || factoryShopGrade >= static_cast<int>(_gradeUpTargets.size())) return false;
    const FactoryShopStep& step = _gradeUpTargets[static_cast<size_t>(factoryShopGrade)];
    if (step.requiredItems.empty()) return true;
    // StepIsTrue calls these two true because they change nothing; without this line a priced one
    // would be passed over unpaid.
    if (step.target == GradeUpTarget::None || step.target == GradeUpTarget::SelfGrade) return false;
    return StepIsTrue(step);
}

bool FactoryShop::StepIsTrue(const FactoryShopStep& step) const {
    const Store::PermanentStore& store = TheStore();
    switch (step.target) {
        case GradeUpTarget::None:
        case GradeUpTarget::SelfGrade:
            return true;  // nothing to carry out
        case GradeUpTarget::BuildMill:
            return store.mill.isActive;
        case GradeUpTarget::MillMaxGrade:
            return store.mill.maxGrade >= step.targetGrade;
        case GradeUpTarget::BuildPizzasFactory: {
            const Store::PizzasFactoryState* record = FactoryRecord(step.targetGrade);
            return record && record->isActive;
        }
        case GradeUpTarget::PizzasFactoryMaxGrade: {
            // The first factory speaks for all, since RaisePizzasFactoriesMaxGrade raises the
            // records together.
            const Store::PizzasFactoryState* record = FactoryRecord(0);
            return record && record->maxGrade >= step.targetGrade;
        }
        case GradeUpTarget::PlayerGrade2:
            // Player grades count from 0: PlayerGrade2 is stored as 1 and PlayerGrade3 as 2, the
            // values CarryOut passes on. A higher grade also satisfies the lower step.
            return store.player.grade > 0;
        case GradeUpTarget::PlayerGrade3:
            return store.player.grade > 1;
        case GradeUpTarget::AddTractor:
            return store.tractor.isActive;
        case GradeUpTarget::AddMinecart:
            return store.minecart.isActive;
        case GradeUpTarget::AddWorker:
            return !store.workers.empty() && store.workers.front().isActive;
    }
    ThrowUnknownTarget(step.target);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] buying a step

void FactoryShop::OnGradeUp(int factoryShopNewGrade) {
    if (factoryShopNewGrade < 0 || factoryShopNewGrade >= static_cast<int>(_gradeUpTargets.size())) {
        engine::log::Error("factory shop: grade {} has no step ({} steps)", factoryShopNewGrade,
                           _gradeUpTargets.size());
        return;
    }
    const FactoryShopStep& step = _gradeUpTargets[static_cast<size_t>(factoryShopNewGrade)];
    if (!IsKnownTarget(step.target)) ThrowUnknownTarget(step.target);
    const StageMap* stage = _stage.Get();
    switch (step.target) {
        case GradeUpTarget::None:
        case GradeUpTarget::SelfGrade:
            break;
        case GradeUpTarget::BuildMill:
        case GradeUpTarget::MillMaxGrade:
            FocusOnFacility(stage ? stage->Mill() : nullptr, step);
            break;
        case GradeUpTarget::BuildPizzasFactory: {
            BaseFactory* factory = stage ? stage->PizzasFactoryAt(step.targetGrade) : nullptr;
            FocusOnFacility(factory ? &factory->gameObject() : nullptr, step);
            break;
        }
        case GradeUpTarget::PizzasFactoryMaxGrade: {
            BaseFactory* first = stage ? stage->PizzasFactoryAt(0) : nullptr;
            FocusOnFacility(first ? &first->gameObject() : nullptr, step);
            break;
        }
        case GradeUpTarget::PlayerGrade2:
        case GradeUpTarget::PlayerGrade3:
            // No camera turn for the player's own upgrade, in line with the short pause
            // ContributionArea gives these two targets.
            CarryOut(step, true);
            break;
        case GradeUpTarget::AddTractor:
            FocusOnPoint(TractorActivationPoint(), step);
            break;
        case GradeUpTarget::AddMinecart:
            FocusOnPoint(MinecartActivationPoint(), step);
            break;
        case GradeUpTarget::AddWorker:
            FocusOnPoint(WorkerActivationPoint(), step);
            break;
    }
    // The step just bought may still wait for its camera callback; that does not matter, since the
    // check begins at the grade after it.
    SkipAlreadyAchievedGrades();
}

void FactoryShop::FocusOnFacility(engine::GameObject* facility, const FactoryShopStep& step) {
    CameraFocus* focus = _focus.Get();
    if (!focus || !facility) {
        // Carried out at once rather than lost: the grade is already raised and saved.
        engine::log::Error("factory shop: nothing to turn the camera to for {}", ToString(step.target));
        CarryOut(step, true);
        return;
    }
    // The callback may run after this call has returned, so it holds its own copy of the step and
    // a reference that tells whether the shop still exists. If the shop is gone by then nothing is
    // done, and CarryOutBoughtSteps can finish the step at a later start.
    focus->TemporarilyFocusTo(facility->transform(), FOCUS_SECONDS, [self = engine::Ref<FactoryShop>(this), step] {
        if (self) self->CarryOut(step, true);
    });
}

void FactoryShop::FocusOnPoint(engine::Vector3 point, const FactoryShopStep& step) {
    CameraFocus* focus = _focus.Get();
    // The activation points fall back to the shop's own position, so a point is at hand in any
    // case and just a missing camera focus needs handling.
    if (!focus) {
        CarryOut(step, true);
        return;
    }
    focus->TemporarilyFocusTo(point, FOCUS_SECONDS, [self = engine::Ref<FactoryShop>(this), step] {
        if (self) self->CarryOut(step, true);
    });
}

// Used with effects for a fresh purchase and without them when the start catches up. The tractor,
// minecart and worker helpers take no effects flag, so their effect is played here after the
// change.
void FactoryShop::CarryOut(const FactoryShopStep& step, bool withEffects) {
    ItemSpawner* spawner = _spawner.Get();
    switch (step.target) {
        case GradeUpTarget::None:
        case GradeUpTarget::SelfGrade:
            return;
        case GradeUpTarget::BuildMill:
            BuildMill(withEffects);
            return;
        case GradeUpTarget::MillMaxGrade:
            RaiseMillMaxGrade(step.targetGrade, withEffects);
            return;
        case GradeUpTarget::BuildPizzasFactory:
            BuildPizzasFactory(step.targetGrade, withEffects);
            return;
        case GradeUpTarget::PizzasFactoryMaxGrade:
            RaisePizzasFactoriesMaxGrade(step.targetGrade, withEffects);
            return;
        case GradeUpTarget::PlayerGrade2:
            UpgradePlayer(1, withEffects);
            return;
        case GradeUpTarget::PlayerGrade3:
            UpgradePlayer(2, withEffects);
            return;
        case GradeUpTarget::AddTractor:
            ActivateTractor();
            if (withEffects && spawner) spawner->PlayActivatedEffectAt(TractorActivationPoint());
            return;
        case GradeUpTarget::AddMinecart:
            ActivateMinecart();
            if (withEffects && spawner) spawner->PlayActivatedEffectAt(MinecartActivationPoint());
            return;
        case GradeUpTarget::AddWorker:
            AddWorker();
            if (withEffects && spawner) spawner->PlayActivatedEffectAt(WorkerActivationPoint());
            return;
    }
    ThrowUnknownTarget(step.target);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] what the steps do

void FactoryShop::BuildMill(bool withEffects) {
    BaseFactory* mill = _stage ? _stage->MillFactory() : nullptr;
    if (!mill) {
        engine::log::Error("factory shop: the scene has no mill to build");
        return;
    }
    mill->Activate();
    if (withEffects && _spawner) _spawner->PlayActivatedEffectAt(mill->transform().Position());
}

void FactoryShop::RaiseMillMaxGrade(int maxGrade, bool withEffects) {
    Store::MillState& record = TheStore().mill;
    // The maximum is raised in the record and not lowered: a record at 3 stays at 3 when 2 is
    // asked for. A mill absent from the scene costs the effect, not the raise.
    record.maxGrade = std::max(record.maxGrade, maxGrade);
    engine::GameObject* mill = _stage ? _stage->Mill() : nullptr;
    if (withEffects && _spawner && mill) _spawner->PlayGradeUpEffectAt(mill->transform().Position());
}

void FactoryShop::BuildPizzasFactory(int factoryIndex, bool withEffects) {
    BaseFactory* factory = _stage ? _stage->PizzasFactoryAt(factoryIndex) : nullptr;
    if (!factory) {
        engine::log::Error("factory shop: the scene has no pizza factory {} to build", factoryIndex);
        return;
    }
    factory->Activate();
    if (withEffects && _spawner) _spawner->PlayActivatedEffectAt(factory->transform().Position());
}

void FactoryShop::RaisePizzasFactoriesMaxGrade(int maxGrade, bool withEffects) {
    auto& records = TheStore().pizzasFactories;
    for (size_t i = 0; i < records.size(); ++i) {
        // Never lowered: a factory built later takes over the highest maximum of them all.
        records[i].maxGrade = std::max(records[i].maxGrade, maxGrade);
        // Comes after the raise, so a factory not yet built gets the new maximum and misses just
        // the effect.
        if (!withEffects || !_stage || !_spawner || !records[i].isActive) continue;
        if (const BaseFactory* factory = _stage->PizzasFactoryAt(static_cast<int>(i))) {
            _spawner->PlayGradeUpEffectAt(factory->transform().Position());
        }
    }
}

void FactoryShop::UpgradePlayer(int grade, bool withEffects) {
    Player* player = _player.Get();
    if (!player) {
        engine::log::Error("factory shop: the scene has no player to upgrade");
        Store::PlayerState& record = TheStore().player;
        record.grade = std::max(record.grade, grade);
        return;
    }
    // The larger grade wins: a player at 2 asked to go to 1 stays at 2.
    player->UpdatePlayerGrade(std::max(player->Grade(), grade));
    if (withEffects && _spawner) _spawner->PlayGradeUpEffectAt(player->transform().Position());
}

void FactoryShop::ActivateTractor() {
    // The active garden may already hold the tractor (restored from the save): the step is then
    // only recorded, never a second tractor.
    Garden* garden = ActiveGardenOf(_stage.Get());
    if (garden && !garden->TractorObject()) {
        garden->ActivateTractor();
    } else if (!garden) {
        engine::log::Error("factory shop: no active wheat garden for the tractor");
    }
    // Set with or without a garden: StepIsTrue reads this flag, so the step counts as done from
    // here on and is not carried out again at the next start.
    TheStore().tractor.isActive = true;
}

void FactoryShop::ActivateMinecart() {
    engine::GameObject* controller = _stage ? _stage->MinecartController() : nullptr;
    if (auto* minecart = controller ? controller->GetComponent<MinecartController>() : nullptr) {
        minecart->Activate();
    } else {
        engine::log::Error("factory shop: the scene has no minecart controller");
    }
    TheStore().minecart.isActive = true;
}

void FactoryShop::AddWorker() {
    WorkerController* worker = TheWorker();
    if (!worker) {
        engine::log::Error("factory shop: the scene has no worker to add");
        return;
    }
    // A worker already shown (a step carried out twice) stays the one worker there is.
    if (!worker->IsShown()) worker->AddWorker();
}

WorkerController* FactoryShop::TheWorker() const {
    // Null when the stage, the controller object or its component is missing; AddWorker and
    // WorkerActivationPoint both handle that.
    engine::GameObject* controller = _stage ? _stage->WorkerController() : nullptr;
    return controller ? controller->GetComponent<WorkerController>() : nullptr;
}

engine::Vector3 FactoryShop::TractorActivationPoint() const {
    if (const Garden* garden = ActiveGardenOf(_stage.Get())) return garden->GetTractorActivationPoint();
    return transform().Position();
}

engine::Vector3 FactoryShop::MinecartActivationPoint() const {
    // The camera and the effect go to the cart where it waits on its track.
    const engine::GameObject* controller = _stage ? _stage->MinecartController() : nullptr;
    const auto* minecart = controller ? controller->GetComponent<MinecartController>() : nullptr;
    // Falls back in two steps: without a cart the controller's position serves, and without a
    // controller the shop's own.
    if (!minecart || !minecart->minecart) return controller ? controller->transform().Position() : transform().Position();
    return minecart->minecart->transform().Position();
}

engine::Vector3 FactoryShop::WorkerActivationPoint() const {
    const WorkerController* worker = TheWorker();
    // The same fallback as for the tractor, so FocusOnPoint gets a place even without a worker.
    return worker ? worker->GetActivationPoint() : transform().Position();
}

}  // namespace GameObjects
