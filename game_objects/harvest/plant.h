#pragma once
// What a wheat stalk and a topping plant share: a ripe look and a sprout look, a trigger the
// player harvests through, regrowth after a harvest, and a lean away from the player walking by
// and from the tractor driving past.
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/stage_map.h"
#include "game_objects/harvest/garden.h"

namespace engine {
class Collider;
class Component;
}  // namespace engine

namespace GameObjects {

class Player;

class PlantGrowth {
public:
    static constexpr float SPROUT_AFTER = 10.0f;  // seconds after a harvest
    static constexpr float RIPE_LOOK_AFTER = 19.5f;
    static constexpr float HARVESTABLE_AFTER = 20.0f;
    static constexpr float PLAYER_WAVING_WHEAT_DISTANCE = 1.2f;
    static constexpr float TRACTOR_WAVING_WHEAT_DISTANCE = 2.0f;
    static constexpr float MAX_ROTATION_RATIO = 0.15f;  // of a right angle: 13.5 degrees
    static constexpr float KEEP_BASE = 0.9f;            // share of the old rotation kept per 0.01 s
    static constexpr float KEEP_UNIT = 0.01f;

    // At start: the plant's own collider, the controller, the player, and its rest rotation (its
    // local rotation now).
    void Start(engine::Component& plant);
    // Harvests: the plant goes bare and grows back on `plant`'s schedule.
    void Mow(engine::Component& plant, engine::GameObject* matureModel, engine::GameObject* immatureModel);
    // Eases the plant toward its lean for this frame.
    void Lean(engine::Component& plant, float deltaTime);
    bool IsRipe() const;

private:
    // The tractor of the controller's active garden, or null.
    engine::GameObject* ActiveTractor();

    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::GameObject> _player;
    InterfaceRef<StageMap> _stage;      // the controller's, through which the tractor is found
    engine::Ref<Garden> _activeGarden;  // looked up once, at the first lean: the controller sets it at start
    bool _activeGardenLooked = false;
    engine::Ref<engine::GameObject> _tractor;
    engine::Quaternion _initialRotation = engine::Quaternion::Identity();
    engine::Quaternion _preferredRotation = engine::Quaternion::Identity();
    engine::Vector3 _sproutSize{1, 1, 1};  // the sprout's own size while it shrinks away
};

}  // namespace GameObjects
