/*
 * Turns a marker's box into world corners and keeps the marker listed with the scene's navigation
 * system while it is enabled. WorldBox works from the current transform at each call, so every
 * NavMeshSystem::Build sees where the markers stand then.
 */
#include "engine/nav/nav_mesh_shape.h"

#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

NavBox NavMeshShape::WorldBox() const {
    if (useBoxCollider) {
        if (const auto* box = gameObject().GetComponent<BoxCollider>()) {
            return NavBox::FromTransform(transform(), box->center, box->size);
        }
        // Shared by all markers: after the first warning, other objects without a collider fall
        // back silently.
        static bool warned = false;
        if (!warned) {
            warned = true;
            log::Warning("Navigation marker on '{}' asks for a BoxCollider it does not have; its own box is used",
                         gameObject().Name());
        }
    }
    return NavBox::FromTransform(transform(), center, size);
}

void NavMeshShape::OnEnable() {
    if (NavMeshSystem* system = scene().GetSystem<NavMeshSystem>()) {
        system->Register(*this);
    } else {
        NavMeshSystem::WarnMissing();
    }
}

void NavMeshShape::OnDisable() {
    if (NavMeshSystem* system = scene().GetSystem<NavMeshSystem>()) system->Unregister(*this);
}

}  // namespace engine
