// The world section of the state document: every place a player can go to, by role, in the real
// factory scene, so that a program can play by pointer input alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/run_state.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/player/player.h"
#include "scene/layout.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

class WorldState : public testing_support::FactorySceneFixture {
protected:
    nlohmann::ordered_json Areas() { return app::DumpRunState(GetScene())["world"]["areas"]; }
};

TEST_F(WorldState, ListsEveryPlaceByRoleWithItsFacilityOrGarden) {
    Load();
    std::map<std::string, int> roles;
    std::map<std::string, int> targets;
    for (const auto& area : Areas()) {
        ++roles[area["role"].get<std::string>()];
        ASSERT_EQ(area["position"].size(), 3u);
        ASSERT_EQ(area["size"].size(), 2u);
        EXPECT_GT(area["size"][0].get<double>(), 0.0);
        if (area["role"] == "contribution") ++targets[area["target"].get<std::string>()];
    }
    EXPECT_EQ(roles["millReceive"], 1);
    EXPECT_EQ(roles["millPickup"], 1);
    EXPECT_EQ(roles["factoryReceive"], 4);
    EXPECT_EQ(roles["factoryPickup"], 4);
    EXPECT_EQ(roles["shopCounter"], 1);
    EXPECT_EQ(roles["wheatGarden"], 4);
    EXPECT_EQ(roles["toppingGarden"], 6);
    EXPECT_EQ(targets["mill"], 1);
    EXPECT_EQ(targets["pizzasFactory"], 4);
    EXPECT_EQ(targets["factoryShop"], 1);
}

TEST_F(WorldState, AGardenCountsWhatCanBeHarvestedNow) {
    Load();
    const auto ripeOfFirstWheatGarden = [&] {
        for (const auto& area : Areas()) {
            if (area["role"] == "wheatGarden" && area["index"] == 0) return area["ripe"].get<int>();
        }
        return -1;
    };
    ASSERT_EQ(ripeOfFirstWheatGarden(), 16);
    std::vector<GameObjects::Wheat*> stalks;
    GetScene().Find("Wheat Garden 1")->GetComponentsInChildren(stalks);
    stalks.front()->Mow();
    EXPECT_EQ(ripeOfFirstWheatGarden(), 15);
    for (const auto& area : Areas()) {
        if (area["role"] == "wheatGarden" && area["index"] > 1) {
            EXPECT_EQ(area["active"], false) << "stage 1 grows two wheat gardens";
            EXPECT_EQ(area["ripe"], 0);
        }
    }
}

TEST_F(WorldState, CountsTheCustomersPresentUntilTheyHaveLeft) {
    StartStage(0);
    const auto customers = [&] { return app::DumpRunState(GetScene())["world"]["customers"].get<int>(); };
    EXPECT_EQ(customers(), 0);
    auto& player = *GetPlayer().GetComponent<GameObjects::Player>();
    ASSERT_TRUE(player.AddPizzas(2, nullptr, 0).has_value());
    ASSERT_TRUE(WalkTo(GetScene().FindWithTag(Tags::PIZZAS_SHOP)->transform().Position()));
    AdvanceSeconds(1.0);
    EXPECT_EQ(customers(), 2) << "one buying, one walking to the line";
    // Each takes 14.5 s from the start of its purchase to the exit; the second starts 10.5 s in.
    AdvanceSeconds(14.0);
    EXPECT_EQ(customers(), 1) << "the first has left";
    AdvanceSeconds(12.0);
    EXPECT_EQ(customers(), 0);
}

TEST_F(WorldState, APickupAreaCountsTheItemsLyingThere) {
    // The second stage, with flour on the mill's places and pizzas on the first factory's.
    const auto built = [](int distributions) {
        return nlohmann::json{{"isActive", true}, {"stock", {{"distributions", distributions}}}};
    };
    engine::PlayerPrefs::SetString(
        "PermanentStore",
        nlohmann::json{{"stageIndex", 1},
                       {"stageIsInitialized", true},
                       {"mill", built(3)},
                       {"pizzasFactories", nlohmann::json::array({built(2), built(0), built(0), built(0)})}}
            .dump());
    Load();
    std::map<std::string, int> counts;
    for (const auto& area : Areas()) {
        const std::string role = area["role"].get<std::string>();
        if (role == "millPickup" || role == "factoryPickup") {
            counts[role + std::to_string(area["index"].get<int>())] = area["count"].get<int>();
        } else {
            EXPECT_FALSE(area.contains("count")) << role;
        }
    }
    const std::map<std::string, int> expected{
        {"millPickup0", 3}, {"factoryPickup0", 2}, {"factoryPickup1", 0}, {"factoryPickup2", 0}, {"factoryPickup3", 0}};
    EXPECT_EQ(counts, expected);
}

// A program that plays by the state document needs to know which factory bakes which kind, and what
// to bring it: the second stage bakes pizza 0 plain in factory 0 and pizza 1 with tomato in factory 1.
TEST_F(WorldState, FactoryAreasSayWhichPizzaTheyBakeAndWhichToppingsTheyTake) {
    LoadAtStage(1);
    AdvanceSeconds(0.5);  // the factories the stage does not use are hidden after the first frame
    const int tomato = ItemTypeExtension::GetToppingIndex(ItemType::Topping4);
    std::map<std::string, nlohmann::ordered_json> seen;
    for (const auto& area : Areas()) {
        const std::string role = area["role"].get<std::string>();
        if (role != "factoryReceive" && role != "factoryPickup") {
            EXPECT_FALSE(area.contains("pizzaIndex")) << role;
            continue;
        }
        if (area["active"] == false) continue;
        seen[role + std::to_string(area["index"].get<int>())] = {area["pizzaIndex"], area["toppings"]};
    }
    const std::map<std::string, nlohmann::ordered_json> expected{
        {"factoryReceive0", {0, nlohmann::ordered_json::array()}},
        {"factoryPickup0", {0, nlohmann::ordered_json::array()}},
        {"factoryReceive1", {1, {tomato}}},
        {"factoryPickup1", {1, {tomato}}}};
    EXPECT_EQ(seen, expected);
}

// A contribution area lists what its balloon shows: in the first stage the shop's next step, the
// mill, asks for five wheat; the mill, not built, asks for nothing.
TEST_F(WorldState, AContributionAreaSaysWhatTheNextGradeStillAsksFor) {
    StartStage(0);
    std::map<std::string, nlohmann::ordered_json> remaining;
    for (const auto& area : Areas()) {
        if (area["role"] == "contribution" && area["active"] == true) remaining[area["target"]] = area["remaining"];
    }
    const int wheat = static_cast<int>(ItemType::Wheat);
    EXPECT_EQ(remaining["factoryShop"], (nlohmann::ordered_json{{wheat, 5}}));
    EXPECT_EQ(remaining["mill"], nlohmann::ordered_json::array());
}

// The helpers' entries: nothing for a worker not bought; once bought, where it is, the flour it
// carries and what it does, in a word.
TEST_F(WorldState, HelpersListTheWorkerOnlyOnceBought) {
    const auto save = [](bool bought) {
        return nlohmann::json{{"stageIndex", 1},
                              {"stageIsInitialized", true},
                              {"mill", {{"isActive", true}, {"stock", {{"distributions", 4}}}}},
                              {"pizzasFactories", nlohmann::json::array({{{"isActive", true}}, {{"isActive", true}}})},
                              {"workers", nlohmann::json::array({{{"isActive", bought}}})}};
    };
    engine::PlayerPrefs::SetString("PermanentStore", save(false).dump());
    Load();
    EXPECT_EQ(app::DumpRunState(GetScene())["world"]["helpers"], nlohmann::ordered_json::array());

    engine::PlayerPrefs::SetString("PermanentStore", save(true).dump());
    GetScene().RequestReload();
    AdvanceFrames(2);
    std::map<std::string, int> states;
    int mostCarried = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        AdvanceFrames(1);
        const auto helpers = app::DumpRunState(GetScene())["world"]["helpers"];
        ASSERT_EQ(helpers.size(), 1u);
        const auto& worker = helpers[0];
        ASSERT_EQ(worker["kind"], "worker");
        ASSERT_EQ(worker["position"].size(), 3u);
        ++states[worker["state"].get<std::string>()];
        mostCarried = std::max(mostCarried, worker["load"].get<int>());
    }
    EXPECT_GT(states["fetching"], 0);
    EXPECT_GT(states["delivering"], 0);
    EXPECT_EQ(mostCarried, 3);
}

// The tractor lays its packages out for the player to take: the document says where the grid lies
// and how many are there, or a program playing by pointer input could never collect them.
TEST_F(WorldState, TheTractorSaysWhereItsPackagesLieAndHowMany) {
    const nlohmann::json save{{"stageIndex", 2},
                              {"stageIsInitialized", true},
                              {"mill", {{"isActive", true}}},
                              {"pizzasFactories", nlohmann::json::array({{{"isActive", true}}, {{"isActive", true}}})},
                              {"tractor", {{"isActive", true}}}};
    engine::PlayerPrefs::SetString("PermanentStore", save.dump());
    Load();
    int mostLying = 0;
    for (int second = 0; second < 90 && mostLying == 0; ++second) {
        AdvanceSeconds(1.0f);
        const auto helpers = app::DumpRunState(GetScene())["world"]["helpers"];
        ASSERT_EQ(helpers.size(), 1u) << helpers.dump();
        ASSERT_EQ(helpers[0]["kind"], "tractor");
        ASSERT_TRUE(helpers[0].contains("grid")) << helpers.dump();
        const auto& grid = helpers[0]["grid"];
        const float x = grid["position"][0].get<float>();
        const float z = grid["position"][2].get<float>();
        const float sx = grid["size"][0].get<float>();
        const float sz = grid["size"][1].get<float>();
        // The grid grows from its origin along +x (10 places) and +z (3 places).
        EXPECT_NEAR(x - sx * 0.5f, scene::layout::TRACTOR_GRID_ORIGIN.x - 0.175f, 0.01f) << grid.dump();
        EXPECT_NEAR(z - sz * 0.5f, scene::layout::TRACTOR_GRID_ORIGIN.z - 0.235f, 0.01f) << grid.dump();
        EXPECT_NEAR(sx, 3.5f, 0.01f);
        EXPECT_NEAR(sz, 1.41f, 0.01f);
        EXPECT_EQ(grid["count"], Store::PermanentStore::Instance().tractor.stock.distributions);
        mostLying = grid["count"].get<int>();
    }
    EXPECT_GT(mostLying, 0) << "the tractor laid nothing out in 90 s";
}

}  // namespace
