/*
 * Builds the kitchen's visible models from coloured primitives. Each function creates a root
 * object under `parent`, adds parts in that root's space through a ModelBuilder and returns the
 * root. The room and the oven's cover take their positions from scene::layout, while the other
 * models are built around their own origin for the caller to place. The builder's shadow setting
 * holds for the parts added after it, so the order of calls matters.
 */
#include "scene/prefabs/kitchen.h"

#include "engine/render/model_builder.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/items.h"

namespace scene::models {

using engine::Color;
using engine::GameObject;
using engine::ModelBuilder;
using engine::PrimitiveMesh;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
namespace pal = scene::palette;
namespace lay = scene::layout;

GameObject& KitchenRoom(Scene& scene, Transform& parent) {
    GameObject& root = scene.CreateGameObject("KitchenModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    // Tiles under everything the cameras see, from the board to the oven's mouth.
    m.Part(PrimitiveMesh::Box, {10, -0.05f, -8}, {56, 0.1f, 44}, Color::Hex(0xE9D8C0));
    // Large tiles: every part is an object the scene walks each frame, even while the kitchen is shut.
    for (int x = -2; x <= 4; ++x) {
        for (int z = -4; z <= 1; ++z) {
            // A checkerboard: 21 of the 42 cells get a tile. An odd negative sum leaves -1, as -2
            // + -3 does, so the test is against 0. The tile's top lies at 0.006, clear of the
            // floor's top at 0.
            if ((x + z) % 2 == 0)
                m.Part(PrimitiveMesh::Box, {x * 8.0f, 0.001f, z * 8.0f}, {8, 0.01f, 8}, Color::Hex(0xD6C2A5));
        }
    }
    const Vector3 board = lay::KITCHEN_DOUGH;
    m.Part(PrimitiveMesh::Box, {board.x, board.y * 0.5f, board.z}, {11, board.y, 11}, Color::Hex(0xE3B778));
    // The dark rim stands on the floor as well, but ends 0.02 below the board's top and reaches
    // 0.3 further out on each side, so the two tops never share a plane.
    m.Part(PrimitiveMesh::Box, {board.x, board.y * 0.5f - 0.01f, board.z}, {11.6f, board.y - 0.02f, 11.6f},
           pal::WOOD_DARK);
    // The oven: a brick dome over a dark mouth that faces the board's side of the room.
    const Vector3 oven = lay::KITCHEN_OVEN;
    m.CastShadows(true);
    // A low hearth: the peel lays the pizza on it just above the floor, where it shows through the
    // dome while it bakes.
    m.Part(PrimitiveMesh::Cylinder, {oven.x, 0.07f, oven.z}, {14, 0.14f, 14}, pal::STONE);
    // Walls behind the board and the oven.
    m.Part(PrimitiveMesh::Box, {10, 3, 12}, {56, 6, 0.4f}, pal::WALL_CREAM);
    m.Part(PrimitiveMesh::Box, {-18, 3, -8}, {0.4f, 6, 40}, pal::WALL_CREAM);
    return root;
}

// Uses the same layout point as the room's hearth, so both parents must share one frame for the
// dome to sit on it. The dome is a whole ellipsoid, its lower part sunk below the floor.
GameObject& OvenCover(Scene& scene, Transform& parent) {
    GameObject& cover = scene.CreateGameObject("Oven Cover", &parent);
    ModelBuilder m(scene, cover.transform());
    const Vector3 oven = lay::KITCHEN_OVEN;
    m.Part(PrimitiveMesh::Sphere, {oven.x, 0.8f, oven.z}, {12, 9, 12}, pal::BRICK);
    m.Part(PrimitiveMesh::Box, {oven.x, 1.6f, oven.z - 5.6f}, {9.4f, 2.6f, 1.2f}, Color::Hex(0x3A2420));
    m.Part(PrimitiveMesh::Cylinder, {oven.x + 2.0f, 7.0f, oven.z + 1.0f}, {1.4f, 4, 1.4f}, pal::STONE);
    return cover;
}

GameObject& RollingPin(Scene& scene, Transform& parent, float length) {
    GameObject& root = scene.CreateGameObject("RollingPinModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.Part(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.4f, length * 0.8f, 0.4f}, pal::WOOD, {0, 0, 90});
    // For a length of 10 the barrel ends at 4 and this grip, 1.2 long and centred at 4.5, starts
    // at 3.9 from the middle: the overlap leaves no gap.
    m.Part(PrimitiveMesh::Cylinder, {-length * 0.45f, 0, 0}, {0.22f, length * 0.12f, 0.22f}, pal::WOOD_DARK,
           {0, 0, 90});
    m.Part(PrimitiveMesh::Cylinder, {length * 0.45f, 0, 0}, {0.22f, length * 0.12f, 0.22f}, pal::WOOD_DARK,
           {0, 0, 90});
    return root;
}

GameObject& RawDough(Scene& scene, Transform& parent, float thickness) {
    GameObject& root = scene.CreateGameObject("RawDoughModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false).Part(PrimitiveMesh::Cylinder, {0, thickness * 0.5f, 0}, {1, thickness, 1}, pal::DOUGH);
    return root;
}

GameObject& BakedDough(Scene& scene, Transform& parent, float thickness) {
    GameObject& root = scene.CreateGameObject("BakedDoughModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Cylinder, {0, thickness * 0.5f, 0}, {1, thickness, 1}, pal::CRUST);
    // The cheese rises to 1.06 of the thickness, just over the crust's top, and its smaller
    // diameter leaves a ring of crust 0.06 wide.
    m.Part(PrimitiveMesh::Cylinder, {0, thickness * 0.55f, 0}, {0.88f, thickness * 1.02f, 0.88f}, pal::CHEESE);
    return root;
}

GameObject& Peel(Scene& scene, Transform& parent, float bladeDiameter, float bladeOffset) {
    GameObject& root = scene.CreateGameObject("PeelModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    // The blade's top is at height 0, so whatever lies on it rests at the peel's origin.
    m.Part(PrimitiveMesh::Cylinder, {0, -0.02f, bladeOffset}, {bladeDiameter, 0.04f, bladeDiameter}, pal::WOOD);
    const float handle = 9.0f;
    // The last 0.5 pushes the handle into the blade, whose round edge would otherwise curve away
    // from it. With a blade of 10 at offset 0 the handle runs from -13.5 to -4.5.
    m.Part(PrimitiveMesh::Box, {0, 0.05f, bladeOffset - bladeDiameter * 0.5f - handle * 0.5f + 0.5f},
           {0.6f, 0.14f, handle}, pal::WOOD_DARK);
    return root;
}

GameObject& ToppingDish(Scene& scene, Transform& parent, int toppingIndex, float diameter) {
    GameObject& root = scene.CreateGameObject("ToppingDishModel", &parent);
    ModelBuilder m(scene, root.transform());
    m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0}, {diameter, 0.2f, diameter}, pal::WALL_WHITE);
    m.Part(PrimitiveMesh::Cylinder, {0, 0.25f, 0}, {diameter * 0.55f, 0.12f, diameter * 0.55f},
           ToppingColor(toppingIndex));
    return root;
}

}  // namespace scene::models
