#pragma once
// The numbered places of a facility's distribution area (0, 1, 2 … below its capacity) and the
// finished items lying on them. The facility maps a place to a local position in its container.
#include <vector>
#include <optional>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "store/stock.h"

namespace GameObjects {

class BaseFactory;
class FactoryDistribution;

class DistributionPlaces {
public:
    static constexpr float SLIDE_SECONDS = 0.2f;

    // Lays `item` on place `index` at `localPosition`, at once or sliding there; nothing happens
    // when the place is at or past `capacity` or taken. True when it was laid.
    bool MoveTo(int index, FactoryDistribution& item, engine::Vector3 localPosition, bool animate, int capacity);
    // The lowest free place below `capacity`, or none when every place is taken.
    std::optional<int> FindMinimumFreeIndex(int capacity) const;
    // The item on the highest taken place, or null.
    FactoryDistribution* FindLast() const;
    // Frees the place of `item` when it belongs to `owner`: the item belongs to nothing afterwards and
    // `stock.distributions` drops by one. An item of another facility (or of none) is left alone.
    bool Release(FactoryDistribution& item, const BaseFactory& owner, Store::Stock& stock);
    // Places holding an item that still exists.
    size_t TakenCount() const;

private:
    // By place index; grown to the largest capacity asked for and never shrunk, so laying items out
    // and taking them away allocates nothing once the area has been full once.
    std::vector<engine::Ref<FactoryDistribution>> _items;
};

}  // namespace GameObjects
