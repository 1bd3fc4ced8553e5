#include "game_objects/items/factory_distribution.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

void FactoryDistribution::SetColliderEnabled(bool enabled) {
    // The item's own collider only: a model's parts carry none of their own.
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace GameObjects
