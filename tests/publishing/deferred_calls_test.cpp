// Every provider notification arrives on a later frame than the call that caused it.
#include <gtest/gtest.h>

#include "publishing/deferred_calls.h"
#include "publishing/house_ad_provider.h"
#include "publishing/none_ad_provider.h"

namespace publishing_tests {
namespace {

namespace vp = Vandrel::VandrelPublishing;

// Feeds frame numbers and time steps by hand to the queue that delays notifications, then to two
// providers that answer late. A posted call needs both a later frame than its own and its delay
// used up, and a call posted from a running one waits for another frame.
TEST(DeferredCalls, NothingRunsInTheFramePostedNorBeforeItsDelay) {
    vp::DeferredCalls calls;
    std::vector<std::string> ran;
    calls.Tick(1, 0.016f);
    calls.Post(0.0f, [&] {
        ran.push_back("first");
        calls.Post(0.0f, [&] { ran.push_back("posted while running"); });
    });
    calls.Post(0.05f, [&] { ran.push_back("after 0.05 s"); });
    // Repeating a frame must not add its time either: the delayed call has 0.048 s after frame 4
    // and 0.064 s after frame 5, and a counted repeat would make it run one frame early.
    calls.Tick(1, 0.016f);  // the same frame again: nothing
    EXPECT_TRUE(ran.empty());
    calls.Tick(2, 0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    calls.Tick(3, 0.016f);
    calls.Tick(4, 0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted while running"}));
    calls.Tick(5, 0.016f);
    EXPECT_EQ(ran.back(), "after 0.05 s");
    EXPECT_EQ(calls.Pending(), 0u);
}

// Through the providers themselves: the answer to a call is never inside it.
TEST(DeferredCalls, TheProvidersAnswerOnTheNextTick) {
    vp::NoneAdProvider none;
    vp::HouseAdProvider house({.loadSeconds = 0.0f, .failFirstLoads = 0});
    // The casts give the braced list one element type; two different pointer types would not
    // compile.
    for (vp::AdProvider* provider : {static_cast<vp::AdProvider*>(&none), static_cast<vp::AdProvider*>(&house)}) {
        int answers = 0;
        provider->sdkInitialized.Subscribe([&](const vp::SdkConfiguration&) { ++answers; });
        provider->interstitial.loaded.Subscribe([&](const std::string&) { ++answers; });
        provider->interstitial.loadFailed.Subscribe([&](const std::string&) { ++answers; });
        // Sets the current frame first, so that the answers belong to frame 2.
        provider->Tick(1, 0.016f);
        provider->InitializeSdk("", false);
        provider->LoadInterstitial("house-interstitial");
        EXPECT_EQ(answers, 0) << provider->Name();
        provider->Tick(2, 0.016f);
        // One answer for the start and one for the load, whether it succeeded or failed.
        EXPECT_EQ(answers, 2) << provider->Name();
    }
    EXPECT_TRUE(house.IsInterstitialReady("house-interstitial"));
    EXPECT_FALSE(none.IsInterstitialReady("house-interstitial"));
}

}  // namespace
}  // namespace publishing_tests
