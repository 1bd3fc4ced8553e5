/*
 * Keeps one reference per place, indexed by place number, where a null reference means free. A
 * facility asks FindMinimumFreeIndex() for a place and passes it to MoveTo(), and Release()
 * empties it again. Only Release() touches the stock count; raising it is left to the caller.
 */
#include "game_objects/facilities/distribution_places.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

bool DistributionPlaces::MoveTo(int index, FactoryDistribution& item, engine::Vector3 localPosition, bool animate,
                                int capacity) {
    if (index < 0 || index >= capacity) return false;
    if (static_cast<size_t>(index) < _items.size() && _items[index]) return false;
    // Reached only when index < capacity and index >= size, so this can only grow the list: with 4
    // places, capacity 6 and index 5 it becomes 6 long.
    if (static_cast<size_t>(index) >= _items.size()) _items.resize(static_cast<size_t>(capacity));
    _items[index] = engine::Ref<FactoryDistribution>(item);
    engine::Transform& transform = item.transform();
    if (!animate) {
        transform.SetLocalPosition(localPosition);
        return true;
    }
    auto& tweens = engine::Tweens(item);
    // An earlier slide of the same transform is ended first, or two tweens would pull it to
    // different targets.
    tweens.Kill(transform);
    tweens.LocalMove(transform, localPosition, SLIDE_SECONDS).SetEase(engine::Ease::Linear);
    return true;
}

std::optional<int> DistributionPlaces::FindMinimumFreeIndex(int capacity) const {
    for (int index = 0; index < capacity; ++index) {
        // A place whose item was destroyed without being released is free again.
        if (static_cast<size_t>(index) >= _items.size() || !_items[index]) return index;
    }
    return std::nullopt;
}

FactoryDistribution* DistributionPlaces::FindLast() const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (FactoryDistribution* item = it->Get()) return item;
    }
    return nullptr;
}

bool DistributionPlaces::Release(FactoryDistribution& item, const BaseFactory& owner, Store::Stock& stock) {
    // Clearing the owner below makes a second release of the same item fail this test, so the
    // stock count drops once per item.
    if (item.BelongsToFactory.Get() != &owner) return false;
    item.BelongsToFactory = nullptr;
    for (auto& place : _items) {
        if (place.Get() == &item) {
            place = nullptr;
            break;
        }
    }
    --stock.distributions;
    return true;
}

size_t DistributionPlaces::TakenCount() const {
    size_t taken = 0;
    for (const auto& place : _items) taken += place ? 1 : 0;
    return taken;
}

}  // namespace GameObjects
