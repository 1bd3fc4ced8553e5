// Start-up: once, in order, across reloads, and without keys or identifiers in the log.
#include <gtest/gtest.h>

#include "publishing_fixture.h"
#include "support/log_capture.h"

namespace publishing_tests {
namespace {

class StartUp : public PublishingFixture {};

// The checks after each single frame pin the timing: start-up completes on the first frame after
// the load, not inside the call and not several frames later.
TEST_F(StartUp, TheDefaultProviderStartsOnALaterFrameAndLoadsEveryFormat) {
    Load();
    EXPECT_FALSE(Facade().StartupCompleted());  // nothing answers inside the call
    AdvanceFrames(1);
    EXPECT_TRUE(Facade().StartupCompleted());
    EXPECT_EQ(LinesOf("session").size(), 1u);
    // Start-up only issues the load. Its outcome arrives a frame later, and with the default
    // provider it leaves the format waiting to retry.
    EXPECT_EQ(Interstitial().State(), vp::AdState::Loading);
    AdvanceFrames(1);
    EXPECT_EQ(Interstitial().State(), vp::AdState::WaitingToRetry);
}

// The consent handler is never unsubscribed: a second dismissal must not start everything again.
TEST_F(StartUp, RunsOnceWhenTheConsentDialogIsDismissedTwice) {
    ScriptedAdProvider& provider = LoadScripted();
    provider.consentApplies = true;
    AdvanceFrames(3);
    ASSERT_EQ(provider.consentDialogsShown, 1);
    ASSERT_TRUE(Facade().StartupCompleted());
    // This is a copy, not a reference, so the comparison after the second dismissal covers each
    // recorded load and not just how many there were.
    const auto loadsBefore = provider.loads;
    provider.DismissConsentAgain();
    AdvanceFrames(3);
    EXPECT_EQ(provider.loads, loadsBefore);
    EXPECT_EQ(LinesOf("session").size(), 1u);
    EXPECT_EQ(provider.interstitial.revenuePaid.Count(), 1u);  // one analytics forwarder, not two
}

TEST_F(StartUp, AReloadKeepsTheLayerAndItsSecondFacadeStartsNothing) {
    ScriptedAdProvider& provider = LoadScripted();
    AdvanceFrames(3);
    // The address is kept so that the check after the reload can tell the same facade from a new
    // one that merely looks alike.
    vp::VandrelPublishing* first = &Facade();
    vp::VandrelPublishing::TrackGACustomEvent("before reload", std::nullopt);
    const size_t loads = provider.loads.size();

    // The reload is only requested here, and the frames that follow give it time to happen before
    // anything is compared.
    scene.RequestReload();
    AdvanceFrames(3);
    EXPECT_EQ(vp::VandrelPublishing::Instance(), first);
    EXPECT_EQ(provider.loads.size(), loads);
    size_t facades = 0;
    // Only root objects are looked at, and each adds 0 or 1. A second facade brought in by the
    // reloaded scene would make the sum 2.
    for (engine::GameObject* root : scene.Roots()) facades += root->GetComponent<vp::VandrelPublishing>() ? 1 : 0;
    EXPECT_EQ(facades, 1u);
    vp::VandrelPublishing::TrackGACustomEvent("after reload", std::nullopt);
    EXPECT_EQ(LinesOf("session").size(), 1u);
    // One event came before the reload and one after it, so two lines show that the surviving
    // layer still forwards events.
    EXPECT_EQ(LinesOf("design").size(), 2u);
}

TEST_F(StartUp, WithNoAdUnitIdsEveryFormatIsSkippedInOrder) {
    settings.maxAndroidInterstitialAdUnitId.clear();
    settings.maxAndroidBannerAdUnitId.clear();
    settings.maxAndroidRewardedAdUnitId.clear();
    // The capture has to exist before the load, or the lines written during start-up would be
    // missed.
    testing_support::LogCapture log(spdlog::level::info);
    ScriptedAdProvider& provider = LoadScripted();
    AdvanceFrames(3);
    // Formats are gathered in log order, so the comparison below fails on a wrong order, a missing
    // format or one reported twice.
    std::vector<std::string> skipped;
    for (const auto& line : log.Lines()) {
        for (const char* format : {"Interstitial", "Banner", "Rewarded"}) {
            if (line.find(std::string(format) + "AdUnitId is not set") != std::string::npos) skipped.push_back(format);
        }
    }
    EXPECT_EQ(skipped, (std::vector<std::string>{"Interstitial", "Banner", "Rewarded"}));
    EXPECT_TRUE(provider.loads.empty());
    // These calls have no expectation of their own: the test asks that they return normally when
    // no format was set up.
    vp::VandrelPublishing::ShowInterstitialAd();
    vp::VandrelPublishing::ShowRewardedAd();
    vp::VandrelPublishing::ShowBannerAd();
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
}

// Keys, tokens and the advertising identifier never reach the log: only whether each is set.
TEST_F(StartUp, NoKeyOrIdentifierInTheLog) {
    settings.maxSDKKey = "SDK-KEY-0123456789";
    settings.adjustAppToken = "APP-TOKEN-abcdef";
    settings.gameAnalyticsGameKey = "GA-GAME-KEY-42";
    settings.gameAnalyticsSecretKey = "GA-SECRET-KEY-43";
    // Trace is the lowest level, so the search below also covers the most detailed lines.
    testing_support::LogCapture log(spdlog::level::trace);
    auto provider = std::make_unique<ScriptedAdProvider>();
    provider->advertisingIdSupported = true;
    provider->advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    // The reference is taken before the move, because the pointer is null afterwards. The object
    // itself stays where it is, so the reference remains good.
    ScriptedAdProvider& scripted = *provider;
    Load(std::move(provider));
    AdvanceFrames(5);
    ASSERT_TRUE(Facade().AttributionStarted());
    // The identifier did reach the provider, so its absence from the log is not just a sign that
    // it was never read.
    EXPECT_EQ(scripted.testDevice, "38400000-8cf0-11bd-b23e-10b96e40000d");
    const auto lines = log.Lines();
    // Without this check an empty log would pass the search below without proving anything.
    ASSERT_FALSE(lines.empty());
    bool saidSet = false;
    for (const auto& line : lines) {
        for (const char* secret : {"SDK-KEY-0123456789", "APP-TOKEN-abcdef", "GA-GAME-KEY-42", "GA-SECRET-KEY-43",
                                   "38400000-8cf0-11bd-b23e-10b96e40000d"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        saidSet = saidSet || line.find("advertisingId: set") != std::string::npos;
    }
    EXPECT_TRUE(saidSet);
    for (const auto& line : AnalyticsLines()) EXPECT_EQ(line.dump().find("APP-TOKEN"), std::string::npos);
    ASSERT_EQ(LinesOf("attribution").size(), 1u);
    EXPECT_EQ(LinesOf("attribution")[0]["environment"], "sandbox");
}

TEST_F(StartUp, WithoutAnAdvertisingIdTheAdsStartAtOnce) {
    testing_support::LogCapture log(spdlog::level::info);
    ScriptedAdProvider& provider = LoadScripted();
    // One frame is enough for the interstitial to load, since there is no identifier to wait for.
    AdvanceFrames(1);
    EXPECT_EQ(provider.LoadsOf("interstitial"), 1);
    bool unsupported = false;
    for (const auto& line : log.Lines()) unsupported = unsupported || line.find("isSupportedAdvertisingId: False") != std::string::npos;
    EXPECT_TRUE(unsupported);
}

}  // namespace
}  // namespace publishing_tests
