#pragma once
// "MAX" over the baker's stack while the backpack holds all it can, with a short shake each time
// a pick-up is turned away for it (walking over ripe plants or lying items with a full backpack
// otherwise does nothing a player can see).
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace GameObjects {

class Player;

class BackpackFullSign : public engine::Component {
public:
    static constexpr float SHAKE_SECONDS = 0.35f;
    static constexpr float SHAKE_DISTANCE = 0.18f;  // metres, at the swing's widest
    static constexpr float SHAKE_SWINGS = 3.0f;     // there and back, over the shake
    static constexpr float LIFT = 0.45f;            // metres above the top of the stack
    static constexpr float EMPTY_STACK_HEIGHT = 2.0f;

    // --- scene-set references ---
    engine::Ref<Player> player;
    engine::Ref<engine::GameObject> sign;  // shown and hidden; placed over the stack each frame

    bool Shown() const { return _shown; }
    bool Shaking() const { return _shake > 0.0f; }

protected:
    void LateUpdate() override;

private:
    engine::Vector3 StackTop(const Player& baker) const;

    int _refused = -1;
    float _shake = 0.0f;
    bool _shown = false;
};

}  // namespace GameObjects
