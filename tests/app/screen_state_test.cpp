// The state document's screen at the busiest stage: from wherever the baker stands, no balloon
// overlaps another, the HUD or the gear, each stays inside the screen, and the baker stays in sight
// (player.visible), with the buildings in front of it faded. The guide's arrow is listed too, and may
// lie under a balloon. The real factory scene, headless,
// walked by a held drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "game_objects/view/screen_layout.h"
#include "support/busy_factory.h"
#include "support/factory_scene_harness.h"
#include "support/state_document.h"

namespace {

using nlohmann::ordered_json;
using testing_support::AreaPosition;
using testing_support::BusyFactory;
using testing_support::Describe;
using testing_support::FactorySceneHarness;

struct Spot {
    std::string name;
    std::string role;
    int index;
    float dz;          // how far from the area's middle along z the baker stops
    std::string full;  // the balloon the baker needs there, shown in full
};
void PrintTo(const Spot& c, std::ostream* os) {
    *os << c.name;
}

class BusyScreen : public ::testing::TestWithParam<Spot> {
protected:
    FactorySceneHarness h;
    BusyFactory busy{h};

    ordered_json WalkAndLook() {
        const Spot& spot = GetParam();
        h.Release();
        const engine::Vector3 target =
            AreaPosition(app::DumpRunState(h.GetScene()), spot.role, spot.index) + engine::Vector3{0, 0, spot.dz};
        // Behind the factories: up the lane between the second and the third.
        if (target.z > 9.0f) {
            EXPECT_TRUE(h.WalkTo({0, 0, 4.5f}, 30.0, 0.4f));
            EXPECT_TRUE(h.WalkTo({0, 0, 11.0f}, 30.0, 0.4f));
        }
        EXPECT_TRUE(h.WalkTo(target, 30.0, 0.4f)) << spot.name;
        // Balloons grow and the buildings fade in a fraction of a second.
        h.AdvanceSeconds(0.6);
        return app::DumpRunState(h.GetScene());
    }
};

TEST_P(BusyScreen, NothingOverlapsAndEverythingStaysOnTheScreen) {
    const ordered_json state = WalkAndLook();
    std::vector<ordered_json> shown;
    int balloons = 0;
    for (const auto& e : state["screen"]["elements"]) {
        // The guide's arrow lies on the ground, under what is drawn over the world, and may reach
        // past the screen's edge towards a place out of sight.
        if (!e["visible"].get<bool>() || e["kind"] == "guide") continue;
        const auto& r = e["rect"];
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(r[i].get<float>(), -1e-4f) << Describe(e);
            EXPECT_LE(r[i].get<float>(), 1.0f + 1e-4f) << Describe(e);
        }
        EXPECT_LT(r[0].get<float>(), r[2].get<float>()) << Describe(e);
        EXPECT_LT(r[1].get<float>(), r[3].get<float>()) << Describe(e);
        if (e["kind"] == "balloon") ++balloons;
        shown.push_back(e);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const auto& a = shown[i]["rect"];
            const auto& b = shown[j]["rect"];
            const bool overlap = a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
                                 a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
            EXPECT_FALSE(overlap) << Describe(shown[i]) << " overlaps " << Describe(shown[j]);
        }
    }
    // Laid out, not hidden away: the stage's balloons near the baker still show.
    EXPECT_GE(balloons, 3) << state["screen"].dump();
    // The HUD the balloons keep off is listed too.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const ordered_json& e) { return e["kind"] == "hud"; }));
}

TEST_P(BusyScreen, TheBakerStaysInSight) {
    const ordered_json state = WalkAndLook();
    ASSERT_TRUE(state["player"].contains("visible")) << state["player"].dump();
    EXPECT_GE(state["player"]["visible"].get<float>(), 0.99f) << GetParam().name;
}

// Exactly one balloon shows in full, the one telling about the pad the baker stands on (the
// counter's goal at the counter, not the factory's upgrade beside it), and it is on the screen; the
// rest are compact.
TEST_P(BusyScreen, TheBalloonOfWhereTheBakerStandsShowsInFullAndTheOthersCompact) {
    const ordered_json state = WalkAndLook();
    std::vector<ordered_json> full;
    int compact = 0;
    for (const auto& e : state["screen"]["elements"]) {
        if (e["kind"] != "balloon") continue;
        ASSERT_TRUE(e.contains("full") && e.contains("home")) << Describe(e);
        if (e["full"].get<bool>()) {
            full.push_back(e);
        } else if (e["visible"].get<bool>()) {
            ++compact;
        }
    }
    ASSERT_EQ(full.size(), 1u) << GetParam().name;
    EXPECT_TRUE(full[0]["visible"].get<bool>()) << Describe(full[0]);
    if (!GetParam().full.empty()) {
        EXPECT_EQ(full[0]["owner"], GetParam().full) << Describe(full[0]);
    }
    EXPECT_GE(compact, 2) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Spots, BusyScreen,
    ::testing::Values(Spot{"Mill", "millReceive", 0, 0.0f, "mill"},
                      Spot{"FirstFactory", "factoryPickup", 0, 0.0f, "factory 0"},
                      Spot{"FourthFactory", "factoryReceive", 3, 0.0f, "factory 3"},
                      // Behind the third factory, on the way to the counter (every upgrade is bought).
                      Spot{"BehindThirdFactory", "factoryPickup", 2, 4.6f, "salesGoal"},
                      Spot{"Counter", "shopCounter", 0, 0.0f, "salesGoal"},
                      Spot{"PayingAFactory", "contribution", 2, 0.0f, "salesGoal"},
                      Spot{"Garden", "wheatGarden", 1, 0.0f, ""}),  // "": whichever is nearest
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// Walking past the factories and back, the full balloon passes from one to the next, never back and
// forth within a step or two (what a baker standing between two equally near ones would see as
// flicker).
std::string FullOwner(FactorySceneHarness& h) {
    const ordered_json state = app::DumpRunState(h.GetScene());
    for (const auto& e : state["screen"]["elements"]) {
        if (e["kind"] == "balloon" && e["full"].get<bool>()) return e["owner"].get<std::string>();
    }
    return {};
}

TEST(BusyScreenWalk, TheFullBalloonDoesNotFlickerBetweenEquallyNearOnes) {
    FactorySceneHarness h;
    BusyFactory busy{h};
    h.Release();
    const auto fullOwner = [&] { return FullOwner(h); };
    const ordered_json start = app::DumpRunState(h.GetScene());
    const engine::Vector3 first = AreaPosition(start, "factoryPickup", 0);
    const engine::Vector3 last = AreaPosition(start, "factoryPickup", 3);
    ASSERT_TRUE(h.WalkTo(first, 30.0, 0.4f));
    h.AdvanceSeconds(0.3);
    constexpr float STEP = 0.25f;  // world units between looks
    const int steps = static_cast<int>((last - first).Magnitude() / STEP);
    std::vector<std::pair<int, std::string>> switches;  // (step, the new full one)
    std::string shown = fullOwner();
    int step = 0;
    for (const auto& [from, to] : {std::pair{first, last}, std::pair{last, first}}) {
        for (int i = 1; i <= steps; ++i, ++step) {
            h.WalkTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), 3.0, 0.2f);
            h.AdvanceFrames(2);
            if (const std::string now = fullOwner(); now != shown) {
                switches.emplace_back(step, now);
                shown = now;
            }
        }
    }
    ASSERT_GE(switches.size(), 2u) << "the full balloon follows the baker";
    for (size_t i = 2; i < switches.size(); ++i) {
        if (switches[i].second != switches[i - 2].second) continue;
        EXPECT_GT(switches[i].first - switches[i - 2].first, 4)
            << switches[i - 2].second << " -> " << switches[i - 1].second << " -> " << switches[i].second << " within "
            << switches[i].first - switches[i - 2].first << " steps of " << STEP;
    }
}

// Where the full balloon passes from one factory's to the next, a baker shifting a little to and fro
// (as a thumb resting on the joystick does) keeps the one that has it.
TEST(BusyScreenWalk, ABakerShiftingWhereTwoAreEquallyNearKeepsTheFullOne) {
    FactorySceneHarness h;
    BusyFactory busy{h};
    h.Release();
    const ordered_json start = app::DumpRunState(h.GetScene());
    const engine::Vector3 first = AreaPosition(start, "factoryPickup", 0);
    const engine::Vector3 last = AreaPosition(start, "factoryPickup", 3);
    ASSERT_TRUE(h.WalkTo(first, 30.0, 0.4f));
    h.AdvanceSeconds(0.3);
    const engine::Vector3 along = (last - first).Normalized();
    const std::string before = FullOwner(h);
    // Where the first change happens.
    engine::Vector3 at = first;
    for (float d = 0.0f; d < (last - first).Magnitude() && FullOwner(h) == before; d += 0.2f) {
        at = first + along * d;
        h.WalkTo(at, 3.0, 0.15f);
        h.AdvanceFrames(2);
    }
    ASSERT_NE(FullOwner(h), before) << "the full balloon passes on along the factories";
    int changes = 0;
    std::string shown = FullOwner(h);
    for (int wiggle = 0; wiggle < 8; ++wiggle) {
        h.WalkTo(at + along * (wiggle % 2 == 0 ? -0.3f : 0.3f), 3.0, 0.15f);
        h.AdvanceFrames(3);
        if (const std::string now = FullOwner(h); now != shown) {
            ++changes;
            shown = now;
        }
    }
    EXPECT_LE(changes, 1) << "switched " << changes << " times while shifting 0.3 to and fro";
}

}  // namespace
