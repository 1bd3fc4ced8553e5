// What deep object trees cost a frame: the submit cost per mesh by hierarchy depth, and a
// player carrying a stack of 24 items (each a small model with a trigger) while walking, with
// renderers submitted and physics stepping. The renderer only takes what it is given, so the
// figures are the scene side's own: world transforms, the render walk and the physics sync.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera_rig.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// Keeps a running sum of what it is given so that the submitted matrices are really computed.
class SinkRenderer final : public Renderer {
public:
    float sum = 0.0f;
    size_t draws = 0;

    bool IsNull() const override { return false; }
    void BeginFrame(int, int, Color) override { draws = 0; }
    void SetCamera(const CameraView&) override {}
    void DrawMesh(MeshId, const Material&, const Matrix4& model) override {
        sum += model.m[12] + model.m[13] + model.m[14] + model.m[0];
        ++draws;
    }
    void DrawWorldUi(const UiQuad&, const Matrix4&) override {}
    void DrawScreenUi(const UiQuad&) override {}
    void EndFrame() override {}
    MeshId GetPrimitive(PrimitiveMesh primitive) override { return 1 + static_cast<MeshId>(primitive); }
    TextureId CreateTexture(int, int, TexelFormat, const uint8_t*) override { return 0; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void DrawBlobShadow(Vector3 centre, float radius, float) override { sum += centre.x + radius; }
};

SinkRenderer& AddRendering(Scene& scene) {
    auto sink = std::make_unique<SinkRenderer>();
    SinkRenderer& ref = *sink;
    scene.AddSystem<CameraRig>();
    // Every mesh is submitted, in view or not: these measure the cost of reaching a mesh's world
    // transform, not what the view leaves out.
    scene.AddSystem<RenderSystem>(scene, std::move(sink)).culling = false;
    return ref;
}

// ---------------------------------------------------------------------------------------------
// Submit cost per mesh: MESHES meshes, each at the bottom of a chain of `depth` objects (depth 1:
// the mesh is a root). With `moving`, every chain's root moves every frame, so every world
// transform below it changes; without, nothing moves.

constexpr int MESHES = 512;

void BM_SubmitPerMesh(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    Scene scene;
    SinkRenderer& sink = AddRendering(scene);
    std::vector<Transform*> roots;
    scene.SetBuilder([&](Scene& s) {
        for (int i = 0; i < MESHES; ++i) {
            Transform* parent = nullptr;
            for (int level = 0; level + 1 < depth; ++level) {
                GameObject& link = s.CreateGameObject("link", parent);
                link.transform().SetLocalPosition({level == 0 ? static_cast<float>(i % 32) : 0.0f, 0.1f,
                                                   level == 0 ? static_cast<float>(i / 32) : 0.05f});
                link.transform().SetLocalEulerAngles({0, 7.0f * static_cast<float>(level), 0});
                if (!parent) roots.push_back(&link.transform());
                parent = &link.transform();
            }
            GameObject& mesh = s.CreateGameObject("mesh", parent);
            mesh.transform().SetLocalPosition({0, 0.2f, 0});
            mesh.AddComponent<MeshRenderer>(PrimitiveMesh::Box, Color::White(), true);
            if (!parent) roots.push_back(&mesh.transform());
        }
    });
    scene.Load();
    scene.Frame(1.0f / 60.0f);
    float phase = 0.0f;
    for (auto _ : state) {
        if (moving) {
            phase += 0.01f;
            for (Transform* r : roots) {
                Vector3 p = r->LocalPosition();
                p.y = 0.1f + 0.05f * std::sin(phase);
                r->SetLocalPosition(p);
            }
        }
        scene.Frame(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(sink.sum);
    state.counters["meshes"] = static_cast<double>(sink.draws);
    state.counters["perMesh"] = benchmark::Counter(static_cast<double>(MESHES),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubmitPerMesh)
    ->ArgNames({"depth", "moving"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// A backpack stack: the player's root walks a circle every frame (a kinematic body with its
// capsule), its backpack carries ITEMS items, each a model of three parts with a trigger sphere,
// as carried items are. Arg 0 stacks the items side by side in the backpack; arg 1 makes each
// item a child of the one below it, as a leaning tower is built. A field of static trigger areas
// and solids around the path gives the physics the pairs a stage has.

constexpr int ITEMS = 24;

struct WalkCircle final : Component {
    float phase = 0.0f;
    void Update() override {
        phase += time().deltaTime * 0.5f;
        transform().SetPosition({std::cos(phase) * 6.0f, 0.0f, std::sin(phase) * 6.0f});
        transform().SetRotation(Quaternion::AngleAxis(-phase * mathf::RAD2DEG, Vector3::Up()));
    }
};

void BuildItem(Scene& scene, Transform& parent, Vector3 at) {
    GameObject& item = scene.CreateGameObject("Item", &parent);
    item.transform().SetLocalPosition(at);
    ModelBuilder m(scene, item.transform());
    m.Part(PrimitiveMesh::Cylinder, {0, 0.03f, 0}, {0.5f, 0.06f, 0.5f}, Color::Hex(0xE9B872));
    m.Part(PrimitiveMesh::Cylinder, {0, 0.07f, 0}, {0.44f, 0.02f, 0.44f}, Color::Hex(0xE5553B));
    m.Part(PrimitiveMesh::Sphere, {0.1f, 0.09f, 0}, {0.08f, 0.04f, 0.08f}, Color::Hex(0x5DB85C));
    auto& trigger = item.AddComponent<SphereCollider>();
    trigger.radius = 0.25f;
    trigger.center = {0, 0.05f, 0};
    trigger.isTrigger = true;
}

void BuildBackpackStage(Scene& scene, bool chained) {
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    for (int i = 0; i < 60; ++i) {
        GameObject& area = scene.CreateGameObject("Area");
        const float a = static_cast<float>(i) * 0.1047f;
        area.transform().SetPosition({std::cos(a) * 9.0f, 0.5f, std::sin(a) * 9.0f});
        auto& box = area.AddComponent<BoxCollider>();
        box.size = {1.0f, 1.0f, 1.0f};
        box.isTrigger = i % 2 == 0;
    }
    GameObject& player = scene.CreateGameObject("Player");
    player.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.45f;
    capsule.height = 1.7f;
    capsule.center = {0, 0.85f, 0};
    player.AddComponent<WalkCircle>();
    GameObject& backpack = scene.CreateGameObject("Backpack", &player.transform());
    backpack.transform().SetLocalPosition({0, 0.95f, -0.34f});
    Transform* below = &backpack.transform();
    for (int i = 0; i < ITEMS; ++i) {
        if (chained) {
            BuildItem(scene, *below, {0, i == 0 ? 0.0f : 0.1f, 0});
            below = &below->GetChild(below->ChildCount() - 1);
        } else {
            BuildItem(scene, backpack.transform(), {0, 0.1f * static_cast<float>(i), 0});
        }
    }
}

void BM_BackpackStackFrame(benchmark::State& state) {
    const bool chained = state.range(0) != 0;
    Scene scene;
    SinkRenderer& sink = AddRendering(scene);
    auto& world = scene.AddSystem<PhysicsWorld>();
    scene.SetBuilder([chained](Scene& s) { BuildBackpackStage(s, chained); });
    scene.Load();
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(sink.sum);
    state.counters["meshes"] = static_cast<double>(sink.draws);
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_BackpackStackFrame)->ArgName("chained")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
