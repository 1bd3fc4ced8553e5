/*
 * Runs the worker as a loop of decide, walk and act, with the goal held in `_destinationIsMill`
 * and `_destinationFactoryIndex`, both of which change only in `Decide`. `Update` watches the
 * agent: on arrival it takes flour at the mill or hands it over at a factory, and in between it
 * asks `FindPreferred` for a goal, paced by a timer. Three things must stay in step:
 * `_carryingCount`, the models under the flour container, and the doughs in the saved record.
 * `Start` must run first, since it finds the stage, the spawner and the store and rebuilds the
 * carried load.
 */
#include "game_objects/helpers/worker_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/master_data.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/player/human_animation.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {

// Switches off only the renderers and leaves the objects as they are, because the markers'
// transforms are still read as destinations by `SpotOf`.
void HideRenderers(const engine::Ref<engine::GameObject>& root) {
    engine::GameObject* object = root.Get();
    if (!object) return;
    std::vector<engine::MeshRenderer*> renderers;
    object->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) renderer->SetEnabled(false);
}

// Drops the height, so that walking up or down a slope neither counts as speed nor tilts the body.
engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

const char* WorkerController::ActivityName(Activity activity) {
    switch (activity) {
        case Activity::Hidden:
            return "hidden";
        case Activity::Idle:
            return "idle";
        case Activity::Fetching:
            return "fetching";
        case Activity::Delivering:
            return "delivering";
    }
    throw std::out_of_range("activity");
}

// Entry 0 is the one worker. The result is null before `Start` has set the store and when the list
// is empty, so each caller checks it; it is looked up anew each time and no pointer into the
// vector is kept.
Store::WorkerState* WorkerController::Record() const {
    if (!_store || _store->workers.empty()) return nullptr;
    return &_store->workers[0];
}

bool WorkerController::IsShown() const {
    const engine::NavMeshAgent* agent = workerAgent.Get();
    return agent && agent->gameObject().ActiveSelf();
}

// The order matters: an unbought worker has the same destination fields as an idle one, so being
// hidden is tested first. The mill and a factory index cannot both be set, because every
// `Preferred` for the mill carries index -1.
WorkerController::Activity WorkerController::CurrentActivity() const {
    if (!IsShown()) return Activity::Hidden;
    if (_destinationIsMill) return Activity::Fetching;
    if (_destinationFactoryIndex >= 0) return Activity::Delivering;
    return Activity::Idle;
}

engine::Vector3 WorkerController::GetActivationPoint() const {
    const engine::NavMeshAgent* agent = workerAgent.Get();
    return agent ? agent->transform().Position() : transform().Position();
}

void WorkerController::Start() {
    _stage = InterfaceRef<StageMap>::OnController(scene());
    _spawner = InterfaceRef<ItemSpawner>::OnController(scene());
    _sales = InterfaceRef<SalesBoard>::OnController(scene());
    _store = &Store::PermanentStore::Instance();
    // Room for every factory up front, so that filling the list in `FindPreferred` need not grow
    // it.
    if (const StageMap* stage = _stage.Get()) _candidates.reserve(static_cast<size_t>(stage->PizzasFactoryCount()));
    HideRenderers(navMeshGeometriesRoot);
    HideRenderers(navMeshObstaclesRoot);
    HideRenderers(destinationWhenIdle);
    HideRenderers(millDestination);
    for (const auto& spot : pizzasFactoryDestinations) HideRenderers(spot);

    engine::NavMeshAgent* agent = workerAgent.Get();
    assert(agent && "the worker needs its agent");
    if (!agent) return;
    const std::vector<float>& speeds = MasterData::PlayerSpeedOfGrade();
    if (!speeds.empty()) agent->speed = speeds[0];
    // Must follow the speed setting, as it is derived from it: a speed of 2 gives an acceleration
    // of 3, so full speed takes about 0.67 s at any speed.
    agent->acceleration = agent->speed * ACCELERATION_PER_SPEED;
    // The controller turns the body itself, easing toward the velocity.
    agent->angularSpeed = 0.0f;

    Store::WorkerState* record = Record();
    const bool bought = record && record->isActive;
    agent->gameObject().SetActive(bought);
    if (!record) return;
    // Carried flour is kept in the record's doughs, so flour taken from the mill is not lost when
    // the game stops while the worker walks with it; its models are rebuilt from that count.
    const int carried = bought ? std::clamp(record->stock.doughs, 0, MAX_CARRYING_COUNT) : 0;
    // Clears the whole stock once the count has been read. The doughs are written back after the
    // loop from the models really made, so without a spawner or container the record and
    // `_carryingCount` both stay at 0.
    record->stock = Store::Stock{};
    ItemSpawner* spawner = _spawner.Get();
    engine::GameObject* container = workerFlourContainer.Get();
    if (!spawner || !container) return;
    for (int n = 0; n < carried; ++n) {
        engine::GameObject& flour = spawner->InstantiateFlour(&container->transform(), false);
        engine::Transform& t = flour.transform();
        // The same slots that `TryPickUpFlour` moves flour to, but set at once: heights 1.0, 1.205
        // and 1.41 for n = 0, 1, 2.
        t.SetLocalPosition({0.0f, static_cast<float>(n) * FLOUR_STEP_HEIGHT + FLOUR_BASE_HEIGHT, FLOUR_DEPTH});
        t.SetLocalRotation(engine::Quaternion::Identity());
        t.SetLocalScale(engine::Vector3::One() * FLOUR_SCALE);
        ++_carryingCount;
    }
    record->stock.doughs = _carryingCount;
}

void WorkerController::AddWorker() {
    engine::NavMeshAgent* agent = workerAgent.Get();
    assert(agent && "the worker needs its agent");
    if (!agent) return;
    // The agent's active flag marks a worker already bought. This and the record check come before
    // any change, so a failed purchase leaves the worker hidden and the record untouched.
    if (agent->gameObject().ActiveSelf()) throw std::logic_error("複数人の従業員は未実装です");
    Store::WorkerState* record = Record();
    if (!record) {
        engine::log::Error("The store has no worker record; the worker cannot be added");
        return;
    }
    agent->gameObject().SetActive(true);
    record->isActive = true;
}

void WorkerController::Update() {
    engine::NavMeshAgent* agent = workerAgent.Get();
    if (!agent || !agent->gameObject().ActiveInHierarchy()) return;
    const float dt = time().deltaTime;
    // Both timers simply run on below zero; zero or less means the action is allowed. They stand
    // still while the worker is hidden.
    _timeToWaitDeterminingDestination -= dt;
    _timeToWaitPickingUpFlour -= dt;

    const engine::Vector3 velocity = Flat(agent->velocity());
    // Compares squares to spare a root: 0.0001 stands for a speed of 0.01 units per second.
    const bool moving = velocity.SqrMagnitude() > MOVING_SQR_SPEED;
    if (moving) Face(velocity, dt);

    // Without a path (at the first frame, or when the mesh could not carry one) the worker stands
    // where it is and only decides again: a remaining distance of 0 then says nothing of arrival,
    // and taking flour from the mill or handing it over from afar would be wrong.
    const bool arrived = agent->hasPath() && !agent->pathPending() && agent->remainingDistance() < ARRIVED_DISTANCE;
    if (!agent->hasPath()) {
        DecideIfAllowed();
    } else if (arrived) {
        if (_destinationIsMill) {
            if (_timeToWaitPickingUpFlour <= 0.0f) {
                // Each dough taken holds off the next decision for 0.2 s, while tries come every
                // 0.05 s, so the worker stays to load more. Once it is full or the mill has
                // nothing laid out, the tries fail, the wait runs out and it decides where to go.
                if (TryPickUpFlour()) _timeToWaitDeterminingDestination = DETERMINING_DESTINATION_INTERVAL;
                _timeToWaitPickingUpFlour = PICKING_UP_INTERVAL;
            }
            DecideIfAllowed();
        } else if (_destinationFactoryIndex < 0) {
            // Turns toward -z only after coming to rest, so that this does not fight the turn
            // toward the velocity above.
            if (!moving) Face({0.0f, 0.0f, -1.0f}, dt);
            // While waiting at the idle spot this is what notices a new need.
            DecideIfAllowed();
        } else if (TryHandOverFlour(_destinationFactoryIndex)) {
            // A successful hand-over keeps the worker here for another 0.2 s to give the next
            // dough. A refusal leads to a decision instead, which keeps this factory if it is
            // still the preferred one.
            _timeToWaitDeterminingDestination = DETERMINING_DESTINATION_INTERVAL;
        } else {
            DecideIfAllowed();
        }
    }

    // A factory that filled up (or stopped needing flour) while the worker walked there.
    if (!agent->pathPending() && _timeToWaitDeterminingDestination <= 0.0f && _destinationFactoryIndex >= 0) {
        const PizzasFactory* factory = DeliverableFactory(_destinationFactoryIndex);
        if (!factory || !HasRoomForFlour(*factory)) DecideIfAllowed();
    }

    // Follows the real velocity and not the goal, so a worker that has a destination but stands
    // still is shown idle.
    if (HumanAnimation* model = humanAnimation.Get()) {
        if (moving) {
            model->Walk();
        } else {
            model->Idle();
        }
    }
}

void WorkerController::Face(engine::Vector3 direction, float dt) {
    engine::NavMeshAgent* agent = workerAgent.Get();
    if (!agent || direction.SqrMagnitude() < 1e-8f) return;
    engine::Transform& body = agent->transform();
    // The share of the old facing that survives this frame, as a power of the elapsed time, so the
    // turn does not depend on the frame rate: one frame of 0.02 s keeps 0.9^2 = 0.81, the same as
    // two of 0.01 s. The slerp starts at the wanted direction, hence a larger share means a slower
    // turn.
    const float keep = std::pow(FACING_KEEP_BASE, dt / FACING_KEEP_UNIT);
    const engine::Vector3 facing = engine::Vector3::Slerp(direction.Normalized(), Flat(body.Forward()), keep);
    if (facing.SqrMagnitude() > 1e-8f) body.SetRotation(engine::Quaternion::LookRotation(facing));
}

// The wait restarts whatever `Decide` does, even when it keeps the goal or the agent refuses it,
// so the search and a refused destination are repeated at most every 0.2 s.
void WorkerController::DecideIfAllowed() {
    if (_timeToWaitDeterminingDestination > 0.0f) return;
    Decide();
    _timeToWaitDeterminingDestination = DETERMINING_DESTINATION_INTERVAL;
}

void WorkerController::Decide() {
    engine::NavMeshAgent* agent = workerAgent.Get();
    if (!agent) return;
    const Preferred preferred = FindPreferred();
    const bool hasPath = agent->hasPath();
    // The three returns below leave the agent's path alone when the goal is the same kind and, for
    // a factory, the same index. Without a path none of them applies, so the destination is
    // requested again.
    if (hasPath && _destinationIsMill && preferred.isMill) return;
    if (hasPath && _destinationFactoryIndex >= 0 && preferred.factoryIndex == _destinationFactoryIndex) return;
    if (hasPath && !_destinationIsMill && _destinationFactoryIndex < 0 && !preferred.isMill &&
        preferred.factoryIndex < 0) {
        return;
    }
    // The goal fields change only after the agent accepts the destination. If they were set
    // earlier, `Update` could act at the old spot as though it had reached the new one. The
    // warning is given once, until a destination is accepted again.
    if (!agent->SetDestination(preferred.position)) {
        if (!_toldUnreachable) {
            engine::log::Warning("The worker cannot walk to ({}, {}, {}); it stays where it is", preferred.position.x,
                                 preferred.position.y, preferred.position.z);
        }
        _toldUnreachable = true;
        return;
    }
    _toldUnreachable = false;
    _destinationIsMill = preferred.isMill;
    _destinationFactoryIndex = preferred.factoryIndex;
}

engine::Vector3 WorkerController::SpotOf(const engine::Ref<engine::GameObject>& spot) const {
    const engine::GameObject* object = spot.Get();
    return object ? object->transform().Position() : transform().Position();
}

// The gate for all factory access: a non-null result has a state and a factory controller, which
// `DoughsHeld`, `MoreFlourRequiredByFactory` and `TryHandOverFlour` then use without checking.
PizzasFactory* WorkerController::DeliverableFactory(int index) const {
    const StageMap* stage = _stage.Get();
    auto* factory = stage ? dynamic_cast<PizzasFactory*>(stage->PizzasFactoryAt(index)) : nullptr;
    if (!factory || !factory->UsedInStage || !factory->gameObject().ActiveInHierarchy()) return nullptr;
    const Store::BaseFactoryState* state = factory->State();
    if (!state || !state->isActive || !factory->factoryController) return nullptr;
    return factory;
}

int WorkerController::DoughsHeld(const PizzasFactory& factory) const {
    const FactoryController* controller = factory.factoryController.Get();
    return factory.State()->stock.doughs + (controller ? controller->ReceivingCount() : 0);
}

bool WorkerController::HasRoomForFlour(const PizzasFactory& factory) const {
    return DoughsHeld(factory) < factory.MaxStock().doughs;
}

bool WorkerController::MoreFlourRequiredByFactory(const PizzasFactory& factory) const {
    const SalesBoard* sales = _sales.Get();
    if (!sales || !_store) return false;
    const int p = factory.PizzaIndex;
    const Store::Stock& stock = factory.State()->stock;
    const std::vector<int32_t>& carried = _store->player.stock.pizzas;
    const int carriedByPlayer = p >= 0 && p < static_cast<int>(carried.size()) ? carried[static_cast<size_t>(p)] : 0;
    // Everything already on its way to becoming a sold pizza is taken off the goal. With 10 still
    // required, 3 doughs held, 1 processing, 2 laid out and 3 carried by the player, 1 remains and
    // flour is needed; one more dough makes it 0. The worker's own load is not subtracted, so the
    // need stays true while it brings that flour.
    return sales->GetRemainingRequiredCountOfPizza(p) - DoughsHeld(factory) - stock.processing - stock.distributions -
               carriedByPlayer >
           0;
}

// Ranks the goals from best to last and returns the first that fits. Need is gathered over all
// deliverable factories regardless of room, so an empty-handed worker fetches flour even while the
// needy factory is full.
WorkerController::Preferred WorkerController::FindPreferred() const {
    const Preferred idle{SpotOf(destinationWhenIdle), -1, false};
    const Preferred mill{SpotOf(millDestination), -1, true};
    const StageMap* stage = _stage.Get();
    const engine::NavMeshAgent* agent = workerAgent.Get();
    if (!stage || !agent) return idle;

    const engine::Vector3 here = agent->transform().Position();
    _candidates.clear();
    bool need = false;
    for (int i = 0; i < stage->PizzasFactoryCount(); ++i) {
        PizzasFactory* factory = DeliverableFactory(i);
        if (!factory) continue;
        need = need || MoreFlourRequiredByFactory(*factory);
        _candidates.emplace_back((factory->transform().Position() - here).SqrMagnitude(), factory);
    }
    // With nothing to deliver the order of the factories is irrelevant, so this returns before the
    // sort.
    if (_carryingCount == 0) return need ? mill : idle;

    // Nearest first, equal distances in list order. An insertion sort of the few factories: a
    // stable sort would take a buffer from the heap at every decision.
    for (size_t i = 1; i < _candidates.size(); ++i) {
        // The strict comparison keeps ties in list order: distances 9, 4, 4 become 4, 4, 9 with
        // the earlier 4 still first.
        for (size_t j = i; j > 0 && _candidates[j].first < _candidates[j - 1].first; --j) {
            std::swap(_candidates[j], _candidates[j - 1]);
        }
    }
    const auto spotOf = [this](const PizzasFactory& factory) {
        // This index becomes `_destinationFactoryIndex` and is later passed to `PizzasFactoryAt`,
        // so `FactoryIndex` must follow the stage's numbering. A factory without a marker is
        // approached at its own position.
        const int index = factory.FactoryIndex;
        const bool known = index >= 0 && index < static_cast<int>(pizzasFactoryDestinations.size());
        return Preferred{
            known ? SpotOf(pizzasFactoryDestinations[static_cast<size_t>(index)]) : factory.transform().Position(),
            index, false};
    };
    for (const auto& [distance, factory] : _candidates) {
        const bool empty = DoughsHeld(*factory) == 0 && factory->State()->stock.processing == 0;
        if (empty && HasRoomForFlour(*factory) && MoreFlourRequiredByFactory(*factory)) return spotOf(*factory);
    }
    for (const auto& [distance, factory] : _candidates) {
        if (HasRoomForFlour(*factory) && MoreFlourRequiredByFactory(*factory)) return spotOf(*factory);
    }
    // Reached when no needy factory has room: the worker tops up its load meanwhile. With three
    // doughs it falls through to the next choice.
    if (need && _carryingCount < MAX_CARRYING_COUNT) return mill;
    // Nobody needs it, but carried flour should not be kept forever.
    for (const auto& [distance, factory] : _candidates) {
        if (HasRoomForFlour(*factory)) return spotOf(*factory);
    }
    return idle;
}

bool WorkerController::TryPickUpFlour() {
    if (_carryingCount >= MAX_CARRYING_COUNT) return false;
    BaseFactory* mill = _stage ? _stage->MillFactory() : nullptr;
    engine::GameObject* container = workerFlourContainer.Get();
    if (!mill || !container) return false;
    FactoryDistribution* flour = mill->FindLastDistributionIfExists();
    if (!flour) return false;
    mill->ReleaseDistribution(*flour);
    flour->DisableCollider();
    engine::Transform& t = flour->transform();
    t.SetParent(&container->transform(), true);
    engine::TweenManager& tweens = engine::Tweens(*this);
    // Ends any motion still running on the dough, which would otherwise pull against the moves
    // started below.
    tweens.Kill(t);
    // Read before the count goes up, so it is the index of the free slot: the first dough goes to
    // height 1.0, the third to 1.41.
    const float n = static_cast<float>(_carryingCount);
    tweens.LocalMove(t, {0.0f, n * FLOUR_STEP_HEIGHT + FLOUR_BASE_HEIGHT, FLOUR_DEPTH}, FLOUR_MOTION_SECONDS)
        .SetEase(engine::Ease::Linear);
    tweens.LocalRotate(t, engine::Quaternion::Identity(), FLOUR_MOTION_SECONDS).SetEase(engine::Ease::Linear);
    tweens.Scale(t, FLOUR_SCALE, FLOUR_MOTION_SECONDS).SetEase(engine::Ease::Linear);
    ++_carryingCount;
    if (Store::WorkerState* record = Record()) record->stock.doughs = _carryingCount;
    return true;
}

bool WorkerController::TryHandOverFlour(int factoryIndex) {
    if (_carryingCount <= 0) return false;
    PizzasFactory* factory = DeliverableFactory(factoryIndex);
    engine::GameObject* container = workerFlourContainer.Get();
    if (!factory || !container) return false;
    FactoryController& controller = *factory->factoryController;
    if (!controller.CanAddSource(ItemType::Flour)) return false;
    const auto& children = container->transform().Children();
    if (children.empty()) {
        // The count and the models disagree: trust the models, which are what can be handed over.
        engine::log::Error("The worker counts {} flour but carries none", _carryingCount);
        _carryingCount = 0;
        if (Store::WorkerState* record = Record()) record->stock.doughs = 0;
        return false;
    }
    // Takes the last child, the top of the stack, so the doughs left fill the lowest slots and the
    // next one picked up lands in the gap.
    engine::GameObject& flour = children.back()->gameObject();
    flour.transform().SetParent(nullptr, true);
    // The pick-up motion may still be running; its target is local to the container, so it would
    // be wrong for a dough that has left it.
    engine::Tweens(*this).Kill(flour.transform());
    --_carryingCount;
    if (Store::WorkerState* record = Record()) record->stock.doughs = _carryingCount;
    controller.AddSource(&flour, false, ItemType::Flour);
    return true;
}

}  // namespace GameObjects
