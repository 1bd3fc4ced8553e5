/*
 * Runs the cart as a small state machine in Update: with both flags down it travels, and a raised
 * flag holds it at a stop while packages are handled. Start works out the two stops from the
 * track, and AfterStart then finds the mill and the garden. The carried count chooses the next
 * stop, numbers the load slots and ends each stay, so it has to match the children of the
 * container.
 */
#include "game_objects/helpers/minecart.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/items/factory_distribution.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {
constexpr float LOAD_JUMP_POWER = 1.0f;
constexpr float LOAD_JUMP_SECONDS = 0.3f;
}  // namespace

// Slots fill across x, then along z, then upward, and the offsets centre the load on the
// container. Slot 13 is in column 1, row 6 % 4 = 2, layer 1, which gives (0.155, 0.3, 0.165).
engine::Vector3 Minecart::LoadPosition(int n) {
    return {static_cast<float>(n % 2) * 0.31f - 0.155f, static_cast<float>(n / 8) * 0.3f,
            static_cast<float>((n / 2) % 4) * 0.33f - 0.495f};
}

const char* Minecart::Activity() const {
    if (_isLoadingWheat) return "loading";
    if (_isPuttingWheatToMill) return "unloading";
    return "travelling";
}

void Minecart::Start() {
    _stage = InterfaceRef<StageMap>::OnController(scene());
    Store::PermanentStore::Instance().minecart.stock = Store::Stock{};
    // The track is long in z and narrow in x: the cart runs along whichever axis is the longer, its
    // edge stopping flush with each end; the garden lies at the track's low end.
    engine::Vector3 centre = transform().Position();
    engine::Vector3 axis{0, 0, 1};
    float reach = 0.0f;
    if (movableArea) {
        const engine::Transform& track = movableArea->transform();
        centre = track.Position();
        const engine::Vector3 size{std::abs(track.LossyScale().x), 0.0f, std::abs(track.LossyScale().z)};
        const bool alongZ = size.z >= size.x;
        axis = alongZ ? engine::Vector3{0, 0, 1} : engine::Vector3{1, 0, 0};
        const engine::Vector3 cart = body ? body->Bounds().Size() : engine::Vector3{};
        // Half the spare length: a 10 m track and a 2 m cart give a reach of 4, so the cart's edge
        // stops at 4 + 1 = 5, the track's end. A cart longer than the track gets 0, and both stops
        // fall on the centre.
        reach = std::max(0.0f, ((alongZ ? size.z : size.x) - (alongZ ? cart.z : cart.x)) * 0.5f);
        movableArea->SetActive(false);
    }
    // The stops take the cart's own height, so it travels level whatever the track's y is.
    centre.y = transform().Position().y;
    _worldPositionBesideGarden = centre - axis * reach;
    _worldPositionBesideMill = centre + axis * reach;
    Invoke("AfterStart", 0.0f, [self = engine::Ref<Minecart>(this)] {
        if (self) self->AfterStart();
    });
}

void Minecart::AfterStart() {
    const StageMap* stage = _stage.Get();
    if (!stage) return;
    _millController = stage->Mill() ? stage->Mill()->GetComponent<FactoryController>() : nullptr;
    _garden = stage->ActiveGarden() ? stage->ActiveGarden()->GetComponent<Garden>() : nullptr;
}

void Minecart::Update() {
    const float deltaTime = time().deltaTime;
    if (!_isPuttingWheatToMill && !_isLoadingWheat) {
        // Loading ends only at a full load and unloading only at zero, so while the cart travels
        // the count alone tells which way it is bound.
        const engine::Vector3 target =
            _carryingCount < MAX_CARRYING_COUNT ? _worldPositionBesideGarden : _worldPositionBesideMill;
        engine::Transform& t = transform();
        const engine::Vector3 d = target - t.Position();
        const float distance = d.Magnitude();
        // The step is capped at the distance left, so a long frame can't carry the cart past its
        // stop.
        if (distance > 0.0f) t.SetPosition(t.Position() + d / distance * std::min(distance, speed * deltaTime));
        if ((target - t.Position()).SqrMagnitude() < ARRIVED_SQR) {
            if (_carryingCount >= MAX_CARRYING_COUNT) {
                _isPuttingWheatToMill = true;
            } else {
                _isLoadingWheat = true;
            }
        }
    }
    // One package at most is handled a frame, however long the frame. When the mill has no room
    // the count stays, the flag stays up, and the cart tries again after the cool time.
    if (_isPuttingWheatToMill && _timeToWait <= 0.0f) {
        PutWheatToMill();
        _timeToWait = HANDLING_WHEAT_COOL_TIME;
        if (_carryingCount <= 0) _isPuttingWheatToMill = false;
    }
    if (_isLoadingWheat && _timeToWait <= 0.0f) {
        LoadWheat();
        _timeToWait = HANDLING_WHEAT_COOL_TIME;
        if (_carryingCount >= MAX_CARRYING_COUNT) _isLoadingWheat = false;
    }
    _timeToWait -= deltaTime;
}

void Minecart::PutWheatToMill() {
    FactoryController* mill = _millController.Get();
    if (_carryingCount <= 0 || !mill || !wheatContainer || !mill->CanAddSource(ItemType::Wheat)) return;
    engine::Transform& container = wheatContainer->transform();
    if (container.ChildCount() == 0) {
        // The models went missing under the count: the count follows what is really there.
        _carryingCount = 0;
        return;
    }
    // The count drops only after the checks above have passed, so a refused package stays both
    // counted and in the container.
    --_carryingCount;
    engine::Transform& package = container.GetChild(container.ChildCount() - 1);
    package.SetParent(nullptr);
    mill->AddSource(&package.gameObject(), false, ItemType::Wheat);
}

void Minecart::LoadWheat() {
    Tractor* tractor = TractorOf(_garden.Get());
    if (!tractor || !wheatContainer) return;
    FactoryDistribution* package = tractor->FindLastDistributionIfExists();
    if (!package) return;
    const int n = _carryingCount;
    // Frees the grid place and lowers the tractor's stock before the package changes hands.
    tractor->ReleaseDistribution(*package);
    package->DisableCollider();
    engine::Transform& at = package->transform();
    at.SetParent(&wheatContainer->transform());
    // The package may still be jumping to its grid place; that tween would go on writing a local
    // position meant for another parent.
    engine::Tweens(*this).Kill(at);
    engine::Tweens(*this)
        .LocalJump(at, LoadPosition(n), LOAD_JUMP_POWER, 1, LOAD_JUMP_SECONDS)
        .SetEase(engine::Ease::Linear)
        .OnComplete([item = engine::Ref<engine::GameObject>(&package->gameObject())] {
            if (item) item->transform().SetLocalRotation(engine::Quaternion::Identity());
        });
    ++_carryingCount;
}

}  // namespace GameObjects
