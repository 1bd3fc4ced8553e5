/*
 * Drives ad loading from the provider's notifications. The two full-screen formats share one
 * Initialize, which subscribes handlers that move the state and call the virtual Load again after
 * a failure or a closed ad. The banner has its own shorter path and does not retry here.
 */
#include "publishing/ad_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "publishing/ad_provider.h"

namespace Vandrel::VandrelPublishing {

namespace {
// Indexed by the enumerator's value, so the order must match AdState.
constexpr const char* STATE_NAMES[] = {"notInitialized", "loading", "loaded", "waitingToRetry", "showing", "failed"};
constexpr int MAX_RETRY_EXPONENT = 6;
}  // namespace

const char* NameOf(AdState state) { return STATE_NAMES[static_cast<int>(state)]; }

float RetryDelaySeconds(int retryAttempt) {
    // The clamp makes attempts below 1 wait 2 seconds like the first; the third waits 8, and the
    // sixth and later ones 64.
    return std::exp2(static_cast<float>(std::clamp(retryAttempt, 1, MAX_RETRY_EXPONENT)));
}

template <class Notifications>
void FullScreenAdBehaviour::Initialize(AdProvider& provider, Notifications& notifications,
                                       const std::string& loadAdUnitId, const char* loadCallName) {
    _provider = &provider;
    adUnitId = loadAdUnitId;
    // Only the pointer is kept, so the name must outlive this object; both callers pass literals.
    _loadCallName = loadCallName;
    // The handlers live as long as the provider, which lives as long as this object: a handle
    // keeps them from reaching a component that has gone.
    const engine::Ref<FullScreenAdBehaviour> self(this);
    notifications.loaded.Subscribe([self](const std::string&) {
        if (!self) return;
        self->retryAttempt = 0;
        self->_state = AdState::Loaded;
    });
    notifications.loadFailed.Subscribe([self](const std::string&) {
        if (!self) return;
        // Counted before the delay is computed, so the first failure passes 1.
        ++self->retryAttempt;
        self->_state = AdState::WaitingToRetry;
        self->Invoke(self->_loadCallName, RetryDelaySeconds(self->retryAttempt), [self] {
            if (self) self->Load();
        });
    });
    notifications.displayed.Subscribe([self](const std::string&) {
        if (self) self->_state = AdState::Showing;
    });
    // A failed show leaves the retry count alone and loads again without a delay.
    notifications.displayFailed.Subscribe([self](const std::string&) {
        if (self) self->Load();
    });
    notifications.hidden.Subscribe([self](const std::string&) {
        if (self) self->Load();
    });
    // Loading comes after the subscriptions, so a notification raised during the call already
    // finds its handler.
    Load();
}

void InterstitialAdBehaviour::InitializeInterstitialAds(AdProvider& provider, const std::string& loadAdUnitId) {
    Initialize(provider, provider.interstitial, loadAdUnitId, "LoadInterstitial");
}

void InterstitialAdBehaviour::LoadInterstitial() {
    if (!_provider) return;
    // Set before the provider is called, so a result reported within the call is not overwritten.
    _state = AdState::Loading;
    _provider->LoadInterstitial(adUnitId);
}

void RewardedAdBehaviour::InitializeRewardedAds(AdProvider& provider, const std::string& loadAdUnitId) {
    Initialize(provider, provider.rewarded, loadAdUnitId, "LoadRewardedAd");
}

void RewardedAdBehaviour::LoadRewardedAd() {
    if (!_provider) return;
    _state = AdState::Loading;
    _provider->LoadRewardedAd(adUnitId);
}

void BannerAdBehaviour::InitializeBannerAds(AdProvider& provider, const std::string& bannerAdUnitId,
                                            engine::Color backgroundColor) {
    _state = AdState::Loading;
    provider.CreateBanner(bannerAdUnitId, backgroundColor, BannerPosition::BottomCenter);
    const engine::Ref<BannerAdBehaviour> self(this);
    provider.banner.loaded.Subscribe([self](const std::string&) {
        if (self) self->_state = AdState::Loaded;
    });
    provider.banner.loadFailed.Subscribe([self](const std::string&) {
        // A failure after a successful load leaves the state at Loaded, while a later success
        // still replaces Failed.
        if (self && self->_state != AdState::Loaded) self->_state = AdState::Failed;
    });
}

}  // namespace Vandrel::VandrelPublishing
