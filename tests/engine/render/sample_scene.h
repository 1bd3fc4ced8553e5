/*
 * BuildSampleScene lays the floor, fills a 3 by 3 grid of models from a table of build functions,
 * and adds the camera. Each build function only adds parts to the ModelBuilder it is given, with
 * positions relative to the model's own object, so a model can be placed anywhere and used by
 * other tests. The reference picture is compared with this scene, so a change to a colour, size or
 * position here changes what that test renders.
 */
#pragma once
// A small scene of coloured low-poly models in rows, seen by one virtual camera: the reference
// picture of the renderer and the subject of the render tests.
#include "engine/render/camera_rig.h"
#include "engine/render/model_builder.h"
#include "engine/scene/scene.h"

namespace engine::test {

inline constexpr Color CRUST = Color::Hex(0xE9B872);
inline constexpr Color TOMATO = Color::Hex(0xE5553B);
inline constexpr Color CHEESE = Color::Hex(0xFFD45C);
inline constexpr Color BASIL = Color::Hex(0x5DB85C);
inline constexpr Color SKY = Color::Hex(0x6FB7E0);
inline constexpr Color CREAM = Color::Hex(0xFFF1D6);
inline constexpr Color BARK = Color::Hex(0x9A6444);
inline constexpr Color GRASS = Color::Hex(0xA8D672);
inline constexpr Color PLUM = Color::Hex(0xA66CC1);

inline void BuildPizza(ModelBuilder& m) {
    m.Part(PrimitiveMesh::Cylinder, {0, 0.08f, 0}, {1.6f, 0.16f, 1.6f}, CRUST);
    m.Part(PrimitiveMesh::Cylinder, {0, 0.17f, 0}, {1.35f, 0.04f, 1.35f}, TOMATO);
    for (int i = 0; i < 5; ++i) {
        // Five pieces 72 degrees apart close the full circle at radius 0.4: i = 1 lies at about x
        // = 0.12, z = 0.38.
        const float a = i * 72.0f * mathf::DEG2RAD;
        m.Part(PrimitiveMesh::Sphere, {0.4f * std::cos(a), 0.2f, 0.4f * std::sin(a)}, {0.28f, 0.1f, 0.28f}, CHEESE);
    }
    m.Part(PrimitiveMesh::Box, {0, 0.22f, 0}, {0.2f, 0.05f, 0.2f}, BASIL, {0, 45, 0});
}

inline void BuildTree(ModelBuilder& m) {
    m.Part(PrimitiveMesh::Cylinder, {0, 0.45f, 0}, {0.3f, 0.9f, 0.3f}, BARK);
    m.Part(PrimitiveMesh::Cone, {0, 1.35f, 0}, {1.2f, 1.2f, 1.2f}, BASIL);
    m.Part(PrimitiveMesh::Cone, {0, 1.95f, 0}, {0.85f, 0.9f, 0.85f}, BASIL);
}

// The culling test places four of these outside the view and expects at least 8 culled meshes, so
// it relies on a crate having two parts.
inline void BuildCrate(ModelBuilder& m) {
    m.Part(PrimitiveMesh::Box, {0, 0.5f, 0}, {1, 1, 1}, CRUST, {0, 20, 0});
    m.Part(PrimitiveMesh::Box, {0, 1.15f, 0}, {0.6f, 0.3f, 0.6f}, TOMATO, {0, -10, 0});
}

// The shirt colour is a parameter so that the grid can show the figure twice, in TOMATO and in
// SKY.
inline void BuildCharacter(ModelBuilder& m, Color shirt) {
    m.Part(PrimitiveMesh::Capsule, {0, 0.5f, 0}, {0.7f, 0.5f, 0.7f}, shirt);
    m.Part(PrimitiveMesh::Sphere, {0, 1.3f, 0}, {0.6f, 0.6f, 0.6f}, CREAM);
    m.Part(PrimitiveMesh::Cylinder, {0, 1.65f, 0}, {0.5f, 0.18f, 0.5f}, Color::White());
}

inline void BuildCone(ModelBuilder& m) {
    m.Part(PrimitiveMesh::Box, {0, 0.05f, 0}, {0.9f, 0.1f, 0.9f}, SKY);
    m.Part(PrimitiveMesh::Cone, {0, 0.6f, 0}, {0.7f, 1.0f, 0.7f}, CHEESE);
}

inline void BuildGlassBall(ModelBuilder& m) {
    m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0}, {0.8f, 0.2f, 0.8f}, PLUM);
    // The one part given an alpha through WithAlpha, which brings blending into the reference
    // picture.
    m.Part(PrimitiveMesh::Sphere, {0, 0.75f, 0}, {1.0f, 1.0f, 1.0f}, SKY.WithAlpha(0.55f));
}

// A camera above and behind the rows, looking down at them the way the game's main camera does.
inline VirtualCamera& BuildSampleScene(Scene& scene) {
    GameObject& ground = scene.CreateGameObject("Ground");
    ModelBuilder floor(scene, ground.transform());
    floor.CastShadows(false);
    floor.Part(PrimitiveMesh::Plane, {0, 0, 2}, {40, 1, 40}, GRASS);
    // Centred at y = 0.02, so its top lies just above the plane at y = 0 and the two surfaces do
    // not compete for the same depth.
    floor.Part(PrimitiveMesh::Box, {0, 0.02f, 2}, {9.5f, 0.04f, 1.2f}, CREAM);

    using Builder = void (*)(ModelBuilder&);
    // Indexed by row, then column. BuildCharacter takes a second argument and does not fit the
    // pointer type, so a lambda without captures wraps it; the unary plus turns the lambda into a
    // plain function pointer.
    const Builder rows[3][3] = {
        {BuildPizza, BuildCrate, BuildPizza},
        {BuildTree, +[](ModelBuilder& m) { BuildCharacter(m, TOMATO); }, BuildCone},
        {BuildGlassBall, BuildTree, +[](ModelBuilder& m) { BuildCharacter(m, SKY); }},
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            GameObject& model = scene.CreateGameObject("Model");
            // Columns stand at x = -3, 0 and 3, rows at z = 0, 3 and 6: the glass ball in row 2,
            // column 0 is at (-3, 0, 6).
            model.transform().SetLocalPosition({(col - 1) * 3.0f, 0, row * 3.0f});
            // A new builder for each model puts the parts under that model's own object.
            ModelBuilder builder(scene, model.transform());
            rows[row][col](builder);
        }
    }

    GameObject& cameraObject = scene.CreateGameObject("Main CM vcam");
    // Pitched down 45 degrees from height 11, the centre of the view meets the ground 11 units
    // ahead, at z = 2, which is also the centre of the ground plane.
    cameraObject.transform().SetPosition({0, 11, -9});
    cameraObject.transform().SetLocalEulerAngles({45, 0, 0});
    auto& camera = cameraObject.AddComponent<VirtualCamera>();
    camera.fieldOfView = 40;
    return camera;
}

}  // namespace engine::test
