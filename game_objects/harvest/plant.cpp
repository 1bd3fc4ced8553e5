#include "game_objects/harvest/plant.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "core/scene_names.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/harvest/garden.h"

namespace GameObjects {

namespace {
constexpr float SMALL = 0.01f;  // a look grows from, and shrinks to, this share of its size
constexpr float GROW_SECONDS = 0.5f;
constexpr float SHRINK_SECONDS = 0.25f;
// Past the distance where the bend is zero, so a plant left behind is set back to rest.
constexpr float PLAYER_REACH_SQR = 1.3f * 1.3f;
constexpr float TRACTOR_REACH_SQR = 2.1f * 2.1f;

// Shows `model` and grows it from a sliver to its own size.
void Grow(engine::GameObject& model, engine::Ease ease) {
    model.SetActive(true);
    const engine::Vector3 size = model.transform().LocalScale();
    model.transform().SetLocalScale(size * SMALL);
    engine::Tweens(model.scene()).Scale(model.transform(), size, GROW_SECONDS).SetEase(ease);
}
}  // namespace

void PlantGrowth::Start(engine::Component& plant) {
    _collider = plant.gameObject().GetComponent<engine::Collider>();
    _player = plant.scene().FindWithTag(Tags::PLAYER);
    _stage = InterfaceRef<StageMap>::OnController(plant.scene());
    // The plant's rest rotation is the one the scene gave it: the lean is applied on top of it.
    _initialRotation = _preferredRotation = plant.transform().LocalRotation();
}

bool PlantGrowth::IsRipe() const {
    return _collider && _collider->Enabled();
}

void PlantGrowth::Mow(engine::Component& plant, engine::GameObject* matureModel, engine::GameObject* immatureModel) {
    if (_collider) _collider->SetEnabled(false);
    if (matureModel) matureModel->SetActive(false);
    if (immatureModel) immatureModel->SetActive(false);
    const engine::Ref<engine::GameObject> mature(matureModel);
    const engine::Ref<engine::GameObject> immature(immatureModel);
    Helper::DelayCoroutine(plant, SPROUT_AFTER, [immature] {
        if (immature) Grow(*immature, engine::Ease::InOutSine);
    });
    // The routine runs only while `plant` lives, and so does the shrink: its tween goes with the
    // sprout, a child of the plant. The sprout's size waits here rather than in the completion,
    // whose capture then fits in the callback itself: this runs in a frame that makes nothing.
    Helper::DelayCoroutine(plant, RIPE_LOOK_AFTER, [this, mature, immature] {
        if (immature) {
            engine::Transform& sprout = immature->transform();
            _sproutSize = sprout.LocalScale();
            engine::Tweens(immature->scene())
                .Scale(sprout, _sproutSize * SMALL, SHRINK_SECONDS)
                .SetEase(engine::Ease::InSine)
                .OnComplete([this, immature] {
                    if (!immature) return;
                    immature->SetActive(false);
                    immature->transform().SetLocalScale(_sproutSize);  // its own size for the next sprouting
                });
        }
        if (mature) Grow(*mature, engine::Ease::OutSine);
    });
    Helper::DelayCoroutine(plant, HARVESTABLE_AFTER, [collider = _collider] {
        if (collider) collider->SetEnabled(true);
    });
}

void PlantGrowth::Lean(engine::Component& plant, float deltaTime) {
    engine::Transform& transform = plant.transform();
    const engine::Vector3 position = transform.Position();
    const auto bend = [this](engine::Vector3 away, float sqr, float distance) {
        const float ratio = std::clamp(1.0f - std::sqrt(sqr) / distance, 0.0f, MAX_ROTATION_RATIO);
        const engine::Vector3 axis = sqr > 1e-8f ? engine::Vector3::Cross(engine::Vector3::Up(), away.Normalized())
                                                 : engine::Vector3::Right();
        _preferredRotation = engine::Quaternion::AngleAxis(ratio * 90.0f, axis) * _initialRotation;
    };
    if (_player) {
        engine::Vector3 away = position - _player->transform().Position();
        away.y = 0.0f;
        const float sqr = away.SqrMagnitude();
        if (sqr < PLAYER_REACH_SQR) bend(away, sqr, PLAYER_WAVING_WHEAT_DISTANCE);
    }
    if (!_tractor) _tractor = ActiveTractor();
    if (_tractor) {
        engine::Vector3 away = position - _tractor->transform().Position();
        away.y = 0.0f;
        const float sqr = away.SqrMagnitude();
        // Drawn after the player's, so the tractor's bend wins when both are near.
        if (sqr < TRACTOR_REACH_SQR) bend(away, sqr, TRACTOR_WAVING_WHEAT_DISTANCE);
    }
    // Most plants stand at rest most of the time: leave their transforms (and what is cached below
    // them) untouched.
    const engine::Quaternion current = transform.LocalRotation();
    if (std::abs(engine::Quaternion::Dot(current, _preferredRotation)) > 1.0f - 1e-7f) return;
    const float keep = std::pow(KEEP_BASE, deltaTime / KEEP_UNIT);
    transform.SetLocalRotation(engine::Quaternion::Slerp(_preferredRotation, current, keep));
}

engine::GameObject* PlantGrowth::ActiveTractor() {
    if (!_activeGardenLooked) {
        _activeGardenLooked = true;
        const engine::GameObject* active = _stage ? _stage->ActiveGarden() : nullptr;
        _activeGarden = active ? active->GetComponent<Garden>() : nullptr;
    }
    return _activeGarden ? _activeGarden->TractorObject() : nullptr;
}

}  // namespace GameObjects
