// Scene-side costs of drawing many small models: loading them, showing and hiding one, and an
// offscreen frame of pizzas at the window's size (the CPU column is the main thread's time, the
// time column the whole frame, finished on the GPU).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/egl_context.h"
#include "engine/render/camera_rig.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_math.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// A pizza: a crust disc, a sauce disc and three toppings under one root.
void BuildPizza(Scene& s, Transform& root) {
    // Positions and sizes are local to the root, so moving, turning or hiding the root carries the
    // five parts with it. The sauce's scale of 0.84 against the crust's 1.0 leaves a rim of crust
    // showing.
    ModelBuilder m(s, root);
    m.Part(PrimitiveMesh::Cylinder, {0, 0.06f, 0}, {1.0f, 0.12f, 1.0f}, Color::Hex(0xE9B872));
    m.Part(PrimitiveMesh::Cylinder, {0, 0.125f, 0}, {0.84f, 0.02f, 0.84f}, Color::Hex(0xC8402E));
    m.Part(PrimitiveMesh::Sphere, {0.2f, 0.16f, 0.1f}, {0.16f, 0.08f, 0.16f}, Color::Hex(0xF4E9C8));
    m.Part(PrimitiveMesh::Box, {-0.18f, 0.15f, 0.12f}, {0.14f, 0.05f, 0.14f}, Color::Hex(0x5DB85C), {0, 30, 0});
    m.Part(PrimitiveMesh::Cone, {0, 0.16f, -0.22f}, {0.12f, 0.1f, 0.12f}, Color::Hex(0x8A4B2F));
}

void BuildModels(Scene& s, int models) {
    // Side of the smallest square grid that holds the models. For 1000 it is 32, so the last
    // model, i = 999, stands in column 7 of row 31, at x = (7 - 16) * 1.6 = -14.4 and z = 49.6.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(models))));
    for (int i = 0; i < models; ++i) {
        GameObject& root = s.CreateGameObject("model");
        root.transform().SetPosition({(i % side - side / 2) * 1.6f, 0, (i / side) * 1.6f});
        BuildPizza(s, root.transform());
    }
}

// Loading a scene of five-part models: registering their renderers must not grow with the count.
void BM_LoadFivePartModels(benchmark::State& state) {
    const int models = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        scene->AddSystem<CameraRig>();
        // With a null renderer the cost measured is building and registering, without drawing.
        auto& rs = scene->AddSystem<RenderSystem>(*scene, nullptr);
        scene->SetBuilder([models](Scene& s) { BuildModels(s, models); });
        scene->Load();
        benchmark::DoNotOptimize(rs.RegisteredCount());
        state.PauseTiming();
        // The scene is torn down while the clock is stopped, so the time reported covers
        // construction and loading alone.
        scene.reset();
        state.ResumeTiming();
    }
    // The factor must match the number of parts BuildPizza adds.
    state.counters["parts"] = models * 5.0;
}
BENCHMARK(BM_LoadFivePartModels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Hiding and showing one model again among many.
void BM_HideShowModel(benchmark::State& state) {
    const int models = static_cast<int>(state.range(0));
    Scene scene;
    scene.AddSystem<CameraRig>();
    scene.AddSystem<RenderSystem>(scene, nullptr);
    scene.SetBuilder([models](Scene& s) { BuildModels(s, models); });
    scene.Load();
    std::vector<GameObject*> roots(scene.Roots().begin(), scene.Roots().end());
    size_t next = 0;
    for (auto _ : state) {
        GameObject& root = *roots[next];
        // Goes round the roots in turn, so successive iterations toggle different models. The list
        // must not be empty, or the remainder divides by zero.
        next = (next + 1) % roots.size();
        root.SetActive(false);
        // Shown again at once, so the model is active when its turn comes round and the next hide
        // is a real change.
        root.SetActive(true);
    }
}
BENCHMARK(BM_HideShowModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Spin : Component {
    float speed = 90.0f;
    void Update() override {
        transform().SetLocalRotation(transform().LocalRotation() * Quaternion::Euler({0, speed * time().deltaTime, 0}));
    }
};

// `onScreen` spinning pizzas spread over the view, and `offScreen` more beside it.
struct PizzaFrame {
    // Declared before the scene so that it is destroyed after it: the renderer handed to the scene
    // still has its GL context while it goes.
    EglContext context;
    Scene scene;
    // Borrowed: the render system takes ownership in the constructor. Use it only once ok is true.
    GlRenderer* renderer = nullptr;
    bool ok = false;

    PizzaFrame(int onScreen, int offScreen) {
        if (!context.Create()) return;
        auto r = std::make_unique<GlRenderer>(GlRenderer::Output::Offscreen);
        renderer = r.get();
        if (!r->Ok()) return;
        scene.AddSystem<CameraRig>().SetScreenSize(WIDTH, HEIGHT);
        scene.AddSystem<RenderSystem>(scene, std::move(r)).SetScreenSize(WIDTH, HEIGHT);
        CameraView view;
        view.position = {0, 26, -16};
        view.rotation = Quaternion::Euler({58, 0, 0});
        view.fieldOfView = 40;
        // Captured by value because the scene keeps the builder beyond this constructor, where
        // view and the counts no longer exist.
        scene.SetBuilder([=](Scene& s) {
            GameObject& cam = s.CreateGameObject("cam");
            cam.transform().SetPosition(view.position);
            cam.transform().SetRotation(view.rotation);
            cam.AddComponent<VirtualCamera>().fieldOfView = view.fieldOfView;
            const float aspect = static_cast<float>(WIDTH) / HEIGHT;
            const auto place = [&](Vector2 viewport) {
                const Ray ray = ViewportToRay(view, aspect, viewport);
                // Distance along the ray to the ground, y = 0. The ray must point downwards; the
                // middle of the view, from height 26 at 58 degrees, lands near z = 0.25.
                const float t = -ray.origin.y / ray.direction.y;
                GameObject& root = s.CreateGameObject("pizza");
                root.transform().SetPosition(ray.origin + ray.direction * t);
                root.AddComponent<Spin>().speed = 40.0f + static_cast<float>(s.ObjectCount() % 7) * 10.0f;
                BuildPizza(s, root.transform());
            };
            constexpr int COLUMNS = 15;
            for (int i = 0; i < onScreen; ++i) {
                // Rows rounded up: 300 pizzas make 20, filling 0.06 to 0.94 across and 0.08 to
                // 0.92 along the view. The max below keeps a single row from dividing by zero.
                const int rows = (onScreen + COLUMNS - 1) / COLUMNS;
                place({0.06f + 0.88f * (i % COLUMNS) / (COLUMNS - 1), 0.08f + 0.84f * (i / COLUMNS) / std::max(1, rows - 1)});
            }
            for (int i = 0; i < offScreen; ++i) {
                const int rows = (offScreen + COLUMNS - 1) / COLUMNS;
                // Each pair i / 2 shares a row and column, mirrored. Centres fall at 1.5 to 3.0 on
                // the right and -0.5 to -2.0 on the left, well outside the visible 0 to 1.
                const float side = i % 2 ? -1.0f : 1.0f;  // left and right of the view
                place({0.5f + side * (1.0f + 1.5f * (i / 2 % COLUMNS) / (COLUMNS - 1)),
                       0.1f + 0.8f * (i / 2 / COLUMNS) / std::max(1, rows / 2 - 1)});
            }
        });
        scene.Load();
        ok = true;
    }
};

void BM_PizzaFrameOffscreen(benchmark::State& state) {
    PizzaFrame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.ok) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // A few untimed frames first, so that first-use work stays out of the measurement.
    for (int i = 0; i < 5; ++i) f.scene.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        f.scene.Frame(1.0f / 60.0f);
        // Reading the frame waits for the rasteriser's threads to finish it.
        f.renderer->ReadPixels(pixels, w, h);
    }
    state.counters["drawCalls"] = f.renderer->LastStats().drawCalls;
    state.counters["instances"] = f.renderer->LastStats().instances;
}
// The last two runs draw the same 300 pizzas in view, so their difference is the price of the 900
// beside it, which still spin.
BENCHMARK(BM_PizzaFrameOffscreen)->Args({30, 0})->Args({300, 0})->Args({300, 900})->Unit(benchmark::kMillisecond);

}  // namespace
