/*
 * Runs the wheat pile and the milling motion, while the controller does the counting. AddToSources
 * flies a package onto the pile and enters it in _sources on landing. Once nothing is in flight,
 * Update asks the controller for a unit, and the controller calls back into
 * PlayMotionSourcesToDistribution. That takes the newest package through a tween sequence of
 * intake jump, squash and outlet jump, and reports true after the flour is laid out, or false when
 * it could not start. FixedUpdate moves the roller with the arm while the sequence has
 * _isAnimation set.
 */
#include "game_objects/facilities/mill.h"

#include <cassert>
#include <stdexcept>

#include "core/master_data.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/facilities/facility_steps.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/source_motion.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/wheat_package.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {
constexpr const char* IS_COOK = "IsCook";
constexpr const char* SHORT_SQUASH_WARNING =
    "製粉機の処理時間が 0 秒を下回っています。処理可能数 maxStocks.processing を増やしてください。";
constexpr engine::Vector3 SQUASHED{1.25f, 0.25f, 1.25f};  // of the package's own scale
}  // namespace

engine::Vector3 Mill::SourcePosition(int c) {
    // Two across, five rows deep, ten to a layer: c = 13 is column 1, layer 1, row 1, at (0.5,
    // 0.15, -0.6).
    return {static_cast<float>(c % 2) * 0.5f, static_cast<float>(c / 10) * 0.15f,
            static_cast<float>((c / 2) % 5) * -0.6f};
}

engine::Vector3 Mill::DistributionPosition(int p) {
    // Four across, three rows deep, twelve to a layer: p = 17 is column 1, layer 1, row 1, at
    // (0.5, 0.1, -0.6).
    return {static_cast<float>(p % 4) * 0.5f, static_cast<float>(p / 12) * 0.1f,
            static_cast<float>((p / 4) % 3) * -0.6f};
}

Mill::Mill()
    : Facility({&MasterData::MillRequiredContributionsToGrade, &MasterData::MillMaxStocksOfGrade,
                &MasterData::MillProcessCountPerMinOfGrade}) {}

void Mill::Start() {
    // Must come first: the loop below reads _state, and AddToSources with a null source needs the
    // spawner found here.
    StartFacility(&Store::PermanentStore::Instance().mill);
    // No callback is passed, because these packages are already in the record and must not be
    // counted twice.
    for (int i = 0; i < _state->stock.sources; ++i) AddToSources(nullptr, nullptr, true);
    RestoreFromRecord();
    HideWaypoints(steps);
}

void Mill::Activate() {
    if (_state) _state->isActive = true;
    look.ShowBuilt(true, Grade());
}

void Mill::Update() {
    FactoryController* controller = factoryController.Get();
    // No unit starts while a package is still flying onto the pile: it would not be there to take.
    if (controller && _receivingSourcesCount <= 0 && controller->CanMoveSourceToDistribution()) {
        controller->MoveSourceToDistribution();
    }
}

void Mill::FixedUpdate() {
    if (!_isAnimation || !RoringTransform || !handTransform) return;
    engine::Transform& roller = RoringTransform->transform();
    const engine::Vector3 at = roller.Position();
    // The arm is followed in world space but the limit is in local space, so the new position is
    // written before LocalPosition is read.
    roller.SetPosition({at.x, at.y, handTransform->transform().Position().z + ROLLER_Z_OFFSET});
    engine::Vector3 local = roller.LocalPosition();
    if (local.z >= ROLLER_MAX_LOCAL_Z) {
        local.z = ROLLER_MAX_LOCAL_Z;
        roller.SetLocalPosition(local);
    }
}

void Mill::AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) {
    assert(sourcesContainer && "the scene gives the mill its pile");
    ItemSpawner* spawner = _spawner.Get();
    if (!sourcesContainer || (!source && !spawner)) {
        // The callback still runs, because the controller waits for it to lower its own in-flight
        // count.
        if (onComplete) onComplete();
        return;
    }
    engine::Transform& pile = sourcesContainer->transform();
    // Counted before the new model joins the pile. Packages in flight are children too, so two
    // flying at once aim for different places.
    const int c = static_cast<int>(pile.ChildCount());
    engine::GameObject& model = source ? *source : spawner->InstantiateWheatPackage(&pile, false);
    model.transform().SetParent(&pile, true);
    ++_receivingSourcesCount;
    PlayMotionToSources(model.transform(), SourcePosition(c), skipMotion ? 0.0f : SOURCE_MOTION_SECONDS,
                        [self = engine::Ref<Mill>(this), package = engine::Ref<engine::GameObject>(model),
                         onComplete = std::move(onComplete)] {
                            if (self) {
                                --self->_receivingSourcesCount;
                                if (package) self->_sources.push_back(package);
                            }
                            if (onComplete) onComplete();
                        });
}

void Mill::AddToDough(engine::GameObject*, Callback, bool) {
    // An unforced hand-over of flour stops earlier, at the zero dough capacity that CanAddSource
    // compares with.
    throw std::logic_error("the mill takes no dough");
}

void Mill::AddToTopping(engine::GameObject*, Callback, bool, ItemType) {
    // Without a topping list SlotOf gives -1, so CanAddSource refuses a topping before it gets
    // here.
    throw std::logic_error("the mill takes no toppings");
}

engine::GameObject& Mill::InstantiateFinished(ItemSpawner& spawner, engine::Transform& container) {
    return spawner.InstantiateFlour(&container, true);
}

void Mill::PlayMotionSourcesToDistribution(MotionCallback onComplete) {
    // Drop packages destroyed by someone else: they are not on the pile any more.
    while (!_sources.empty() && !_sources.back()) _sources.pop_back();
    if (_sources.empty() || !_spawner) {
        // False makes the controller put the unit's inputs back on the stock.
        if (onComplete) onComplete(false);
        return;
    }
    engine::Ref<engine::GameObject> package = _sources.back();
    _sources.pop_back();
    engine::Transform& packageTransform = package->transform();
    packageTransform.SetParent(processingContainer ? &processingContainer->transform() : &transform(), true);

    // Made now although hidden, because the outlet jump needs its transform when the sequence is
    // built. CreateDistribution turns the collider on, so it goes off again until the flour is
    // laid out.
    FactoryDistribution& flour = CreateDistribution();
    flour.gameObject().SetActive(false);
    flour.DisableCollider();
    const engine::Ref<FactoryDistribution> flourRef(flour);

    // Read after SetParent, since a local scale is relative to the parent. A package at 2 on each
    // axis is squashed to (2.5, 0.5, 2.5).
    const engine::Vector3 scale = packageTransform.LocalScale();
    // The motion is stretched over the cool time times the processing capacity, so that many units
    // can overlap. At 30 per minute and a capacity of 2 that is 2 * 2 = 4 seconds, and less the
    // jumps' 0.4 + 0.45 the squash gets 3.15.
    const float squash = VariableMotionSeconds(ProcessingCoolTime(), MaxStock().processing,
                                               INTAKE_JUMP_SECONDS + OUTLET_JUMP_SECONDS, SHORT_SQUASH_WARNING);

    auto& tweens = engine::Tweens(*this);
    tweens.Kill(packageTransform);
    _isAnimation = true;
    if (animator) animator->SetBool(IS_COOK, true);

    const engine::Ref<Mill> self(this);
    tweens.Sequence()
        .Append(
            tweens.Jump(packageTransform, WaypointPosition(steps, 0, gameObject()), JUMP_HEIGHT, 1, INTAKE_JUMP_SECONDS)
                .SetEase(engine::Ease::Linear))
        .AppendCallback([package] {
            if (auto* wheat = package ? package->GetComponent<WheatPackage>() : nullptr) wheat->change();
        })
        .Append(tweens.Scale(packageTransform, engine::Vector3::Scale(scale, SQUASHED), squash)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([self, package, flourRef] {
            if (flourRef) {
                // The flour appears where the package is, so the position must be read before the
                // package is destroyed below.
                if (package) flourRef->transform().SetPosition(package->transform().Position());
                flourRef->gameObject().SetActive(true);
            }
            if (package) package->scene().Destroy(*package);
            if (!self) return;
            self->_isAnimation = false;
            if (self->animator) self->animator->SetBool(IS_COOK, false);
        })
        .Append(
            tweens
                .Jump(flour.transform(), WaypointPosition(steps, 1, gameObject()), JUMP_HEIGHT, 1, OUTLET_JUMP_SECONDS)
                .SetEase(engine::Ease::Linear))
        .OnComplete([self, flourRef, onComplete = std::move(onComplete)] {
            if (!self || !flourRef) return;
            // The place is chosen at the end, not at the start, because places can fill and empty
            // during the motion. CanMoveSourceToDistribution counts units in processing to keep
            // one free for this flour.
            if (const auto place = self->_distributions.FindMinimumFreeIndex(self->MaxStock().distributions)) {
                self->MoveDistributionTo(*place, *flourRef, true);
            } else {
                engine::log::Error("Cannot find distributable index");
            }
            flourRef->EnableCollider();
            engine::Audio::Play(self->_unitDoneSound);
            if (onComplete) onComplete(true);
        });
}

}  // namespace GameObjects
