#pragma once
// A bought minecart carries wheat from the tractor's grid to the mill by itself. It runs back and
// forth along its track's long axis: at the garden stop (the track's south end) it loads up to 16
// packages from the tractor's grid, taking the highest place first; at the mill stop (the north
// end) it hands them to the mill one by one as the mill has room; then it goes back. The load is
// not saved: a restarted minecart starts empty where the scene put it.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/stage_map.h"

namespace engine {
class Collider;
}

namespace GameObjects {

class FactoryController;
class Garden;

class Minecart : public engine::Component {
public:
    static constexpr float HANDLING_WHEAT_COOL_TIME = 0.05f;
    static constexpr int MAX_CARRYING_COUNT = 16;
    static constexpr float ARRIVED_SQR = 0.0001f;

    // --- scene-set ---
    float speed = 4.0f;
    // The track: a unit box scaled to the track's footprint; hidden at start.
    engine::Ref<engine::GameObject> movableArea;
    engine::Ref<engine::GameObject> wheatContainer;  // parent of the loaded packages
    engine::Ref<engine::Collider> body;              // its length sets how far the cart runs

    // Local position of load slot `n`: 2 across, 4 along, 8 a layer.
    static engine::Vector3 LoadPosition(int n);

    int CarryingCount() const { return _carryingCount; }
    engine::Vector3 GardenStop() const { return _worldPositionBesideGarden; }
    engine::Vector3 MillStop() const { return _worldPositionBesideMill; }
    // What it does now, in a word: "loading", "unloading", "travelling".
    const char* Activity() const;

protected:
    void Start() override;
    void Update() override;

private:
    void AfterStart();
    void PutWheatToMill();
    void LoadWheat();

    InterfaceRef<StageMap> _stage;
    engine::Ref<FactoryController> _millController;
    engine::Ref<Garden> _garden;
    engine::Vector3 _worldPositionBesideGarden{};
    engine::Vector3 _worldPositionBesideMill{};
    int _carryingCount = 0;
    bool _isPuttingWheatToMill = false;
    bool _isLoadingWheat = false;
    float _timeToWait = 0.0f;
};

}  // namespace GameObjects
