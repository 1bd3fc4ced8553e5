#pragma once
// The walkable way from the baker to the guide's place, as the arrow draws it: the navigation
// mesh's path round buildings and fences, not the straight line through them. Searched again only
// when the place moves or the baker has walked a fair way from where the last search began; in
// the frames between, the drawn line starts at the baker and runs on through the corners found.
// All storage is fixed: neither a search nor a frame allocates.
#include <array>
#include <cstddef>
#include <span>

#include "engine/math/vector.h"

namespace engine {
class NavMeshSystem;
}

namespace GameObjects {

class GuidePath {
public:
    static constexpr size_t MAX_CORNERS = 32;
    static constexpr float SEARCH_AFTER_WALKING = 1.0f;  // metres from where the last search began
    static constexpr float SEARCH_AFTER_PLACE_MOVED = 0.3f;
    // A corner this close to the baker is behind them: the line starts at the next one.
    static constexpr float PASSED_CORNER = 0.35f;

    // Brings the way up to date for the baker at `from` and the place at `to`. Without a usable
    // mesh (or when no way is found) the way is the straight line. Ground points: y is left 0.
    void Follow(engine::NavMeshSystem* nav, engine::Vector3 from, engine::Vector3 to);
    // Forgets the way, so the next Follow searches afresh.
    void Clear();

    // The drawn line, the baker first and the place last.
    std::span<const engine::Vector3> Points() const { return {_drawn.data(), _drawnCount}; }
    float Length() const { return _length; }
    // How many times the mesh was searched since the scene loaded.
    int Searches() const { return _searches; }
    // The point `at` metres along the line and the line's direction there (along its last segment
    // past the end).
    void Along(float at, engine::Vector3& point, engine::Vector3& direction) const;

private:
    void Search(engine::NavMeshSystem* nav, engine::Vector3 from, engine::Vector3 to);

    std::array<engine::Vector3, MAX_CORNERS> _found{};
    size_t _foundCount = 0;
    engine::Vector3 _searchedFrom{};
    engine::Vector3 _searchedTo{};
    std::array<engine::Vector3, MAX_CORNERS + 1> _drawn{};
    size_t _drawnCount = 0;
    float _length = 0.0f;
    int _searches = 0;
};

}  // namespace GameObjects
