#pragma once
// The worker, once bought at the factory shop, carries flour from the mill's laid-out flour to the
// pizza factory that needs it for the stage's goal, walking the scene's navigation mesh. It takes
// up to three doughs, prefers an empty needy factory to a busy one, nearest first, hands the
// flour over one at a time as flour (so the factory bakes it), and waits at its idle spot when no
// factory of the stage needs anything. Its destination is re-decided at most every 0.2 s.
//
// Routing reads a factory's built state and room for dough (doughs plus what is flying in, against
// the grade's capacity); the receive cool time only paces the hand-over itself, so a player handing
// something over at the same factory never sends the worker away from a factory with room. Only
// the stage's own factories (used in the stage, shown, built) are considered.
//
// The record keeps whether the worker was bought and the flour it carries (in its doughs), so
// flour taken from the mill is not lost with a stop; after a load the worker starts at its scene
// position with that flour on its back and decides its destination anew.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class NavMeshAgent;
}
namespace Store {
class PermanentStore;
struct WorkerState;
}  // namespace Store
class Game;

namespace GameObjects {

class HumanAnimation;
class PizzasFactory;

class WorkerController : public engine::Component {
public:
    static constexpr float DETERMINING_DESTINATION_INTERVAL = 0.2f;
    static constexpr float PICKING_UP_INTERVAL = 0.05f;
    static constexpr int MAX_CARRYING_COUNT = 3;
    static constexpr float ARRIVED_DISTANCE = 0.2f;
    static constexpr float MOVING_SQR_SPEED = 0.0001f;
    static constexpr float FACING_KEEP_BASE = 0.9f;  // per 0.01 s
    static constexpr float FACING_KEEP_UNIT = 0.01f;
    static constexpr float ACCELERATION_PER_SPEED = 1.5f;
    // Where the n-th carried dough sits in the container: stacked on its back.
    static constexpr float FLOUR_BASE_HEIGHT = 1.0f;
    static constexpr float FLOUR_STEP_HEIGHT = 0.205f;
    static constexpr float FLOUR_DEPTH = -0.27f;
    static constexpr float FLOUR_SCALE = 0.75f;
    static constexpr float FLOUR_MOTION_SECONDS = 0.15f;

    enum class Activity { Hidden, Idle, Fetching, Delivering };

    // --- scene-set references ---
    engine::Ref<engine::NavMeshAgent> workerAgent;  // its object is shown once the worker is bought
    engine::Ref<engine::GameObject> workerFlourContainer;
    engine::Ref<HumanAnimation> humanAnimation;
    // Marker roots and spots whose renderers (if any) are hidden at start.
    engine::Ref<engine::GameObject> navMeshGeometriesRoot;
    engine::Ref<engine::GameObject> navMeshObstaclesRoot;
    engine::Ref<engine::GameObject> destinationWhenIdle;
    engine::Ref<engine::GameObject> millDestination;
    std::vector<engine::Ref<engine::GameObject>> pizzasFactoryDestinations;  // by factory index

    // Shows the worker and records it as bought.
    // @warning a second worker is not supported: throws std::logic_error.
    void AddWorker();
    // Where the worker stands now (the shop's camera turns there when it is bought).
    engine::Vector3 GetActivationPoint() const;

    // --- read by the state document and tests ---
    bool IsShown() const;
    int CarryingCount() const { return _carryingCount; }
    int DestinationFactoryIndex() const { return _destinationFactoryIndex; }
    bool DestinationIsMill() const { return _destinationIsMill; }
    Activity CurrentActivity() const;
    // The activity in a word: "idle", "fetching" or "delivering"; "hidden" before it is bought.
    static const char* ActivityName(Activity activity);

protected:
    void Start() override;
    void Update() override;

private:
    struct Preferred {
        engine::Vector3 position{};
        int factoryIndex = -1;
        bool isMill = false;
    };

    Store::WorkerState* Record() const;
    void Decide();
    void DecideIfAllowed();
    Preferred FindPreferred() const;
    bool TryPickUpFlour();
    bool TryHandOverFlour(int factoryIndex);
    void Face(engine::Vector3 direction, float dt);

    // The stage's factory `index` when the worker may deliver to it (used, shown, built), or null.
    PizzasFactory* DeliverableFactory(int index) const;
    // Built and with room for one more dough, counting what is flying in; the cool time aside.
    bool HasRoomForFlour(const PizzasFactory& factory) const;
    // Doughs counted plus items flying in.
    int DoughsHeld(const PizzasFactory& factory) const;
    bool MoreFlourRequiredByFactory(const PizzasFactory& factory) const;
    engine::Vector3 SpotOf(const engine::Ref<engine::GameObject>& spot) const;

    engine::Ref<Game> _gameScript;
    Store::PermanentStore* _store = nullptr;
    int _carryingCount = 0;
    int _destinationFactoryIndex = -1;
    bool _destinationIsMill = false;
    float _timeToWaitDeterminingDestination = 0.0f;
    float _timeToWaitPickingUpFlour = 0.0f;
    bool _toldUnreachable = false;  // the warning that a destination is off the mesh has been given
    // The factories in list order, sorted by distance for one decision; sized once.
    mutable std::vector<std::pair<float, PizzasFactory*>> _candidates;
};

}  // namespace GameObjects
