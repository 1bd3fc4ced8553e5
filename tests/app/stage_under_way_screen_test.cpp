// The state document's screen in a stage under way, as a newcomer meets it: the mill and the four
// factories built at their first grade, so that every factory shows its stock and its upgrade's
// balloon beside the shop's goal and the factory shop's next step. At the counter the goal is the
// balloon in full; compact balloons stay by their facilities and off the HUD; a balloon over the
// guide's arrow near the baker fades. The real factory scene, headless, walked by a held drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/view/screen_layout.h"
#include "support/factory_scene_harness.h"
#include "support/state_document.h"

namespace {

using GameObjects::ScreenLayout;
using nlohmann::ordered_json;
using testing_support::AreaPosition;
using testing_support::Describe;
using testing_support::FactorySceneHarness;

constexpr int STAGE_INDEX = 4;  // the fifth stage: four factories

ordered_json UnderWaySave() {
    const auto facility = [](ordered_json stock) {
        return ordered_json{{"maxGrade", 1},
                            {"grade", 0},
                            {"contributions", ordered_json::array()},
                            {"isActive", true},
                            {"stock", std::move(stock)}};
    };
    ordered_json factories = ordered_json::array();
    for (int i = 0; i < 4; ++i) {
        factories.push_back(facility({{"sources", 0},
                                      {"doughs", 4},
                                      {"topping1", 4},
                                      {"topping2", 4},
                                      {"topping3", 4},
                                      {"processing", 0},
                                      {"distributions", 4}}));
    }
    return {{"stageIndex", STAGE_INDEX},
            {"stageIsInitialized", true},
            {"player", {{"grade", 0}}},
            {"mill", facility({{"sources", 6}, {"processing", 0}, {"distributions", 8}})},
            {"pizzasFactories", std::move(factories)},
            {"factoryShop", {{"maxGrade", 0}, {"grade", 5}, {"contributions", ordered_json::array()}}}};
}

struct Pixels {
    float xMin, yMin, xMax, yMax;
};

class StageUnderWayScreen : public ::testing::Test {
protected:
    FactorySceneHarness h;

    void SetUp() override {
        engine::PlayerPrefs::SetString("PermanentStore", UnderWaySave().dump());
        h.Load();
        h.PassOpening();
        h.Release();
        ASSERT_EQ(h.GetGame().StageIndex(), STAGE_INDEX);
    }

    ordered_json State() { return app::DumpRunState(h.GetScene()); }

    // Up the lane between the second and the third factory, then to `target`.
    void WalkBehindTheFactoriesTo(engine::Vector3 target) {
        EXPECT_TRUE(h.WalkTo({0, 0, 4.5f}, 30.0, 0.4f));
        EXPECT_TRUE(h.WalkTo({0, 0, 11.0f}, 30.0, 0.4f));
        EXPECT_TRUE(h.WalkTo(target, 30.0, 0.4f));
        h.AdvanceSeconds(0.6);
    }

    Pixels InPixels(const ordered_json& r) {
        const auto* layout = h.GetScene().GetSystem<ScreenLayout>();
        const float w = static_cast<float>(layout->ScreenWidth());
        const float hh = static_cast<float>(layout->ScreenHeight());
        return {r[0].get<float>() * w, r[1].get<float>() * hh, r[2].get<float>() * w, r[3].get<float>() * hh};
    }
    float ScreenHeight() { return static_cast<float>(h.GetScene().GetSystem<ScreenLayout>()->ScreenHeight()); }
};

bool Overlap(const Pixels& a, const Pixels& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

engine::Vector3 FactoryShopPad(const ordered_json& state) {
    for (const auto& area : state["world"]["areas"]) {
        if (area["role"] == "contribution" && area.contains("target") && area["target"] == "factoryShop") {
            const auto& p = area["position"];
            return {p[0].get<float>(), 0.0f, p[2].get<float>()};
        }
    }
    ADD_FAILURE() << "no factory shop pad in the world";
    return {};
}

// How far apart two rectangles stand (0 when they touch or overlap).
float Apart(const Pixels& a, const Pixels& b) {
    const float dx = std::max({a.xMin - b.xMax, b.xMin - a.xMax, 0.0f});
    const float dy = std::max({a.yMin - b.yMax, b.yMin - a.yMax, 0.0f});
    return std::sqrt(dx * dx + dy * dy);
}

TEST_F(StageUnderWayScreen, AtTheCounterTheSalesGoalShowsInFull) {
    const engine::Vector3 counter = AreaPosition(State(), "shopCounter", 0);
    WalkBehindTheFactoriesTo(counter);
    const ordered_json state = State();
    std::string full;
    bool upgradeBeside = false;
    for (const auto& e : state["screen"]["elements"]) {
        if (e["kind"] != "balloon") continue;
        if (e["full"].get<bool>()) full = e["owner"].get<std::string>();
        if (e["owner"] == "contribution pizzasFactory 2") upgradeBeside = true;
    }
    // The third factory's upgrade pad lies a step from the counter, nearer than the goal's anchor
    // over the shop's roof: the situation that chose the wrong balloon.
    EXPECT_TRUE(upgradeBeside) << "the third factory's upgrade is on offer beside the counter";
    EXPECT_EQ(full, "salesGoal");
}

// Selling at the counter, the buyer and the line stay in sight: the goal balloon, in full, used to
// hang right of the baker over the queue behind the second factory, and no customer could be seen.
TEST_F(StageUnderWayScreen, AtTheCounterNoBalloonHidesTheQueue) {
    WalkBehindTheFactoriesTo(AreaPosition(State(), "shopCounter", 0));
    for (int look = 0; look < 3; ++look, h.AdvanceFrames(20)) {
        const ordered_json state = State();
        ordered_json queue;
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] == "inSight") queue = e;
        }
        ASSERT_FALSE(queue.is_null()) << "the buyer and the line are listed while the baker sells";
        const Pixels line = InPixels(queue["rect"]);
        bool goal = false;
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] != "balloon" || !e["visible"].get<bool>()) continue;
            if (e["owner"] == "salesGoal") goal = e["full"].get<bool>();
            EXPECT_FALSE(Overlap(InPixels(e["rect"]), line)) << Describe(e) << " over the queue " << Describe(queue);
        }
        EXPECT_TRUE(goal) << "the sales goal shows in full beside the queue";
    }
}

// The stock column keeps every kind of the stage, but a row at zero is small, so with little
// carried the column leaves the mill and the first factory at the top left in sight; a kind picked
// up grows its row back to a pill.
TEST_F(StageUnderWayScreen, TheStockColumnIsSmallWhileLittleIsCarried) {
    const auto column = [this] {
        const ordered_json state = State();
        for (const auto& e : state["screen"]["elements"]) {
            if (e["owner"] == "playerStock") return InPixels(e["rect"]);
        }
        ADD_FAILURE() << "the stock column is listed";
        return Pixels{};
    };
    const Pixels empty = column();
    // Nine kinds in this stage: wheat, flour, three toppings, four pizzas. At full rows (58 of the
    // layout's 1920 units, 6 between) they stood 570 units tall.
    const float unit = ScreenHeight() / 1920.0f;
    EXPECT_LE(empty.yMax - empty.yMin, (9 * 46 + 8 * 6 + 1) * unit) << "every row at zero is small";
    EXPECT_TRUE(h.WalkTo(AreaPosition(State(), "toppingGarden", 0), 30.0, 0.4f));
    h.AdvanceSeconds(1.0);
    const Pixels carrying = column();
    EXPECT_GT(carrying.yMax - carrying.yMin, empty.yMax - empty.yMin + 6 * unit) << "a carried kind's row is a pill";
    EXPECT_NEAR(carrying.yMax, empty.yMax, 1.0f) << "the column hangs from the same top";
}

// From the field, at the factory shop's pad and at the counter, every compact balloon stands by its
// facility (within COMPACT_MAX_PUSH of where its owner puts it) and keeps HUD_GAP_PIXELS off the HUD.
TEST_F(StageUnderWayScreen, CompactBalloonsStayByTheirFacilitiesAndOffTheHud) {
    const ordered_json start = State();
    const std::vector<std::pair<std::string, engine::Vector3>> spots{
        {"toppingGarden", AreaPosition(start, "toppingGarden", 0)},
        {"factoryShop", FactoryShopPad(start)},
    };
    for (const auto& [name, at] : spots) {
        EXPECT_TRUE(h.WalkTo(at, 30.0, 0.4f)) << name;
        h.AdvanceSeconds(0.6);
        const ordered_json state = State();
        std::vector<Pixels> hud;
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] == "hud" && e["visible"].get<bool>()) hud.push_back(InPixels(e["rect"]));
        }
        int compact = 0;
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] != "balloon" || !e["visible"].get<bool>()) continue;
            const Pixels r = InPixels(e["rect"]);
            for (const Pixels& panel : hud) {
                EXPECT_GE(Apart(r, panel), ScreenLayout::HUD_GAP_PIXELS - 0.5f) << name << ": " << Describe(e);
            }
            if (e["full"].get<bool>()) continue;
            ++compact;
            const ordered_json anchor =
                ordered_json::array({e["anchor"][0], e["anchor"][1], e["anchor"][0], e["anchor"][1]});
            // The balloon hangs over its anchor; pushed aside it may go its reach and its own size.
            const float size = std::max(r.xMax - r.xMin, r.yMax - r.yMin);
            EXPECT_LE(Apart(r, InPixels(anchor)), ScreenLayout::COMPACT_MAX_PUSH * ScreenHeight() + size)
                << name << ": " << Describe(e) << " far from its anchor " << e["anchor"].dump();
        }
        EXPECT_GE(compact, 3) << name << ": the compact balloons still show";
    }
}

// Paying at the factory shop, its card stands clear of the shop's building: a newcomer sees the
// shop, not only a pad and a card.
TEST_F(StageUnderWayScreen, PayingTheFactoryShopLeavesTheShopInSight) {
    EXPECT_TRUE(h.WalkTo(FactoryShopPad(State()), 30.0, 0.3f));
    h.AdvanceSeconds(0.6);
    const ordered_json state = State();
    bool found = false;
    for (const auto& e : state["screen"]["elements"]) {
        if (e["owner"] != "contribution factoryShop 0") continue;
        found = true;
        ASSERT_TRUE(e["visible"].get<bool>() && e["full"].get<bool>()) << Describe(e);
        ASSERT_TRUE(e.contains("keepsOff")) << Describe(e) << ": the shop's building is measured";
        const Pixels card = InPixels(e["rect"]);
        const Pixels shop = InPixels(e["keepsOff"]);
        EXPECT_FALSE(Overlap(card, shop)) << Describe(e) << " over the shop " << e["keepsOff"].dump();
    }
    EXPECT_TRUE(found) << "the factory shop's step is on offer";
}

// Walking from the garden to the factory shop's pad, the arrow runs under the shop's balloon: the
// parts of it near the baker are listed, and every balloon over one of them is drawn faded.
TEST_F(StageUnderWayScreen, ABalloonOverTheGuidesWayNearTheBakerFades) {
    const ordered_json start = State();
    EXPECT_TRUE(h.WalkTo(AreaPosition(start, "toppingGarden", 0), 30.0, 0.4f));
    h.AdvanceSeconds(0.6);
    int looks = 0;
    int near = 0;
    for (int i = 0; i < 6; ++i, h.AdvanceFrames(10)) {
        const ordered_json state = State();
        if (state["guide"].is_null()) continue;
        ++looks;
        std::vector<Pixels> way;
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] == "guide" && e["owner"] == "guideNear") way.push_back(InPixels(e["rect"]));
        }
        near += static_cast<int>(way.size());
        for (const auto& e : state["screen"]["elements"]) {
            if (e["kind"] != "balloon" || !e["visible"].get<bool>()) continue;
            const Pixels r = InPixels(e["rect"]);
            const bool over = std::any_of(way.begin(), way.end(), [&](const Pixels& p) { return Overlap(r, p); });
            if (over) {
                EXPECT_TRUE(e["faded"].get<bool>()) << Describe(e) << " covers the way on";
            }
        }
    }
    EXPECT_GT(looks, 0) << "the guide points somewhere";
    EXPECT_GT(near, 0) << "the arrow's parts near the baker are listed";
}

}  // namespace
