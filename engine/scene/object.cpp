/*
 * Gives each Object a handle-table slot for its lifetime, reusing the most recently freed slot
 * before growing the table.
 */
#include "engine/scene/object.h"

#include <cassert>

namespace engine {

Object::Object() {
    object_detail::HandleTable& t = object_detail::table;
    uint32_t index = 0;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        // Slot 0 exists from the start, so the first index issued is 1.
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    object_detail::HandleTable& t = object_detail::table;
    object_detail::Slot& slot = t.slots[_id.index];
    assert(slot.object == this);
    slot.object = nullptr;
    ++slot.generation;
    // After 0xFFFFFFFF the count wraps to 1, so no issued id carries generation 0.
    if (slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(_id.index);
    --t.live;
}

}  // namespace engine
