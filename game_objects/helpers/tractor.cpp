/*
 * Sends the tractor round a closed path over the wheat and turns mowed stalks into packages.
 * Harvest stacks them on the trailer; when Drive reaches certain lane ends it raises a flag that
 * stops the driving, and LayOut moves the stack one by one to numbered places on the grid, where
 * ReleaseDistribution gives them up again. The path is made in AfterStart from the garden's
 * stalks, and until it exists Update does nothing. The stored stock count follows the grid, not
 * the trailer.
 */
#include "game_objects/helpers/tractor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/scene_names.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/game/game.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/helpers/transform_detector.h"
#include "game_objects/items/factory_distribution.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {
constexpr float KEEP_BASE = 0.9f;  // share of the old direction kept per 0.01 s
constexpr float KEEP_UNIT = 0.01f;
constexpr engine::Vector3 MOWING_EFFECT_POSITION{0.0f, 0.4f, 1.5f};
constexpr engine::Vector3 HARVEST_LAUNCH_POINT{0.0f, 0.0f, 1.7f};
constexpr float TRAILER_JUMP_POWER = 2.0f;
constexpr float TRAILER_JUMP_SECONDS = 0.6f;
constexpr float GRID_JUMP_POWER = 1.5f;
constexpr float GRID_JUMP_SECONDS = 0.3f;
constexpr const char* NO_GRADES = "トラクターにはグレードがありません。";
constexpr const char* RECEIVES_NOTHING = "トラクターはアイテムを受け取りません。";
}  // namespace

// Makes a loop of north-south passes over the stalks' bounding box: out across the lanes, then
// back over the inner ones. With a width of 6 and a radius of 1 there are 3 lanes 2 apart, and the
// 4 passes run at minX + 1, + 3, + 5 and + 3, giving 8 points. No stalks, no radius, or a field
// too narrow for two lanes gives an empty path.
std::vector<engine::Vector3> Tractor::SweepPath(const std::vector<engine::Vector3>& stalks, float radius) {
    std::vector<engine::Vector3> path;
    if (stalks.empty() || !(radius > 0.0f)) return path;
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minZ = minX;
    float maxZ = maxX;
    for (const engine::Vector3& p : stalks) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    const float width = maxX - minX;
    // Rounding up keeps the lane spacing at or below the tractor's full width of two radii, so no
    // strip is left between neighbouring lanes.
    const int lanes = static_cast<int>(std::ceil(width / (2.0f * radius)));
    if (lanes < 2) return path;
    const float spacing = width / static_cast<float>(lanes);
    // The number of passes is even and their direction alternates, so the last one ends in the
    // north, where the first begins, and the path can be repeated without a jump.
    for (int i = 0; i < 2 * (lanes - 1); ++i) {
        const float x = i < lanes ? minX + radius + spacing * static_cast<float>(i)
                                  : maxX - radius - spacing * static_cast<float>(i % (lanes - 1));
        const engine::Vector3 north{x, 0.0f, maxZ - radius};
        const engine::Vector3 south{x, 0.0f, minZ + radius};
        path.push_back(i % 2 == 0 ? north : south);
        path.push_back(i % 2 == 0 ? south : north);
    }
    return path;
}

// Places count up along z, then x, then by layer, so a lower number is never on a higher layer.
engine::Vector3 Tractor::GridPosition(int p) {
    return {static_cast<float>((p / GRID_ACROSS) % GRID_ALONG) * 0.35f, static_cast<float>(p / GRID_LAYER) * 0.3f,
            static_cast<float>(p % GRID_ACROSS) * 0.47f};
}

// Six packages a layer, two across and three deep, stacked towards the back. Package 9 is in
// column 1, row 4 % 3 = 1, layer 1, at (0.20, 0.98, -1.55).
engine::Vector3 Tractor::TrailerPosition(int n) {
    return {static_cast<float>(n % 2) * 0.36f - 0.16f, static_cast<float>(n / 6) * 0.2f + 0.78f,
            static_cast<float>((n / 2) % 3) * -0.33f - 1.22f};
}

void Tractor::SetBelongsToGarden(Garden& garden) {
    _belongsToGarden = &garden;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the contract

const std::vector<std::vector<MasterData::ItemCount>>& Tractor::RequiredContributions() const {
    // The tractor has to answer the whole factory contract; throwing makes a caller that takes it
    // for a factory with grades fail at once.
    throw std::logic_error(NO_GRADES);
}

GradeUpTargetList Tractor::GradeUpTargets() const {
    throw std::logic_error(NO_GRADES);
}

void Tractor::OnGradeUp(int) {
    throw std::logic_error(NO_GRADES);
}

MasterData::StockLimits Tractor::MaxStock() const {
    MasterData::StockLimits limits;
    limits.distributions = MAX_DISTRIBUTION_COUNT;
    return limits;
}

void Tractor::AddToSources(engine::GameObject*, Callback, bool) {
    throw std::logic_error(RECEIVES_NOTHING);
}

void Tractor::AddToDough(engine::GameObject*, Callback, bool) {
    throw std::logic_error(RECEIVES_NOTHING);
}

void Tractor::AddToTopping(engine::GameObject*, Callback, bool, ItemType) {
    throw std::logic_error(RECEIVES_NOTHING);
}

void Tractor::PlayMotionSourcesToDistribution(MotionCallback) {
    throw std::logic_error(RECEIVES_NOTHING);
}

// Walks the places from the highest number down, so upper layers are emptied before the packages
// beneath them.
FactoryDistribution* Tractor::FindLastDistributionIfExists() {
    // Places whose package was destroyed under the grid read as free.
    for (auto it = _distributions.rbegin(); it != _distributions.rend(); ++it) {
        if (it->second) return it->second.Get();
    }
    return nullptr;
}

void Tractor::ReleaseDistribution(FactoryDistribution& distribution) {
    // A package owned by another factory, or already released, is left alone, so a second release
    // can't lower the stock twice.
    if (distribution.BelongsToFactory.Get() != this) return;
    distribution.BelongsToFactory = nullptr;
    for (auto it = _distributions.begin(); it != _distributions.end(); ++it) {
        if (it->second.Get() == &distribution) {
            _distributions.erase(it);
            if (_state && _state->stock.distributions > 0) --_state->stock.distributions;
            return;
        }
    }
}

const char* Tractor::Activity() const {
    if (_targetPositions.empty()) return "idle";
    return _isPuttingDistribution ? "laying" : "driving";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start and the frame

void Tractor::Start() {
    _gameScript = Game::Find(scene());
    _transformDetector = gameObject().GetComponent<TransformDetector>();
    _state = &Store::PermanentStore::Instance().tractor;
    // Only the stock is cleared, to match a grid that starts empty; isActive in the same record
    // must stay, since Garden reads it to bring the tractor back.
    _state->stock = Store::Stock{};
    if (mowingEffectPrefab) {
        engine::GameObject& effect = scene().Instantiate(mowingEffectPrefab, &transform());
        effect.transform().SetLocalPosition(MOWING_EFFECT_POSITION);
        _mowingEffect = effect.GetComponent<engine::ParticleSystem>();
        if (_mowingEffect) _mowingEffect->Stop();
    }
    // AfterStart copies the stalk list that Garden::Start fills, so the reading is put off instead
    // of being done here.
    Invoke("AfterStart", 0.0f, [self = engine::Ref<Tractor>(this)] {
        if (self) self->AfterStart();
    });
}

void Tractor::AfterStart() {
    const Game* game = _gameScript.Get();
    const engine::GameObject* active = game ? game->ActiveGarden() : nullptr;
    // The owning garden is used only when there is no active one.
    const Garden* garden = active ? active->GetComponent<Garden>() : _belongsToGarden.Get();
    if (!garden) return;
    _wheatList = garden->ContainsWheat();
    std::vector<engine::Vector3> stalks;
    stalks.reserve(_wheatList.size());
    for (const auto& stalk : _wheatList) {
        if (stalk) stalks.push_back(stalk->transform().Position());
    }
    _targetPositions = SweepPath(stalks, body ? body->radius : 0.0f);
    _targetPositionIndex = 0;
}

void Tractor::Update() {
    // Drive indexes the path and takes a remainder by its size, so neither may run on an empty
    // path.
    if (_targetPositions.empty()) return;
    const float deltaTime = time().deltaTime;
    if (!_isPuttingDistribution) Drive(deltaTime);
    // Runs after Drive, so a flag raised on arrival is acted on in the same frame.
    LayOut(deltaTime);
    RunMowingEffect(deltaTime);
}

void Tractor::Drive(float deltaTime) {
    engine::Transform& t = transform();
    const engine::Vector3 position = t.Position();
    engine::Vector3 target = _targetPositions[static_cast<size_t>(_targetPositionIndex)];
    // Path points have y = 0; taking the tractor's height keeps the drive level.
    target.y = position.y;
    const engine::Vector3 d = target - position;
    const float distance = d.Magnitude();
    if (distance > 0.0f) {
        const engine::Vector3 way = d / distance;
        const engine::Vector3 move = way * std::min(distance, speed * deltaTime);
        // The exponent makes the turn independent of the frame rate: a 0.02 s frame keeps 0.9
        // squared, 0.81 of the old direction, the same as two frames of 0.01 s.
        const float keep = std::pow(KEEP_BASE, deltaTime / KEEP_UNIT);
        engine::Vector3 forward = engine::Vector3::Slerp(way, t.Forward(), keep);
        forward.y = 0.0f;
        if (forward.SqrMagnitude() > 1e-8f) t.SetRotation(engine::Quaternion::LookRotation(forward.Normalized()));
        const float off = engine::Vector3::SignedAngle(t.Forward(), way, engine::Vector3::Up());
        // The heading is eased even when this fails, so the tractor turns on the spot until it
        // roughly faces its target, and waits there while the player stands in front.
        if (std::abs(off) < DRIVE_ANGLE && !PlayerIsInFront()) t.SetPosition(position + move);
    }
    if ((target - t.Position()).SqrMagnitude() < ARRIVED_SQR) {
        // Each pass has two points, so every fourth target is the north end where a southward pass
        // begins; packages are laid out only there. The index is tested before it moves on.
        if (_targetPositionIndex % 4 == 0 && _harvestedCount > 0) _isPuttingDistribution = true;
        _targetPositionIndex = (_targetPositionIndex + 1) % static_cast<int>(_targetPositions.size());
    }
}

void Tractor::LayOut(float deltaTime) {
    _putPackageTimeout -= deltaTime;
    if (_putPackageTimeout > 0.0f || !_isPuttingDistribution) return;
    // With the grid full nothing is taken off the trailer and the flag stays up, so the tractor
    // stands until a place comes free.
    const std::optional<int> place = LowestFreePlace();
    if (place && !_harvestedWheatObjects.empty()) {
        // The last package stacked goes first, so the trailer empties from the top down and the
        // remaining slots stay filled without gaps.
        const engine::Ref<FactoryDistribution> package = _harvestedWheatObjects.back();
        _harvestedWheatObjects.pop_back();
        --_harvestedCount;
        if (package) {
            // Ends a trailer jump that may still be running, which would otherwise compete with
            // the jump to the grid for the same position.
            engine::Tweens(*this).Kill(package->transform());
            package->transform().SetParent(nullptr);
            MoveDistributionTo(*place, *package);
            package->EnableCollider();
        }
    }
    _putPackageTimeout = PUT_PACKAGE_COOL_TIME;
    if (_harvestedWheatObjects.empty()) {
        _harvestedCount = 0;
        _putPackageTimeout = AFTER_LAYING_OUT_SECONDS;
        // The flag stays up during the pause, so this branch can be reached again; the test keeps
        // a single DriveOn pending.
        if (!IsInvoking("DriveOn")) {
            Invoke("DriveOn", AFTER_LAYING_OUT_SECONDS, [self = engine::Ref<Tractor>(this)] {
                if (self) self->_isPuttingDistribution = false;
            });
        }
    }
}

void Tractor::RunMowingEffect(float deltaTime) {
    // Every harvest refills this time, so the effect runs on across the short gaps between stalks.
    _effectTimeoutMowing -= deltaTime;
    engine::ParticleSystem* effect = _mowingEffect.Get();
    if (!effect) return;
    if (_effectTimeoutMowing > 0.0f) {
        if (!effect->IsEmitting()) effect->Play();
    } else if (effect->IsEmitting()) {
        effect->Stop();
    }
}

bool Tractor::PlayerIsInFront() {
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    if (!physics) return false;
    const engine::Vector3 origin = transform().Position() + engine::Vector3::Up() * FRONT_CHECK_HEIGHT;
    // Every hit, not the nearest: the stalks' triggers and the tractor's own body lie on the way.
    physics->RaycastAll(origin, transform().Forward(), FRONT_CHECK_LENGTH, engine::DEFAULT_RAYCAST_LAYERS, true,
                        _frontHits);
    return std::any_of(_frontHits.begin(), _frontHits.end(), [](const engine::RaycastHit& hit) {
        return hit.collider && hit.collider->gameObject().CompareTag(Tags::PLAYER);
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] harvest and laying out

void Tractor::Harvest(engine::Collider& other) {
    if (!_transformDetector || !_transformDetector->Moving) return;
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(Tags::WHEAT)) return;
    auto* wheat = object.GetComponent<Wheat>();
    Game* game = _gameScript.Get();
    // Checked before the mowing, so a stalk isn't cut when no packages can be made from it.
    if (!wheat || !game) return;
    // Mowing also switches off the stalk's collider until it has regrown.
    wheat->Mow();
    _effectTimeoutMowing = MOWING_EFFECT_SECONDS;
    for (int i = 0; i < MODEL_PER_HARVEST_COUNT; ++i) {
        ++_harvestedCount;
        engine::GameObject& model = game->InstantiateWheatPackage(&transform(), false);
        auto* package = model.GetComponent<FactoryDistribution>();
        if (package) package->BelongsToFactory = engine::Ref<BaseFactory>(this);
        engine::Transform& at = model.transform();
        at.SetLocalPosition(HARVEST_LAUNCH_POINT);
        at.SetLocalRotation(engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Up()));
        at.SetLocalScale({1, 1, 1});
        // Added even when null, so the list stays in step with the count that picks the trailer
        // slot.
        _harvestedWheatObjects.emplace_back(package);
        engine::Tweens(*this)
            .LocalJump(at, TrailerPosition(_harvestedCount - 1), TRAILER_JUMP_POWER, 1, TRAILER_JUMP_SECONDS)
            .SetEase(engine::Ease::Linear);
    }
}

std::optional<int> Tractor::LowestFreePlace() const {
    for (int p = 0; p < MAX_DISTRIBUTION_COUNT; ++p) {
        const auto it = _distributions.find(p);
        // A place whose package was destroyed is still in the map but counts as free.
        if (it == _distributions.end() || !it->second) return p;
    }
    return std::nullopt;
}

void Tractor::MoveDistributionTo(int positionIndex, FactoryDistribution& distribution) {
    if (positionIndex < 0 || positionIndex >= MAX_DISTRIBUTION_COUNT) return;
    const auto it = _distributions.find(positionIndex);
    if (it != _distributions.end() && it->second) return;
    // The place is taken before the jump starts, so the next search skips it, and the package can
    // be collected while still in the air.
    _distributions[positionIndex] = &distribution;
    // Takes the map's size instead of adding one, because refilling a destroyed package's place
    // adds no entry.
    if (_state) _state->stock.distributions = static_cast<int32_t>(_distributions.size());
    // The grid must not hang from the tractor, or the laid packages would drive off with it.
    engine::Transform* grid = packageGrid ? &packageGrid->transform()
                                          : (_belongsToGarden ? &_belongsToGarden->transform() : nullptr);
    engine::Transform& at = distribution.transform();
    at.SetParent(grid);
    engine::Tweens(*this)
        .LocalJump(at, GridPosition(positionIndex), GRID_JUMP_POWER, 1, GRID_JUMP_SECONDS)
        .SetEase(engine::Ease::Linear)
        .OnComplete([item = engine::Ref<FactoryDistribution>(&distribution)] {
            if (item) item->transform().SetRotation(engine::Quaternion::Identity());
        });
}

}  // namespace GameObjects
