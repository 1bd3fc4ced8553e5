/*
 * Creates named child objects under a current parent. Push makes a group that parent and saves the
 * old one on a stack, so groups nest and each Pop goes back one level.
 */
#include "engine/render/model_builder.h"

#include <fmt/format.h>

namespace engine {

GameObject& ModelBuilder::Part(PrimitiveMesh mesh, Vector3 position, Vector3 scale, Color color, Vector3 rotation) {
    // The counter runs across all groups, so part names do not repeat within one builder.
    GameObject& part = _scene.CreateGameObject(fmt::format("Part{}", _count++), _parent);
    Transform& t = part.transform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(rotation);
    t.SetLocalScale(scale);
    // A flat plane on the ground would darken itself with its own disc.
    auto& renderer = part.AddComponent<MeshRenderer>(mesh, color, _castShadows && mesh != PrimitiveMesh::Plane);
    renderer.material.unlit = _unlit;
    return part;
}

GameObject& ModelBuilder::Group(std::string name, Vector3 position, Vector3 rotation) {
    GameObject& group = _scene.CreateGameObject(std::move(name), _parent);
    group.transform().SetLocalPosition(position);
    group.transform().SetLocalEulerAngles(rotation);
    return group;
}

// Group does not switch the parent itself; parts land in the group only after this call.
ModelBuilder& ModelBuilder::Push(GameObject& group) {
    _stack.push_back(_parent);
    _parent = &group.transform();
    return *this;
}

ModelBuilder& ModelBuilder::Pop() {
    // An extra Pop keeps the parent given to the constructor.
    if (_stack.empty()) return *this;
    _parent = _stack.back();
    _stack.pop_back();
    return *this;
}

}  // namespace engine
