/*
 * Keeps each object's list by pushing entries at its head, and unlinks an entry through its own
 * neighbours, so no list is ever walked here.
 */
#include "engine/tween/tween_target_index.h"

#include <cassert>

namespace engine {

void TweenTargetIndex::Set(uint32_t node, Role role, ObjectId object) {
    assert(node != 0 && "tween record 0 is the null handle");
    const uint32_t key = node * 2 + static_cast<uint32_t>(role);
    // Room for both roles is made at once, because Remove checks only the target key before it
    // unlinks key + 1 as well.
    if (key >= _entries.size()) _entries.resize(key + 2);
    Unlink(key);
    if (!object) return;
    if (object.index >= _heads.size()) _heads.resize(object.index + 1, NONE);
    Entry& e = _entries[key];
    e.object = object;
    e.prev = NONE;
    e.next = _heads[object.index];
    if (e.next != NONE) _entries[e.next].prev = key;
    _heads[object.index] = key;
}

void TweenTargetIndex::Remove(uint32_t node) {
    const uint32_t key = node * 2;
    if (key >= _entries.size()) return;
    Unlink(key);
    Unlink(key + 1);
}

void TweenTargetIndex::Unlink(uint32_t key) {
    Entry& e = _entries[key];
    if (!e.object) return;
    if (e.prev != NONE) {
        _entries[e.prev].next = e.next;
    } else {
        // An entry without a predecessor is its list's head, so the head moves on.
        _heads[e.object.index] = e.next;
    }
    if (e.next != NONE) _entries[e.next].prev = e.prev;
    e = Entry{};
}

}  // namespace engine
