// Headless frame cost of the factory scene as the game runs it, against the budget of 0.1 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "game_objects/hud/game_start_panel.h"
#include "engine/resources/resources.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"
#include "support/factory_scene_harness.h"
#include "support/temp_dir.h"

namespace {

void BM_FactorySceneHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    // Close the start panel with a tap, then hold a drag so the player keeps walking around.
    factory.Tap({0.5f, 0.5f});
    const engine::Vector2 centre{0.5f, 0.3125f};
    factory.Press(centre);
    int64_t n = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(n++) * 0.01f;
        factory.MoveTo(centre + engine::Vector2{std::cos(angle) * 80.0f / 540.0f, std::sin(angle) * 80.0f / 960.0f});
    }
    // A frame behind the open start panel, with the player held still, costs something else
    // entirely: refuse to report it as walking.
    if (factory.GetGame().gameStartPanel->IsOpen()) state.SkipWithError("the start panel never closed");
    state.counters["objects"] = static_cast<double>(factory.GetScene().ObjectCount());
    state.counters["components"] = static_cast<double>(factory.GetScene().ComponentCount());
}
BENCHMARK(BM_FactorySceneHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same scene drawn offscreen at the window's size, with and without blob shadows (arg 1/0).
void BM_FactorySceneOffscreenFrame(benchmark::State& state) {
    // A fresh save each run, so that no earlier run's progress changes the stage drawn.
    const testing_support::TempDir data;
    engine::PlayerPrefs::Open(data.Str());
    engine::Resources::SetRoot(testing_support::FactorySceneHarness::ShippedResources());
    {
        engine::Scene scene;
        scene::AddGameSystems(scene);
        engine::HostOptions options;
        options.mode = engine::HostMode::Offscreen;
        engine::Host host(options);
        if (!host.Init(scene)) {
            state.SkipWithError("no EGL offscreen context");
        } else {
            scene.SetBuilder(scene::BuildFactoryScene);
            scene.Load();
            scene.GetSystem<engine::RenderSystem>()->blobShadows = state.range(0) != 0;
            for (int i = 0; i < 30; ++i) host.Step(scene);
            for (auto _ : state) host.Step(scene);
        }
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_FactorySceneOffscreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
