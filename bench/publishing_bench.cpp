// The headless factory frame as the game runs it, with the publisher layer's object in the scene
// (the default provider: the formats retry their loads, the ad timer counts). Set beside
// BM_FactorySceneHeadlessFrame, the difference is what the layer costs a frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/publishing_setup.h"
#include "game_objects/hud/game_start_panel.h"
#include "publishing/publishing_settings.h"
#include "scene/factory_scene.h"
#include "support/factory_scene_harness.h"
#include "support/temp_dir.h"

namespace {

void BM_FactorySceneHeadlessFrameWithPublishing(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::TempDir analytics;
    Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings settings;
    settings.maxAndroidInterstitialAdUnitId = "house-interstitial";
    settings.maxAndroidBannerAdUnitId = "house-banner";
    settings.maxAndroidRewardedAdUnitId = "house-rewarded";
    factory.GetScene().SetBuilder([&](engine::Scene& s) {
        scene::BuildFactoryScene(s);
        app::BuildPublishing(s, settings, analytics.Path());
    });
    factory.GetScene().Load();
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
BENCHMARK(BM_FactorySceneHeadlessFrameWithPublishing)->Unit(benchmark::kMicrosecond);

}  // namespace
