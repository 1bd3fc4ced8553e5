// A camera reveal (the factory shop's step turning the camera to what it built) frames the whole
// building, clear of the screen's edges. The real factory scene, headless: each facility's meshes,
// built or not, projected through the live camera once the turn has settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/camera_rig.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/view/mesh_corners.h"
#include "support/factory_scene_harness.h"

namespace {

using engine::Vector3;
using testing_support::FactorySceneHarness;

struct Reveal {
    std::string name;
    int factory;  // -1: the mill
};
void PrintTo(const Reveal& c, std::ostream* os) {
    *os << c.name;
}

class CameraReveal : public ::testing::TestWithParam<Reveal> {};

TEST_P(CameraReveal, FramesTheWholeBuilding) {
    FactorySceneHarness h;
    h.StartStage(4);
    Game& game = h.GetGame();
    engine::GameObject* facility = GetParam().factory < 0
                                       ? &game.MillFactory()->gameObject()
                                       : &game.PizzasFactories()[static_cast<size_t>(GetParam().factory)]->gameObject();
    ASSERT_NE(facility, nullptr);
    game.TemporarilyFocusTo(facility->transform(), 2.0f, nullptr);
    h.AdvanceSeconds(1.4);  // the blend has ended; the building shows at 1.5 s

    auto& rig = *h.GetScene().GetSystem<engine::CameraRig>();
    auto& render = *h.GetScene().GetSystem<engine::RenderSystem>();
    std::vector<engine::MeshRenderer*> meshes;
    facility->GetComponentsInChildren(meshes, true);
    ASSERT_FALSE(meshes.empty());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::MeshRenderer* mesh : meshes) {
        for (const Vector3& corner : GameObjects::MeshCorners(&render, *mesh)) {
            const Vector3 s = rig.WorldToScreen(corner);
            const engine::Vector2 v = rig.ScreenToViewport({s.x, s.y});
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    }
    EXPECT_GE(x0, 0.02f) << GetParam().name;
    EXPECT_LE(x1, 0.98f) << GetParam().name;
    EXPECT_GE(y0, 0.02f) << GetParam().name;
    EXPECT_LE(y1, 0.98f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Facilities, CameraReveal,
                         ::testing::Values(Reveal{"Mill", -1}, Reveal{"Factory1", 0}, Reveal{"Factory2", 1},
                                           Reveal{"Factory3", 2}, Reveal{"Factory4", 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
