/*
 * Compares the baker's count with last frame's and, on a rise, runs a timed pop that LateUpdate
 * draws from the time left. Start must record the text's resting place first, since each frame's
 * offset is measured from it.
 */
#include "game_objects/hud/count_pop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/player/player.h"

namespace GameObjects {

void CountPop::Start() {
    if (gainText) {
        if (auto* rect = gainText->gameObject().GetComponent<engine::RectTransform>()) {
            _gainRestPosition = rect->anchoredPosition;
        }
        gainText->gameObject().SetActive(false);
    }
}

void CountPop::OnDisable() {
    _left = 0.0f;
    Rest();
}

void CountPop::Rest() {
    transform().SetLocalScale(engine::Vector3::One());
    if (gainText) gainText->gameObject().SetActive(false);
}

void CountPop::LateUpdate() {
    const Player* baker = player.Get();
    if (!baker) return;
    const int count = baker->CountOf(kind);
    // `_last` is -1 until the first count is taken, so the starting stock causes no pop. A rise
    // during a pop restarts it with the newest gain alone: 3 to 5 shows "+2", then 6 shows "+1".
    if (_last >= 0 && count > _last && gainText) {
        _left = POP_SECONDS;
        // Written in place: "+N" fits the string's own buffer, so a pop allocates nothing.
        char digits[16];
        const auto end = fmt::format_to_n(digits, std::size(digits), "+{}", count - _last).out;
        gainText->text.assign(digits, end);
        gainText->gameObject().SetActive(true);
    }
    _last = count;
    if (_left <= 0.0f) return;
    _left = std::max(0.0f, _left - time().deltaTime);
    const float elapsed = POP_SECONDS - _left;
    // Half a sine wave: at 0.1 s the scale peaks at 1.22, and from 0.2 s it is back to 1.
    const float swell =
        elapsed < SWELL_SECONDS ? std::sin(elapsed / SWELL_SECONDS * std::numbers::pi_v<float>) * SWELL : 0.0f;
    transform().SetLocalScale(engine::Vector3::One() * (1.0f + swell));
    if (gainText) {
        const float share = elapsed / POP_SECONDS;
        if (auto* rect = gainText->gameObject().GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = _gainRestPosition + engine::Vector2{0.0f, RISE * share};
        }
        // Squaring makes the fade start slowly: halfway through, the text has climbed 23 units and
        // is still 0.75 opaque.
        gainText->color.a = 1.0f - share * share;
    }
    if (_left <= 0.0f) Rest();
}

}  // namespace GameObjects
