#pragma once
// Coins that fly from the baker to the stage's progress bar at the top when a sale counts toward
// the goal: the bar swells a little as each lands. A few coins are kept, built with the scene and hidden, so a
// sale allocates nothing; sales faster than the coins land reuse the oldest.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace GameObjects {

class GoalProgressBar;

class SaleCoins : public engine::Component {
public:
    static constexpr float FLIGHT_SECONDS = 0.7f;
    static constexpr float ARC = 0.12f;        // sideways bow, as a share of the way
    static constexpr float START_LIFT = 1.6f;  // metres above the baker's feet where a coin starts
    static constexpr float PULSE_SECONDS = 0.25f;  // the bar swells as a coin lands in it
    static constexpr float PULSE_SWELL = 0.08f;

    // --- scene-set references ---
    engine::Ref<GoalProgressBar> progress;
    engine::Ref<engine::RectTransform> target;              // the bar the coins fly to
    std::vector<engine::Ref<engine::RectTransform>> coins;  // under the screen canvas, anchored bottom left
    engine::Ref<engine::GameObject> baker;
    engine::Ref<engine::Canvas> canvas;  // the screen canvas the coins and the bar are under

    // Coins in the air now.
    int Flying() const;

protected:
    void LateUpdate() override;

private:
    struct Flight {
        engine::Vector2 from{};
        float elapsed = 0.0f;
        bool flying = false;
    };
    void Launch(engine::Vector2 from);
    engine::Vector2 CanvasPointOfBaker() const;

    void Pulse();

    std::vector<Flight> _flights;
    float _pulse = 0.0f;
    int _sold = -1;
    size_t _next = 0;
};

}  // namespace GameObjects
