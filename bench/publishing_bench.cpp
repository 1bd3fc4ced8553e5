// The headless factory frame as the game runs it, with the publisher layer's object in the scene
// (the default provider: the formats retry their loads, the ad timer counts). Set beside
// BM_FactorySceneHeadlessFrame, the difference is what the layer costs a frame.
#include <benchmark/benchmark.h>

#include "app/publishing_setup.h"
#include "factory_runs.h"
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
    bench_support::CloseStartPanel(factory);
    bench_support::WalkInCircles(state, factory);
}
BENCHMARK(BM_FactorySceneHeadlessFrameWithPublishing)->Unit(benchmark::kMicrosecond);

}  // namespace
