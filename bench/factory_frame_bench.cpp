// Headless frame cost of the factory scene as the game runs it, against the budget of 0.1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/host.h"
#include "engine/render/render_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"

namespace {

void BM_FactorySceneHeadlessFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "crustline-bench";
    std::filesystem::create_directories(data);
    engine::PlayerPrefs::Open(data.string());
    engine::Resources::SetRoot(std::string(CRUSTLINE_SOURCE_DIR) + "/resources");
    {
        engine::Scene scene;
        scene::AddHeadlessSystems(scene);  // what a headless run has
        auto& input = *scene.GetSystem<engine::Input>();
        scene.SetBuilder(scene::BuildFactoryScene);
        scene.Load();
        // Close the start panel with a tap, then hold a drag so the player keeps walking around.
        const auto frame = [&](auto events) {
            input.BeginFrame();
            events(input);
            scene.Frame(1.0f / 60.0f);
        };
        frame([](engine::Input& in) { in.PointerDown({270, 480}); });
        frame([](engine::Input& in) { in.PointerUp(); });
        frame([](engine::Input& in) { in.PointerDown({270, 300}); });
        int64_t n = 0;
        for (auto _ : state) {
            const float angle = static_cast<float>(n++) * 0.01f;
            frame([angle](engine::Input& in) { in.PointerMove({270 + 80 * std::cos(angle), 300 + 80 * std::sin(angle)}); });
        }
        state.counters["objects"] = static_cast<double>(scene.ObjectCount());
        state.counters["components"] = static_cast<double>(scene.ComponentCount());
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_FactorySceneHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same scene drawn offscreen at the window's size, with and without blob shadows (arg 1/0).
void BM_FactorySceneOffscreenFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "crustline-bench";
    std::filesystem::create_directories(data);
    engine::PlayerPrefs::Open(data.string());
    engine::Resources::SetRoot(std::string(CRUSTLINE_SOURCE_DIR) + "/resources");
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
