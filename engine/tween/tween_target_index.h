#pragma once
// Which tween records animate or are linked to each scene object, so that stopping one object's
// tweens touches only those, however many others run. A record is listed under its target and
// under its link, two entries at most, in doubly linked lists kept per object slot. An entry names
// its object with the generation, so one left by a destroyed object whose slot was reused is told
// apart from the new object's.
#include <cstdint>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class TweenTargetIndex {
public:
    enum class Role : uint8_t { Target = 0, Link = 1 };

    // Lists `node` under `object` in `role`, leaving the object it was listed under in that role.
    // A null object only takes it off.
    void Set(uint32_t node, Role role, ObjectId object);
    // Takes `node` off in both roles.
    void Remove(uint32_t node);

    // Calls fn(node) for every record listed under `object`; a record listed under it in both
    // roles comes twice. @warning fn must not change the index.
    template <class Fn>
    void ForEach(ObjectId object, Fn&& fn) const {
        if (!object || object.index >= _heads.size()) return;
        for (uint32_t key = _heads[object.index]; key != NONE; key = _entries[key].next) {
            if (_entries[key].object == object) fn(key / 2);
        }
    }

private:
    // Keys are node * 2 + role; node 0 is never issued, so key 0 is free to mean "none".
    static constexpr uint32_t NONE = 0;

    struct Entry {
        ObjectId object;
        uint32_t prev = NONE;
        uint32_t next = NONE;
    };

    void Unlink(uint32_t key);

    std::vector<Entry> _entries;   // by key
    std::vector<uint32_t> _heads;  // by object slot
};

}  // namespace engine
