// The formats keep one ad loaded: loads, retries after 2^min(6, n) s, and the reset on success.
#include <gtest/gtest.h>

#include "publishing_fixture.h"

namespace publishing_tests {
namespace {

TEST(RetryDelay, DoublesUpToSixtyFourSeconds) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 1; n <= 8; ++n) EXPECT_FLOAT_EQ(vp::RetryDelaySeconds(n), expected[n - 1]) << "failure " << n;
}

class AdFormats : public PublishingFixture {};

// The default provider fails every load, so the retries run for real: the gaps between loads
// are the back-off (plus the frame each failure takes to arrive).
TEST_F(AdFormats, TheDefaultProviderRetriesWithTheBackOff) {
    Load();
    std::vector<double> loadTimes;
    vp::AdState last = vp::AdState::NotInitialized;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        AdvanceFrames(1);
        const vp::AdState state = Interstitial().State();
        if (state == vp::AdState::Loading && last != vp::AdState::Loading) loadTimes.push_back(scene.GetTime().time);
        last = state;
    }
    const double expected[] = {2, 4, 8, 16, 32, 64};
    ASSERT_GE(loadTimes.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expected[i], 2.5 * FRAME) << "gap after failure " << i + 1;
    }
    EXPECT_EQ(Interstitial().RetryAttempt(), 7);
    const auto state = Facade().DumpState();
    EXPECT_EQ(state["provider"], "none");
    EXPECT_EQ(state["interstitial"]["retryAttempt"], 7);
    EXPECT_EQ(state["banner"]["state"], "failed");
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
}

TEST_F(AdFormats, ASuccessfulLoadStartsTheBackOffAgain) {
    ScriptedAdProvider& provider = LoadScripted();
    provider.interstitialResults = {false, false, false, true, false};
    AdvanceSeconds(2 + 4 + 8 + 0.2);
    ASSERT_EQ(provider.LoadsOf("interstitial"), 4);
    EXPECT_EQ(Interstitial().State(), vp::AdState::Loaded);
    EXPECT_EQ(Interstitial().RetryAttempt(), 0);

    // Shown and closed: the format loads again at once; that load fails and waits 2 s, not 16.
    vp::VandrelPublishing::ShowInterstitialAd();
    AdvanceFrames(2);
    EXPECT_EQ(Interstitial().State(), vp::AdState::Showing);
    provider.CloseInterstitial("house-interstitial");
    AdvanceFrames(3);
    EXPECT_EQ(provider.LoadsOf("interstitial"), 5);
    EXPECT_EQ(Interstitial().RetryAttempt(), 1);
    AdvanceSeconds(1.9);
    EXPECT_EQ(provider.LoadsOf("interstitial"), 5);
    AdvanceSeconds(0.2);
    EXPECT_EQ(provider.LoadsOf("interstitial"), 6);
}

TEST_F(AdFormats, TheFormatsCountTheirFailuresApart) {
    ScriptedAdProvider& provider = LoadScripted();
    provider.interstitialResults = {true};
    AdvanceSeconds(2 + 4 + 0.2);
    EXPECT_EQ(Interstitial().RetryAttempt(), 0);
    EXPECT_EQ(Facade().gameObject().GetComponent<vp::RewardedAdBehaviour>()->RetryAttempt(), 3);
}

// The service knows an adaptive banner's height before any banner is there; nothing is on screen
// until one has loaded, so the height stays 0 until then.
TEST_F(AdFormats, TheBannerHeightIsZeroUntilABannerHasLoaded) {
    LoadScripted([](ScriptedAdProvider& provider) {
        provider.bannerLoads = true;
        provider.bannerLoadSeconds = 1.0f;
    });
    AdvanceSeconds(0.5);
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
    AdvanceSeconds(1.0);
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), ScriptedAdProvider::BANNER_HEIGHT);
    vp::VandrelPublishing::HideBannerAd();
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
}

TEST_F(AdFormats, ABannerThatNeverLoadsHasNoHeight) {
    LoadScripted();
    AdvanceSeconds(1.0);
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
}

}  // namespace
}  // namespace publishing_tests
