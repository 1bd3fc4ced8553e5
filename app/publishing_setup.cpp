/*
 * Builds the publisher object into a scene, then gives the kitchens and the screen layout a
 * callback for the banner's height. It works on what the scene already holds, so the kitchens and
 * the layout must exist before the call.
 */
#include "app/publishing_setup.h"

#include "engine/scene/scene.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "publishing/ad_behaviours.h"
#include "publishing/ad_timer.h"
#include "publishing/analytics_log.h"
#include "publishing/house_ad_provider.h"
#include "publishing/none_ad_provider.h"
#include "publishing/vandrel_publishing.h"

namespace app {

namespace vp = Vandrel::VandrelPublishing;

std::unique_ptr<vp::AdProvider> MakeAdProvider(const vp::Settings::VandrelPublishingSettings& settings) {
    // The match is exact: "House" or an unknown name gets the none provider, so the result is
    // never null.
    if (settings.adProvider == "house") return std::make_unique<vp::HouseAdProvider>(settings.house);
    return std::make_unique<vp::NoneAdProvider>();
}

void BuildPublishing(engine::Scene& scene, const vp::Settings::VandrelPublishingSettings& settings,
                     const std::filesystem::path& dataDir, std::unique_ptr<vp::AdProvider> provider) {
    engine::GameObject& object = scene.CreateGameObject("VandrelPublishing");
    auto& facade = object.AddComponent<vp::VandrelPublishing>();
    object.AddComponent<vp::AdTimer>();
    object.AddComponent<vp::InterstitialAdBehaviour>();
    object.AddComponent<vp::BannerAdBehaviour>();
    object.AddComponent<vp::RewardedAdBehaviour>();
    // A provider passed in wins over settings.adProvider, and its ownership moves to the facade.
    facade.Configure(settings, provider ? std::move(provider) : MakeAdProvider(settings),
                     dataDir / vp::AnalyticsLog::FILE_NAME);
    // The kitchen keeps its dishes above the banner, and the balloons keep off it: only this layer
    // knows its height.
    const auto bannerHeight = [] { return vp::VandrelPublishing::GetBannerAdHeight(); };
    // True takes in inactive kitchens too. The callback captures nothing, so it can outlive this
    // call, and it asks for the height each time it is run.
    for (MakePizza* kitchen : scene.FindObjectsOfType<MakePizza>(true)) kitchen->bannerHeightPixels = bannerHeight;
    if (auto* layout = scene.GetSystem<GameObjects::ScreenLayout>()) layout->bannerHeightPixels = bannerHeight;
}

}  // namespace app
