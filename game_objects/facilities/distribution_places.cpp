#include "game_objects/facilities/distribution_places.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

bool DistributionPlaces::MoveTo(int index, FactoryDistribution& item, engine::Vector3 localPosition, bool animate,
                                int capacity) {
    if (index < 0 || index >= capacity) return false;
    if (const auto it = _items.find(index); it != _items.end() && it->second) return false;
    _items[index] = engine::Ref<FactoryDistribution>(item);
    engine::Transform& transform = item.transform();
    if (!animate) {
        transform.SetLocalPosition(localPosition);
        return true;
    }
    auto& tweens = engine::Tweens(item);
    tweens.Kill(transform);
    tweens.LocalMove(transform, localPosition, SLIDE_SECONDS).SetEase(engine::Ease::Linear);
    return true;
}

std::optional<int> DistributionPlaces::FindMinimumFreeIndex(int capacity) const {
    for (int index = 0; index < capacity; ++index) {
        const auto it = _items.find(index);
        // A place whose item was destroyed without being released is free again.
        if (it == _items.end() || !it->second) return index;
    }
    return std::nullopt;
}

FactoryDistribution* DistributionPlaces::FindLast() const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (FactoryDistribution* item = it->second.Get()) return item;
    }
    return nullptr;
}

bool DistributionPlaces::Release(FactoryDistribution& item, const BaseFactory& owner, Store::Stock& stock) {
    if (item.BelongsToFactory.Get() != &owner) return false;
    item.BelongsToFactory = nullptr;
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (it->second.Get() == &item) {
            _items.erase(it);
            break;
        }
    }
    --stock.distributions;
    return true;
}

}  // namespace GameObjects
