/*
 * Turns the publisher settings resource, a JSON document, into a settings object that starts at
 * its defaults and is overridden key by key. Load looks for the resource and hands its JSON to
 * FromJson, which passes each known key through Read. A bad value costs only its own key: the
 * problem is logged, the default stays and reading goes on. Values with a narrower range are read
 * into a local first and copied into the settings once they pass their check.
 */
#include "publishing/publishing_settings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"

namespace Vandrel::VandrelPublishing::Settings {

namespace {

constexpr std::string_view PROVIDERS[] = {"none", "house"};

// Reads `name` of `object` into `field` when it is there and of the right kind; otherwise logs
// and keeps the default.
template <class T>
void Read(const nlohmann::json& object, const char* name, T& field) {
    // A missing key and an explicit null are treated alike: the field keeps its value and nothing
    // is logged.
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    try {
        // The kind is checked before converting because the library's own conversion is looser: it
        // would turn true into 1 for an int field.
        if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) throw std::invalid_argument("not a string");
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) throw std::invalid_argument("not true or false");
        } else {
            if (!it->is_number()) throw std::invalid_argument("not a number");
            // Converting a number past the field's range is undefined, not an error of the library.
            const double number = it->get<double>();
            // Written as a negated "inside the range" so that NaN, which fails every comparison,
            // is refused too. For an int field 3000000000 is above 2147483647 and throws; for a
            // float field 1e39 does.
            if (!(number >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                  number <= static_cast<double>(std::numeric_limits<T>::max()))) {
                throw std::invalid_argument("outside the range of the field");
            }
        }
        // A fraction read into an int field is cut towards zero, so 3.7 becomes 3.
        field = it->get<T>();
    } catch (const std::exception& e) {
        // The exception texts above are worded to follow "is" in this message.
        engine::log::Error("publisher settings: \"{}\" is {}; the default is used", name, e.what());
    }
}

}  // namespace

VandrelPublishingSettings VandrelPublishingSettings::FromJson(const nlohmann::json& document) {
    VandrelPublishingSettings settings;
    // Without this check a document such as an array would silently give the defaults, since find
    // on a non-object returns end().
    if (!document.is_object()) {
        engine::log::Error("publisher settings: not a JSON object; the defaults are used");
        return settings;
    }
    // Read accepts any string, so the name goes through a local and an unknown one never reaches
    // the settings.
    std::string provider = settings.adProvider;
    Read(document, "adProvider", provider);
    if (std::find(std::begin(PROVIDERS), std::end(PROVIDERS), provider) != std::end(PROVIDERS)) {
        settings.adProvider = provider;
    } else {
        engine::log::Error("publisher settings: adProvider {} is none of \"none\", \"house\"; \"none\" is used",
                           engine::QuoteForMessage(provider));
    }
    Read(document, "adjustAppToken", settings.adjustAppToken);
    int logLevel = settings.adjustLogLevel;
    Read(document, "adjustLogLevel", logLevel);
    // The check sees the value after truncation: 7.9 arrives as 7 and passes, 0.5 arrives as 0 and
    // is refused.
    if (logLevel >= 1 && logLevel <= 7) {
        settings.adjustLogLevel = logLevel;
    } else {
        engine::log::Error("publisher settings: adjustLogLevel {} is outside 1..7; {} is used", logLevel,
                           settings.adjustLogLevel);
    }
    Read(document, "maxSDKKey", settings.maxSDKKey);
    Read(document, "maxAndroidInterstitialAdUnitId", settings.maxAndroidInterstitialAdUnitId);
    Read(document, "maxAndroidBannerAdUnitId", settings.maxAndroidBannerAdUnitId);
    Read(document, "maxAndroidRewardedAdUnitId", settings.maxAndroidRewardedAdUnitId);
    Read(document, "maxIOSInterstitialAdUnitId", settings.maxIOSInterstitialAdUnitId);
    Read(document, "maxIOSBannerAdUnitId", settings.maxIOSBannerAdUnitId);
    Read(document, "maxIOSRewardedAdUnitId", settings.maxIOSRewardedAdUnitId);
    Read(document, "showBannerAd", settings.showBannerAd);
    Read(document, "maxVerboseLogging", settings.maxVerboseLogging);
    Read(document, "gameAnalyticsGameKey", settings.gameAnalyticsGameKey);
    Read(document, "gameAnalyticsSecretKey", settings.gameAnalyticsSecretKey);

    // A section that is missing or not an object is skipped without a message, and its defaults
    // stay.
    if (const auto timer = document.find("adTimer"); timer != document.end() && timer->is_object()) {
        float interval = settings.adTimer.interval;
        Read(*timer, "interval", interval);
        // 0 would try to show an ad on every frame.
        if (std::isfinite(interval) && interval > 0.0f) {
            settings.adTimer.interval = interval;
        } else {
            engine::log::Error("publisher settings: adTimer.interval {} must be above 0; {} s is used", interval,
                               settings.adTimer.interval);
        }
        Read(*timer, "autoPlay", settings.adTimer.autoPlay);
        Read(*timer, "enabledInEditor", settings.adTimer.enabledInEditor);
        Read(*timer, "enabledInDevelopmentBuild", settings.adTimer.enabledInDevelopmentBuild);
    }
    if (const auto house = document.find("house"); house != document.end() && house->is_object()) {
        float seconds = settings.house.loadSeconds;
        Read(*house, "loadSeconds", seconds);
        // Unlike the timer's interval, 0 is allowed here.
        if (std::isfinite(seconds) && seconds >= 0.0f) settings.house.loadSeconds = seconds;
        else engine::log::Error("publisher settings: house.loadSeconds {} must be 0 or more", seconds);
        int fail = settings.house.failFirstLoads;
        Read(*house, "failFirstLoads", fail);
        if (fail >= 0) settings.house.failFirstLoads = fail;
        else engine::log::Error("publisher settings: house.failFirstLoads {} must be 0 or more", fail);
    }
    return settings;
}

VandrelPublishingSettings VandrelPublishingSettings::Load() {
    // Having no settings resource is a normal case, so it is logged as information and not as an
    // error.
    if (!engine::Resources::Find(RESOURCE_PATH)) {
        engine::log::Info("publisher settings: no {} resource; no ads, analytics to the data folder", RESOURCE_PATH);
        return {};
    }
    // Read catches its own exceptions, so one bad field doesn't end up here and discard the rest;
    // a failure to load the document does.
    try {
        return FromJson(engine::Resources::LoadJson(RESOURCE_PATH));
    } catch (const std::exception& e) {
        engine::log::Error("publisher settings: {}; the defaults are used", e.what());
        return {};
    }
}

}  // namespace Vandrel::VandrelPublishing::Settings
