#pragma once
// On every item model (wheat package, flour dough, carried topping, pizza): which facility's
// distribution area the item lies on, and the switch of the item's own collider, which decides
// whether the player's pick-up trigger can meet it.
#include "engine/scene/component.h"

namespace GameObjects {

class BaseFactory;

class FactoryDistribution : public engine::Component {
public:
    // The facility (or tractor) on whose distribution area the item lies; null once it has been
    // taken away, or when it never lay on one.
    engine::Ref<BaseFactory> BelongsToFactory;

    // Items laid out for pickup have their collider on; carried, stacked or loaded items off.
    void EnableCollider() { SetColliderEnabled(true); }
    void DisableCollider() { SetColliderEnabled(false); }

private:
    void SetColliderEnabled(bool enabled);
};

}  // namespace GameObjects
