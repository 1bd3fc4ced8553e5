/*
 * Adds up frame time in Update until the interval is reached, then makes one show attempt through
 * two callbacks, either of which may be unset.
 */
#include "publishing/ad_timer.h"

#include <cmath>

#include "engine/platform/build_flags.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace Vandrel::VandrelPublishing {

void AdTimer::Apply(const Settings::AdTimerSettings& settings) {
    SetInterval(settings.interval);
    autoPlay = settings.autoPlay;
    enabledInEditor = settings.enabledInEditor;
    enabledInDevelopmentBuild = settings.enabledInDevelopmentBuild;
}

void AdTimer::SetInterval(float newValue) {
    // The finite test catches NaN, which would pass the `<= 0` comparison and then make `_time <
    // interval` false on every frame.
    if (!std::isfinite(newValue) || newValue <= 0.0f) {
        engine::log::Error("ad timer: interval {} refused, it must be above 0; it stays {} s", newValue, interval);
        return;
    }
    interval = newValue;
}

void AdTimer::Update() {
    // A desktop build is never the editor, so enabledInEditor has nothing to switch off here.
    if (engine::IS_DEVELOPMENT_BUILD && !enabledInDevelopmentBuild) return;
    if (!_update) return;
    _time += time().deltaTime;
    // With autoPlay off the count still grows, so IsReady can turn true and switching autoPlay on
    // may lead to an attempt on the next Update.
    if (!autoPlay || _time < interval) return;
    if (isInterstitialAdReady && isInterstitialAdReady() && showInterstitialAd) showInterstitialAd();
    _time = 0.0f;
}

}  // namespace Vandrel::VandrelPublishing
