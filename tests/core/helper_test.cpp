/*
 * Checks how numbers become short text with a thousands suffix or group separators, and how the
 * scene helpers find ancestors, delay a call and reload. The number cases are table rows, each
 * formatted in the test body and compared with an exact string. The separators they depend on are
 * shared static state, so the fixtures set them before each case, and the tests that switch them
 * put comma and point back. The scene tests run on a loaded scene with a tween manager and move
 * time forward by hand.
 */
#include "core/helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/platform/number_format.h"
#include "engine/tween/tween_manager.h"
#include "support/scene_fixture.h"

namespace {

struct SiCase {
    int64_t value;
    const char* expected;
};

// The rows sit on the edges: 999 is plain, 1000 is the first with a suffix, and 10 to the 15th is
// past the last one.
class SiSuffix : public ::testing::TestWithParam<SiCase> {
protected:
    void SetUp() override { engine::NumberFormat::Set(",", "."); }
};

TEST_P(SiSuffix, RoundsAfterTheRowIsChosen) {
    // 999999 is below a million, so it takes the K row; 999.999 then rounds to 1000.0 and stays
    // "1000.0K" instead of moving up to "1.0M".
    EXPECT_EQ(Helper::ToSiSuffixedString(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiSuffix,
                         ::testing::Values(SiCase{0, "0"}, SiCase{999, "999"}, SiCase{1000, "1.0K"}, SiCase{1500, "1.5K"},
                                           SiCase{1050, "1.1K"}, SiCase{999999, "1000.0K"}, SiCase{-2500, "-2.5K"},
                                           SiCase{2'000'000'000, "2.0G"}, SiCase{1'234'567, "1.2M"},
                                           SiCase{999'999'999'999'999, "1000.0T"},
                                           SiCase{1'000'000'000'000'000, "undefined"}));

// Decimal values, as the double or the float they are.
struct SiDecimalCase {
    const char* name;
    // Hides the value's type, so float, double and integer rows share one table while each still
    // reaches the formatter as its own type.
    std::function<std::string()> format;
    const char* expected;
};

// GoogleTest calls this to show the parameter; without it a failure would print the raw bytes of
// the struct.
void PrintTo(const SiDecimalCase& c, std::ostream* os) { *os << c.name; }

class SiSuffixDecimal : public ::testing::TestWithParam<SiDecimalCase> {
protected:
    void SetUp() override { engine::NumberFormat::Set(",", "."); }
};

TEST_P(SiSuffixDecimal, WritesPlainDecimalBelowAThousandAndRoundsOnceAbove) {
    // The value is formatted here, not when the table is built, so the separators from SetUp are
    // already in force.
    EXPECT_EQ(GetParam().format(), GetParam().expected);
}

// T comes from the literal: Si(0.1f) keeps a float and Si(0.1) a double. Widening to double first
// would give one third as a float extra digits. The lambda copies the value because it runs long
// after this call has returned.
template <class T>
std::function<std::string()> Si(T value) {
    return [value] { return Helper::ToSiSuffixedString(value); };
}

// 1049.96 shows why rounding happens once: 1.04996 gives "1.0K", while rounding to 1050.0 first
// would give "1.1K". The largest uint64_t must not pass through int64_t, where it would turn into
// -1. The test names come from the name field, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Values, SiSuffixDecimal,
    ::testing::Values(
        // Plain decimal text below 1000: no exponent, no rounding, no digits the value does not have.
        SiDecimalCase{"SmallDoubleHasNoExponent", Si(0.00001), "0.00001"},
        SiDecimalCase{"TinyFloatHasNoExponent", Si(1e-7f), "0.0000001"},
        SiDecimalCase{"FloatIsWrittenAsAFloat", Si(0.1f), "0.1"},
        SiDecimalCase{"DoubleIsWrittenAsADouble", Si(0.1), "0.1"},
        SiDecimalCase{"FloatOneThirdHasAFloatsDigits", Si(1.0f / 3.0f), "0.33333334"},
        SiDecimalCase{"DoubleOneThirdHasADoublesDigits", Si(1.0 / 3.0), "0.3333333333333333"},
        SiDecimalCase{"LargestFloatBelowAThousand", Si(999.99994f), "999.99994"},
        SiDecimalCase{"Fraction", Si(12.25), "12.25"},
        SiDecimalCase{"WholeDouble", Si(999.0), "999"},
        SiDecimalCase{"Zero", Si(0.0), "0"},
        SiDecimalCase{"NegativeZeroIsZero", Si(-0.0), "0"},
        SiDecimalCase{"NegativeFraction", Si(-0.25), "-0.25"},
        SiDecimalCase{"NegativeSmallFloat", Si(-0.00002f), "-0.00002"},
        // Rounded once, after the row is chosen, as the decimal the value stands for.
        SiDecimalCase{"RoundsDownBelowTheHalf", Si(1049.96), "1.0K"},
        SiDecimalCase{"RoundsHalfAwayFromZero", Si(1250.0), "1.3K"},
        SiDecimalCase{"StaysInItsRow", Si(999999.6), "1000.0K"},
        SiDecimalCase{"FloatRoundsAsItsShortestDecimal", Si(1049.95f), "1.0K"},
        SiDecimalCase{"FloatHalf", Si(1050.0f), "1.1K"},
        SiDecimalCase{"FloatMillions", Si(2.5e6f), "2.5M"},
        SiDecimalCase{"NegativeFloatThousands", Si(-2500.0f), "-2.5K"},
        SiDecimalCase{"PastTheLastRow", Si(1e15), "undefined"},
        SiDecimalCase{"Infinity", Si(std::numeric_limits<double>::infinity()), "undefined"},
        SiDecimalCase{"NegativeInfinity", Si(-std::numeric_limits<float>::infinity()), "-undefined"},
        SiDecimalCase{"NotANumber", Si(std::numeric_limits<double>::quiet_NaN()), "undefined"},
        // Integers of any width take the exact integer path.
        SiDecimalCase{"Int", Si(1500), "1.5K"},
        SiDecimalCase{"UnsignedPastInt64", Si(std::numeric_limits<uint64_t>::max()), "undefined"},
        SiDecimalCase{"Short", Si(int16_t{-999}), "-999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a plain double, a plain float and a suffixed integer, since each could write its decimal
// point in its own way.
TEST(SiSuffixLocale, UsesTheLocaleDecimalPoint) {
    engine::NumberFormat::Set(".", ",");
    EXPECT_EQ(Helper::ToSiSuffixedString(12.5), "12,5");
    EXPECT_EQ(Helper::ToSiSuffixedString(0.5f), "0,5");
    EXPECT_EQ(Helper::ToSiSuffixedString(int64_t{1500}), "1,5K");
    // The separators outlive the test. EXPECT does not leave the function on failure, so this line
    // is reached even after a mismatch.
    engine::NumberFormat::Set(",", ".");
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

// Carries no data; it serves as a type to search for and as the owner of delayed calls.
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

// 0.75 s falls short of the 0.8 s delay; at 1.75 s in all, the call has run exactly once. With a
// time scale of 0, five more seconds use up none of the second delay.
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
    // The keeper outlives the reload, so its tween cannot vanish merely because its object was
    // destroyed.
    scene.DontDestroyOnLoad(keeper);
    bool completed = false;
    const engine::TweenHandle kept = tweens.Move(keeper.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    AdvanceFrames(2);
    // Without a running tween here, the zero count after the reload would prove nothing.
    ASSERT_TRUE(kept.IsActive());
    Helper::Reload(scene);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "killed at once, even on objects that survive";
    // Twice the tween's length, so a completion that was still pending would have fired by now.
    AdvanceSeconds(2.0);
    EXPECT_FALSE(completed);
    // One load from SetUp and one from the reload.
    EXPECT_EQ(scene.LoadCount(), 2);
}

}  // namespace
