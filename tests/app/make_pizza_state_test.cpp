// The kitchen in the state document, played through --control by pointer input alone: where the
// pin, the dough and the selectors show, what is left to place, and when the way out shows.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/control_client.h"
#include "support/pointer_pilot.h"
#include "support/temp_dir.h"

namespace {

// True for a pair of numbers strictly between 0 and 1, so a point on the very edge does not count
// as visible. The type and size are tested first, and && stops there, so a null or a short array
// gives false instead of a throw from get().
bool InViewport(const nlohmann::json& point) {
    return point.is_array() && point.size() == 2 && point[0].get<float>() > 0.0f && point[0].get<float>() < 1.0f &&
           point[1].get<float>() > 0.0f && point[1].get<float>() < 1.0f;
}

class KitchenByControl : public ::testing::Test {
protected:
    testing_support::TempDir data;

    // Puts the game at the start of a stage without playing the earlier ones. With
    // stageIsInitialized false, the stage is still to be set up when the game loads it.
    void WriteSaveAtStage(int stageIndex) {
        const nlohmann::json store{{"stageIndex", stageIndex}, {"stageIsInitialized", false}};
        std::ofstream(data.Path() / "prefs.json") << nlohmann::json{{"PermanentStore", store.dump()}}.dump();
    }
};

TEST_F(KitchenByControl, TheStateTellsEnoughToPlayTheKitchenByPointer) {
    WriteSaveAtStage(2);  // tomatoes and cheese
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt");
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    // Asserted before anything is read from it, since every check below needs the kitchen to be
    // open.
    ASSERT_TRUE(pilot.State().contains("makePizza")) << pilot.State().dump();
    const nlohmann::json opening = pilot.State()["makePizza"];
    EXPECT_EQ(opening["step"], 0);
    EXPECT_EQ(opening["passes"], 0);
    EXPECT_TRUE(InViewport(opening["pin"])) << opening.dump();
    EXPECT_TRUE(InViewport(opening["dough"])) << opening.dump();
    EXPECT_EQ(opening["nextButton"], false);
    ASSERT_EQ(opening["selectors"].size(), 2u);
    EXPECT_EQ(opening["selectors"][0]["slot"], 1);
    // The 4 and 5 pieces offered here come back at the end as the sizes of topping1 and topping2
    // in the stored pizza.
    EXPECT_EQ(opening["selectors"][0]["remaining"], 4);
    EXPECT_EQ(opening["selectors"][0]["label"], "4");
    EXPECT_EQ(opening["selectors"][1]["remaining"], 5);

    ASSERT_TRUE(pilot.PlayKitchen()) << pilot.State()["makePizza"].dump();
    const nlohmann::json baked = pilot.State()["makePizza"];
    EXPECT_EQ(baked["step"], 3);
    EXPECT_GE(baked["passes"].get<int>(), 5);
    // The counters have to reach zero both as numbers and as shown labels.
    for (const auto& selector : baked["selectors"]) {
        EXPECT_EQ(selector["remaining"], 0);
        EXPECT_EQ(selector["label"], "0");
    }
    // Baking does not close the panel by itself; it stays open until ClosePanels().
    EXPECT_TRUE(pilot.State()["panels"]["makePizza"].get<bool>());

    ASSERT_TRUE(pilot.ClosePanels());
    EXPECT_FALSE(pilot.State()["panels"]["makePizza"].get<bool>());
    EXPECT_TRUE(pilot.State()["panels"]["gameStart"].get<bool>());
    EXPECT_FALSE(pilot.State().contains("makePizza")) << "the kitchen closed with its panel";
    const auto& created = pilot.Store()["createdPizzaList"][2];
    EXPECT_EQ(created["topping1"].size(), 4u);
    EXPECT_EQ(created["topping2"].size(), 5u);
    EXPECT_EQ(link.Quit(), 0);
}

// No save is written first, so the game begins at its first stage, with the start panel showing
// instead of a kitchen.
TEST_F(KitchenByControl, TheFirstStageHasNoKitchen) {
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt");
    testing_support::PointerPilot pilot(link);
    pilot.Step(10);
    EXPECT_FALSE(pilot.State().contains("makePizza"));
    EXPECT_TRUE(pilot.State()["panels"]["gameStart"].get<bool>());
}

}  // namespace
