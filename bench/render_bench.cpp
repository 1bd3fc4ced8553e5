// Offscreen frame cost of many models, instanced and one draw call each, against an empty frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/platform/egl_context.h"
#include "engine/render/camera_rig.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

// Measures drawing a grid of three-part models into an offscreen target, varying instancing and
// blob shadows. Fixture creates the GL context, then the renderer, hands the renderer to the
// scene's render system and builds the grid and camera through the scene's builder. RunFrames sets
// the switches on the loaded scene, then times a frame together with a pixel read-back.
struct Fixture {
    // Declared before the scene so that it is destroyed after it: the renderer goes down with the
    // scene and needs a live context for that.
    EglContext context;
    Scene scene;
    GlRenderer* renderer = nullptr;
    // Set last in the constructor, so true means the whole setup ran; the renderer pointer may be
    // used only then.
    bool ok = false;

    explicit Fixture(int models) {
        if (!context.Create()) return;
        auto r = std::make_unique<GlRenderer>(GlRenderer::Output::Offscreen);
        renderer = r.get();
        if (!r->Ok()) return;
        scene.AddSystem<CameraRig>();
        auto& rs = scene.AddSystem<RenderSystem>(scene, std::move(r));
        rs.SetScreenSize(540, 960);
        scene.SetBuilder([models](Scene& s) {
            // The smallest square that holds them all: 1000 models give 32 columns, the last row
            // holding 8. With 0 models side is 0, but the loop that divides by it never runs.
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(models))));
            for (int i = 0; i < models; ++i) {
                GameObject& root = s.CreateGameObject("model");
                root.transform().SetPosition({(i % side - side / 2) * 1.6f, 0, (i / side) * 1.6f});
                ModelBuilder m(s, root.transform());
                m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0}, {1.2f, 0.2f, 1.2f}, Color::Hex(0xE9B872));
                m.Part(PrimitiveMesh::Sphere, {0, 0.5f, 0}, {0.6f, 0.6f, 0.6f}, Color::Hex(0xE5553B));
                m.Part(PrimitiveMesh::Box, {0, 0.9f, 0}, {0.3f, 0.3f, 0.3f}, Color::Hex(0x5DB85C));
            }
            // Outside the loop, so the empty frame has the same camera as the full ones.
            GameObject& cam = s.CreateGameObject("cam");
            cam.transform().SetPosition({0, 45, -20});
            cam.transform().SetLocalEulerAngles({55, 0, 0});
            cam.AddComponent<VirtualCamera>().fieldOfView = 50;
        });
        scene.Load();
        ok = true;
    }
};

void RunFrames(benchmark::State& state, int models, bool batching, bool shadows = true) {
    Fixture f(models);
    if (!f.ok) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    f.renderer->SetBatching(batching);
    f.scene.GetSystem<RenderSystem>()->blobShadows = shadows;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    for (auto _ : state) {
        f.scene.Frame(1.0f / 60.0f);
        // Reading one pixel waits for the GPU (llvmpipe) to finish the frame.
        f.renderer->ReadPixels(pixels, w, h);
    }
    // These describe the last frame drawn, not an average over the run.
    state.counters["drawCalls"] = f.renderer->LastStats().drawCalls;
    state.counters["instances"] = f.renderer->LastStats().instances;
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0, true); }
void BM_ModelsInstanced(benchmark::State& state) { RunFrames(state, 1000, true); }
void BM_ModelsOneCallEach(benchmark::State& state) { RunFrames(state, 1000, false); }
void BM_ModelsInstancedNoShadows(benchmark::State& state) { RunFrames(state, 1000, true, false); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelsInstanced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelsOneCallEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelsInstancedNoShadows)->Unit(benchmark::kMillisecond);

}  // namespace
