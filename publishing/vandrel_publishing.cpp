/*
 * Brings up ads, attribution and analytics in a fixed order and offers static calls that reach the
 * one live facade. Configure must run before Awake, which claims the instance, wires the ad timer
 * and starts the provider; the provider's notifications then lead through OnSdkInitialized to
 * OnComplete, where the rest starts. Update drives the provider's Tick and holds the analytics
 * timeout. Provider handlers that need the facade hold a Ref to it and test it first, because they
 * may run after it is gone.
 */
#include "publishing/vandrel_publishing.h"

#include "engine/platform/build_flags.h"
#include "engine/platform/json_float.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "publishing/ad_behaviours.h"
#include "publishing/ad_timer.h"

namespace Vandrel::VandrelPublishing {

using Settings::SetOrNotSet;

namespace {
constexpr engine::Color BANNER_BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};
}

void VandrelPublishing::Configure(Settings::VandrelPublishingSettings settings, std::unique_ptr<AdProvider> provider,
                                  std::filesystem::path analyticsFile) {
    _settings = std::move(settings);
    _provider = std::move(provider);
    // The log is created before the wrapper because the wrapper is given a reference to it. The
    // members are declared in the same order, so on destruction the wrapper goes first.
    _analyticsLog = std::make_unique<AnalyticsLog>(std::move(analyticsFile), [this] { return time().time; });
    _analytics = std::make_unique<GameAnalyticsWrapper>(*_analyticsLog);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start-up

void VandrelPublishing::Awake() {
    // A second facade marks itself and leaves without touching _instance, so the first keeps
    // running. The mark makes Update return at once if it is still called before the object is
    // gone.
    if (Instance() && Instance() != this) {
        _duplicate = true;
        scene().Destroy(gameObject());
        return;
    }
    _instance = this;
    scene().DontDestroyOnLoad(gameObject());
    // Done before the check for a provider, so the timer has its settings and hooks even when the
    // layer stays idle. The hooks capture nothing: the static calls look the facade up each time.
    if (AdTimer* timer = gameObject().GetComponent<AdTimer>()) {
        timer->Apply(_settings.adTimer);
        timer->isInterstitialAdReady = [] { return IsInterstitialAdReady(); };
        timer->showInterstitialAd = [] { ShowInterstitialAd(); };
    }
    if (!_provider || !_analytics) {
        engine::log::Error("publisher layer: not configured; no ads and no analytics");
        return;
    }
    engine::log::Info("publisher layer: ad provider {}, ad service key {}, attribution token {}, analytics keys {}",
                      _provider->Name(), SetOrNotSet(_settings.maxSDKKey), SetOrNotSet(_settings.adjustAppToken),
                      SetOrNotSet(_settings.gameAnalyticsGameKey + _settings.gameAnalyticsSecretKey));
    _provider->Attach(gameObject());
    // AppLovinMaxWrapper.InitializeSdk: a desktop build is never the editor, so restricted data
    // processing is always switched off; the stand-ins have nothing to switch.
    const engine::Ref<VandrelPublishing> self(this);
    // Subscribed before InitializeSdk, so a provider that answers inside that call is heard as
    // well.
    _provider->sdkInitialized.Subscribe([self](const SdkConfiguration& configuration) {
        if (self) self->OnSdkInitialized(configuration);
    });
    _provider->InitializeSdk(_settings.maxSDKKey, _settings.maxVerboseLogging);
}

// Second step of the start-up: goes straight to OnComplete, or waits for the consent dialog. The
// dismissal handler is added before the dialog is requested, so an immediate answer is not lost.
void VandrelPublishing::OnSdkInitialized(const SdkConfiguration& configuration) {
    if (!configuration.consentDialogApplies) {
        OnComplete();
        return;
    }
    const engine::Ref<VandrelPublishing> self(this);
    _provider->consentDialogDismissed.Subscribe([self] {
        if (self) self->OnComplete();
    });
    _provider->ShowConsentDialog();
}

void VandrelPublishing::OnComplete() {
    // The consent handler stays subscribed, so every later dismissal lands here too; starting
    // again would double every load and every event.
    if (_startupCompleted) return;
    _startupCompleted = true;
    StartAttribution();
    StartAnalytics();
    // A development build first tries to register the device for test ads, so its ads may start
    // later, when the identifier arrives. The forwarding below does not wait for that.
    if (engine::IS_DEVELOPMENT_BUILD) {
        AttemptToEnableTestModeAsync();
    } else {
        InitializeAds();
    }
    SubscribeAnalyticsForwarding();
}

void VandrelPublishing::StartAttribution() {
    if (_settings.adjustAppToken.empty()) {
        engine::log::Warning("adjustAppToken is not set");
        return;
    }
    // Suppress (7) is the one level that silences the service's own log.
    const char* environment = engine::IS_DEVELOPMENT_BUILD ? "sandbox" : "production";
    // From here on TrackAdjustEvent accepts events; without an app token the flag stays false and
    // they are dropped.
    _attributionStarted = true;
    engine::log::Info("attribution: started (app token set), environment {}, log level {}{}", environment,
                      _settings.adjustLogLevel, _settings.adjustLogLevel == 7 ? ", suppressed" : "");
    _analyticsLog->Append("attribution",
                          {{"event", "start"}, {"environment", environment}, {"logLevel", _settings.adjustLogLevel}});
}

void VandrelPublishing::StartAnalytics() {
    // Reached from OnComplete and from the timeout in Update; whichever comes second finds
    // analytics running and leaves it alone.
    if (_analytics->IsInitialized()) return;
    _analytics->Initialize();
}

// The provider either accepts the request and answers through the callback, which then starts the
// ads, or returns false, and the ads start at the end of this method. NoneAdProvider takes the
// second path. The identifier is handed over before InitializeAds, so the formats start after the
// test device is set.
void VandrelPublishing::AttemptToEnableTestModeAsync() {
    const engine::Ref<VandrelPublishing> self(this);
    const bool supported =
        _provider->RequestAdvertisingId([self](const std::string& id, bool trackingEnabled, const std::string& error) {
            if (!self) return;
            // The identifier follows a device across apps: the log says only whether there is one.
            engine::log::Info("advertisingId: {}, trackingEnabled: {}, error: {}", SetOrNotSet(id),
                              trackingEnabled ? "True" : "False", error);
            self->_provider->SetTestDeviceAdvertisingIds(id);
            self->InitializeAds();
        });
    engine::log::Info("{}: {}", "isSupportedAdvertisingId", supported ? "True" : "False");
    if (!supported) InitializeAds();
}

// Starts, once, each format that has both a unit id and its behaviour on this object. The Android
// ids are used whatever the platform.
void VandrelPublishing::InitializeAds() {
    if (_adsInitialized) return;
    _adsInitialized = true;
    const engine::Ref<VandrelPublishing> self(this);
    const std::string& interstitialId = _settings.maxAndroidInterstitialAdUnitId;
    if (interstitialId.empty()) {
        engine::log::Info("InterstitialAdUnitId is not set");
    } else if (auto* format = gameObject().GetComponent<InterstitialAdBehaviour>()) {
        // Handlers run in subscription order, so this one comes before any that the format adds in
        // the call below.
        _provider->interstitial.hidden.Subscribe([](const std::string&) { OnAfterHideInterstitialEvent.Raise(); });
        format->InitializeInterstitialAds(*_provider, interstitialId);
    }
    const std::string& bannerId = _settings.maxAndroidBannerAdUnitId;
    if (bannerId.empty()) {
        engine::log::Info("BannerAdUnitId is not set");
    } else if (auto* format = gameObject().GetComponent<BannerAdBehaviour>()) {
        // Acts on the first banner load only. The wish is read at that moment: after a
        // HideBannerAd during loading the banner is not shown, yet it counts as initialized, so a
        // later ShowBannerAd can show it at once.
        _provider->banner.loaded.Subscribe([self](const std::string&) {
            if (!self || self->_isBannerAdInitialized) return;
            if (self->_settings.showBannerAd) {
                self->_provider->ShowBanner(self->_settings.maxAndroidBannerAdUnitId);
                if (auto* banner = self->gameObject().GetComponent<BannerAdBehaviour>()) banner->SetShown(true);
            }
            self->_isBannerAdInitialized = true;
        });
        format->InitializeBannerAds(*_provider, bannerId, BANNER_BACKGROUND);
    }
    const std::string& rewardedId = _settings.maxAndroidRewardedAdUnitId;
    if (rewardedId.empty()) {
        engine::log::Info("RewardedAdUnitId is not set");
        // Leaves the whole method, which works only while rewarded ads come last; a format added
        // below would be skipped with them.
        return;
    }
    if (auto* format = gameObject().GetComponent<RewardedAdBehaviour>()) {
        _provider->rewarded.hidden.Subscribe([](const std::string&) { OnAfterHideRewardedAdEvent.Raise(); });
        _provider->rewarded.rewardReceived.Subscribe([](const std::string&) { OnReceiveRewardEvent.Raise(); });
        format->InitializeRewardedAds(*_provider, rewardedId);
    }
}

void VandrelPublishing::SubscribeAnalyticsForwarding() {
    const engine::Ref<VandrelPublishing> self(this);
    // Builds one handler per action and format. The handler keeps the bare pointers action and
    // adType, so pass string literals or text that outlives the subscription.
    const auto forward = [self](const char* action, const char* adType) {
        return [self, action, adType](const std::string& adUnitId) {
            if (self) self->_analytics->TrackAdEvent(action, adType, AD_NETWORK, adUnitId);
        };
    };
    // A paid impression is what counts as a show. For example, revenuePaid of a rewarded ad with
    // id "r1" is tracked as show, rewardedVideo, max, r1.
    _provider->interstitial.revenuePaid.Subscribe(forward("show", "interstitial"));
    _provider->interstitial.clicked.Subscribe(forward("clicked", "interstitial"));
    _provider->banner.revenuePaid.Subscribe(forward("show", "banner"));
    _provider->banner.clicked.Subscribe(forward("clicked", "banner"));
    _provider->rewarded.revenuePaid.Subscribe(forward("show", "rewardedVideo"));
    _provider->rewarded.clicked.Subscribe(forward("clicked", "rewardedVideo"));
}

void VandrelPublishing::Update() {
    // Configure sets the provider and creates analytics together, so a provider here also means
    // that _analytics is set.
    if (_duplicate || !_provider) return;
    const float dt = time().unscaledDeltaTime;
    _provider->Tick(time().frameCount, dt);
    _secondsSinceStart += dt;
    // Counted in unscaled time, so slowing the game down does not delay it. If the service does
    // start later, OnComplete still starts the rest and StartAnalytics returns early.
    if (!_analytics->IsInitialized() && _secondsSinceStart >= ANALYTICS_START_TIMEOUT) {
        engine::log::Warning("analytics: the ad service has not started after {} s; analytics starts without it",
                             ANALYTICS_START_TIMEOUT);
        StartAnalytics();
    }
}

void VandrelPublishing::OnDestroy() {
    // A destroyed duplicate is not the instance and must not clear the reference to the live
    // facade.
    if (_instance == this) _instance.Reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] static operations

VandrelPublishing* VandrelPublishing::Instance() { return _instance.Get(); }

AdTimer* VandrelPublishing::GetAdTimer() {
    VandrelPublishing* facade = Instance();
    return facade ? facade->gameObject().GetComponent<AdTimer>() : nullptr;
}

std::string VandrelPublishing::InterstitialAdUnitId() {
    VandrelPublishing* facade = Instance();
    return facade ? facade->_settings.maxAndroidInterstitialAdUnitId : std::string();
}

std::string VandrelPublishing::BannerAdUnitId() {
    VandrelPublishing* facade = Instance();
    return facade ? facade->_settings.maxAndroidBannerAdUnitId : std::string();
}

std::string VandrelPublishing::RewardedAdUnitId() {
    VandrelPublishing* facade = Instance();
    return facade ? facade->_settings.maxAndroidRewardedAdUnitId : std::string();
}

bool VandrelPublishing::IsInterstitialAdReady() {
    const std::string id = InterstitialAdUnitId();
    if (id.empty()) {
        engine::log::Warning("InterstitialAdUnitId is not set");
        return false;
    }
    // A non-empty id can only come from a live facade, so Instance() is not null here; the
    // provider still may be.
    AdProvider* provider = Instance()->_provider.get();
    return provider && provider->IsInterstitialReady(id);
}

// The readiness check also proves that facade and provider exist for the lines below. The timer is
// reset here, so an ad started by game code counts for it as well as an automatic one.
void VandrelPublishing::ShowInterstitialAd() {
    if (!IsInterstitialAdReady()) return;
    OnBeforeShowInterstitialEvent.Raise();
    Instance()->_provider->ShowInterstitial(InterstitialAdUnitId());
    if (AdTimer* timer = GetAdTimer()) timer->ResetTimer();
}

void VandrelPublishing::ShowBannerAd() {
    VandrelPublishing* facade = Instance();
    if (!facade) return;
    // The wish is stored even if no banner can show yet; the first-load handler in InitializeAds
    // reads it.
    facade->_settings.showBannerAd = true;
    const std::string& id = facade->_settings.maxAndroidBannerAdUnitId;
    if (id.empty() || !facade->_isBannerAdInitialized || !facade->_provider) return;
    facade->_provider->ShowBanner(id);
    if (auto* banner = facade->gameObject().GetComponent<BannerAdBehaviour>()) banner->SetShown(true);
}

void VandrelPublishing::HideBannerAd() {
    VandrelPublishing* facade = Instance();
    if (!facade) return;
    facade->_settings.showBannerAd = false;
    const std::string& id = facade->_settings.maxAndroidBannerAdUnitId;
    if (id.empty() || !facade->_isBannerAdInitialized || !facade->_provider) return;
    facade->_provider->HideBanner(id);
    if (auto* banner = facade->gameObject().GetComponent<BannerAdBehaviour>()) banner->SetShown(false);
}

float VandrelPublishing::GetBannerAdHeight() {
    VandrelPublishing* facade = Instance();
    // Nothing is on screen before the first banner has loaded, whatever the service would say.
    if (!facade || !facade->_settings.showBannerAd || !facade->_isBannerAdInitialized || !facade->_provider) return 0.0f;
    return facade->_provider->BannerHeightPixels();
}

bool VandrelPublishing::IsRewardedAdReady() {
    const std::string id = RewardedAdUnitId();
    if (id.empty()) {
        engine::log::Warning("RewardedAdUnitId is not set");
        return false;
    }
    AdProvider* provider = Instance()->_provider.get();
    return provider && provider->IsRewardedAdReady(id);
}

// Unlike an interstitial, this leaves the ad timer alone. The reward is reported separately,
// through OnReceiveRewardEvent.
void VandrelPublishing::ShowRewardedAd() {
    if (!IsRewardedAdReady()) return;
    OnBeforeShowRewardedAdEvent.Raise();
    Instance()->_provider->ShowRewardedAd(RewardedAdUnitId());
}

void VandrelPublishing::ShowAppLovinMediationDebugger() {
    engine::log::Warning("the mediation debugger belongs to the outside ad service; this build has none");
}

void VandrelPublishing::TrackAdjustEvent(const std::string& adjustEventToken) {
    VandrelPublishing* facade = Instance();
    if (!facade || !facade->_attributionStarted) {
        engine::log::Warning("attribution: not started; event dropped");
        return;
    }
    facade->_analyticsLog->Append("attribution", {{"event", "track"}, {"eventToken", adjustEventToken}});
}

void VandrelPublishing::TrackGAProgressEvent(int status, const std::string& progress, std::optional<int> score) {
    VandrelPublishing* facade = Instance();
    if (!facade || !facade->_analytics) {
        engine::log::Warning("analytics: no publisher layer; progression event dropped");
        return;
    }
    // 1, 2 and 3 are cast as they are, so status must follow the numbering of GAProgressionStatus;
    // 0 or 4 becomes Undefined and is still sent.
    const GAProgressionStatus mapped =
        status >= 1 && status <= 3 ? static_cast<GAProgressionStatus>(status) : GAProgressionStatus::Undefined;
    facade->_analytics->TrackProgressEvent(mapped, progress, score);
}

void VandrelPublishing::TrackGACustomEvent(const std::string& eventName, std::optional<float> eventValue) {
    VandrelPublishing* facade = Instance();
    // Tests only that the wrapper exists, not that it has started, so events from before the start
    // are passed on too.
    if (!facade || !facade->_analytics) {
        engine::log::Warning("analytics: no publisher layer; design event dropped");
        return;
    }
    facade->_analytics->TrackDesignEvent(eventName, eventValue);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state document

nlohmann::ordered_json VandrelPublishing::DumpState() const {
    // Serves both full-screen formats. A missing behaviour is written as NotInitialized with 0
    // retries, so the document has the same keys whatever the object carries.
    const auto format = [](const FullScreenAdBehaviour* behaviour) {
        return nlohmann::ordered_json{{"state", NameOf(behaviour ? behaviour->State() : AdState::NotInitialized)},
                                      {"retryAttempt", behaviour ? behaviour->RetryAttempt() : 0}};
    };
    const auto* banner = gameObject().GetComponent<BannerAdBehaviour>();
    const auto* timer = gameObject().GetComponent<AdTimer>();
    return {{"provider", _provider ? std::string(_provider->Name()) : std::string("none")},
            {"interstitial", format(gameObject().GetComponent<InterstitialAdBehaviour>())},
            {"rewarded", format(gameObject().GetComponent<RewardedAdBehaviour>())},
            {"banner",
             {{"state", NameOf(banner ? banner->State() : AdState::NotInitialized)},
              {"shown", banner && banner->Shown()}}},
            {"adTimer",
             {{"time", engine::ShortestJsonNumber(timer ? timer->Time() : 0.0f)},
              {"interval", engine::ShortestJsonNumber(timer ? timer->interval : 0.0f)}}},
            {"analyticsQueue", _analytics ? _analytics->QueuedCount() : 0}};
}

}  // namespace Vandrel::VandrelPublishing
