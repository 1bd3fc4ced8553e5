#pragma once
// Every scene object and component is an Object with a slot in one handle table. A handle holds the
// slot index and the generation it was issued with; destroying the object bumps the generation, so
// every handle to it reads null from then on. Index 0 is never issued: a zeroed handle is null.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object;

namespace object_detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
// A plain global rather than a function's static: resolving then needs no guard check for its
// construction. Nothing makes or resolves a handle before main, nor after the table goes at exit.
inline HandleTable table;
}  // namespace object_detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // Resolves a handle; null when the object is gone. Only the main thread touches the table.
    // Inline: game code resolves its references every frame, thousands of times.
    static Object* Resolve(ObjectId id) {
        const object_detail::HandleTable& t = object_detail::table;
        if (id.index >= t.slots.size()) return nullptr;  // the null handle's slot 0 always reads null
        const object_detail::Slot& slot = t.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveObjectCount() { return object_detail::table.live; }

private:
    ObjectId _id;
};

// A borrowed reference to a scene object that survives across frames safely.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref(T& object) : _id(static_cast<const Object&>(object).Id()) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

private:
    ObjectId _id;
};

}  // namespace engine
