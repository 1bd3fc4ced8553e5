#pragma once
// Base of the two markers a scene puts on its objects to shape the navigation mesh: a box in the
// object's space (local `center`, full `size`, under the object's position, rotation and scale),
// or, with useBoxCollider, the centre and size of the object's BoxCollider.
//
// The mesh is built once per scene load from the markers that are active and enabled when it is
// built (see nav_mesh_system.h); moving, adding or switching off a marker afterwards changes
// nothing until NavMeshSystem::Build is called again.
#include "engine/math/vector.h"
#include "engine/nav/nav_box.h"
#include "engine/scene/component.h"

namespace engine {

class NavMeshShape : public Component {
public:
    Vector3 center{};
    Vector3 size{1, 1, 1};
    bool useBoxCollider = false;

    // The marked box as the transform stands now. With useBoxCollider and no BoxCollider on the
    // object, the marker's own centre and size serve, and a warning says so once.
    NavBox WorldBox() const;
    virtual bool IsObstacle() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
