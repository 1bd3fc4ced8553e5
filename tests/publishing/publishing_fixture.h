#pragma once
// The publisher layer's object in a headless scene of its own, built by the app's builder as the
// game builds it, with analytics in a fresh data folder. A ScriptedAdProvider stands in where a
// test needs the service to answer in a given way (a consent dialog, a load that succeeds late).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/publishing_setup.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "publishing/ad_behaviours.h"
#include "publishing/ad_timer.h"
#include "publishing/deferred_calls.h"
#include "publishing/vandrel_publishing.h"
#include "scene/game_systems.h"
#include "support/temp_dir.h"

namespace publishing_tests {

namespace vp = Vandrel::VandrelPublishing;

// Answers as the test scripts it; every answer on a later frame, as a real service's would come.
class ScriptedAdProvider : public vp::AdProvider {
public:
    bool consentApplies = false;
    bool neverStarts = false;
    bool advertisingIdSupported = false;
    std::string advertisingId;
    // Results of each format's next loads, oldest first; a load with nothing scripted fails.
    std::deque<bool> interstitialResults;
    std::deque<bool> rewardedResults;
    std::vector<std::string> loads;  // "interstitial", "rewarded" or "banner", in call order
    int consentDialogsShown = 0;
    std::string testDevice;
    // Whether the banner loads (after bannerLoadSeconds); its height is known before, as a real
    // service computes an adaptive banner's height from the screen alone.
    bool bannerLoads = false;
    float bannerLoadSeconds = 0.0f;
    static constexpr float BANNER_HEIGHT = 150.0f;

    std::string_view Name() const override { return "scripted"; }
    void Tick(int64_t frame, float dt) override { _calls.Tick(frame, dt); }
    void InitializeSdk(const std::string&, bool) override {
        if (neverStarts) return;
        _calls.Post(0.0f, [this] { sdkInitialized.Raise(vp::SdkConfiguration{consentApplies}); });
    }
    void ShowConsentDialog() override {
        ++consentDialogsShown;
        _calls.Post(0.0f, [this] { consentDialogDismissed.Raise(); });
    }
    // The dialog's dismissal notification again, as a platform that fires it twice does.
    void DismissConsentAgain() {
        _calls.Post(0.0f, [this] { consentDialogDismissed.Raise(); });
    }
    bool RequestAdvertisingId(vp::AdvertisingIdAnswer answer) override {
        if (!advertisingIdSupported) return false;
        _calls.Post(0.0f, [this, answer] { answer(advertisingId, true, ""); });
        return true;
    }
    void SetTestDeviceAdvertisingIds(const std::string& id) override { testDevice = id; }
    void LoadInterstitial(const std::string& id) override {
        Load("interstitial", interstitialResults, interstitial, id, _interstitial);
    }
    bool IsInterstitialReady(const std::string&) const override { return _interstitial; }
    void ShowInterstitial(const std::string& id) override {
        _interstitial = false;
        _calls.Post(0.0f, [this, id] {
            interstitial.displayed.Raise(id);
            interstitial.revenuePaid.Raise(id);
        });
    }
    void LoadRewardedAd(const std::string& id) override { Load("rewarded", rewardedResults, rewarded, id, _rewarded); }
    // The player closes the interstitial on screen.
    void CloseInterstitial(const std::string& id) {
        _calls.Post(0.0f, [this, id] { interstitial.hidden.Raise(id); });
    }
    int LoadsOf(const std::string& format) const {
        return static_cast<int>(std::count(loads.begin(), loads.end(), format));
    }
    bool IsRewardedAdReady(const std::string&) const override { return _rewarded; }
    void ShowRewardedAd(const std::string&) override { _rewarded = false; }
    void CreateBanner(const std::string& id, engine::Color, vp::BannerPosition) override {
        loads.push_back("banner");
        _calls.Post(bannerLoads ? bannerLoadSeconds : 0.0f,
                    [this, id] { (bannerLoads ? banner.loaded : banner.loadFailed).Raise(id); });
    }
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    float BannerHeightPixels() const override { return BANNER_HEIGHT; }

private:
    void Load(const char* format, std::deque<bool>& results, vp::FullScreenAdNotifications& notifications,
              const std::string& id, bool& ready) {
        loads.push_back(format);
        bool ok = false;
        if (!results.empty()) {
            ok = results.front();
            results.pop_front();
        }
        _calls.Post(0.0f, [&notifications, &ready, ok, id] {
            ready = ok;
            (ok ? notifications.loaded : notifications.loadFailed).Raise(id);
        });
    }

    vp::DeferredCalls _calls;
    bool _interstitial = false;
    bool _rewarded = false;
};

// A handler on one of the facade's static events for the life of the object: one left behind
// would outlive the test that captured its locals.
class ScopedSubscription {
public:
    ScopedSubscription(vp::Notification<>& event, std::function<void()> handler)
        : _event(event), _id(event.Subscribe(std::move(handler))) {}
    ~ScopedSubscription() { _event.Unsubscribe(_id); }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;

private:
    vp::Notification<>& _event;
    int _id = 0;
};

// Settings as the shipped file has them (three formats named, no keys), with the given provider.
inline vp::Settings::VandrelPublishingSettings ShippedLikeSettings(const std::string& provider = "none") {
    vp::Settings::VandrelPublishingSettings settings;
    settings.adProvider = provider;
    settings.maxAndroidInterstitialAdUnitId = "house-interstitial";
    settings.maxAndroidBannerAdUnitId = "house-banner";
    settings.maxAndroidRewardedAdUnitId = "house-rewarded";
    return settings;
}

class PublishingFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    PublishingFixture() {
        scene::AddHeadlessSystems(scene);
        input = scene.GetSystem<engine::Input>();
    }

    // Builds the layer; `provider` null: the one the settings choose.
    void Load(std::unique_ptr<vp::AdProvider> provider = nullptr) {
        scene.SetBuilder([this](engine::Scene& s) {
            app::BuildPublishing(s, settings, data.Path(), std::move(_nextProvider));
        });
        _nextProvider = std::move(provider);
        scene.Load();
    }
    // `setup` runs before the layer wakes, so it can shape the start-up itself.
    ScriptedAdProvider& LoadScripted(const std::function<void(ScriptedAdProvider&)>& setup = {}) {
        auto provider = std::make_unique<ScriptedAdProvider>();
        ScriptedAdProvider& ref = *provider;
        if (setup) setup(ref);
        Load(std::move(provider));
        return ref;
    }

    void AdvanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            input->BeginFrame();
            scene.Frame(FRAME);
        }
    }
    void AdvanceSeconds(double seconds) { AdvanceFrames(static_cast<int>(std::lround(seconds / FRAME))); }
    // A press on the middle of a screen UI element and its release on the next frame.
    void Tap(engine::GameObject& element) {
        auto* ui = scene.GetSystem<engine::UiSystem>();
        const engine::Vector2 centre = ui->RectOf(*element.GetComponent<engine::RectTransform>()).Center();
        const float scale = element.GetComponentInParent<engine::Canvas>()->ScaleFactor();
        input->BeginFrame();
        input->PointerDown(centre * scale);
        scene.Frame(FRAME);
        input->BeginFrame();
        input->PointerUp();
        scene.Frame(FRAME);
    }

    vp::VandrelPublishing& Facade() { return *vp::VandrelPublishing::Instance(); }
    vp::AdTimer& Timer() { return *vp::VandrelPublishing::GetAdTimer(); }
    vp::InterstitialAdBehaviour& Interstitial() {
        return *Facade().gameObject().GetComponent<vp::InterstitialAdBehaviour>();
    }

    // Every line of analytics.jsonl, parsed.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(data.Path() / vp::AnalyticsLog::FILE_NAME);
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<nlohmann::json> LinesOf(const std::string& category) const {
        std::vector<nlohmann::json> found;
        for (auto& line : AnalyticsLines()) {
            if (line["category"] == category) found.push_back(line);
        }
        return found;
    }

    testing_support::TempDir data;
    vp::Settings::VandrelPublishingSettings settings = ShippedLikeSettings();
    engine::Scene scene;
    engine::Input* input = nullptr;

private:
    std::unique_ptr<vp::AdProvider> _nextProvider;
};

}  // namespace publishing_tests
