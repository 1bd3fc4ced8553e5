#pragma once
// The default provider: the service starts, every load fails and nothing is ever shown, so the
// formats' retry back-off runs for real and a player of the default build sees no ads.
#include "publishing/ad_provider.h"
#include "publishing/deferred_calls.h"

namespace Vandrel::VandrelPublishing {

class NoneAdProvider : public AdProvider {
public:
    std::string_view Name() const override { return "none"; }
    void Tick(int64_t frame, float unscaledDt) override { _calls.Tick(frame, unscaledDt); }

    void InitializeSdk(const std::string& sdkKey, bool verbose) override;
    void ShowConsentDialog() override;
    bool RequestAdvertisingId(AdvertisingIdAnswer) override { return false; }
    void SetTestDeviceAdvertisingIds(const std::string&) override {}

    void LoadInterstitial(const std::string& adUnitId) override { Fail(interstitial.loadFailed, adUnitId); }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string& adUnitId) override { Fail(interstitial.displayFailed, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override { Fail(rewarded.loadFailed, adUnitId); }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string& adUnitId) override { Fail(rewarded.displayFailed, adUnitId); }
    void CreateBanner(const std::string& adUnitId, engine::Color, BannerPosition) override {
        Fail(banner.loadFailed, adUnitId);
    }
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    float BannerHeightPixels() const override { return 0.0f; }

private:
    void Fail(AdUnitNotification& notification, const std::string& adUnitId);

    DeferredCalls _calls;
};

}  // namespace Vandrel::VandrelPublishing
