#pragma once
// The three ad formats on the publisher layer's object. Interstitials and rewarded ads keep one ad
// loaded at all times: they load once initialised, load again after every show or failed show, and
// retry a failed load after 2^min(6, n) seconds for the n-th failure in a row (2, 4, ..., 64, 64).
// A successful load starts the count again. The banner only creates itself; showing and hiding
// it is the facade's business.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace Vandrel::VandrelPublishing {

class AdProvider;

enum class AdState { NotInitialized, Loading, Loaded, WaitingToRetry, Showing, Failed };
const char* NameOf(AdState state);

// The wait before the next load after `retryAttempt` failures in a row (retryAttempt >= 1).
float RetryDelaySeconds(int retryAttempt);

// What the interstitial and the rewarded format share; each is its own component.
class FullScreenAdBehaviour : public engine::Component {
public:
    const std::string& AdUnitId() const { return adUnitId; }
    int RetryAttempt() const { return retryAttempt; }
    AdState State() const { return _state; }

protected:
    // Subscribes to the format's notifications of `provider` and loads.
    template <class Notifications>
    void Initialize(AdProvider& provider, Notifications& notifications, const std::string& loadAdUnitId,
                    const char* loadCallName);
    virtual void Load() = 0;

    std::string adUnitId;
    int retryAttempt = 0;
    AdProvider* _provider = nullptr;  // owned by the facade on this object
    AdState _state = AdState::NotInitialized;
    const char* _loadCallName = "";
};

class InterstitialAdBehaviour : public FullScreenAdBehaviour {
public:
    void InitializeInterstitialAds(AdProvider& provider, const std::string& loadAdUnitId);
    void LoadInterstitial();

protected:
    void Load() override { LoadInterstitial(); }
};

class RewardedAdBehaviour : public FullScreenAdBehaviour {
public:
    void InitializeRewardedAds(AdProvider& provider, const std::string& loadAdUnitId);
    void LoadRewardedAd();

protected:
    void Load() override { LoadRewardedAd(); }
};

class BannerAdBehaviour : public engine::Component {
public:
    void InitializeBannerAds(AdProvider& provider, const std::string& bannerAdUnitId, engine::Color backgroundColor);
    AdState State() const { return _state; }
    // The facade's wish, shown in the state document.
    void SetShown(bool shown) { _shown = shown; }
    bool Shown() const { return _shown; }

private:
    AdState _state = AdState::NotInitialized;
    bool _shown = false;
};

}  // namespace Vandrel::VandrelPublishing
