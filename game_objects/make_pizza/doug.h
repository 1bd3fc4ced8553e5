#pragma once
// The raw dough of the make-pizza kitchen: it grows wider and thinner with every pass of the
// rolling pin, and the fifth pass ends the rolling.
//
// A pass is the pin entering the dough's trigger. The physics looks for overlaps once per fixed
// step, so a pin dragged across the dough between two steps would never be seen inside it; such a
// crossing (outside on one side at one step, outside on the other at the next) counts as well.
#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class MakePizza;
class Rolling;

namespace engine {
class Collider;
}

class Doug : public engine::Component {
public:
    static constexpr int PASSES_TO_ROLL = 5;
    static constexpr float MAX_WIDTH_SCALE = 8.0f;
    static constexpr float WIDTH_GROWTH_PER_PASS = 1.0f;
    static constexpr float THICKNESS_FACTOR_PER_PASS = 0.5f;
    static constexpr float GROW_SECONDS = 0.25f;

    // --- scene-set ---
    engine::Ref<MakePizza> makePizza;
    engine::Ref<Rolling> rolling;

    int Passes() const { return _step; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Which side of the dough the pin is on along its rail: -1 before it, +1 past it, 0 touching.
    int PinSide() const;
    void CountPass();

    engine::Ref<engine::GameObject> _transform;
    engine::Vector3 _dougScale{1, 1, 1};
    int _step = 0;
    int _lastPinSide = 0;
    engine::SoundId _rollingSound;
};
