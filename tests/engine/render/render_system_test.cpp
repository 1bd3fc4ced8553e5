/*
 * Runs whole scene frames and compares what the render system hands to its renderer with what the
 * scene holds. The test renderers are moved into the system, and the fixtures keep a raw pointer
 * to read counts or lists once a frame has ended. Where a test sets a builder, it does so before
 * Load, and Frame comes after. Draw results are those of the latest frame, while RegisteredCount
 * tells how many parts stay listed between frames. The last test renders nothing and checks the
 * parenting done by ModelBuilder.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/model_builder.h"
#include "engine/render/null_renderer.h"
#include "recording_renderer.h"

namespace engine {
namespace {

// Records the order in which contributors were called.
struct Recorder : SceneSystem, RenderContributor {
    // The log is kept by reference, so it has to outlive the last frame that is run.
    Recorder(int order_, std::vector<int>& log_) : order(order_), log(log_) {}
    int RenderOrder() const override { return order; }
    void Contribute(Renderer& r, const CameraView&, int, int) override {
        log.push_back(order);
        // One quad per call lets the headless test see in the renderer's own count that the
        // contributor ran.
        r.DrawScreenUi(UiQuad{});
    }
    int order;
    std::vector<int>& log;
};

// A renderer that is not null, so the system submits meshes, but draws nothing.
struct CountingRenderer : Renderer {
    bool IsNull() const override { return false; }
    // Both counts restart here, so after a frame they tell of that frame alone.
    void BeginFrame(int, int, Color) override { meshes = shadows = 0; }
    void SetCamera(const CameraView& c) override { camera = c; }
    void DrawMesh(MeshId, const Material&, const Matrix4&) override { ++meshes; }
    void DrawWorldUi(const UiQuad&, const Matrix4&) override {}
    void DrawScreenUi(const UiQuad&) override {}
    void DrawBlobShadow(Vector3, float, float) override { ++shadows; }
    void EndFrame() override {}
    MeshId GetPrimitive(PrimitiveMesh p) override { return static_cast<MeshId>(p) + 1; }
    TextureId CreateTexture(int, int, TexelFormat, const uint8_t*) override { return 0; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    int meshes = 0;
    int shadows = 0;
    CameraView camera;
};

struct RenderSystemTest : ::testing::Test {
    Scene scene;
    CameraRig& rig = scene.AddSystem<CameraRig>();
    // Must stay declared before `system`: members are initialised in order, and AddRenderSystem
    // sets this pointer while `system` is initialised. Declared after it, the nullptr here would
    // wipe the pointer out again.
    CountingRenderer* counting = nullptr;
    RenderSystem& system = AddRenderSystem();

    RenderSystem& AddRenderSystem() {
        auto r = std::make_unique<CountingRenderer>();
        // Taken before the move empties `r`. The system owns the renderer from then on, so the
        // pointer is good only while the scene keeps that system.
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
        cam.transform().SetPosition({1, 2, -7});
        cam.AddComponent<VirtualCamera>();
    });
    scene.Load();
    hidden->SetActive(false);
    scene.Frame(0.02f);
    // Box, plane and sphere are drawn while the cone is hidden. Of these three only the box casts
    // a shadow, as the plane is flat and the sphere was built with shadows off.
    EXPECT_EQ(counting->meshes, 3);
    EXPECT_EQ(counting->shadows, 1);
    EXPECT_EQ(counting->camera.position, (Vector3{1, 2, -7}));

    hidden->SetActive(true);
    scene.Frame(0.02f);
    EXPECT_EQ(counting->meshes, 4);
    scene.Destroy(*hidden);
    scene.Frame(0.02f);
    // A destroy is settled at the end of a frame, so this second frame is the first to start with
    // the cone gone for good.
    scene.Frame(0.02f);
    EXPECT_EQ(counting->meshes, 3);
    EXPECT_EQ(system.RegisteredCount(), 3u);
}

// Models told apart by colour; what a frame submits is compared as a set of colours.
struct RegistrationTest : ::testing::Test {
    Scene scene;
    testing::RecordingRenderer* recording = nullptr;
    RenderSystem* system = nullptr;
    std::vector<GameObject*> models;

    explicit RegistrationTest() {
        scene.AddSystem<CameraRig>();
        auto r = std::make_unique<testing::RecordingRenderer>();
        recording = r.get();
        system = &scene.AddSystem<RenderSystem>(scene, std::move(r));
    }

    void Load(int count) {
        scene.SetBuilder([this, count](Scene& s) {
            GameObject& cam = s.CreateGameObject("cam");
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<VirtualCamera>();
            // The builder runs again on a reload, when pointers from the earlier run would be
            // stale.
            models.clear();
            for (int i = 0; i < count; ++i) models.push_back(&AddModel(s, i));
        });
        scene.Load();
    }

    static GameObject& AddModel(Scene& s, int id) {
        GameObject& root = s.CreateGameObject("model");
        // All models share the origin, 10 units in front of the camera, so culling never hides one
        // and a missing id means it was not listed.
        ModelBuilder(s, root.transform()).Part(PrimitiveMesh::Box, {}, {1, 1, 1}, ColourOf(id));
        return root;
    }
    static Color ColourOf(int id) { return Color{static_cast<float>(id) / 100.0f, 0, 0, 1}; }

    // Each call advances the scene by one frame, which also settles pending destroys. The ids are
    // sorted because hiding a part changes the order of the list.
    std::vector<int> Drawn() {
        scene.Frame(0.02f);
        std::vector<int> ids;
        // Undoes ColourOf: id 7 is stored as 0.07 and comes back as 7. Rounding matters, since a
        // product a hair below 7 would be cut to 6.
        for (const auto& m : recording->meshes) ids.push_back(static_cast<int>(std::lround(m.material.color.r * 100)));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Hiding one moves the last listed into its place; hiding that one next must still find it.
TEST_F(RegistrationTest, HidingShowingAndDestroyingKeepEveryOtherPartListed) {
    Load(4);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2, 3}));
    models[0]->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 3}));
    models[3]->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2}));
    // Switches off the component while its object stays active, a second way for a part to leave
    // the list.
    models[1]->transform().GetChild(0).gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<int>{2}));
    models[0]->SetActive(true);
    models[3]->SetActive(true);
    models[3]->SetActive(true);  // showing twice lists it once
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 2, 3}));
    scene.Destroy(*models[2]);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 3}));  // not drawn in the frame it is destroyed in
    // Model 1 was off throughout the destroy of model 2, so this checks that it can still be
    // listed afterwards. With 0 hidden next, 1 and 3 remain.
    models[1]->transform().GetChild(0).gameObject().GetComponent<MeshRenderer>()->SetEnabled(true);
    models[0]->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 3}));
    EXPECT_EQ(system->RegisteredCount(), 2u);
}

TEST_F(RegistrationTest, PartsKeptOverAReloadAreStillDrawn) {
    GameObject* kept = nullptr;
    scene.SetBuilder([&](Scene& s) {
        GameObject& cam = s.CreateGameObject("cam");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<VirtualCamera>();
        AddModel(s, 1);
        // Without this check the reload would build a second model 7 beside the one that was kept.
        if (!kept) {
            kept = &AddModel(s, 7);
            s.DontDestroyOnLoad(*kept);
        }
    });
    scene.Load();
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 7}));
    scene.RequestReload();
    scene.Frame(0.02f);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 7}));
    // The new model 1 and the kept 7 make 2; an entry left over from the first model 1 would make
    // it 3.
    EXPECT_EQ(system->RegisteredCount(), 2u);
}

// Added as 150, 10, 100, so neither the order of adding nor its reverse would pass for the sorted
// one.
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
    // Given no renderer, the system falls back to a NullRenderer; the reference cast below throws
    // if it is of another type.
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
    // The model adds no mesh, yet the contributor's quad is counted, so the frame ran through to
    // the contributors.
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
    // The hand's local (0, 0, 1) becomes (1, 0, 0), and the arm's own offset of 1 brings x to 2.
    const Vector3 p = hand.transform().Position();  // +90 about y turns +z into +x
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_EQ(hand.GetComponent<MeshRenderer>()->material.color, Color::Hex(0xFF0000));
    // This builder never had CastShadows called, so the value is the default.
    EXPECT_TRUE(hand.GetComponent<MeshRenderer>()->castShadow);
}

}  // namespace
}  // namespace engine
