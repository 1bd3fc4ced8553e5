#pragma once
// The two ways the factory benchmarks drive a scene: walking the baker around headless, and
// drawing the scene offscreen at the window's size. Each benchmark builds its own scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_start_panel.h"
#include "scene/game_systems.h"
#include "support/factory_scene_harness.h"
#include "support/temp_dir.h"

namespace bench_support {

// Closes the start panel with a tap.
inline void CloseStartPanel(testing_support::FactorySceneHarness& factory) { factory.Tap({0.5f, 0.5f}); }

// Holds a drag that circles slowly, one frame for each iteration, so the baker keeps walking; the
// start panel must be closed first.
inline void WalkInCircles(benchmark::State& state, testing_support::FactorySceneHarness& factory) {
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
}

// Frames of the scene that `build` sets up and loads, drawn offscreen after 30 to settle, from a
// fresh save so that no earlier run's progress changes the stage drawn.
inline void OffscreenFrames(benchmark::State& state, const std::function<void(engine::Scene&)>& build) {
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
            build(scene);
            for (int i = 0; i < 30; ++i) host.Step(scene);
            for (auto _ : state) host.Step(scene);
        }
    }
    engine::PlayerPrefs::Close();
}

}  // namespace bench_support
