// What the gear and the (closed or open) settings panel add to a frame, beside the factory frames
// of factory_frame_bench.cpp, which build the same scene without them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/build/settings.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"
#include "support/factory_scene_harness.h"
#include "support/temp_dir.h"

namespace {

void BuildWithSettings(engine::Scene& scene, GameObjects::PlayerSettings& settings) {
    scene.SetBuilder([&settings](engine::Scene& s) {
        scene::BuildFactoryScene(s);
        scene::build::BuildSettingsPanel(s, &settings);
    });
    scene.Load();
}

GameObjects::SettingsPanel* FindPanel(engine::Scene& scene) {
    std::vector<GameObjects::SettingsPanel*> panels;
    for (engine::GameObject* root : scene.Roots()) root->GetComponentsInChildren(panels, true);
    return panels.empty() ? nullptr : panels.front();
}

// As BM_FactorySceneHeadlessFrame, walking, with the gear on screen and the panel closed.
void BM_FactorySceneHeadlessFrameWithSettings(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    GameObjects::PlayerSettings settings;
    BuildWithSettings(factory.GetScene(), settings);
    factory.AdvanceFrames(1);
    factory.Tap({0.5f, 0.5f});
    const engine::Vector2 centre{0.5f, 0.3125f};
    factory.Press(centre);
    int64_t n = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(n++) * 0.01f;
        factory.MoveTo(centre + engine::Vector2{std::cos(angle) * 80.0f / 540.0f, std::sin(angle) * 80.0f / 960.0f});
    }
    if (factory.GetGame().gameStartPanel->IsOpen()) state.SkipWithError("the start panel never closed");
}
BENCHMARK(BM_FactorySceneHeadlessFrameWithSettings)->Unit(benchmark::kMicrosecond);

// A frame with the panel open over the paused game.
void BM_SettingsPanelOpenHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    GameObjects::PlayerSettings settings;
    BuildWithSettings(factory.GetScene(), settings);
    factory.AdvanceFrames(1);
    GameObjects::SettingsPanel* panel = FindPanel(factory.GetScene());
    if (!panel) {
        state.SkipWithError("no settings panel");
        return;
    }
    panel->Open();
    factory.AdvanceFrames(2);
    for (auto _ : state) factory.AdvanceFrames(1);
    if (!panel->IsOpen()) state.SkipWithError("the panel closed");
}
BENCHMARK(BM_SettingsPanelOpenHeadlessFrame)->Unit(benchmark::kMicrosecond);

// As BM_FactorySceneOffscreenFrame/1, with the gear drawn.
void BM_FactorySceneOffscreenFrameWithSettings(benchmark::State& state) {
    const testing_support::TempDir data;
    engine::PlayerPrefs::Open(data.Str());
    engine::Resources::SetRoot(testing_support::FactorySceneHarness::ShippedResources());
    {
        GameObjects::PlayerSettings settings;
        engine::Scene scene;
        scene::AddGameSystems(scene);
        engine::HostOptions options;
        options.mode = engine::HostMode::Offscreen;
        engine::Host host(options);
        if (!host.Init(scene)) {
            state.SkipWithError("no EGL offscreen context");
        } else {
            BuildWithSettings(scene, settings);
            for (int i = 0; i < 30; ++i) host.Step(scene);
            for (auto _ : state) host.Step(scene);
        }
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_FactorySceneOffscreenFrameWithSettings)->Unit(benchmark::kMillisecond);

}  // namespace
