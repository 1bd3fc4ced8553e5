// The settings resource: the shipped file, a missing one, and bad files and fields.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/resources.h"
#include "publishing/publishing_settings.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace publishing_tests {
namespace {

using Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings;

// Drives VandrelPublishingSettings::Load through the engine's resource root and checks both the
// settings it returns and what it logs. A test either points the root at the shipped resources or
// has Write put a JSON file in a temporary folder and move the root there. Load comes last, after
// the root is set and a LogCapture is listening, since the capture is what tells a silent default
// from a reported one. The root is static state shared with other tests, so the fixture puts it
// back at the end.
class SettingsFile : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the engine has let go of the
    // temporary folder by the time root goes away.
    ~SettingsFile() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }
    // The folder is created first because an ofstream does not create missing directories. The
    // stream is a temporary, closed at the end of its statement, so the text is on disk before a
    // Load can read it.
    void Write(const std::string& text) {
        std::filesystem::create_directories(root.Path() / "VandrelPublishing");
        std::ofstream(root.Path() / "VandrelPublishing" / "VandrelPublishingSettings.json") << text;
        engine::Resources::SetRoot(root.Path());
    }
    testing_support::TempDir root;
};

TEST_F(SettingsFile, TheShippedFileChoosesNoAdsAndHoldsNoKeys) {
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    testing_support::LogCapture log(spdlog::level::warn);
    const auto settings = VandrelPublishingSettings::Load();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.adProvider, "none");
    EXPECT_EQ(settings.maxSDKKey, "");
    EXPECT_EQ(settings.adjustAppToken, "");
    EXPECT_EQ(settings.gameAnalyticsGameKey, "");
    EXPECT_EQ(settings.gameAnalyticsSecretKey, "");
    EXPECT_FALSE(settings.maxAndroidInterstitialAdUnitId.empty());
    EXPECT_GT(settings.adTimer.interval, 0.0f);
}

// The root is an empty folder here: no file at all is a normal case and stays silent, unlike a
// file with bad content.
TEST_F(SettingsFile, AMissingFileGivesTheDefaults) {
    engine::Resources::SetRoot(root.Path());
    testing_support::LogCapture log(spdlog::level::warn);
    const auto settings = VandrelPublishingSettings::Load();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.adProvider, "none");
}

// A value from the file reaches the log quoted and escaped: a NUL, a newline or a terminal escape
// would cut the line, forge another or rewrite the terminal.
TEST_F(SettingsFile, AnUnknownProviderIsLoggedQuoted) {
    // In a raw string the compiler leaves the escapes alone; the JSON parser decodes them, so the
    // setting holds a real NUL, newline and escape character.
    Write(R"({"adProvider": "evil\u0000\n\u001b[31m"})");
    testing_support::LogCapture log(spdlog::level::warn);
    const auto settings = VandrelPublishingSettings::Load();
    EXPECT_EQ(settings.adProvider, "none");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    std::string line = lines[0];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();  // the line's own end
    EXPECT_NE(line.find(R"("evil\0\n\x1b[31m")"), std::string::npos) << line;
    // Searching for a raw newline works only because the line's own ending was stripped above.
    for (char raw : {'\0', '\n', '\x1b'}) EXPECT_EQ(line.find(raw), std::string::npos) << static_cast<int>(raw);
}

TEST_F(SettingsFile, ReadsEveryField) {
    Write(R"({"adProvider": "house", "adjustAppToken": "t", "adjustLogLevel": 7, "maxSDKKey": "k",
              "maxAndroidInterstitialAdUnitId": "i", "maxAndroidBannerAdUnitId": "b",
              "maxAndroidRewardedAdUnitId": "r", "showBannerAd": false, "maxVerboseLogging": true,
              "adTimer": {"interval": 12.5, "autoPlay": false, "enabledInEditor": true,
                          "enabledInDevelopmentBuild": false},
              "house": {"loadSeconds": 0.5, "failFirstLoads": 2}})");
    const auto s = VandrelPublishingSettings::Load();
    EXPECT_EQ(s.adProvider, "house");
    EXPECT_EQ(s.adjustAppToken, "t");
    EXPECT_EQ(s.adjustLogLevel, 7);
    EXPECT_EQ(s.maxSDKKey, "k");
    EXPECT_EQ(s.maxAndroidInterstitialAdUnitId, "i");
    EXPECT_EQ(s.maxAndroidBannerAdUnitId, "b");
    EXPECT_EQ(s.maxAndroidRewardedAdUnitId, "r");
    EXPECT_FALSE(s.showBannerAd);
    EXPECT_TRUE(s.maxVerboseLogging);
    // 12.5, like 0.5 below, is exact in binary, so plain equality is enough for these floats.
    EXPECT_EQ(s.adTimer.interval, 12.5f);
    EXPECT_FALSE(s.adTimer.autoPlay);
    EXPECT_TRUE(s.adTimer.enabledInEditor);
    EXPECT_FALSE(s.adTimer.enabledInDevelopmentBuild);
    EXPECT_EQ(s.house.loadSeconds, 0.5f);
    EXPECT_EQ(s.house.failFirstLoads, 2);
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct BadSettings {
    const char* name;
    const char* text;
};

void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second Test base
// beside the one from SettingsFile.
class BadSettingsFile : public SettingsFile, public ::testing::WithParamInterface<BadSettings> {};

// Each is logged as an error and the default stands in; the game starts anyway.
TEST_P(BadSettingsFile, IsLoggedAndTheDefaultUsed) {
    Write(GetParam().text);
    testing_support::LogCapture log(spdlog::level::err);
    const auto s = VandrelPublishingSettings::Load();
    EXPECT_FALSE(log.Lines().empty());
    // Comparing with a default-constructed object keeps the test right when a default changes.
    const VandrelPublishingSettings defaults;
    EXPECT_EQ(s.adProvider, defaults.adProvider);
    EXPECT_EQ(s.adTimer.interval, defaults.adTimer.interval);
    EXPECT_EQ(s.showBannerAd, defaults.showBannerAd);
}

// The last two are valid JSON numbers that fit a double but not the field: 1e39 exceeds the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Publishing, BadSettingsFile,
    ::testing::Values(BadSettings{"not_json", "{\"adProvider\": \"house\","},
                      BadSettings{"not_an_object", "[1, 2]"},
                      BadSettings{"unknown_provider", R"({"adProvider": "acme"})"},
                      BadSettings{"provider_not_a_string", R"({"adProvider": 3})"},
                      BadSettings{"interval_zero", R"({"adTimer": {"interval": 0}})"},
                      BadSettings{"interval_negative", R"({"adTimer": {"interval": -5}})"},
                      BadSettings{"interval_not_a_number", R"({"adTimer": {"interval": "soon"}})"},
                      BadSettings{"banner_flag_not_a_bool", R"({"showBannerAd": "yes"})"},
                      BadSettings{"interval_past_a_float", R"({"adTimer": {"interval": 1e39}})"},
                      BadSettings{"log_level_past_an_int", R"({"adjustLogLevel": 1e300})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole number past an int would wrap into the field's range and pass its check as another number.
TEST_F(SettingsFile, NumbersPastTheFieldKeepTheDefault) {
    // 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int; 4294967301 would wrap to 5.
    Write(R"({"adjustLogLevel": 4294967297, "house": {"failFirstLoads": 4294967301, "loadSeconds": -1e300}})");
    testing_support::LogCapture log(spdlog::level::err);
    const auto s = VandrelPublishingSettings::Load();
    const VandrelPublishingSettings defaults;
    EXPECT_EQ(s.adjustLogLevel, defaults.adjustLogLevel);
    EXPECT_EQ(s.house.failFirstLoads, defaults.house.failFirstLoads);
    EXPECT_EQ(s.house.loadSeconds, defaults.house.loadSeconds);
    // One error per field: a rejected number does not stop the fields after it from being checked.
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace publishing_tests
