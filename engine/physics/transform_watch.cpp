/*
 * Compares stored version numbers with the transform's current ones; the hierarchy is tested
 * first, so an object both moved and reparented reports Reparented, as does one never captured.
 */
#include "engine/physics/transform_watch.h"

#include "engine/scene/transform.h"

namespace engine {

TransformWatch::Change TransformWatch::Check(const Transform& t) const {
    if (!_captured || t.HierarchyVersion() != _hierarchyVersion) return Change::Reparented;
    return t.WorldVersion() != _worldVersion ? Change::Moved : Change::None;
}

void TransformWatch::Capture(const Transform& t) {
    _worldVersion = t.WorldVersion();
    _hierarchyVersion = t.HierarchyVersion();
    _captured = true;
}

}  // namespace engine
