// The state document's screen at the busiest stage: from wherever the baker stands, no balloon
// overlaps another, the HUD or the gear, each stays inside the screen, and the baker stays in sight
// (player.visible), with the buildings in front of it faded. The guide's arrow is listed too, and may
// lie under a balloon. The real factory scene, headless,
// walked by a held drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "support/busy_factory.h"
#include "support/factory_scene_harness.h"

namespace {

using nlohmann::ordered_json;
using testing_support::BusyFactory;
using testing_support::FactorySceneHarness;

struct Spot {
    std::string name;
    std::string role;
    int index;
    float dz;  // how far from the area's middle along z the baker stops
};
void PrintTo(const Spot& c, std::ostream* os) {
    *os << c.name;
}

engine::Vector3 AreaPosition(const ordered_json& state, const std::string& role, int index) {
    for (const auto& area : state["world"]["areas"]) {
        if (area["role"] == role && area["index"] == index) {
            const auto& p = area["position"];
            return {p[0].get<float>(), 0.0f, p[2].get<float>()};
        }
    }
    ADD_FAILURE() << "no " << role << " " << index << " in the world";
    return {};
}

std::string Describe(const ordered_json& e) {
    return e["kind"].get<std::string>() + " " + e["owner"].get<std::string>() + " " + e["rect"].dump();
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
    EXPECT_GE(balloons, 3);
    // The HUD the balloons keep off is listed too.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const ordered_json& e) { return e["kind"] == "hud"; }));
}

TEST_P(BusyScreen, TheBakerStaysInSight) {
    const ordered_json state = WalkAndLook();
    ASSERT_TRUE(state["player"].contains("visible")) << state["player"].dump();
    EXPECT_GE(state["player"]["visible"].get<float>(), 0.99f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Spots, BusyScreen,
    ::testing::Values(Spot{"Mill", "millReceive", 0, 0.0f}, Spot{"FirstFactory", "factoryPickup", 0, 0.0f},
                      Spot{"FourthFactory", "factoryReceive", 3, 0.0f},
                      // Behind the third factory, on the way to the counter.
                      Spot{"BehindThirdFactory", "factoryPickup", 2, 4.6f}, Spot{"Counter", "shopCounter", 0, 0.0f},
                      Spot{"PayingAFactory", "contribution", 2, 0.0f}, Spot{"Garden", "wheatGarden", 1, 0.0f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
