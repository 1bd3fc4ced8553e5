#pragma once
// The ad-mediation service as the publisher layer uses it: exactly the operations and
// notifications the layer needs, so a stand-in can take the real service's place. Every
// notification arrives on a later frame than the call that caused it (DeferredCalls), never
// inside the call: handlers may call the provider again without re-entering it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "publishing/notification.h"

namespace engine {
class GameObject;
}

namespace Vandrel::VandrelPublishing {

struct SdkConfiguration {
    bool consentDialogApplies = false;
};

using AdUnitNotification = Notification<const std::string&>;

struct FullScreenAdNotifications {
    AdUnitNotification loaded;
    AdUnitNotification loadFailed;
    AdUnitNotification displayed;
    AdUnitNotification displayFailed;
    AdUnitNotification clicked;
    AdUnitNotification hidden;
    AdUnitNotification revenuePaid;  // an impression
};

struct RewardedAdNotifications : FullScreenAdNotifications {
    AdUnitNotification rewardReceived;
};

struct BannerAdNotifications {
    AdUnitNotification loaded;
    AdUnitNotification loadFailed;
    AdUnitNotification clicked;
    AdUnitNotification revenuePaid;
    AdUnitNotification expanded;
    AdUnitNotification collapsed;
};

enum class BannerPosition { BottomCenter };

// The advertising identifier's answer: identifier, tracking enabled, error text.
using AdvertisingIdAnswer = std::function<void(const std::string&, bool, const std::string&)>;

class AdProvider {
public:
    virtual ~AdProvider() = default;

    // "none", "house", or a test's own name.
    virtual std::string_view Name() const = 0;
    // The object the publisher layer lives on (it survives reloads): a provider that shows
    // something builds it under this object. Called once, before anything else.
    virtual void Attach(engine::GameObject& /*host*/) {}
    // Delivers what is due. `frame` is the frame count; nothing posted during frame F arrives
    // before frame F + 1. `unscaledDt` is real time: ads run while the game is paused.
    virtual void Tick(int64_t frame, float unscaledDt) = 0;

    // Starts the service with its key; sdkInitialized follows.
    virtual void InitializeSdk(const std::string& sdkKey, bool verbose) = 0;
    // consentDialogDismissed follows once the player closes it.
    virtual void ShowConsentDialog() = 0;
    // Whether the platform has an advertising identifier; when it does, `answer` is called later.
    virtual bool RequestAdvertisingId(AdvertisingIdAnswer answer) = 0;
    virtual void SetTestDeviceAdvertisingIds(const std::string& advertisingId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void CreateBanner(const std::string& adUnitId, engine::Color background, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // The banner's height in screen pixels for the full width; 0 while no banner has loaded.
    virtual float BannerHeightPixels() const = 0;

    Notification<SdkConfiguration> sdkInitialized;
    Notification<> consentDialogDismissed;
    FullScreenAdNotifications interstitial;
    RewardedAdNotifications rewarded;
    BannerAdNotifications banner;
};

}  // namespace Vandrel::VandrelPublishing
