// How handles find their manager, and how a component finds its scene's.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/platform/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_pool.h"

namespace engine {

namespace {

struct ManagerSlot {
    TweenManager* manager = nullptr;
    uint32_t generation = 1;
};

// Handles find their manager here; like the object table, only the main thread touches it.
std::vector<ManagerSlot>& Registry() {
    static std::vector<ManagerSlot> slots(1);  // slot 0 stays empty: handles of no manager
    return slots;
}

}  // namespace

TweenManager::TweenManager() : _pool(std::make_unique<TweenPool>()) {
    std::vector<ManagerSlot>& slots = Registry();
    auto it = std::find_if(slots.begin() + 1, slots.end(), [](const ManagerSlot& s) { return !s.manager; });
    if (it == slots.end()) it = slots.insert(slots.end(), ManagerSlot{});
    it->manager = this;
    _registryIndex = static_cast<uint32_t>(it - slots.begin());
    _registryGeneration = it->generation;
}

TweenManager::TweenManager(Detached) {}

TweenManager::~TweenManager() {
    if (_registryIndex == 0) return;
    ManagerSlot& slot = Registry()[_registryIndex];
    slot.manager = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
}

TweenManager* TweenManager::Resolve(TweenId id) {
    const std::vector<ManagerSlot>& slots = Registry();
    if (id.managerIndex == 0 || id.managerIndex >= slots.size()) return nullptr;
    const ManagerSlot& slot = slots[id.managerIndex];
    return slot.generation == id.managerGeneration ? slot.manager : nullptr;
}

TweenManager& Tweens(Scene& scene) {
    if (TweenManager* m = scene.GetSystem<TweenManager>()) return *m;
    static bool reported = false;
    if (!reported) {
        reported = true;
        log::Error("The scene has no TweenManager; add one with AddSystem<TweenManager>(). Tweens will not play.");
    }
    // Holds nothing, so however many tweens are asked of it, nothing piles up.
    static TweenManager detached{TweenManager::Detached{}};
    return detached;
}

TweenManager& Tweens(const Component& component) {
    return Tweens(component.scene());
}

}  // namespace engine
