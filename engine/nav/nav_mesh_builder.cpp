/*
 * Turns floor and obstacle boxes into a one-tile Detour mesh through a chain of Recast stages,
 * each fed by the one before. Floors become triangles, then voxels, then a compact grid from which
 * obstacles and the agent radius are taken; what is left is grouped into regions, outlined, cut
 * into polygons and packed for Detour. The order of the stages is fixed. The first stage that
 * fails ends the build with a reason, and the smart pointers free whatever was allocated so far.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

// Detour allocates the mesh with its own allocator, so a plain delete would not match.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// The pointer's type picks the matching Recast free function, so an early return from BuildNavMesh
// releases every intermediate.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Detour's default query filter passes over polygons whose flags are all zero, so walkable ones
// need at least one bit set.
constexpr unsigned short WALKABLE_FLAG = 1;
constexpr int VERTS_PER_POLY = 6;
constexpr float EDGE_MAX_LENGTH = 12.0f;  // metres
constexpr float MIN_REGION_CELLS = 8.0f;  // per side: smaller islands are dropped
constexpr float MERGE_REGION_CELLS = 20.0f;

// The six faces as corner quads (see NavBox), each split along its diagonal a-d.
constexpr std::array<std::array<int, 4>, 6> FACES{{
    {0, 2, 4, 6},
    {1, 3, 5, 7},
    {0, 1, 4, 5},
    {2, 3, 6, 7},
    {0, 1, 2, 3},
    {4, 5, 6, 7},
}};

// The mean of the corners lies inside the box however it is turned or mirrored, which makes it a
// sound reference for outward directions.
Vector3 Centre(const NavBox& box) {
    Vector3 sum{};
    for (const Vector3& c : box.corners) sum += c;
    return sum / 8.0f;
}

// Appends the box's twelve triangles. A face is walkable when its outward normal is no steeper
// than the slope limit; the normal is turned outward from the box's centre, so a mirrored
// (negatively scaled) box is as walkable as the unmirrored one.
void AddFloorBox(const NavBox& box, float minUpDot, std::vector<float>& verts, std::vector<int>& tris,
                 std::vector<unsigned char>& areas) {
    // Corner numbers run from 0 to 7 within a box, so they are shifted by the vertices already
    // stored: in the second box, corner 3 becomes index 8 + 3 = 11.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& c : box.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
    const Vector3 centre = Centre(box);
    for (const auto& f : FACES) {
        const std::array<std::array<int, 3>, 2> halves{{{f[0], f[1], f[3]}, {f[0], f[3], f[2]}}};
        for (const auto& t : halves) {
            const Vector3 a = box.corners[static_cast<size_t>(t[0])];
            const Vector3 b = box.corners[static_cast<size_t>(t[1])];
            const Vector3 c = box.corners[static_cast<size_t>(t[2])];
            Vector3 n = Vector3::Cross(b - a, c - a);
            const float length = n.Magnitude();
            // Skipping before both appends keeps one area entry per triangle, as
            // rcRasterizeTriangles expects.
            if (length <= 0.0f) continue;  // a flat box has degenerate side faces
            // Only the normal is flipped, not the triangle's corner order: rasterizing ignores
            // winding, and the slope verdict travels in `areas`.
            if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0.0f) n = -n;
            tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
            // With a 45 degree limit minUpDot is about 0.707: a level top scores 1 and passes, an
            // upright side scores 0 and the underside -1. Faces that fail are still rasterized, as
            // solid but unwalkable.
            areas.push_back(n.y / length >= minUpDot ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

// Convex hull of the box's footprint on the ground plane (monotone chain), as Recast polygon
// vertices; returns the vertex count.
int Footprint(const NavBox& box, std::array<float, 8 * 3>& out) {
    std::array<Vector3, 8> p = box.corners;
    // The chain needs its points ordered by x, with ties broken by z; height plays no part.
    std::sort(p.begin(), p.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    const auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::array<Vector3, 16> hull{};
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        // Popping on zero as well as on a wrong turn drops collinear and repeated points, so the
        // top and bottom corners of an upright box, which coincide seen from above, collapse into
        // four.
        while (k >= 2 && cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)],
                               p[static_cast<size_t>(i)]) <= 0.0f)
            --k;
        hull[static_cast<size_t>(k++)] = p[static_cast<size_t>(i)];
    }
    // The way back starts at 6 because point 7 already ends the first chain, and `lower` stops the
    // loop from popping that point.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)],
                                   p[static_cast<size_t>(i)]) <= 0.0f)
            --k;
        hull[static_cast<size_t>(k++)] = p[static_cast<size_t>(i)];
    }
    // The second chain ends on the starting point again, hence k - 1. A box seen edge-on as a line
    // gives 2, which the caller skips as having no footprint.
    const int count = std::min(k - 1, 8);
    for (int i = 0; i < count; ++i) {
        out[static_cast<size_t>(i * 3)] = hull[static_cast<size_t>(i)].x;
        out[static_cast<size_t>(i * 3 + 1)] = hull[static_cast<size_t>(i)].y;
        out[static_cast<size_t>(i * 3 + 2)] = hull[static_cast<size_t>(i)].z;
    }
    return count;
}

// Returns an empty string when the settings can be used. The cell sizes are checked for being
// positive because BuildNavMesh divides by them.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) {
        return fmt::format("the cell size {} and cell height {} must be positive", s.cellSize, s.cellHeight);
    }
    if (!positive(s.agentHeight) || !std::isfinite(s.agentRadius) || s.agentRadius < 0.0f ||
        !std::isfinite(s.maxClimb) || s.maxClimb < 0.0f) {
        return fmt::format("the agent size (radius {}, height {}, climb {}) is not valid", s.agentRadius, s.agentHeight,
                           s.maxClimb);
    }
    // At 90 degrees the cosine would drop to about 0, and upright side faces could pass the slope
    // test in AddFloorBox.
    if (!std::isfinite(s.maxSlopeDegrees) || s.maxSlopeDegrees < 0.0f || s.maxSlopeDegrees >= 90.0f) {
        return fmt::format("the slope limit {} must lie in [0, 90) degrees", s.maxSlopeDegrees);
    }
    if (s.maxGridCells <= 0) return fmt::format("the grid limit {} must be positive", s.maxGridCells);
    return {};
}

// Leaves the mesh null and the counts at 0. NavMeshSystem::Build tells failure by a non-empty
// error, so the reason must never be empty.
NavMeshBuildResult Fail(std::string reason) {
    NavMeshBuildResult result;
    result.error = std::move(reason);
    return result;
}

}  // namespace

NavMeshBuildResult BuildNavMesh(const NavMeshBuildSettings& settings, std::span<const NavBox> floors,
                                std::span<const NavBox> obstacles) {
    if (std::string bad = CheckSettings(settings); !bad.empty()) return Fail("the build settings are bad: " + bad);
    if (floors.empty()) return Fail("no walkable floor is marked (no active NavMeshSurface)");
    // A NaN would upset the bounds below and the ordering that Footprint's sort relies on, so such
    // corners are refused up front.
    for (size_t i = 0; i < floors.size(); ++i) {
        if (!floors[i].IsFinite()) return Fail(fmt::format("floor box {} has a non-finite corner", i));
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (!obstacles[i].IsFinite()) return Fail(fmt::format("obstacle box {} has a non-finite corner", i));
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so voxels never make the walker more able
    // than asked. With 0.1 m layers and 0.2 m cells, height 1.75 gives 18, climb 0.25 gives 2 and
    // radius 0.5 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(EDGE_MAX_LENGTH / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells, so their real size follows cellSize: 8 x 8 = 64 cells is 2.56
    // square metres at 0.2 m, but a quarter of that at 0.1 m.
    cfg.minRegionArea = static_cast<int>(MIN_REGION_CELLS * MIN_REGION_CELLS);
    cfg.mergeRegionArea = static_cast<int>(MERGE_REGION_CELLS * MERGE_REGION_CELLS);
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    verts.reserve(floors.size() * 8 * 3);
    tris.reserve(floors.size() * 12 * 3);
    areas.reserve(floors.size() * 12);
    const float minUpDot = std::cos(settings.maxSlopeDegrees * mathf::DEG2RAD);
    for (const NavBox& box : floors) AddFloorBox(box, minUpDot, verts, tris, areas);
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    // Room above the highest floor for the clearance test against what hangs over it.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated, as its cost grows with width times height. At 0.2 m
    // cells the default limit of 2048 allows about 409 m a side.
    if (cfg.width > settings.maxGridCells || cfg.height > settings.maxGridCells) {
        return Fail(fmt::format("the floor spans {:.1f} x {:.1f} m, {} x {} cells, more than the limit of {} a side",
                                cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.width, cfg.height,
                                settings.maxGridCells));
    }
    // The grid size is rounded to whole cells, so a strip narrower than half a cell also counts as
    // 0.
    if (cfg.width == 0 || cfg.height == 0) return Fail("the marked floor has no extent on the ground plane");

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail("out of memory for the voxel grid");
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        return Fail("the floor could not be rasterized");
    }
    // This filter can make a low step above walkable ground walkable again, so it runs before the
    // two that only take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Fail("out of memory for the compact voxel grid");
    }
    // The compact grid holds its own data, so the voxel grid's memory is given back before the
    // later stages allocate theirs.
    solid.reset();
    // Cut before eroding: erosion treats cut cells as edges, so the radius is kept from obstacles.
    for (const NavBox& box : obstacles) {
        std::array<float, 8 * 3> poly{};
        const int n = Footprint(box, poly);
        if (n < 3) continue;  // a box with no footprint blocks nothing
        float lo = std::numeric_limits<float>::infinity();
        float hi = -lo;
        for (const Vector3& c : box.corners) {
            lo = std::min(lo, c.y);
            hi = std::max(hi, c.y);
        }
        // Starting maxClimb below the bottom catches the floor under a box that does not quite
        // touch it: with its bottom at 0.1 and a climb of 0.3 the cut begins at -0.2, so floor at
        // 0 goes too.
        rcMarkConvexPolyArea(&ctx, poly.data(), n, lo - settings.maxClimb, hi, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("out of memory while eroding");
    // rcBuildRegions grows its regions from this field, so it has to come first, and after the
    // last change to the walkable cells.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("out of memory for the distance field");
    // The border size is 0 because a single tile has no neighbours to be stitched to.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail("the walkable regions could not be built");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail("the region outlines could not be built");
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Fail("the polygons could not be built");
    }
    // Detour would refuse an empty mesh without saying why, so the case is caught here with a
    // reason the user can act on.
    if (polys->npolys == 0) {
        return Fail(
            fmt::format("no walkable area is left once obstacles and the agent radius {} m are taken off the floor",
                        settings.agentRadius));
    }
    // Detour indexes a tile's vertices with 16 bits.
    if (polys->nverts >= 0xffff)
        return Fail(fmt::format("the mesh has {} vertices, more than one tile holds", polys->nverts));
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return Fail("the height detail could not be built");
    }
    // Recast leaves the flags at zero, so they must be filled in before dtCreateNavMeshData copies
    // them.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;
    }

    // These fields only borrow the arrays, so `polys` and `detail` must outlive the
    // dtCreateNavMeshData call.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in metres, not in the voxel counts held by cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    // Polygon vertices are stored as cell steps from this corner, so the bounds must be those of
    // `polys`.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("Detour refused the polygon data");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("out of memory for the navigation mesh");
    }
    // The flag hands the buffer to the mesh, which frees it together with itself.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // init takes the data only when it succeeds
        return Fail("Detour could not load the polygon data");
    }
    NavMeshBuildResult result;
    result.mesh = std::move(mesh);
    result.polygonCount = polys->npolys;
    result.vertexCount = polys->nverts;
    return result;
}

}  // namespace engine
