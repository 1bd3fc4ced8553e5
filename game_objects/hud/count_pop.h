#pragma once
// A count on the item list that pops when it rises: its row swells for a moment and "+N" rises
// beside it and fades. It watches the baker's stock of its kind, so whatever raises the count
// (a harvest, a pick-up) shows, and a count that falls or stays shows nothing.
#include "core/item_type.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace GameObjects {

class Player;

class CountPop : public engine::Component {
public:
    static constexpr float POP_SECONDS = 0.6f;
    static constexpr float SWELL = 0.22f;  // extra scale of the row at the pop's height
    static constexpr float SWELL_SECONDS = 0.2f;
    static constexpr float RISE = 46.0f;  // canvas units the "+N" climbs

    // --- scene-set references ---
    ItemType kind = ItemType::Wheat;
    engine::Ref<Player> player;
    engine::Ref<engine::Text> gainText;  // the "+N", hidden between pops

    bool Popping() const { return _left > 0.0f; }

protected:
    void Start() override;
    void LateUpdate() override;
    // A row hidden mid-pop comes back at rest.
    void OnDisable() override;

private:
    void Rest();

    engine::Vector2 _gainRestPosition{};
    int _last = -1;
    float _left = 0.0f;
};

}  // namespace GameObjects
