/*
 * Assembles a small scene in code: a camera, a grid of primitives, a world-space label, a screen
 * panel with a button, and a looping particle emitter. BuildTestScene creates it all in one call
 * on the scene it is given, making each parent before its children because a child needs the
 * parent's transform. Once it returns, the button's listener is the one piece of logic left
 * behind, and it rewrites the panel's title.
 */
#include "scene/test_scene.h"

#include <array>

#include "engine/render/camera_rig.h"
#include "engine/render/model_builder.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace scene {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Sets the text directly instead of through a strings-table key, so a language change leaves these
// labels as they are.
engine::Text& AddText(GameObject& go, const char* text, float size, Color color) {
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = true;
    t.color = color;
    return t;
}

}  // namespace

void BuildTestScene(engine::Scene& scene) {
    GameObject& camera = scene.CreateGameObject("Main CM vcam");
    camera.transform().SetPosition({0, 9, -11});
    // Must follow SetPosition, since the direction is worked out from where the camera stands. The
    // target, z 1, is the middle of the ground plate.
    camera.transform().LookAt({0, 0, 1});
    camera.AddComponent<engine::VirtualCamera>().fieldOfView = 50.0f;

    // Rows of every primitive in the palette's colours.
    GameObject& models = scene.CreateGameObject("Models");
    engine::ModelBuilder builder(scene, models.transform());
    builder.CastShadows(false).Part(PrimitiveMesh::Box, {0, -0.05f, 1}, {14, 0.1f, 14}, Color::Hex(0x8CCB5E));
    // Switched off above for the ground alone; without this line the primitives would cast no
    // shadows either.
    builder.CastShadows(true);
    constexpr std::array<PrimitiveMesh, 6> meshes{PrimitiveMesh::Box,  PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                                  PrimitiveMesh::Capsule, PrimitiveMesh::Cone, PrimitiveMesh::Plane};
    constexpr std::array<unsigned, 4> colors{0xE2483D, 0xF2C14E, 0x4A86C8, 0xB565C9};
    for (size_t row = 0; row < colors.size(); ++row) {
        for (size_t i = 0; i < meshes.size(); ++i) {
            // Columns run from x -5 to 5 in steps of 2 and rows from z -3 to 3.6 in steps of 2.2,
            // which stays inside the 14 by 14 ground. A seventh shape would land at x 7, on its
            // edge.
            const Vector3 at{-5.0f + 2.0f * static_cast<float>(i), 0.6f, -3.0f + 2.2f * static_cast<float>(row)};
            const float height = meshes[i] == PrimitiveMesh::Capsule ? 0.6f : 1.0f;
            // Each row turns 20 degrees further, from 0 to 60, so the same shape is seen lit from
            // several angles.
            builder.Part(meshes[i], at, {1, height, 1}, Color::Hex(colors[row]), {0, 20.0f * static_cast<float>(row), 0});
        }
    }

    // A world-space label over the rows.
    GameObject& label = scene.CreateGameObject("World Label");
    label.transform().SetPosition({0, 3.2f, 2.5f});
    auto& world = label.AddComponent<engine::Canvas>();
    world.mode = engine::CanvasMode::World;
    world.worldSize = {420, 120};
    world.faceCamera = true;
    GameObject& badge = scene.CreateGameObject("Badge", &label.transform());
    // Fills the canvas, so the badge takes its size from worldSize above.
    badge.AddComponent<engine::RectTransform>().Stretch();
    auto& badgeImage = badge.AddComponent<engine::Image>();
    badgeImage.color = Color::Hex(0xFFF7E8);
    badgeImage.cornerRadius = 40;
    AddText(badge, "World label", 56, Color::Hex(0x3B2A20));

    // A screen panel with a text and a button.
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
    panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {900, 420}, {0, 120});
    auto& panelImage = panel.AddComponent<engine::Image>();
    panelImage.color = Color::Hex(0xFFF7E8);
    panelImage.cornerRadius = 56;
    panelImage.shadow = true;
    GameObject& title = scene.CreateGameObject("Title", &panel.transform());
    // Anchored to the panel's top edge and shifted down, while the button is anchored to the
    // bottom edge and shifted up, which keeps the two apart.
    title.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {840, 140}, {0, -30});
    AddText(title, "Crustline test scene", 64, Color::Hex(0xE2483D));
    GameObject& button = scene.CreateGameObject("Button", &panel.transform());
    button.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {520, 150}, {0, 50});
    auto& buttonImage = button.AddComponent<engine::Image>();
    buttonImage.color = Color::Hex(0x3FAE5A);
    // Half the button's height of 150, which rounds its ends into semicircles.
    buttonImage.cornerRadius = 75;
    AddText(button, "Press me", 56, Color::White());
    auto& pressMe = button.AddComponent<engine::Button>();
    engine::Ref<engine::Text> titleRef(title.GetComponent<engine::Text>());
    // The reference is captured by value because the local is gone by the time of a press. It is
    // tested first, so a press after the title has been destroyed does nothing.
    pressMe.AddListener([titleRef] {
        if (titleRef) titleRef->text = "Pressed!";
    });

    // A particle fountain that keeps bursting.
    engine::ParticleSettings burst;
    burst.loop = true;
    burst.rate = 40.0f;
    burst.burst = 30;
    // At 40 a second and 1.4 s of life about 56 particles are alive; with a burst of 30 that makes
    // 86, under the cap.
    burst.maxParticles = 120;
    burst.speed = 6.0f;
    burst.spread = 25.0f;
    burst.lifetime = 1.4f;
    burst.startSize = 0.25f;
    burst.startColor = Color::Hex(0xFFD23F);
    burst.endColor = Color::Hex(0xE2483D, 0.0f);
    // Placed at z 5.5, behind the last row at 3.6 as the camera sees it, so the fountain doesn't
    // cover the shapes.
    engine::ParticleSystem::Spawn(scene, burst, {0, 0.2f, 5.5f});
}

}  // namespace scene
