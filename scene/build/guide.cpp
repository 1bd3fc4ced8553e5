/*
 * Creates the chevrons, ring and marker that point the way on the ground, and the goal bar on the
 * canvas. The world pieces hang under one root whose Guide behaviour gets a reference to each;
 * they are built at the origin, and placing them is left to later code. The goal bar has a
 * behaviour of its own that refers back to the Guide, so the Guide must exist first.
 */
#include "scene/build/guide.h"

#include <fmt/format.h>

#include "engine/render/model_builder.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/guide/goal_progress_bar.h"
#include "game_objects/guide/guide.h"
#include "game_objects/view/screen_layout.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
using engine::PrimitiveMesh;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// A flat piece on the ground, unlit so it reads the same in every light, casting no shadow.
GameObject& FlatPart(engine::Scene& scene, engine::Transform& parent, PrimitiveMesh mesh, engine::Vector3 scale,
                     engine::Color color, engine::Vector3 rotation = {}) {
    // The flatness comes from the scale the caller passes. The mesh sits at the origin of
    // `parent`, so moving the parent moves the piece.
    engine::ModelBuilder model(scene, parent);
    model.CastShadows(false).Unlit(true);
    return model.Part(mesh, {}, scale, color, rotation);
}

void BuildGoalBar(engine::Scene& scene, engine::Transform& canvas, GameObjects::Guide& guide) {
    GameObject& bar = Element(scene, "Goal Bar", canvas, lay::GOAL_BAR);
    Panel(bar, pal::UI_GOAL_BAR, lay::GOAL_BAR.size.y * 0.5f).raycastTarget = false;
    // The inset is taken off both sides: a bar of 400 by 60 with an inset of 6 would give an inner
    // height of 48 and a full width of 388.
    const float inner = lay::GOAL_BAR.size.y - 2.0f * lay::GOAL_BAR_INSET;
    const float width = lay::GOAL_BAR.size.x - 2.0f * lay::GOAL_BAR_INSET;
    // Starts as wide as it is high, at the left inset; the full width is passed on as fillWidth
    // below.
    GameObject& fill = Element(scene, "Fill", bar.transform(), {lay::LEFT, {inner, inner}, {lay::GOAL_BAR_INSET, 0}});
    Panel(fill, pal::UI_GOAL_BAR_FILL, inner * 0.5f).raycastTarget = false;
    auto& count = Label(scene, "Count", bar.transform(), {lay::CENTRE, lay::GOAL_BAR.size, {}}, "",
                        lay::GOAL_BAR_FONT_SIZE, engine::Color::White());
    count.alignment = engine::TextAlign::Center;
    // Kept on an object of its own, because the bar is switched off at the end and the behaviour
    // must not go with it.
    auto& progress = scene.CreateGameObject("Goal Progress").AddComponent<GameObjects::GoalProgressBar>();
    progress.bar = bar;
    progress.fill = fill.GetComponent<engine::RectTransform>();
    progress.countText = count;
    progress.guide = guide;
    progress.fillWidth = width;
    bar.AddComponent<GameObjects::ScreenElement>().owner = "goalBar";
    bar.SetActive(false);
}

}  // namespace

void BuildGuide(engine::Scene& scene, engine::Transform& canvas) {
    GameObject& root = scene.CreateGameObject("Guide");
    auto& guide = root.AddComponent<GameObjects::Guide>();
    for (int i = 0; i < lay::GUIDE_CHEVRONS; ++i) {
        GameObject& chevron = scene.CreateGameObject(fmt::format("Chevron {}", i + 1), &root.transform());
        // The mesh goes on a child object, which leaves the chevron's own transform free for the
        // Guide.
        FlatPart(scene, chevron.transform(), PrimitiveMesh::Cone, lay::GUIDE_CHEVRON_SCALE, pal::GUIDE_ARROW);
        guide.chevrons.emplace_back(&chevron);
    }
    GameObject& ring = scene.CreateGameObject("Ring", &root.transform());
    // A scale of 1 across keeps the disc at unit size, so scaling the Ring object sets its
    // footprint directly.
    FlatPart(scene, ring.transform(), PrimitiveMesh::Cylinder, {1.0f, lay::GUIDE_RING_THICKNESS, 1.0f}, pal::GUIDE_RING);
    guide.ring = ring;
    // Uses the model builder directly, not FlatPart, so shadow casting is not turned off for it.
    GameObject& marker = scene.CreateGameObject("Marker", &root.transform());
    // A cone pointing down at the place.
    engine::ModelBuilder(scene, marker.transform())
        .Unlit(true)
        .Part(PrimitiveMesh::Cone, {}, lay::GUIDE_MARKER_SCALE, pal::GUIDE_MARKER, {180.0f, 0.0f, 0.0f});
    guide.marker = marker;
    auto& listed = root.AddComponent<GameObjects::WorldScreenElement>();
    listed.owner = "guide";
    listed.showsTheWay = true;
    // Comes last because the bar's behaviour takes the finished Guide.
    BuildGoalBar(scene, canvas, guide);
}

}  // namespace scene::build
