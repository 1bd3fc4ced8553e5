#include "game_objects/guide/guide_path.h"

#include "engine/nav/nav_mesh_system.h"

namespace GameObjects {

namespace {

// The mesh lies a little above the floor: the arrow is laid on the ground by its caller.
engine::Vector3 Ground(engine::Vector3 p) {
    return {p.x, 0.0f, p.z};
}

float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3::Distance(Ground(a), Ground(b));
}

// Closer than this, the way's end is the place itself.
constexpr float SAME_POINT = 0.05f;

}  // namespace

void GuidePath::Clear() {
    _foundCount = 0;
    _drawnCount = 0;
    _length = 0.0f;
}

void GuidePath::Search(engine::NavMeshSystem* nav, engine::Vector3 from, engine::Vector3 to) {
    ++_searches;
    _searchedFrom = from;
    _searchedTo = to;
    // One place kept for the place itself, which may lie off the mesh (a pad against a wall).
    size_t count = nav ? nav->FindPath(from, to, std::span(_found.data(), MAX_CORNERS - 1)) : 0;
    if (count < 2) {
        _found[0] = from;
        count = 1;
    }
    for (size_t i = 0; i < count; ++i) _found[i] = Ground(_found[i]);
    if (GroundDistance(_found[count - 1], to) > SAME_POINT) _found[count++] = to;
    _foundCount = count;
}

void GuidePath::Follow(engine::NavMeshSystem* nav, engine::Vector3 from, engine::Vector3 to) {
    from = Ground(from);
    to = Ground(to);
    if (_foundCount < 2 || GroundDistance(from, _searchedFrom) > SEARCH_AFTER_WALKING ||
        GroundDistance(to, _searchedTo) > SEARCH_AFTER_PLACE_MOVED) {
        Search(nav, from, to);
    }
    size_t next = 1;
    while (next + 1 < _foundCount && GroundDistance(from, _found[next]) < PASSED_CORNER) ++next;
    _drawn[0] = from;
    _drawnCount = 1;
    for (size_t i = next; i < _foundCount; ++i) _drawn[_drawnCount++] = _found[i];
    // The place as it is now, though it moved less than a new search needs.
    _drawn[_drawnCount - 1] = to;
    _length = 0.0f;
    for (size_t i = 1; i < _drawnCount; ++i) _length += GroundDistance(_drawn[i - 1], _drawn[i]);
}

void GuidePath::Along(float at, engine::Vector3& point, engine::Vector3& direction) const {
    direction = engine::Vector3::Forward();
    point = _drawnCount > 0 ? _drawn[0] : engine::Vector3{};
    for (size_t i = 1; i < _drawnCount; ++i) {
        const engine::Vector3 a = _drawn[i - 1];
        const engine::Vector3 b = _drawn[i];
        const float segment = GroundDistance(a, b);
        if (segment < 1e-4f) continue;
        direction = (b - a) * (1.0f / segment);
        if (at <= segment || i + 1 == _drawnCount) {
            point = a + direction * at;
            return;
        }
        at -= segment;
        point = b;
    }
}

}  // namespace GameObjects
