#pragma once
// The publisher layer's settings: the text resource VandrelPublishing/VandrelPublishingSettings
// (JSON), read through the resources so that --resources can point at a file the user provides.
// Keys and tokens belong to the deployment: the shipped file leaves them empty, and the log says
// only whether each is set. A missing file gives the defaults; a malformed file or field is logged
// as an error and the default stands in for it, so settings never stop the game.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Vandrel::VandrelPublishing::Settings {

struct AdTimerSettings {
    static constexpr float DEFAULT_INTERVAL = 45.0f;
    float interval = DEFAULT_INTERVAL;  // seconds between automatic interstitials; above 0
    bool autoPlay = true;
    bool enabledInEditor = false;
    bool enabledInDevelopmentBuild = true;
};

// The local stand-in that plays ads of our own.
struct HouseAdSettings {
    float loadSeconds = 1.0f;  // how long a load takes
    int failFirstLoads = 0;    // the first N loads fail (of every format together)
};

struct VandrelPublishingSettings {
    static constexpr std::string_view RESOURCE_PATH = "VandrelPublishing/VandrelPublishingSettings";

    std::string adProvider = "none";  // "none" or "house"
    std::string adjustAppToken;
    int adjustLogLevel = 3;  // Verbose 1 ... Suppress 7
    std::string maxSDKKey;
    std::string maxAndroidInterstitialAdUnitId;
    std::string maxAndroidBannerAdUnitId;
    std::string maxAndroidRewardedAdUnitId;
    std::string maxIOSInterstitialAdUnitId;
    std::string maxIOSBannerAdUnitId;
    std::string maxIOSRewardedAdUnitId;
    bool showBannerAd = true;
    bool maxVerboseLogging = false;
    std::string gameAnalyticsGameKey;
    std::string gameAnalyticsSecretKey;
    AdTimerSettings adTimer;
    HouseAdSettings house;

    // From the resource; the defaults when there is none.
    static VandrelPublishingSettings Load();
    // From a parsed document; every bad field is logged and left at its default.
    static VandrelPublishingSettings FromJson(const nlohmann::json& document);
};

// Names a secret in the log without giving it away.
inline const char* SetOrNotSet(const std::string& value) { return value.empty() ? "not set" : "set"; }

}  // namespace Vandrel::VandrelPublishing::Settings
