/*
 * Compares the bar's sold count with the last one seen each frame and, on a rise, gives flights to
 * coins taken in turn, starting at the baker's point on the canvas. The same frame then moves the
 * flying coins toward the bar's present centre, and an arrival hides the coin and restarts the
 * swell. Flight i drives coin i.
 */
#include "game_objects/hud/sale_coins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/camera_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game_objects/hud/goal_progress_bar.h"

namespace GameObjects {

int SaleCoins::Flying() const {
    return static_cast<int>(std::count_if(_flights.begin(), _flights.end(), [](const Flight& f) { return f.flying; }));
}

// Goes from the world through screen and viewport to canvas units: viewport (0.5, 0.25) on a
// canvas of 1000 by 800 gives (500, 200). Without a camera rig, canvas or baker the result is the
// zero point.
engine::Vector2 SaleCoins::CanvasPointOfBaker() const {
    const auto* rig = scene().GetSystem<engine::CameraRig>();
    const engine::Canvas* screen = canvas.Get();
    if (!rig || !screen || !baker) return {};
    const engine::Vector3 at = rig->WorldToScreen(baker->transform().Position() + engine::Vector3{0, START_LIFT, 0});
    const engine::Vector2 viewport = rig->ScreenToViewport({at.x, at.y});
    const engine::Vector2 size = screen->Size();
    return {viewport.x * size.x, viewport.y * size.y};
}

void SaleCoins::Launch(engine::Vector2 from) {
    if (coins.empty()) return;
    if (_flights.size() != coins.size()) _flights.resize(coins.size());
    // The next coin in turn: with every coin in the air the oldest starts over.
    Flight& flight = _flights[_next];
    _next = (_next + 1) % _flights.size();
    flight = {from, 0.0f, true};
}

void SaleCoins::LateUpdate() {
    const GoalProgressBar* bar = progress.Get();
    const int sold = bar ? bar->Sold() : -1;
    // The bar's first count is the stage's start, not a sale; a count that falls (a new stage) neither.
    if (_sold >= 0 && sold > _sold) {
        const engine::Vector2 from = CanvasPointOfBaker();
        // A rise from 3 to 5 launches two coins; a larger rise is capped at the number of coins.
        // `_sold` must keep its old value until the loop ends, since the bound is computed from
        // it.
        for (int i = 0; i < std::min(sold - _sold, static_cast<int>(coins.size())); ++i) Launch(from);
    }
    if (sold >= 0) _sold = sold;

    const engine::RectTransform* goal = target.Get();
    const engine::Vector2 to = goal ? goal->CanvasRect().Center() : engine::Vector2{};
    for (size_t i = 0; i < _flights.size() && i < coins.size(); ++i) {
        Flight& flight = _flights[i];
        engine::RectTransform* coin = coins[i].Get();
        if (!coin) continue;
        if (flight.flying) flight.elapsed += time().deltaTime;
        if (flight.flying && flight.elapsed >= FLIGHT_SECONDS) {
            flight.flying = false;
            _pulse = PULSE_SECONDS;
        }
        if (coin->gameObject().ActiveSelf() != flight.flying) coin->gameObject().SetActive(flight.flying);
        if (!flight.flying) continue;
        // Quick off the baker, slowing into the bar, bowed to one side.
        const float t = flight.elapsed / FLIGHT_SECONDS;
        // At half the flight time the coin has covered 0.75 of the way and the bow is at its
        // widest (4 * 0.5 * 0.5 = 1); the bow is 0 at both ends.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const engine::Vector2 way = to - flight.from;
        const engine::Vector2 side{-way.y * ARC, way.x * ARC};
        const float bow = 4.0f * t * (1.0f - t);
        coin->anchoredPosition = flight.from + way * eased + side * bow;
        coin->transform().SetLocalScale(engine::Vector3::One() * (1.0f - 0.35f * t));
    }
    Pulse();
}

void SaleCoins::Pulse() {
    engine::RectTransform* bar = target.Get();
    if (!bar || _pulse <= 0.0f) return;
    _pulse = std::max(0.0f, _pulse - time().deltaTime);
    // The sine rises and falls once as `_pulse` runs out: with 0.125 s left the scale is 1.08. The
    // last step has `_pulse` at 0 and so puts the scale back to 1.
    const float swell = std::sin(_pulse / PULSE_SECONDS * std::numbers::pi_v<float>) * PULSE_SWELL;
    bar->transform().SetLocalScale(engine::Vector3::One() * (1.0f + swell));
}

}  // namespace GameObjects
