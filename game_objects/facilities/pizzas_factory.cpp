/*
 * Runs the making of one pizza as a single tween sequence, fed from stacks of landed models. The
 * Add methods choose a container and a place and pass the model to Receive, which counts it as in
 * flight until it lands and joins its pile. Update lets the controller start a unit only while
 * nothing is in flight. PlayMotionSourcesToDistribution takes one dough and its toppings off the
 * piles and drives the animator, and through _isAnimation the pad that FixedUpdate moves. Start
 * comes first, since it settles the topping slots and rebuilds the piles from the record.
 */
#include "game_objects/facilities/pizzas_factory.h"

#include <algorithm>
#include <cassert>

#include "core/master_data.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/facilities/facility_steps.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/source_motion.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/pizza.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {
constexpr const char* IS_TOPPING = "IsTopping";
constexpr const char* IS_BAKE = "IsBake";
constexpr const char* SHORT_BAKE_WARNING =
    "ピザ工場の処理時間が 0 秒を下回っています。処理可能数 maxStocks.processing を増やしてください。";
// Adds up to 0.4 + 0.4 + 0.6 + 0.4 + 0.4 = 2.2 seconds. The oven wait is a share of what
// VariableMotionSeconds returns for this sum.
constexpr float FIXED_MOTION_SECONDS = PizzasFactory::JUMP_SECONDS + PizzasFactory::TO_INTAKE_SECONDS +
                                       PizzasFactory::INTO_OVEN_SECONDS + PizzasFactory::TO_OUTLET_SECONDS +
                                       PizzasFactory::REST_SECONDS;
}  // namespace

// Two models side by side per layer, 20 layers high, then a new stack of 40 further along x. Model
// 45 gives x = 1 * 0.5, y = (22 % 20) * 0.2 = 0.4 and z = -0.6.
engine::Vector3 PizzasFactory::SourcePosition(int c) {
    return {static_cast<float>(c / 40) * 0.5f, static_cast<float>((c / 2) % 20) * 0.2f,
            static_cast<float>(c % 2) * -0.6f};
}

engine::Vector3 PizzasFactory::PilePosition(int c) {
    return {0.0f, static_cast<float>(c) * 0.1f, 0.0f};
}

engine::Vector3 PizzasFactory::DistributionPosition(int p) {
    return {static_cast<float>(p % 3) * 0.64f, static_cast<float>(p / 3) * 0.1f, 0.0f};
}

PizzasFactory::PizzasFactory()
    : Facility({&MasterData::PizzasFactoryRequiredContributionsToGrade, &MasterData::PizzasFactoryMaxStocksOfGrade,
                &MasterData::PizzasFactoryProcessCountPerMinOfGrade}) {}

size_t PizzasFactory::ToppingModelCount(int slot) const {
    return slot >= 0 && slot < TOPPING_SLOT_COUNT ? _toppingSources[static_cast<size_t>(slot)].size() : 0;
}

// The first match wins. A kind found beyond the third entry counts as not found, because there is
// no pile to hold it.
int PizzasFactory::SlotOf(ItemType itemType) const {
    const auto it = std::find(ToppingTypeList.begin(), ToppingTypeList.end(), itemType);
    const int slot = static_cast<int>(it - ToppingTypeList.begin());
    return it != ToppingTypeList.end() && slot < TOPPING_SLOT_COUNT ? slot : -1;
}

void PizzasFactory::Start() {
    // The three placeholder entries count as no topping, so ToppingsCount becomes 0 and a unit
    // needs dough alone.
    if (ToppingTypeList.empty()) ToppingTypeList.assign(TOPPING_SLOT_COUNT, ItemType::Topping0);
    // Units use slots 0 to ToppingsCount - 1, so the real toppings have to fill the lowest slots.
    // A list of Topping1, Topping2, Topping0 gives 2 and uses slots 0 and 1.
    ToppingsCount = static_cast<int>(std::count_if(ToppingTypeList.begin(), ToppingTypeList.end(),
                                                   [](ItemType t) { return t != ItemType::Topping0; }));
    // The kinds and their count are handed over before ShowBalloons runs.
    if (FactoryController* controller = factoryController.Get()) {
        controller->ToppingTypeList = ToppingTypeList;
        controller->ToppingsCount = ToppingsCount;
        controller->ShowBalloons();
    }
    auto& records = Store::PermanentStore::Instance().pizzasFactories;
    assert(FactoryIndex >= 0 && FactoryIndex < static_cast<int>(records.size()) && "a record for every factory");
    // The index is tested again because the assert vanishes in release builds; a bad index then
    // passes null instead of reading past the end.
    StartFacility(FactoryIndex >= 0 && FactoryIndex < static_cast<int>(records.size())
                      ? &records[static_cast<size_t>(FactoryIndex)]
                      : nullptr);
    // Done before the early return, so a factory the stage does not use hides its waypoints too.
    HideWaypoints(steps);
    // The controller hides a factory the stage does not use on a later frame; until then it must not
    // rebuild or touch a record that is not this stage's.
    if (!_state || !UsedInStage) return;

    Store::Stock& stock = _state->stock;
    // Skipping the motion makes each landing run inside the call, so the piles are full and
    // nothing is in flight when RestoreFromRecord runs. Null callbacks mean nobody is told of
    // these landings.
    for (int i = 0; i < stock.sources; ++i) AddToSources(nullptr, nullptr, true);
    for (int i = 0; i < stock.doughs; ++i) AddToDough(nullptr, nullptr, true);
    // Entry k is the saved count of slot k; the record numbers its toppings from 1.
    const int32_t* toppingCounts[TOPPING_SLOT_COUNT] = {&stock.topping1, &stock.topping2, &stock.topping3};
    for (int k = 0; k < TOPPING_SLOT_COUNT && k < static_cast<int>(ToppingTypeList.size()); ++k) {
        const ItemType kind = ToppingTypeList[static_cast<size_t>(k)];
        if (kind == ItemType::Topping0) continue;
        for (int i = 0; i < *toppingCounts[k]; ++i) AddToTopping(nullptr, nullptr, true, kind);
    }
    RestoreFromRecord();
}

void PizzasFactory::Activate() {
    if (_state) {
        _state->isActive = true;
        int maxGrade = _state->maxGrade;
        // Starting from its own value, the maximum can only rise. Grade() is read for the look
        // after it has been stored.
        for (const auto& record : Store::PermanentStore::Instance().pizzasFactories) {
            maxGrade = std::max(maxGrade, record.maxGrade);
        }
        _state->maxGrade = maxGrade;
    }
    look.ShowBuilt(true, Grade());
}

void PizzasFactory::Update() {
    if (!UsedInStage) return;
    FactoryController* controller = factoryController.Get();
    // No unit starts while a model is still flying onto a pile: it would not be there to take.
    if (controller && _receivingSourcesCount <= 0 && controller->CanMoveSourceToDistribution()) {
        controller->MoveSourceToDistribution();
    }
}

// While a dough is carried, the pad follows the hand along world x and keeps its own y and z. With
// the hand at x = 3 the pad goes to 1.75. The limits are applied afterwards in local space and
// only cap x and z from above.
void PizzasFactory::FixedUpdate() {
    if (!_isAnimation || !padTransform || !handTransform) return;
    engine::Transform& pad = padTransform->transform();
    const engine::Vector3 at = pad.Position();
    pad.SetPosition({handTransform->transform().Position().x + PAD_X_OFFSET, at.y, at.z});
    engine::Vector3 local = pad.LocalPosition();
    local.x = std::min(local.x, PAD_MAX_LOCAL_X);
    local.z = std::min(local.z, PAD_MAX_LOCAL_Z);
    pad.SetLocalPosition(local);
}

// A missing container stops a debug build. In release the factory's own transform stands in, and
// its children are then what the callers count for the next place.
engine::Transform& PizzasFactory::PileContainer(size_t index) {
    assert(index < sourcesContainers.size() && sourcesContainers[index] && "the scene gives the factory its piles");
    if (index < sourcesContainers.size() && sourcesContainers[index]) return sourcesContainers[index]->transform();
    return transform();
}

void PizzasFactory::Receive(engine::GameObject& model, engine::Transform& container, engine::Vector3 position,
                            Pile& pile, Callback onComplete, bool skipMotion) {
    // Parented before the hop starts, so the model counts as a child at once and the next arrival
    // gets another place even while this one is in the air.
    model.transform().SetParent(&container, true);
    // Raised before the motion, because a zero duration runs the callback below before
    // PlayMotionToSources returns.
    ++_receivingSourcesCount;
    PlayMotionToSources(model.transform(), position, skipMotion ? 0.0f : SOURCE_MOTION_SECONDS,
                        [self = engine::Ref<PizzasFactory>(this), item = engine::Ref<engine::GameObject>(model), &pile,
                         onComplete = std::move(onComplete)] {
                            // `pile` is a member: only touched while the factory lives.
                            if (self) {
                                // Lowered even when the model has been destroyed, otherwise Update
                                // would hold back units for good. Only a living model joins the
                                // pile.
                                --self->_receivingSourcesCount;
                                if (item) pile.push_back(item);
                            }
                            if (onComplete) onComplete();
                        });
}

// Shares the _sources pile with AddToDough but stacks its models in another container, so doughs
// from either count as stock for a unit.
void PizzasFactory::AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) {
    ItemSpawner* spawner = _spawner.Get();
    engine::Transform& container = sourcesContainer ? sourcesContainer->transform() : transform();
    if (!source && !spawner) {
        // Nothing can be added, but the callback still runs so that a waiting caller can go on.
        if (onComplete) onComplete();
        return;
    }
    // Read before the model becomes a child; counting it too would leave the next free place
    // empty.
    const int c = static_cast<int>(container.ChildCount());
    engine::GameObject& model = source ? *source : spawner->InstantiateFlour(&container, false);
    Receive(model, container, SourcePosition(c), _sources, std::move(onComplete), skipMotion);
}

void PizzasFactory::AddToDough(engine::GameObject* source, Callback onComplete, bool skipMotion) {
    ItemSpawner* spawner = _spawner.Get();
    engine::Transform& pile = PileContainer(0);
    if (!source && !spawner) {
        if (onComplete) onComplete();
        return;
    }
    const int c = static_cast<int>(pile.ChildCount());
    engine::GameObject& model = source ? *source : spawner->InstantiateFlour(&pile, false);
    Receive(model, pile, PilePosition(c), _sources, std::move(onComplete), skipMotion);
}

void PizzasFactory::AddToTopping(engine::GameObject* source, Callback onComplete, bool skipMotion, ItemType itemtype) {
    const int slot = SlotOf(itemtype);
    ItemSpawner* spawner = _spawner.Get();
    if (slot < 0 || (!source && !spawner)) {
        // Not a kind of this factory: the controller never sends one. A handed-over model would be
        // left in the world, so it goes.
        engine::log::Warning("pizza factory {} has no slot for {}", FactoryIndex, ToString(itemtype));
        if (source) scene().Destroy(*source);
        if (onComplete) onComplete();
        return;
    }
    // Container 0 is the dough pile, so slot 0 uses container 1.
    engine::Transform& pile = PileContainer(static_cast<size_t>(slot) + 1);
    const int c = static_cast<int>(pile.ChildCount());
    engine::GameObject& model =
        source ? *source : spawner->InstantiateTopping(ItemTypeExtension::GetToppingIndex(itemtype), nullptr, false);
    Receive(model, pile, PilePosition(c), _toppingSources[static_cast<size_t>(slot)], std::move(onComplete),
            skipMotion);
}

engine::GameObject& PizzasFactory::InstantiateFinished(ItemSpawner& spawner, engine::Transform& container) {
    return spawner.InstantiatePizza(PizzaIndex, &container, true);
}

// Reports false at once when an ingredient is missing, or true after the pizza has landed. Taking
// the models and creating the pizza happen right away; the rest runs in tween callbacks, which
// therefore hold weak references and test them.
void PizzasFactory::PlayMotionSourcesToDistribution(MotionCallback onComplete) {
    // Models destroyed by someone else are not on the piles any more.
    const auto prune = [](Pile& pile) {
        pile.erase(std::remove_if(pile.begin(), pile.end(), [](const auto& model) { return !model; }), pile.end());
    };
    // Has to precede the emptiness checks: a dead reference would pass as stock and then be
    // dereferenced when taken. The order is kept, so the newest stays at the back.
    prune(_sources);
    for (Pile& pile : _toppingSources) prune(pile);
    // ToppingsCount is a public field, so it is limited to the number of piles before it indexes
    // them.
    const int toppings = std::clamp(ToppingsCount, 0, TOPPING_SLOT_COUNT);
    // Every pile is looked at before any model is taken, so a unit that cannot be made leaves every
    // pile as it was.
    bool complete = !_sources.empty() && _spawner;
    for (int k = 0; complete && k < toppings; ++k) complete = !_toppingSources[static_cast<size_t>(k)].empty();
    if (!complete) {
        if (onComplete) onComplete(false);
        return;
    }
    engine::Transform& table = processingContainer ? processingContainer->transform() : transform();
    std::vector<engine::Ref<engine::GameObject>> taken;  // taken[k]: the topping of slot k
    for (int k = 0; k < toppings; ++k) {
        Pile& pile = _toppingSources[static_cast<size_t>(k)];
        taken.push_back(pile.back());
        pile.pop_back();
        // Leaving the pile's container lowers its child count, which frees a place for the next
        // arrival.
        taken.back()->transform().SetParent(&table, true);
    }
    const engine::Ref<engine::GameObject> dough = _sources.back();
    _sources.pop_back();
    dough->transform().SetParent(&table, true);
    const engine::Ref<Pizza> decoration(dough->GetComponent<Pizza>());
    // The dough is this factory's now: it is dressed, hidden, for the kind baked here.
    if (decoration) decoration->Dress(FactoryIndex);

    FactoryDistribution& pizza = CreateDistribution();
    // The pizza exists from the start so the sequence can move it, but stays hidden and without a
    // collider until its turn.
    pizza.gameObject().SetActive(false);
    pizza.DisableCollider();
    const engine::Ref<FactoryDistribution> pizzaRef(pizza);

    const float spare =
        VariableMotionSeconds(ProcessingCoolTime(), MaxStock().processing, FIXED_MOTION_SECONDS, SHORT_BAKE_WARNING);
    // With 2 seconds to spare the pizza waits 0.9 seconds in the oven.
    const float ovenWait = OVEN_SHARE * spare;

    auto& tweens = engine::Tweens(*this);
    const engine::Ref<PizzasFactory> self(this);
    // Shared by two paths: it runs after the dough's jump when there are no toppings, otherwise
    // after the last topping lands.
    const auto startBaking = [self] {
        if (!self || !self->animator) return;
        self->animator->SetBool(IS_TOPPING, false);
        self->animator->SetBool(IS_BAKE, true);
    };
    if (animator) animator->SetBool(IS_TOPPING, true);
    // A tween still running on the dough would fight the jump over its position.
    tweens.Kill(dough->transform());

    const engine::Vector3 table0 = WaypointPosition(steps, 0, gameObject());
    auto sequence = tweens.Sequence().Append(
        tweens.Jump(dough->transform(), table0, JUMP_HEIGHT, 1, JUMP_SECONDS).SetEase(engine::Ease::Linear));
    if (toppings == 0) sequence.AppendCallback(startBaking);
    // Counts down so that slot 0 lands last and starts the baking. With two toppings the dough
    // lands at 0.4 seconds, slot 1 at 0.8 and slot 0 at 1.2.
    for (int k = toppings - 1; k >= 0; --k) {
        const engine::Ref<engine::GameObject> topping = taken[static_cast<size_t>(k)];
        sequence
            .Append(
                tweens.Jump(topping->transform(), table0, JUMP_HEIGHT, 1, JUMP_SECONDS).SetEase(engine::Ease::Linear))
            .AppendCallback([self, decoration, topping, k, startBaking] {
                // The flying model is swapped for the matching part on the dough, then destroyed.
                // A dough without a Pizza component just shows nothing.
                if (self && decoration) decoration->ToppingActive(self->FactoryIndex, k);
                if (topping) topping->scene().Destroy(*topping);
                if (k == 0) startBaking();
            });
    }
    sequence
        .Append(tweens.Move(dough->transform(), WaypointPosition(steps, 1, gameObject()), TO_INTAKE_SECONDS)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([self, dough] {
            if (!self || !dough) return;
            if (self->padTransform) dough->transform().SetParent(&self->padTransform->transform(), true);
            // From here FixedUpdate moves the pad, and the dough rides along as its child.
            self->_isAnimation = true;
        })
        .Append(tweens.Move(pizza.transform(), WaypointPosition(steps, 2, gameObject()), INTO_OVEN_SECONDS)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([self, pizzaRef, dough] {
            // The move before this one shifted the still hidden pizza and so timed the dough's
            // ride. Now the pizza is put on the oven waypoint's current position and shown as the
            // dough goes.
            if (pizzaRef) {
                if (self) pizzaRef->transform().SetPosition(WaypointPosition(self->steps, 2, self->gameObject()));
                pizzaRef->gameObject().SetActive(true);
            }
            if (dough) dough->scene().Destroy(*dough);
        })
        .AppendInterval(ovenWait)
        .Append(tweens.Move(pizza.transform(), WaypointPosition(steps, 3, gameObject()), TO_OUTLET_SECONDS)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([self] {
            if (!self) return;
            // Stops the pad. The move that follows targets the waypoint the pizza is already at,
            // so it serves as a 0.4 second rest.
            self->_isAnimation = false;
            if (self->animator) self->animator->SetBool(IS_BAKE, false);
        })
        .Append(tweens.Move(pizza.transform(), WaypointPosition(steps, 3, gameObject()), REST_SECONDS)
                    .SetEase(engine::Ease::Linear))
        .OnComplete([self, pizzaRef, onComplete = std::move(onComplete)] {
            // If the factory or the pizza is gone, onComplete is not called at all.
            if (!self || !pizzaRef) return;
            // The place is looked up on arrival, not when the unit starts, so it reflects the area
            // as it is now.
            if (const auto place = self->_distributions.FindMinimumFreeIndex(self->MaxStock().distributions)) {
                self->MoveDistributionTo(*place, *pizzaRef, true);
            } else {
                engine::log::Error("Cannot find distributable index");
            }
            pizzaRef->EnableCollider();
            engine::Audio::Play(self->_unitDoneSound);
            if (onComplete) onComplete(true);
        });
}

}  // namespace GameObjects
