#pragma once
// The publisher layer's facade, on one object that survives reloads together with the ad timer
// and the three ad formats. When that object is created it starts the ad service; once the
// service has started (and a consent dialog, where one applies, was dismissed) it starts
// attribution and analytics, then the ad formats; from then on the ad timer shows interstitials
// and every impression and click reaches analytics. Game code never calls it.
//
// Start-up completes once: a service that reports its consent dialog dismissed a second time does
// not start anything again. Analytics does not wait for the ad service forever: after
// ANALYTICS_START_TIMEOUT seconds it starts on its own, so queued events reach the file.
// A second facade (made by a reload) destroys its object at once and never starts anything.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "publishing/ad_provider.h"
#include "publishing/analytics_log.h"
#include "publishing/game_analytics_wrapper.h"
#include "publishing/notification.h"
#include "publishing/publishing_settings.h"

namespace Vandrel::VandrelPublishing {

class AdTimer;

class VandrelPublishing : public engine::Component {
public:
    static constexpr float ANALYTICS_START_TIMEOUT = 10.0f;  // real seconds
    static constexpr const char* AD_NETWORK = "max";

    enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

    // Before the object wakes: what it runs on. @warning a null provider leaves the layer idle.
    void Configure(Settings::VandrelPublishingSettings settings, std::unique_ptr<AdProvider> provider,
                   std::filesystem::path analyticsFile);

    // --- for game code (none of the game's code calls these) ---
    static VandrelPublishing* Instance();
    static AdTimer* GetAdTimer();
    static std::string InterstitialAdUnitId();
    static std::string BannerAdUnitId();
    static std::string RewardedAdUnitId();
    static bool IsInterstitialAdReady();
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    // Screen pixels; 0 without a facade, while the banner is not wanted, or before it has loaded.
    static float GetBannerAdHeight();
    static bool IsRewardedAdReady();
    static void ShowRewardedAd();
    static void ShowAppLovinMediationDebugger();
    static void TrackEvent(const std::string& adjustEventToken) { TrackAdjustEvent(adjustEventToken); }
    static void TrackAdjustEvent(const std::string& adjustEventToken);
    // A status outside Start, Complete and Fail is sent as Undefined.
    static void TrackGAProgressEvent(int status, const std::string& progress, std::optional<int> score = {});
    static void TrackGACustomEvent(const std::string& eventName, std::optional<float> eventValue = {});

    inline static Notification<> OnBeforeShowInterstitialEvent;
    inline static Notification<> OnAfterHideInterstitialEvent;
    inline static Notification<> OnBeforeShowRewardedAdEvent;
    inline static Notification<> OnAfterHideRewardedAdEvent;
    inline static Notification<> OnReceiveRewardEvent;

    // --- read by tools and tests ---
    const Settings::VandrelPublishingSettings& GetSettings() const { return _settings; }
    AdProvider* Provider() const { return _provider.get(); }
    GameAnalyticsWrapper* Analytics() const { return _analytics.get(); }
    bool StartupCompleted() const { return _startupCompleted; }
    bool AttributionStarted() const { return _attributionStarted; }
    nlohmann::ordered_json DumpState() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized(const SdkConfiguration& configuration);
    void OnComplete();
    void StartAttribution();
    void StartAnalytics();
    void AttemptToEnableTestModeAsync();
    void InitializeAds();
    void SubscribeAnalyticsForwarding();

    Settings::VandrelPublishingSettings _settings;
    std::unique_ptr<AdProvider> _provider;
    std::unique_ptr<AnalyticsLog> _analyticsLog;
    std::unique_ptr<GameAnalyticsWrapper> _analytics;
    bool _isBannerAdInitialized = false;
    bool _startupCompleted = false;
    bool _attributionStarted = false;
    bool _adsInitialized = false;
    bool _duplicate = false;
    float _secondsSinceStart = 0.0f;

    inline static engine::Ref<VandrelPublishing> _instance;
};

}  // namespace Vandrel::VandrelPublishing
