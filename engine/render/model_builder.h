#pragma once
// Composes a model from coloured primitive parts, each a child object with a MeshRenderer:
//
//   ModelBuilder model(scene, root.transform());
//   model.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0}, {2, 0.2f, 2}, Color::Hex(0xE8B86A));
//   auto& top = model.Part(PrimitiveMesh::Sphere, {0, 0.4f, 0}, {0.5f, 0.5f, 0.5f}, red, {0, 45, 0});
//
// Parts cast a blob shadow by default; parts lying flat on the ground (plates, floors) usually
// should not (see CastShadows).
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {

class ModelBuilder {
public:
    ModelBuilder(Scene& scene, Transform& parent) : _scene(scene), _parent(&parent) {}

    // Parts made from now on cast (or do not cast) a blob shadow.
    ModelBuilder& CastShadows(bool cast) {
        _castShadows = cast;
        return *this;
    }
    ModelBuilder& Unlit(bool unlit) {
        _unlit = unlit;
        return *this;
    }

    // A part at a local position, scale and rotation (Euler degrees) under the current parent.
    GameObject& Part(PrimitiveMesh mesh, Vector3 position, Vector3 scale, Color color, Vector3 rotation = {});
    // An empty child that later parts can be built under (Push) to move or animate them together.
    GameObject& Group(std::string name, Vector3 position = {}, Vector3 rotation = {});
    ModelBuilder& Push(GameObject& group);
    ModelBuilder& Pop();  // back to the parent before the last Push

private:
    Scene& _scene;
    Transform* _parent;
    std::vector<Transform*> _stack;
    bool _castShadows = true;
    bool _unlit = false;
    int _count = 0;
};

}  // namespace engine
