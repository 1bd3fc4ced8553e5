// Wheat stalks, topping plants and wheat gardens in the real factory scene: regrowth after a
// harvest, the stage's topping on each plant, and the lean away from the baker.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Vector3;

class Harvest : public testing_support::FactorySceneFixture {
protected:
    // The y of a unit up vector is the cosine of its angle to the vertical, so 0.9724 gives about
    // 13.5 degrees. Rounding can push y just past 1, where acos returns NaN, hence the clamp.
    static float TiltDegrees(const engine::Transform& plant) {
        return std::acos(std::clamp(plant.Up().y, -1.0f, 1.0f)) * 57.29578f;
    }
};

// The advances add up to 9.9, 10.1, 19.6, 19.85 and 20.05 s after the mowing, so sprouting and
// ripeness are each checked shortly before and shortly after their moment.
TEST_F(Harvest, AMowedStalkSproutsAt10sLooksRipeAt19_5sAndIsHarvestableAt20s) {
    LoadAtStage(0);
    const auto stalks = Active<GameObjects::Wheat>();
    ASSERT_FALSE(stalks.empty());
    GameObjects::Wheat& stalk = *stalks.front();
    ASSERT_TRUE(stalk.IsRipe());
    stalk.Mow();
    EXPECT_FALSE(stalk.IsRipe());
    EXPECT_FALSE(stalk.matureModel->ActiveSelf());
    EXPECT_FALSE(stalk.immatureModel->ActiveSelf());
    AdvanceSeconds(9.9);
    EXPECT_FALSE(stalk.immatureModel->ActiveSelf()) << "bare for 10 s";
    AdvanceSeconds(0.2);
    EXPECT_TRUE(stalk.immatureModel->ActiveSelf());
    AdvanceSeconds(9.5);  // 19.6 s
    EXPECT_TRUE(stalk.matureModel->ActiveSelf());
    AdvanceSeconds(0.25);  // 19.85 s
    EXPECT_FALSE(stalk.IsRipe()) << "looks ripe, not yet harvestable";
    AdvanceSeconds(0.2);
    EXPECT_TRUE(stalk.IsRipe());
    EXPECT_FALSE(stalk.immatureModel->ActiveSelf());
    EXPECT_NEAR(stalk.matureModel->transform().LocalScale().y, 1.0f, 1e-3f) << "grown back to its own size";
}

TEST_F(Harvest, EachToppingPlantGrowsTheStagesToppingOfItsSlot) {
    LoadAtStage(1);  // stage 2: tomato in slot 1, the other slots empty (their gardens hidden)
    const auto plants = Active<GameObjects::ToppingMaker>();
    // An empty list would let the loop below pass without checking a single plant.
    ASSERT_FALSE(plants.empty());
    for (GameObjects::ToppingMaker* plant : plants) {
        EXPECT_EQ(plant->toppingNum, 0);
        EXPECT_EQ(plant->TypeIndex(), ItemTypeExtension::GetToppingIndex(ItemType::Topping4));
        for (size_t kind = 0; kind < plant->toppings.size(); ++kind) {
            // The model whose index equals TypeIndex must be shown and the others hidden, so a
            // plant with two models on, or none, fails here.
            EXPECT_EQ(plant->toppings[kind]->ActiveSelf(), static_cast<int>(kind) == plant->TypeIndex());
        }
        EXPECT_NE(plant->AsFactoryDistribution(), nullptr);
        EXPECT_TRUE(plant->IsRipe());
    }
}

// Tag and parent are checked besides the count, since 16 references to another garden's stalks
// would pass on the count alone.
TEST_F(Harvest, AWheatGardenKnowsItsStalks) {
    LoadAtStage(0);
    const auto gardens = Active<GameObjects::Garden>();
    ASSERT_FALSE(gardens.empty());
    for (GameObjects::Garden* garden : gardens) {
        ASSERT_EQ(garden->ContainsWheat().size(), 16u);
        for (const auto& stalk : garden->ContainsWheat()) {
            EXPECT_EQ(stalk->Tag(), "Wheat");
            EXPECT_TRUE(stalk->transform().IsChildOf(garden->transform()));
        }
    }
}

TEST_F(Harvest, PlantsLeanAwayFromTheBakerCloseByAndStandStraightOtherwise) {
    LoadAtStage(0);
    GameObjects::Wheat& near = *Active<GameObjects::Wheat>().front();
    GameObjects::Wheat& far = *Active<GameObjects::Wheat>().back();
    // A copy, so both baker positions below are measured from the same point whatever the plant
    // does meanwhile.
    const Vector3 at = near.transform().Position();
    GetPlayer().transform().SetPosition(at + Vector3{0.6f, 0, 0});  // the bend ratio is 0.5, held to 0.15
    AdvanceSeconds(1.0);
    // The ratio of 0.5 is above the limit, so the limit counts: 0.15 of a right angle is 13.5
    // degrees.
    EXPECT_NEAR(TiltDegrees(near.transform()), 13.5f, 0.3f);
    EXPECT_LT(near.transform().Up().x, 0.0f) << "the top leans away from the baker";
    EXPECT_NEAR(TiltDegrees(far.transform()), 0.0f, 0.01f);
    GetPlayer().transform().SetPosition(at + Vector3{1.25f, 0, 0});  // the bend is zero past 1.2
    AdvanceSeconds(1.0);
    EXPECT_NEAR(TiltDegrees(near.transform()), 0.0f, 0.05f) << "back at rest";
}

}  // namespace
