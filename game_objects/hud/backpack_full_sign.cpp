#include "game_objects/hud/backpack_full_sign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game_objects/player/player.h"

namespace GameObjects {

engine::Vector3 BackpackFullSign::StackTop(const Player& baker) const {
    const engine::Vector3 feet = baker.transform().Position();
    float top = feet.y + EMPTY_STACK_HEIGHT;
    bool any = false;
    for (const BackpackEntry& entry : baker.Backpack()) {
        if (!entry.model) continue;
        top = any ? std::max(top, entry.model->transform().Position().y) : entry.model->transform().Position().y;
        any = true;
    }
    return {feet.x, top + LIFT, feet.z};
}

void BackpackFullSign::LateUpdate() {
    const Player* baker = player.Get();
    engine::GameObject* shownSign = sign.Get();
    if (!baker || !shownSign) return;
    // Every refusal since the last frame restarts the shake; the first frame only takes the count.
    const int refused = baker->RefusedPickUps();
    if (_refused >= 0 && refused > _refused) _shake = SHAKE_SECONDS;
    _refused = refused;
    _shake = std::max(0.0f, _shake - time().deltaTime);

    _shown = baker->BackpackFull();
    if (shownSign->ActiveSelf() != _shown) shownSign->SetActive(_shown);
    if (!_shown) return;
    engine::Vector3 at = StackTop(*baker);
    if (_shake > 0.0f) {
        // A swing that dies away, across the screen's width for the follow camera.
        const float left = _shake / SHAKE_SECONDS;
        const float phase = (1.0f - left) * SHAKE_SWINGS * 2.0f * std::numbers::pi_v<float>;
        at.x += std::sin(phase) * SHAKE_DISTANCE * left;
    }
    shownSign->transform().SetPosition(at);
}

}  // namespace GameObjects
