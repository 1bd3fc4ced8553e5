// The ad timer's cycle, through the facade and a scripted service.
#include <gtest/gtest.h>

#include "engine/platform/build_flags.h"
#include "publishing_fixture.h"
#include "support/log_capture.h"

namespace publishing_tests {
namespace {

// Steps the timer in frames of 1/60 s and counts the facade's before-show event, so a test can
// tell at which moment an attempt became a show. The 3 s interval is set before the layer is
// built, and a test that wants other settings also changes them before LoadScripted. Once the
// layer runs, the tests steer the timer through its own methods.
class AdTimerCycle : public PublishingFixture {
protected:
    AdTimerCycle() { settings.adTimer.interval = 3.0f; }
    int shows = 0;
    ScopedSubscription _onShow{vp::VandrelPublishing::OnBeforeShowInterstitialEvent, [this] { ++shows; }};
};

TEST_F(AdTimerCycle, ShowsAReadyInterstitialEveryInterval) {
    ScriptedAdProvider& provider = LoadScripted();
    provider.interstitialResults = {true, true, true};
    AdvanceSeconds(2.9);
    EXPECT_EQ(shows, 0);
    AdvanceSeconds(0.2);
    EXPECT_EQ(shows, 1);
    // The show came at about 3.0 s of the 3.1 s played, so the count began again and holds roughly
    // 0.1 s.
    EXPECT_LT(Timer().Time(), 0.2f);
    provider.CloseInterstitial("house-interstitial");  // reloads, ready again
    AdvanceSeconds(3.0);
    EXPECT_EQ(shows, 2);
}

TEST_F(AdTimerCycle, WithNoAdReadyTheNextAttemptIsAFullIntervalLater) {
    settings.adTimer.interval = 5.0f;
    // Loads at 0 s and 2 s fail; the one at 6 s succeeds, after the attempt at 5 s found none.
    LoadScripted([](ScriptedAdProvider& provider) { provider.interstitialResults = {false, false, true}; });
    AdvanceSeconds(5.1);
    EXPECT_EQ(shows, 0);
    EXPECT_LT(Timer().Time(), 0.2f);
    AdvanceSeconds(1.0);
    ASSERT_TRUE(vp::VandrelPublishing::IsInterstitialAdReady());
    // The failed attempt at 5 s restarted the count, so the ad that became ready at 6 s waits for
    // 10 s: nothing at 9.9 s, a show by 10.1 s.
    AdvanceSeconds(3.8);
    EXPECT_EQ(shows, 0);
    AdvanceSeconds(0.2);
    EXPECT_EQ(shows, 1);
}

TEST_F(AdTimerCycle, WithoutAutoPlayIsReadyStaysTrueUntilReset) {
    settings.adTimer.autoPlay = false;
    LoadScripted();
    AdvanceSeconds(3.1);
    EXPECT_TRUE(Timer().IsReady());
    AdvanceSeconds(5.0);
    EXPECT_TRUE(Timer().IsReady());
    EXPECT_EQ(shows, 0);
    Timer().ResetTimer();
    EXPECT_FALSE(Timer().IsReady());
}

TEST_F(AdTimerCycle, APausedTimerKeepsItsCount) {
    LoadScripted();
    AdvanceSeconds(1.0);
    Timer().PauseTimer();
    const float kept = Timer().Time();
    AdvanceSeconds(5.0);
    EXPECT_FLOAT_EQ(Timer().Time(), kept);
    Timer().ResumeTimer();
    AdvanceSeconds(1.0);
    // Two frames of slack, about 0.033 s, cover the frames on which pausing and resuming take
    // effect.
    EXPECT_NEAR(Timer().Time(), kept + 1.0f, 2 * FRAME);
}

TEST_F(AdTimerCycle, DevelopmentBuildsCanSwitchItOff) {
    if (!engine::IS_DEVELOPMENT_BUILD) GTEST_SKIP() << "a development-build setting";
    settings.adTimer.enabledInDevelopmentBuild = false;
    LoadScripted();
    AdvanceSeconds(1.0);
    EXPECT_EQ(Timer().Time(), 0.0f);
}

// 0 would mean a show attempt on every frame.
TEST_F(AdTimerCycle, AnIntervalOfZeroOrLessIsRefused) {
    LoadScripted();
    testing_support::LogCapture log(spdlog::level::err);
    // NaN is tried as well because every ordered comparison with it is false, so a plain "not
    // above zero" test written as <= 0 would let it in.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        Timer().SetInterval(bad);
        EXPECT_EQ(Timer().interval, 3.0f) << bad;
    }
    EXPECT_EQ(log.Lines().size(), 3u);
    Timer().SetInterval(10.0f);
    EXPECT_EQ(Timer().interval, 10.0f);
}

}  // namespace
}  // namespace publishing_tests
