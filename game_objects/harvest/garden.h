#pragma once
// A wheat garden: the stalks that grow in it, in the order a tractor sweeps them.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

class Garden : public engine::Component {
public:
    // The garden's stalks, found at start: depth first, later branches first, a stalk's own
    // children not searched.
    const std::vector<engine::Ref<engine::GameObject>>& ContainsWheat() const { return _containsWheat; }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _containsWheat;
};

}  // namespace GameObjects
