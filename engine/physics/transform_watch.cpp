#include "engine/physics/transform_watch.h"

#include "engine/scene/transform.h"

namespace engine {

TransformWatch::Change TransformWatch::Check(const Transform& t) const {
    if (_depth < 0 || _depth > MAX_DEPTH) return Change::Reparented;
    bool moved = false;
    int i = 0;
    for (const Transform* cur = &t; cur; cur = cur->Parent(), ++i) {
        if (i >= _depth || _levels[i].transform != cur) return Change::Reparented;
        const Level& l = _levels[i];
        if (!moved && (cur->LocalPosition() != l.position || cur->LocalRotation() != l.rotation ||
                       cur->LocalScale() != l.scale)) {
            moved = true;
        }
    }
    if (i != _depth) return Change::Reparented;
    return moved ? Change::Moved : Change::None;
}

void TransformWatch::Capture(const Transform& t) {
    int i = 0;
    for (const Transform* cur = &t; cur; cur = cur->Parent(), ++i) {
        if (i == MAX_DEPTH) {
            _depth = MAX_DEPTH + 1;
            return;
        }
        _levels[i] = {cur, cur->LocalPosition(), cur->LocalRotation(), cur->LocalScale()};
    }
    _depth = i;
}

}  // namespace engine
