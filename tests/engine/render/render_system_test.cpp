#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/model_builder.h"
#include "engine/render/null_renderer.h"

namespace engine {
namespace {

// Records the order in which contributors were called.
struct Recorder : SceneSystem, RenderContributor {
    Recorder(int order_, std::vector<int>& log_) : order(order_), log(log_) {}
    int RenderOrder() const override { return order; }
    void Contribute(Renderer& r, const CameraView&, int, int) override {
        log.push_back(order);
        r.DrawScreenUi(UiQuad{});
    }
    int order;
    std::vector<int>& log;
};

// A renderer that is not null, so the system submits meshes, but draws nothing.
struct CountingRenderer : Renderer {
    bool IsNull() const override { return false; }
    void BeginFrame(int, int, Color) override { meshes = shadows = 0; }
    void SetCamera(const CameraView& c) override { camera = c; }
    void DrawMesh(MeshId, const Material&, const Matrix4&) override { ++meshes; }
    void DrawWorldUi(const UiQuad&, const Matrix4&) override {}
    void DrawScreenUi(const UiQuad&) override {}
    void DrawBlobShadow(Vector3, float, float) override { ++shadows; }
    void EndFrame() override {}
    MeshId GetPrimitive(PrimitiveMesh p) override { return static_cast<MeshId>(p) + 1; }
    TextureId CreateTexture(int, int, const uint8_t*) override { return 0; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    int meshes = 0;
    int shadows = 0;
    CameraView camera;
};

struct RenderSystemTest : ::testing::Test {
    Scene scene;
    CameraRig& rig = scene.AddSystem<CameraRig>();
    CountingRenderer* counting = nullptr;
    RenderSystem& system = AddRenderSystem();

    RenderSystem& AddRenderSystem() {
        auto r = std::make_unique<CountingRenderer>();
        counting = r.get();
        return scene.AddSystem<RenderSystem>(scene, std::move(r));
    }
};

TEST_F(RenderSystemTest, SubmitsActivePartsWithTheirShadowsAndTheLiveCamera) {
    GameObject* hidden = nullptr;
    scene.SetBuilder([&](Scene& s) {
        GameObject& model = s.CreateGameObject("model");
        ModelBuilder b(s, model.transform());
        b.Part(PrimitiveMesh::Box, {0, 0.5f, 0}, {1, 1, 1}, Color::White());
        b.Part(PrimitiveMesh::Plane, {0, 0, 0}, {4, 1, 4}, Color::White());  // flat: no shadow of its own
        b.CastShadows(false).Part(PrimitiveMesh::Sphere, {0, 1.5f, 0}, {1, 1, 1}, Color::White());
        hidden = &b.Part(PrimitiveMesh::Cone, {0, 2, 0}, {1, 1, 1}, Color::White());
        GameObject& cam = s.CreateGameObject("cam");
        cam.transform().SetPosition({1, 2, 3});
        cam.AddComponent<VirtualCamera>();
    });
    scene.Load();
    hidden->SetActive(false);
    scene.Frame(0.02f);
    EXPECT_EQ(counting->meshes, 3);
    EXPECT_EQ(counting->shadows, 1);
    EXPECT_EQ(counting->camera.position, (Vector3{1, 2, 3}));

    hidden->SetActive(true);
    scene.Frame(0.02f);
    EXPECT_EQ(counting->meshes, 4);
    scene.Destroy(*hidden);
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_EQ(counting->meshes, 3);
    EXPECT_EQ(system.RegisteredCount(), 3u);
}

TEST_F(RenderSystemTest, ContributorsDrawInRenderOrder) {
    std::vector<int> log;
    scene.AddSystem<Recorder>(150, log);
    scene.AddSystem<Recorder>(10, log);
    scene.AddSystem<Recorder>(100, log);
    scene.Load();
    scene.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<int>{10, 100, 150}));
}

TEST(RenderSystemHeadless, NullRendererSkipsMeshesButRunsContributorsAndGivesNoIcons) {
    Scene scene;
    std::vector<int> log;
    auto& system = scene.AddSystem<RenderSystem>(scene, nullptr);
    scene.AddSystem<Recorder>(100, log);
    GameObject* model = nullptr;
    scene.SetBuilder([&](Scene& s) {
        model = &s.CreateGameObject("model");
        ModelBuilder(s, model->transform()).Part(PrimitiveMesh::Box, {}, {1, 1, 1}, Color::White());
    });
    scene.Load();
    scene.Frame(0.02f);
    auto& null = dynamic_cast<NullRenderer&>(system.GetRenderer());
    EXPECT_EQ(null.FramesEnded(), 1);
    EXPECT_EQ(null.LastFrame().meshes, 0);
    EXPECT_EQ(null.LastFrame().screenUi, 1);
    EXPECT_EQ(system.RenderIcon(*model, 64), 0u);
}

TEST(ModelBuilderTest, GroupsNestPartsAndPopReturns) {
    Scene scene;
    GameObject& root = scene.CreateGameObject("root");
    ModelBuilder b(scene, root.transform());
    GameObject& arm = b.Group("arm", {1, 0, 0}, {0, 90, 0});
    b.Push(arm);
    GameObject& hand = b.Part(PrimitiveMesh::Sphere, {0, 0, 1}, {0.5f, 0.5f, 0.5f}, Color::Hex(0xFF0000));
    b.Pop();
    GameObject& body = b.Part(PrimitiveMesh::Box, {}, {1, 1, 1}, Color::White());
    EXPECT_EQ(hand.transform().Parent(), &arm.transform());
    EXPECT_EQ(body.transform().Parent(), &root.transform());
    const Vector3 p = hand.transform().Position();  // +90 about y turns +z into +x
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_EQ(hand.GetComponent<MeshRenderer>()->material.color, Color::Hex(0xFF0000));
    EXPECT_TRUE(hand.GetComponent<MeshRenderer>()->castShadow);
}

}  // namespace
}  // namespace engine
