// Which meshes and blob shadows the render system submits for the camera's view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "recording_renderer.h"

namespace engine {
namespace {

struct CullingScene {
    Scene scene;
    testing::RecordingRenderer* recording = nullptr;
    RenderSystem* system = nullptr;

    // A 540 x 960 view from `camera` rotated by `euler` (the render system's default size).
    CullingScene(Vector3 camera, Vector3 euler) {
        scene.AddSystem<CameraRig>();
        auto r = std::make_unique<testing::RecordingRenderer>();
        recording = r.get();
        system = &scene.AddSystem<RenderSystem>(scene, std::move(r));
        scene.SetBuilder([=](Scene& s) {
            GameObject& cam = s.CreateGameObject("cam");
            cam.transform().SetPosition(camera);
            cam.transform().SetLocalEulerAngles(euler);
            cam.AddComponent<VirtualCamera>();  // 40 degrees vertical, near 0.3, far 500
        });
        scene.Load();
    }

    MeshRenderer& Add(Vector3 position, Vector3 scale, Vector3 euler = {}) {
        GameObject& root = scene.CreateGameObject("model");
        return *ModelBuilder(scene, root.transform()).Part(PrimitiveMesh::Box, position, scale, Color::White(), euler)
                    .GetComponent<MeshRenderer>();
    }

    void Frame() { scene.Frame(1.0f / 60.0f); }
};

struct MeshCase {
    std::string name;
    Vector3 position;
    Vector3 scale;
    Vector3 euler;
    bool drawn;
};

class MeshCullingTest : public ::testing::TestWithParam<MeshCase> {};

// The camera sits at the origin looking along +z; at z = 10 the view is about +-2.05 wide and
// +-3.64 high.
TEST_P(MeshCullingTest, DrawsWhatReachesIntoTheView) {
    const MeshCase& c = GetParam();
    CullingScene s({0, 0, 0}, {0, 0, 0});
    s.Add(c.position, c.scale, c.euler);
    s.Frame();
    EXPECT_EQ(s.recording->meshes.size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(s.system->LastFrame().culledMeshes, c.drawn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MeshCullingTest,
    ::testing::Values(MeshCase{"InFront", {0, 0, 10}, {1, 1, 1}, {}, true},
                      MeshCase{"Behind", {0, 0, -10}, {1, 1, 1}, {}, false},
                      MeshCase{"BeyondTheFarPlane", {0, 0, 600}, {1, 1, 1}, {}, false},
                      MeshCase{"LeftOfTheView", {-4, 0, 10}, {1, 1, 1}, {}, false},
                      MeshCase{"AboveTheView", {0, 5, 10}, {1, 1, 1}, {}, false},
                      MeshCase{"CentreOffButEdgeIn", {-2.4f, 0, 10}, {1, 1, 1}, {}, true},
                      MeshCase{"CornerJustIn", {-2.5f, 4.1f, 10}, {1, 1, 1}, {}, true},
                      MeshCase{"LongBarTurnedIntoTheView", {-4.5f, 0, 10}, {0.2f, 0.2f, 6}, {0, 90, 0}, true},
                      MeshCase{"LongBarAlongTheEdge", {-4.5f, 0, 10}, {0.2f, 0.2f, 6}, {}, false},
                      MeshCase{"AcrossTheCamera", {0, 0, 0}, {4, 4, 4}, {}, true},
                      MeshCase{"BeforeTheNearPlaneOnly", {0, 0, 0.05f}, {0.1f, 0.1f, 0.1f}, {}, false}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(MeshCulling, ChildrenAreCulledAtTheirWorldPlace) {
    CullingScene s({0, 0, 0}, {0, 0, 0});
    MeshRenderer& part = s.Add({0, 0, 10}, {1, 1, 1});
    s.Frame();
    ASSERT_EQ(s.recording->meshes.size(), 1u);
    // Turning the model's root half round takes its part behind the camera.
    part.transform().Parent()->SetLocalEulerAngles({0, 180, 0});
    s.Frame();
    EXPECT_EQ(s.recording->meshes.size(), 0u);
    part.transform().Parent()->SetLocalEulerAngles({0, 0, 0});
    s.Frame();
    EXPECT_EQ(s.recording->meshes.size(), 1u);
}

// A made mesh of a backend that cannot tell its extent must never be culled.
TEST(MeshCulling, MeshOfUnknownExtentIsAlwaysDrawn) {
    CullingScene s({0, 0, 0}, {0, 0, 0});
    s.Add({0, 0, -10}, {1, 1, 1}).mesh = 42;
    s.Frame();
    ASSERT_EQ(s.recording->meshes.size(), 1u);
    EXPECT_EQ(s.recording->meshes[0].mesh, 42u);
}

// The camera looks 45 degrees down at the ground from (0, 10, -10): along its middle it sees the
// ground from about z = -5.3 to z = 11.4, things at y = 6 only from z = -8.1 to z = -1.4.
TEST(MeshCulling, ShadowsAreKeptOrDroppedApartFromTheirCasters) {
    CullingScene s({0, 10, -10}, {45, 0, 0});
    s.Add({0, 6, 2}, {1, 1, 1});   // above the top edge; its shadow at z = 2 is in the middle
    s.Add({0, 8, -7}, {1, 1, 1});  // low on the screen; its shadow at z = -7 is below the bottom edge
    s.Frame();
    ASSERT_EQ(s.recording->meshes.size(), 1u);
    EXPECT_NEAR(s.recording->meshes[0].model.m[14], -7.0f, 1e-4f);
    ASSERT_EQ(s.recording->shadows.size(), 1u);
    EXPECT_NEAR(s.recording->shadows[0].centre.z, 2.0f, 1e-4f);
    EXPECT_GT(s.recording->shadows[0].strength, 0.0f);
    const RenderSystem::FrameStats& stats = s.system->LastFrame();
    EXPECT_EQ(stats.culledMeshes, 1);
    EXPECT_EQ(stats.culledShadows, 1);
}

}  // namespace
}  // namespace engine
