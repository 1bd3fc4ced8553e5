#pragma once
// A model template: a named function that builds an object tree under a parent. Instantiating one
// awakens the whole tree only after the builder has set every field, so Awake sees a finished object.
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

struct Prefab {
    std::string name;
    std::function<GameObject&(Scene&, Transform* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
