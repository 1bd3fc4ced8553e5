/*
 * Issues and resolves the handles of all Objects from one process-wide slot table. The constructor
 * takes a freed slot or appends one, the destructor empties the slot and raises its generation,
 * and Resolve compares generations, so a handle to an earlier occupant of a reused slot reads
 * null.
 */
#include "engine/scene/object.h"

#include <cassert>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}
}  // namespace

Object::Object() {
    HandleTable& t = Table();
    uint32_t index = 0;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& slot = t.slots[_id.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // With slot 5 at generation 1, this makes it 2, and the old handle {5, 1} no longer matches.
    ++slot.generation;
    // On wrap-around 0 is skipped, so no issued handle carries the generation of a default
    // ObjectId.
    if (slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(_id.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const HandleTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveObjectCount() { return Table().live; }

}  // namespace engine
