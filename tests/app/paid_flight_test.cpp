// Paying at a contribution area on the real scene, the baker walked there by a held drag: every
// item taken off the stack flies in a bow to the pad it is paid at and pops there, moving in every
// frame at 30, 60 and 144 frames a second, while what is taken and when the purchase happens stay
// as they were (the factory shop's first step, the mill, takes five wheat at once). Checked through
// the state document's feedback.paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/run_state.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/factory_shop.h"
#include "support/factory_scene_harness.h"

namespace {

using engine::Vector3;
using nlohmann::ordered_json;

Vector3 Point(const ordered_json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

float Across(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct Rate {
    int fps;
};
void PrintTo(const Rate& r, std::ostream* os) {
    *os << r.fps << " fps";
}

class PaidFlight : public ::testing::TestWithParam<Rate> {
protected:
    testing_support::FactorySceneHarness h{1.0f / static_cast<float>(GetParam().fps)};

    ordered_json ShopPad() {
        const ordered_json state = app::DumpRunState(h.GetScene());
        for (const auto& area : state["world"]["areas"]) {
            if (area["role"] == "contribution" && area["target"] == "factoryShop") return area;
        }
        ADD_FAILURE() << "no contribution area at the factory shop";
        return {};
    }
    GameObjects::Player& Baker() { return *h.GetPlayer().GetComponent<GameObjects::Player>(); }
    GameObjects::FactoryShop& Shop() { return *h.GetGame().FactoryShop()->GetComponent<GameObjects::FactoryShop>(); }
};

TEST_P(PaidFlight, EachPaidItemBowsFromTheStackToThePadAndPopsThere) {
    h.StartStage(0);
    ASSERT_TRUE(Baker().AddWheat(7).has_value());
    h.AdvanceSeconds(1.0);  // on the back
    const ordered_json area = ShopPad();
    const Vector3 pad = Point(area["position"]);
    const Vector3 shop = h.GetGame().FactoryShop()->transform().Position();
    ASSERT_TRUE(h.WalkTo(pad, 20.0, 0.2f));

    const Vector3 padHalf{area["size"][0].get<float>() * 0.5f, 0.0f, area["size"][1].get<float>() * 0.5f};
    int most = 0;
    bool boughtWhileFlying = false;
    float lift = 0.0f;     // the most an item stood over the straight way from the stack to its spot
    float closest = 1e9f;  // the nearest an item came to its spot
    int stillFrames = 0;
    int outsideThePad = 0;
    std::vector<Vector3> last;
    int frames = 0;
    for (; frames < GetParam().fps * 3; ++frames) {
        h.AdvanceFrames(1);
        const ordered_json paid = app::DumpRunState(h.GetScene())["feedback"]["paid"];
        if (paid.empty()) {
            if (most > 0) break;
            last.clear();
            continue;
        }
        ASSERT_EQ(paid.size(), 1u) << paid.dump();
        const ordered_json& flight = paid[0];
        EXPECT_LT(Across(Point(flight["area"]), pad), 1e-3f) << "paid at the shop's pad";
        most = std::max(most, flight["flying"].get<int>());
        boughtWhileFlying = boughtWhileFlying || Shop().Grade() == 1;
        std::vector<Vector3> now;
        bool inTheAir = false;
        for (const auto& item : flight["items"]) {
            const Vector3 from = Point(item["from"]);
            const Vector3 to = Point(item["to"]);
            const Vector3 at = Point(item["at"]);
            outsideThePad += std::abs(to.x - pad.x) > padHalf.x || std::abs(to.z - pad.z) > padHalf.z ||
                             std::abs(to.y - pad.y) > 0.3f || Across(to, shop) < 0.5f;
            const float way = Across(from, to);
            const float done = way > 1e-3f ? std::clamp(Across(from, at) / way, 0.0f, 1.0f) : 1.0f;
            lift = std::max(lift, at.y - (from.y + (to.y - from.y) * done));
            closest = std::min(closest, Across(at, to) + std::abs(at.y - to.y));
            inTheAir = inTheAir || at.y > to.y + 0.05f;
            now.push_back(at);
        }
        // While an item is in the air, something moves in every frame.
        if (inTheAir && now == last) ++stillFrames;
        last = std::move(now);
    }

    EXPECT_EQ(most, 5) << "the five wheat the mill costs, each flying";
    EXPECT_EQ(outsideThePad, 0) << "each lands on the pad's floor, not under the shop's balloon";
    EXPECT_GT(lift, 0.3f) << "in a bow";
    EXPECT_LT(closest, 0.05f) << "each reaches its spot and pops there";
    EXPECT_EQ(stillFrames, 0) << "moving in every frame";
    EXPECT_LT(frames, GetParam().fps * 3) << "every item is gone";
    EXPECT_TRUE(boughtWhileFlying) << "the purchase does not wait for the flight";
    // What is paid, as before.
    EXPECT_EQ(Baker().CountOf(ItemType::Wheat), 2);
    EXPECT_EQ(Shop().Grade(), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PaidFlight, ::testing::Values(Rate{30}, Rate{60}, Rate{144}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

}  // namespace
