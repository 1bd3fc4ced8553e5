#pragma once
// A bought tractor harvests the active wheat garden by itself. It drives a back-and-forth sweep
// over the stalks, mows every ripe stalk its trigger meets while it moves, stacks one wheat package
// per stalk on its trailer, and at the start of every second lane stops to lay the trailer out on a
// grid of 150 places, where the player or the minecart takes them. It waits while the player stands
// in front of it. Neither the trailer nor the grid is saved: a restarted tractor starts empty.
#include <map>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "game_objects/contract/base_factory.h"

class Game;

namespace engine {
class CapsuleCollider;
class ParticleSystem;
}  // namespace engine

namespace GameObjects {

class Garden;
class TransformDetector;

class Tractor : public BaseFactory {
public:
    static constexpr int MODEL_PER_HARVEST_COUNT = 1;
    static constexpr float PUT_PACKAGE_COOL_TIME = 0.05f;
    static constexpr int MAX_DISTRIBUTION_COUNT = 150;
    static constexpr float AFTER_LAYING_OUT_SECONDS = 0.4f;
    static constexpr float MOWING_EFFECT_SECONDS = 0.2f;
    static constexpr float DRIVE_ANGLE = 10.0f;  // degrees off the way at which it turns on the spot
    static constexpr float FRONT_CHECK_HEIGHT = 0.5f;
    static constexpr float FRONT_CHECK_LENGTH = 1.7f;
    static constexpr float ARRIVED_SQR = 0.0001f;

    // --- template settings ---
    float speed = 2.5f;
    engine::Prefab mowingEffectPrefab;
    // Its body: the radius decides the spacing of the lanes.
    engine::Ref<engine::CapsuleCollider> body;
    // Where the packages are laid out; the grid's places are local to it.
    engine::Ref<engine::GameObject> packageGrid;

    // Lanes 2r apart across the stalks' x extent, each run from one z end to the other, out and back.
    // Fewer than two lanes (the stalks span no more than 2r) give no path.
    static std::vector<engine::Vector3> SweepPath(const std::vector<engine::Vector3>& stalks, float radius);
    // The package grid's places: GRID_ACROSS across (z), GRID_ALONG along (x), a layer above the last.
    static constexpr int GRID_ACROSS = 3;
    static constexpr int GRID_ALONG = 10;
    static constexpr int GRID_LAYER = GRID_ACROSS * GRID_ALONG;
    // Local position of grid place `p` under the package grid.
    static engine::Vector3 GridPosition(int p);
    // Local position of trailer slot `n`: 2 across, 3 deep, 6 a layer, no upper limit.
    static engine::Vector3 TrailerPosition(int n);

    void SetBelongsToGarden(Garden& garden);

    // --- the contract: the tractor has no grades and receives nothing; its laid-out packages are
    // its distribution area. @warning the grade and receiving operations throw std::logic_error.
    const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const override;
    GradeUpTargetList GradeUpTargets() const override;
    void OnGradeUp(int newGrade) override;
    ItemType SourceItemType() const override { return ItemType::Wheat; }
    Store::BaseFactoryState* State() const override { return _state; }
    MasterData::StockLimits MaxStock() const override;
    void AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    void AddToDough(engine::GameObject* source, Callback onComplete, bool skipMotion) override;
    void AddToTopping(engine::GameObject* source, Callback onComplete, bool skipMotion, ItemType itemtype) override;
    void PlayMotionSourcesToDistribution(MotionCallback onComplete) override;
    FactoryDistribution* FindLastDistributionIfExists() override;
    void ReleaseDistribution(FactoryDistribution& distribution) override;
    // Built by its garden; there is nothing more to build.
    void Activate() override {}

    // --- read by the state document and tests ---
    int HarvestedCount() const { return _harvestedCount; }
    int LaidOutCount() const { return static_cast<int>(_distributions.size()); }
    bool IsPuttingDistribution() const { return _isPuttingDistribution; }
    const std::vector<engine::Vector3>& TargetPositions() const { return _targetPositions; }
    // What it does now, in a word: "idle" (no path yet, or none), "driving", "laying".
    const char* Activity() const;

    void OnTriggerEnter(engine::Collider& other) override { Harvest(other); }
    void OnTriggerStay(engine::Collider& other) override { Harvest(other); }

protected:
    void Start() override;
    void Update() override;

private:
    void AfterStart();
    void Drive(float deltaTime);
    void LayOut(float deltaTime);
    void RunMowingEffect(float deltaTime);
    bool PlayerIsInFront();
    void Harvest(engine::Collider& other);
    std::optional<int> LowestFreePlace() const;
    void MoveDistributionTo(int positionIndex, FactoryDistribution& distribution);

    engine::Ref<Game> _gameScript;
    engine::Ref<TransformDetector> _transformDetector;
    Store::BaseFactoryState* _state = nullptr;
    engine::Ref<Garden> _belongsToGarden;
    engine::Ref<engine::ParticleSystem> _mowingEffect;
    float _effectTimeoutMowing = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> _wheatList;
    std::vector<engine::Vector3> _targetPositions;
    int _targetPositionIndex = 0;
    int _harvestedCount = 0;
    std::vector<engine::Ref<FactoryDistribution>> _harvestedWheatObjects;  // newest at the back
    bool _isPuttingDistribution = false;
    float _putPackageTimeout = 0.0f;
    std::map<int, engine::Ref<FactoryDistribution>> _distributions;  // by place
    std::vector<engine::RaycastHit> _frontHits;  // kept, so the front check allocates nothing
};

}  // namespace GameObjects
