#include "game_objects/harvest/garden.h"

#include <stdexcept>

#include "core/scene_names.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "store/permanent_store.h"

namespace GameObjects {

void Garden::Start() {
    _stage = InterfaceRef<StageMap>::OnController(scene());
    _containsWheat.clear();
    std::vector<engine::Transform*> stack{&transform()};
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        for (engine::Transform* child : node->Children()) {
            if (child->gameObject().Tag() == Tags::WHEAT) {
                _containsWheat.emplace_back(child->gameObject());
            } else {
                stack.push_back(child);
            }
        }
    }
    if (!Store::PermanentStore::Instance().tractor.isActive) return;
    // Only the active garden brings a saved tractor back: every later stage shows several wheat
    // gardens, and one tractor must not become one per garden.
    Invoke("ActivateTractor", TRACTOR_RESTORE_DELAY, [self = engine::Ref<Garden>(this)] {
        if (!self || self->_tractor) return;
        const StageMap* stage = self->_stage.Get();
        if (!stage || stage->ActiveGarden() != &self->gameObject()) return;
        self->ActivateTractor();
    });
}

void Garden::ActivateTractor() {
    if (_tractor) throw std::logic_error("畑にトラクターを複数追加しようとしました。");
    const StageMap* stage = _stage ? _stage.Get() : InterfaceRef<StageMap>::OnController(scene()).Get();
    if (!stage || !stage->TractorPrefab()) {
        engine::log::Error("garden: the scene gives the controller no tractor template");
        return;
    }
    engine::GameObject& object = scene().Instantiate(stage->TractorPrefab(), &transform());
    object.transform().SetPosition(GetTractorActivationPoint());
    object.transform().SetLocalRotation(engine::Quaternion::AngleAxis(TRACTOR_FACING, engine::Vector3::Up()));
    // The tractor finds this garden as its parent when it starts.
    _tractor = &object;
    Store::PermanentStore::Instance().tractor.isActive = true;
}

}  // namespace GameObjects
