#include "core/helper.h"

#include <gtest/gtest.h>

#include "engine/platform/number_format.h"
#include "engine/tween/tween_manager.h"
#include "support/scene_fixture.h"

namespace {

struct SiCase {
    int64_t value;
    const char* expected;
};

class SiSuffix : public ::testing::TestWithParam<SiCase> {
protected:
    void SetUp() override { engine::NumberFormat::Set(",", "."); }
};

TEST_P(SiSuffix, RoundsAfterTheRowIsChosen) {
    EXPECT_EQ(Helper::ToSiSuffixedString(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiSuffix,
                         ::testing::Values(SiCase{0, "0"}, SiCase{999, "999"}, SiCase{1000, "1.0K"}, SiCase{1500, "1.5K"},
                                           SiCase{1050, "1.1K"}, SiCase{999999, "1000.0K"}, SiCase{-2500, "-2.5K"},
                                           SiCase{2'000'000'000, "2.0G"}, SiCase{1'234'567, "1.2M"},
                                           SiCase{999'999'999'999'999, "1000.0T"},
                                           SiCase{1'000'000'000'000'000, "undefined"}));

TEST(SiSuffixDecimal, KeepsFractionsBelowAThousandAndUsesTheLocaleDecimalPoint) {
    engine::NumberFormat::Set(".", ",");
    EXPECT_EQ(Helper::ToSiSuffixedString(12.5), "12,5");
    EXPECT_EQ(Helper::ToSiSuffixedString(int64_t{1500}), "1,5K");
    engine::NumberFormat::Set(",", ".");
    EXPECT_EQ(Helper::ToSiSuffixedString(-0.25), "-0.25");
    EXPECT_EQ(Helper::ToSiSuffixedString(1e15), "undefined");
    // Rounded once, after the row is chosen.
    EXPECT_EQ(Helper::ToSiSuffixedString(1049.96), "1.0K");
    EXPECT_EQ(Helper::ToSiSuffixedString(999999.6), "1000.0K");
    EXPECT_EQ(Helper::ToSiSuffixedString(1250.0), "1.3K");
}

TEST(GroupedNumbers, UseTheGroupSeparator) {
    engine::NumberFormat::Set(",", ".");
    EXPECT_EQ(engine::NumberFormat::Grouped(1500), "1,500");
    EXPECT_EQ(engine::NumberFormat::Grouped(-1234567), "-1,234,567");
    EXPECT_EQ(engine::NumberFormat::Grouped(999), "999");
    engine::NumberFormat::Set(".", ",");
    EXPECT_EQ(engine::NumberFormat::Grouped(1500), "1.500");
    engine::NumberFormat::Set(",", ".");
}

struct Marker : engine::Component {};

class HelperScene : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.Load();
    }
};

TEST_F(HelperScene, FindLowestAncestorSkipsTheObjectItselfAndFindsTheNearest) {
    auto& top = scene.CreateGameObject("top");
    auto& topMarker = top.AddComponent<Marker>();
    auto& middle = scene.CreateGameObject("middle", &top.transform());
    auto& middleMarker = middle.AddComponent<Marker>();
    auto& leaf = scene.CreateGameObject("leaf", &middle.transform());
    leaf.AddComponent<Marker>();
    EXPECT_EQ(Helper::FindLowestAncestor<Marker>(leaf.transform()), &middleMarker);
    EXPECT_EQ(Helper::FindLowestAncestor<Marker>(middle.transform()), &topMarker);
    EXPECT_EQ(Helper::FindLowestAncestor<Marker>(top.transform()), nullptr) << "its own component does not count";
}

TEST_F(HelperScene, DelayedCallRunsOnceAndNeverWhileTimeIsStopped) {
    auto& owner = scene.CreateGameObject("owner").AddComponent<Marker>();
    int calls = 0;
    Helper::DelayCoroutine(owner, 0.8f, [&] { ++calls; });
    AdvanceSeconds(0.75);
    EXPECT_EQ(calls, 0);
    AdvanceSeconds(1.0);
    EXPECT_EQ(calls, 1);

    scene.SetTimeScale(0.0f);
    Helper::DelayCoroutine(owner, 0.8f, [&] { ++calls; });
    AdvanceSeconds(5.0);
    EXPECT_EQ(calls, 1);
    scene.SetTimeScale(1.0f);
}

TEST_F(HelperScene, ReloadLeavesNoTweenFromBefore) {
    auto& mover = scene.CreateGameObject("mover");
    mover.AddComponent<Marker>();
    auto& tweens = *scene.GetSystem<engine::TweenManager>();
    auto& keeper = scene.CreateGameObject("keeper");
    scene.DontDestroyOnLoad(keeper);
    bool completed = false;
    const engine::TweenHandle kept = tweens.Move(keeper.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    AdvanceFrames(2);
    ASSERT_TRUE(kept.IsActive());
    Helper::Reload(scene);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "killed at once, even on objects that survive";
    AdvanceSeconds(2.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.LoadCount(), 2);
}

}  // namespace
