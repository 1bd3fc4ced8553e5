#pragma once
// Shows an interstitial every `interval` seconds of play. The count runs from the moment the
// object exists, also before the ad service has started; a show attempt that finds no ad ready
// starts the count again, so the next attempt comes a full interval later. Every shown
// interstitial restarts the count, whoever showed it.
#include <functional>

#include "engine/scene/component.h"
#include "publishing/publishing_settings.h"

namespace Vandrel::VandrelPublishing {

class AdTimer : public engine::Component {
public:
    float interval = Settings::AdTimerSettings::DEFAULT_INTERVAL;
    bool autoPlay = true;
    bool enabledInEditor = false;
    bool enabledInDevelopmentBuild = true;

    // Whether an interstitial is ready, and showing one; the facade sets them.
    std::function<bool()> isInterstitialAdReady;
    std::function<void()> showInterstitialAd;

    void Apply(const Settings::AdTimerSettings& settings);
    bool IsReady() const { return _time >= interval; }
    float Time() const { return _time; }
    void ResetTimer() { _time = 0.0f; }
    void PauseTimer() { _update = false; }
    void ResumeTimer() { _update = true; }
    // @warning a value of 0 or less (or not finite) is refused with an error; the interval stays.
    void SetInterval(float newValue);
    void SetAutoPlay(bool newValue) { autoPlay = newValue; }
    void SetEnabledInEditor(bool newValue) { enabledInEditor = newValue; }
    void SetEnabledInDevelopmentBuild(bool newValue) { enabledInDevelopmentBuild = newValue; }

protected:
    void Update() override;

private:
    bool _update = true;
    float _time = 0.0f;
};

}  // namespace Vandrel::VandrelPublishing
