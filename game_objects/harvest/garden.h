#pragma once
// A wheat garden: the stalks that grow in it, in the order a tractor sweeps them, and the tractor
// that works it once one is bought.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/stage_map.h"

namespace GameObjects {

class Garden : public engine::Component {
public:
    static constexpr float TRACTOR_RESTORE_DELAY = 0.1f;
    static constexpr float TRACTOR_FACING = 90.0f;  // degrees about the vertical, local

    // --- scene-set ---
    // Where a new tractor is placed (world).
    engine::Vector3 tractorActivationPoint{};

    // The garden's stalks, found at start: depth first, later branches first, a stalk's own
    // children not searched.
    const std::vector<engine::Ref<engine::GameObject>>& ContainsWheat() const { return _containsWheat; }
    // The tractor working this garden, or null before one is bought (helpers/tractor.h has
    // TractorOf for its behaviour).
    engine::GameObject* TractorObject() const { return _tractor.Get(); }

    // Places a tractor from the controller's template in this garden and records it as bought.
    // @warning a second tractor for one garden throws std::logic_error; the garden keeps its first.
    void ActivateTractor();
    engine::Vector3 GetTractorActivationPoint() const { return tractorActivationPoint; }

protected:
    void Start() override;

private:
    InterfaceRef<StageMap> _stage;
    std::vector<engine::Ref<engine::GameObject>> _containsWheat;
    engine::Ref<engine::GameObject> _tractor;
};

}  // namespace GameObjects
