// What the gear and the (closed or open) settings panel add to a frame, beside the factory frames
// of factory_frame_bench.cpp, which build the same scene without them.
#include <benchmark/benchmark.h>

#include "factory_runs.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/build/settings.h"
#include "scene/factory_scene.h"

namespace {

void BuildWithSettings(engine::Scene& scene, GameObjects::PlayerSettings& settings) {
    scene.SetBuilder([&settings](engine::Scene& s) {
        scene::BuildFactoryScene(s);
        scene::build::BuildSettingsPanel(s, &settings);
    });
    scene.Load();
}

GameObjects::SettingsPanel* FindPanel(engine::Scene& scene) {
    const auto panels = scene.FindObjectsOfType<GameObjects::SettingsPanel>(true);
    return panels.empty() ? nullptr : panels.front();
}

// As BM_FactorySceneHeadlessFrame, walking, with the gear on screen and the panel closed.
void BM_FactorySceneHeadlessFrameWithSettings(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    GameObjects::PlayerSettings settings;
    BuildWithSettings(factory.GetScene(), settings);
    factory.AdvanceFrames(1);
    bench_support::CloseStartPanel(factory);
    bench_support::WalkInCircles(state, factory);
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
    GameObjects::PlayerSettings settings;
    bench_support::OffscreenFrames(state, [&settings](engine::Scene& scene) { BuildWithSettings(scene, settings); });
}
BENCHMARK(BM_FactorySceneOffscreenFrameWithSettings)->Unit(benchmark::kMillisecond);

}  // namespace
