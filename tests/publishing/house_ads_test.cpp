// The house stand-in, played through the screen: the panels, their buttons and what reaches analytics.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "publishing/house_ad_provider.h"
#include "engine/resources/strings.h"
#include "publishing_fixture.h"
#include "support/label_fit.h"

namespace publishing_tests {
namespace {

// Plays the house provider as a player would, by advancing frames and tapping buttons, and checks
// the panels, the time scale and the analytics lines together. Loads take 0.5 s and the timer
// interval is 3 s, and the waits in the tests are measured against these two. Tests that must not
// be interrupted by an interstitial turn autoPlay off before Load, because the settings shape the
// layer as it is built.
class HouseAds : public PublishingFixture {
protected:
    HouseAds() {
        // Replaces the whole settings object, so the adjustments have to follow it.
        settings = ShippedLikeSettings("house");
        settings.adTimer.interval = 3.0f;
        settings.house.loadSeconds = 0.5f;
    }
    engine::GameObject* Find(const char* name) { return scene.Find(name); }
    engine::GameObject& CloseOf(const char* panel) {
        engine::GameObject* p = Find(panel);
        std::vector<engine::Button*> buttons;
        // The true includes inactive objects: the close button is hidden at first, and a test
        // needs to hold it before it appears.
        p->GetComponentsInChildren(buttons, true);
        for (engine::Button* b : buttons) {
            if (b->gameObject().Name() == "Close") return b->gameObject();
        }
        ADD_FAILURE() << "no close button on " << panel;
        return *p;
    }
    // A panel that was never created and one that is switched off both count as not shown.
    bool Shown(const char* name) {
        engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
};

TEST_F(HouseAds, TheTimerShowsAFullScreenInterstitialThatPausesAndBlocksUntilClosed) {
    Load();
    // At 1.5 times speed the 3 s interval passes in 2 s of frames, so the ad is up after 2.1 s
    // only if the timer follows scaled time. A value other than 1 also proves that closing
    // restores the earlier speed and not a fixed one.
    scene.SetTimeScale(1.5f);
    AdvanceSeconds(3.0 / 1.5 + 0.1);
    ASSERT_TRUE(Shown("House Interstitial"));
    EXPECT_EQ(scene.GetTime().timeScale, 0.0f);
    AdvanceFrames(1);
    ASSERT_EQ(LinesOf("ad").size(), 2u);  // the banner's impression, then the interstitial's
    // The stamp is copied from the line itself, so everything but the time is compared.
    EXPECT_EQ(LinesOf("ad")[1], nlohmann::json::parse(R"({"t":)" + LinesOf("ad")[1]["t"].dump() +
                                                     R"(,"category":"ad","action":"show","adType":"interstitial",
                                                        "network":"max","placement":"house-interstitial"})"));

    // The game sees no press while the ad is up, wherever it lands.
    input->BeginFrame();
    input->PointerDown({270.0f, 300.0f});
    scene.Frame(FRAME);
    EXPECT_FALSE(input->GetMouseButton(0));
    // Lets go of the press again, so the later tap on the close button starts as a new one.
    input->BeginFrame();
    input->PointerUp();
    scene.Frame(FRAME);

    engine::GameObject& close = CloseOf("House Interstitial");
    EXPECT_FALSE(close.ActiveInHierarchy());  // not before 2 s
    // The time scale is 0 here, so the button can appear only if its delay runs on unscaled time.
    AdvanceSeconds(2.0);
    ASSERT_TRUE(close.ActiveInHierarchy());
    Tap(close);
    EXPECT_FALSE(Shown("House Interstitial"));
    EXPECT_EQ(scene.GetTime().timeScale, 1.5f);
    // The closing is reported on a later frame, and the load it starts takes 0.5 s, so two frames
    // on it is still running.
    AdvanceFrames(2);
    EXPECT_EQ(Interstitial().State(), vp::AdState::Loading);  // loads the next one
}

TEST_F(HouseAds, APressOnTheAdReportsAClickAndOpensNothing) {
    Load();
    AdvanceSeconds(3.1);
    ASSERT_TRUE(Shown("House Interstitial"));
    Tap(*Find("Learn More"));
    AdvanceFrames(1);
    const auto ads = LinesOf("ad");
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.back()["action"], "clicked");
    EXPECT_EQ(ads.back()["adType"], "interstitial");
    EXPECT_TRUE(Shown("House Interstitial"));
}

TEST_F(HouseAds, ARewardedAdGrantsItsRewardOnlyWhenItRanToTheEnd) {
    settings.adTimer.autoPlay = false;
    int rewards = 0;
    int hides = 0;
    const ScopedSubscription onReward(vp::VandrelPublishing::OnReceiveRewardEvent, [&] { ++rewards; });
    const ScopedSubscription onHide(vp::VandrelPublishing::OnAfterHideRewardedAdEvent, [&] { ++hides; });
    Load();
    AdvanceSeconds(1.0);
    ASSERT_TRUE(vp::VandrelPublishing::IsRewardedAdReady());

    vp::VandrelPublishing::ShowRewardedAd();
    AdvanceSeconds(2.0);
    // Closed after about 2 s of a 5 s ad: the hide event is raised but no reward.
    Tap(CloseOf("House Rewarded"));  // skipped
    AdvanceFrames(2);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(rewards, 0);

    // Gives the next rewarded ad time to load, 0.5 s, after the first was used up.
    AdvanceSeconds(1.0);
    ASSERT_TRUE(vp::VandrelPublishing::IsRewardedAdReady());
    vp::VandrelPublishing::ShowRewardedAd();
    AdvanceSeconds(5.1);
    Tap(CloseOf("House Rewarded"));
    AdvanceFrames(2);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(LinesOf("ad").back()["adType"], "rewardedVideo");
}

TEST_F(HouseAds, TheBannerHasNoHeightUntilItHasLoaded) {
    Load();
    // 0.3 s is short of the 0.5 s load, and the 0.7 s reached below is past it.
    AdvanceSeconds(0.3);
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
    EXPECT_FALSE(Shown("House Banner"));
    AdvanceSeconds(0.4);
    EXPECT_TRUE(Shown("House Banner"));
    EXPECT_GT(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
    vp::VandrelPublishing::HideBannerAd();
    EXPECT_FALSE(Shown("House Banner"));
    EXPECT_EQ(vp::VandrelPublishing::GetBannerAdHeight(), 0.0f);
}

TEST_F(HouseAds, ABannerWishedAwayBeforeItLoadsStaysHidden) {
    Load();
    // The wish is kept while the load is still running, so the banner finishing at 0.5 s must not
    // bring itself up.
    vp::VandrelPublishing::HideBannerAd();
    AdvanceSeconds(1.0);
    EXPECT_FALSE(Shown("House Banner"));
    vp::VandrelPublishing::ShowBannerAd();
    EXPECT_TRUE(Shown("House Banner"));
}

TEST_F(HouseAds, TheFirstLoadsCanBeMadeToFail) {
    settings.house.failFirstLoads = 3;  // the interstitial's, the banner's and the rewarded ad's first
    settings.adTimer.autoPlay = false;
    Load();
    AdvanceSeconds(0.6);
    EXPECT_EQ(Interstitial().RetryAttempt(), 1);
    // The first load fails at about 0.5 s, the retry starts 2 s later and needs another 0.5 s, so
    // it is done near 3.0 s of the 3.2 s played. Success sets the attempt count back to 0.
    AdvanceSeconds(2.0 + 0.6);
    EXPECT_EQ(Interstitial().State(), vp::AdState::Loaded);
    EXPECT_EQ(Interstitial().RetryAttempt(), 0);
}

TEST_F(HouseAds, EveryTextFitsItsPlaceInEveryLanguageAndTheCountdownFollowsTheLanguage) {
    // The language is global. A destructor restores it even when an ASSERT leaves the test early.
    struct EnglishAfterwards {
        ~EnglishAfterwards() { engine::Strings::SetLanguage(engine::Strings::ENGLISH); }
    } englishAfterwards;
    settings.adTimer.autoPlay = false;
    Load();
    AdvanceSeconds(1.0);
    ASSERT_TRUE(vp::VandrelPublishing::IsRewardedAdReady());
    vp::VandrelPublishing::ShowRewardedAd();
    AdvanceFrames(2);
    engine::GameObject* countdown = Find("Countdown");
    ASSERT_NE(countdown, nullptr);
    const engine::Text& text = *countdown->GetComponent<engine::Text>();
    EXPECT_EQ(text.text, "Reward in 5 s");
    for (const std::string_view language : engine::Strings::Languages()) {
        engine::Strings::SetLanguage(language);
        const testing_support::LabelFit fit = testing_support::MeasureKeyedLabels(scene);
        EXPECT_GE(fit.measured, 8u) << "badges, titles, body, buttons, countdown, banner";
        for (const std::string& fault : fit.faults) ADD_FAILURE() << fault;
    }
    // The countdown is rewritten on a frame, not by the language switch. The loop ends on the last
    // language listed, so the text expected here depends on Japanese being last. About 4.95 s
    // remain, shown rounded up as 5.
    AdvanceFrames(1);
    EXPECT_EQ(text.text, "あと5秒でごほうび");
    AdvanceSeconds(5.0);
    EXPECT_EQ(text.text, "ごほうびゲット！");
    engine::Strings::SetLanguage(engine::Strings::ENGLISH);
    AdvanceFrames(1);
    EXPECT_EQ(text.text, "Reward earned!");
}

}  // namespace
}  // namespace publishing_tests
