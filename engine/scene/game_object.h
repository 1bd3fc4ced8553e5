#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/tag_id.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag.Name(); }
    void SetTag(std::string_view tag) { _tag = TagId(tag); }
    void SetTag(TagId tag) { _tag = tag; }
    // By id: resolve the TagId once where this is asked often.
    bool CompareTag(TagId tag) const { return _tag == tag; }
    bool CompareTag(std::string_view tag) const { return _tag.Name() == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return _destroyPending; }
    // Bumped every time the object leaves the active hierarchy; delay routines compare it.
    uint32_t DeactivationEpoch() const { return _deactivationEpoch; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->_hooks = Component::HooksOf<T>();
        component->_type = Component::TypeKey<T>();
        Attach(std::move(component));
        return ref;
    }

    // The first match in the order of adding; T may also be a base class of the component.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        // One test covers the whole branch, since nothing below an inactive object is active in
        // the hierarchy.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        // Results are appended to `out`, which the recursion relies on; the caller clears it.
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : _transform.Children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() {
        // Inactive ancestors are searched too.
        for (Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);

    // What the scene's and the physics' walks read of every object (its activity, its layer, its
    // tag) shares the object's first cache line, ahead of the transform's own aligned lines: a
    // walk fetching an object's start has them at hand.
    Scene* _scene;
    TagId _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _destroyWalked = false;  // taken into the end-of-frame destroy
    bool _dontDestroyOnLoad = false;
    uint32_t _deactivationEpoch = 0;
    Transform _transform;
    std::string _name;
    uint64_t _order = 0;  // creation order in its scene
    size_t _slot = 0;     // its place in the scene's list of objects
    // Sole owner of the components; the scene's lists hold plain pointers to them.
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
