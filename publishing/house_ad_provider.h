#pragma once
// Ads of our own, shown in the game's UI: loads succeed after a short delay (the settings can make
// the first few fail); an interstitial is a full-screen panel that takes every press and offers
// its close button after 2 s; a rewarded ad counts down 5 s and grants its reward only when it ran
// to the end; the banner is a strip at the bottom. A full-screen ad pauses game time and puts the
// previous time scale back when it closes. A press on an ad reports a click; no link is opened.
#include "engine/scene/object.h"
#include "publishing/ad_provider.h"
#include "publishing/deferred_calls.h"
#include "publishing/publishing_settings.h"

namespace engine {
class Button;
class Canvas;
class Scene;
class Text;
}  // namespace engine

namespace Vandrel::VandrelPublishing {

class HouseAdProvider : public AdProvider {
public:
    static constexpr float INTERSTITIAL_CLOSE_AFTER = 2.0f;
    static constexpr float REWARDED_SECONDS = 5.0f;
    static constexpr float BANNER_HEIGHT = 150.0f;  // canvas units of the 1080 x 1920 layout
    static constexpr int SORT_ORDER = 1000;         // above every panel of the game

    explicit HouseAdProvider(Settings::HouseAdSettings settings) : _settings(settings) {}

    std::string_view Name() const override { return "house"; }
    void Attach(engine::GameObject& host) override;
    void Tick(int64_t frame, float unscaledDt) override;

    void InitializeSdk(const std::string& sdkKey, bool verbose) override;
    void ShowConsentDialog() override;
    bool RequestAdvertisingId(AdvertisingIdAnswer) override { return false; }
    void SetTestDeviceAdvertisingIds(const std::string&) override {}

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, engine::Color background, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    float BannerHeightPixels() const override;

    bool IsShowingFullScreen() const { return _showing != Showing::Nothing; }

private:
    enum class Showing { Nothing, Interstitial, Rewarded };

    // Posts the load's answer after the load time: success, or failure while the first
    // failFirstLoads loads are not used up.
    // `loadedId` receives the id on success; null for the banner.
    void Load(AdUnitNotification& loaded, AdUnitNotification& failed, std::string adUnitId, std::string* loadedId);
    void BuildUi(engine::GameObject& host);
    void OpenFullScreen(Showing what, const std::string& adUnitId);
    void CloseFullScreen();
    // Counts the shown ad's real time: the close button, the countdown.
    void UpdatePanels(float unscaledDt);

    Settings::HouseAdSettings _settings;
    DeferredCalls _calls;
    engine::Scene* _scene = nullptr;
    int _loadsStarted = 0;
    std::string _loadedInterstitial;  // the id of the loaded ad, empty when none is loaded
    std::string _loadedRewarded;
    std::string _bannerId;
    bool _bannerLoaded = false;
    bool _bannerShown = false;

    Showing _showing = Showing::Nothing;
    std::string _showingId;
    float _shownSeconds = 0.0f;
    int _countdownShown = -1;  // the seconds the rewarded panel shows; -1: none yet
    float _timeScaleBefore = 1.0f;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _interstitialPanel;
    engine::Ref<engine::GameObject> _interstitialClose;
    engine::Ref<engine::GameObject> _rewardedPanel;
    engine::Ref<engine::Text> _rewardedCountdown;
    engine::Ref<engine::Text> _rewardedCloseLabel;
    engine::Ref<engine::GameObject> _bannerStrip;
};

}  // namespace Vandrel::VandrelPublishing
