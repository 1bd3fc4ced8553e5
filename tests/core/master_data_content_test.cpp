// The shipped master data must agree with itself and with the factory scene: these are the
// assumptions the controller, the factory shop and the facilities make without checking.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/master_data.h"
#include "engine/resources/resources.h"

namespace {

constexpr int SCENE_PIZZA_FACTORIES = 4;
constexpr int SCENE_WHEAT_GARDENS = 4;
constexpr int SCENE_GARDENS_PER_TOPPING_SLOT = 2;

class ShippedMasterDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        MasterData::Load();
    }
    static void TearDownTestSuite() { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    static std::set<ItemType> ToppingsOfRow(int row) {
        std::set<ItemType> toppings;
        for (ItemType t : MasterData::ToppingOfStage().at(row).at(0)) {
            if (t != ItemType::Topping0) toppings.insert(t);
        }
        return toppings;
    }
};

TEST_F(ShippedMasterDataTest, HasAProgressionOfAtLeastSixStages) {
    EXPECT_GE(MasterData::TotalStageCount(), 6);
    const size_t stages = static_cast<size_t>(MasterData::TotalStageCount());
    EXPECT_EQ(MasterData::SalesGoalOfStage().size(), stages);
    EXPECT_EQ(MasterData::FactorieOfStage().size(), stages);
    EXPECT_EQ(MasterData::ToppingOfStage().size(), stages);
    EXPECT_EQ(MasterData::ToppingCountOfStage().size(), stages);
    EXPECT_EQ(MasterData::GardenCountOfStage().size(), stages);
    EXPECT_EQ(MasterData::PizzasOfStage().size(), stages);
    // The first stage is won with flour alone: it has no pizza goal and needs no factory.
    EXPECT_TRUE(MasterData::SalesGoalOfStage()[0].empty());
    EXPECT_EQ(MasterData::FactorieOfStage()[0], 0);
}

TEST_F(ShippedMasterDataTest, EveryStageFitsTheSceneAndCanBeWon) {
    const int stages = MasterData::TotalStageCount();
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE("stage index " + std::to_string(s));
        const auto& pizzas = MasterData::PizzasOfStage()[s];
        EXPECT_LE(static_cast<int>(pizzas.size()), SCENE_PIZZA_FACTORIES);
        // No gap slots: every defined pizza has its factory and its goal row.
        EXPECT_EQ(MasterData::FactorieOfStage()[s], static_cast<int>(pizzas.size()));
        const auto& goal = MasterData::SalesGoalOfStage()[s];
        ASSERT_EQ(goal.size(), pizzas.size());

        const std::set<ItemType> grown = ToppingsOfRow(s);
        std::set<int> kinds;
        for (size_t i = 0; i < pizzas.size(); ++i) {
            const MasterData::PizzaDefinition& pizza = pizzas[i];
            SCOPED_TRACE("pizza slot " + std::to_string(i));
            EXPECT_EQ(goal[i].first, pizza.pizzasIndex);
            EXPECT_GE(goal[i].second, 1);
            EXPECT_TRUE(kinds.insert(pizza.pizzasIndex).second) << "one factory per kind";
            ASSERT_GE(pizza.pizzasIndex, 0);
            ASSERT_LT(pizza.pizzasIndex, std::min(ItemTypeExtension::PIZZA_TYPE_COUNT, stages));
            // The look comes from a stage already played (its decorated pizza exists by then).
            EXPECT_GE(pizza.appearanceIndex, 0);
            EXPECT_LE(pizza.appearanceIndex, s);
            // The kind's toppings are read from the row at its pizza index; the stage must grow them.
            for (ItemType topping : ToppingsOfRow(pizza.pizzasIndex)) {
                EXPECT_TRUE(grown.count(topping)) << "kind " << pizza.pizzasIndex << " needs " << ToString(topping);
            }
            EXPECT_GE(pizza.requiredWheat, 0);
            EXPECT_GE(pizza.requiredFlour, 0);
        }
    }
}

TEST_F(ShippedMasterDataTest, ToppingSlotsAndGardensAgree) {
    for (int s = 0; s < MasterData::TotalStageCount(); ++s) {
        SCOPED_TRACE("stage index " + std::to_string(s));
        const auto& slots = MasterData::ToppingOfStage()[s].at(0);
        const auto& counts = MasterData::ToppingCountOfStage()[s].at(0);
        const auto& gardens = MasterData::GardenCountOfStage()[s].at(0);
        EXPECT_GE(gardens[0], 1);
        EXPECT_LE(gardens[0], SCENE_WHEAT_GARDENS);
        bool emptySlotSeen = false;
        std::set<ItemType> seen;
        for (int k = 0; k < 3; ++k) {
            const bool empty = slots[k] == ItemType::Topping0;
            // The make-pizza game relies on filled slots coming first, each with a piece to place.
            EXPECT_FALSE(!empty && emptySlotSeen) << "slot " << k << " follows an empty slot";
            emptySlotSeen = emptySlotSeen || empty;
            EXPECT_EQ(counts[k] >= 1, !empty) << "slot " << k;
            EXPECT_EQ(gardens[k + 1] >= 1, !empty) << "slot " << k;
            EXPECT_LE(gardens[k + 1], SCENE_GARDENS_PER_TOPPING_SLOT);
            EXPECT_TRUE(empty || seen.insert(slots[k]).second) << "topping repeated in slot " << k;
            if (!empty) {
                EXPECT_LE(ItemTypeExtension::GetToppingIndex(slots[k]), 5) << "toppings past Topping6 have no label";
            }
        }
    }
}

TEST_F(ShippedMasterDataTest, EveryNamedToppingIsUsed) {
    std::set<ItemType> used;
    for (int s = 0; s < MasterData::TotalStageCount(); ++s) {
        const std::set<ItemType> row = ToppingsOfRow(s);
        used.insert(row.begin(), row.end());
    }
    EXPECT_EQ(used.size(), 6u);
}

// A unit's motion must fit into cool time x processing capacity, or the facility logs a warning per
// unit and runs slower than its row says (mill: 0.85 s of fixed motion; factory: 2.2 s plus 0.4 s
// per topping plus 45 % of the remaining time in the oven).
TEST_F(ShippedMasterDataTest, GradeRowsKeepTheirRatesWithinTheMotion) {
    const auto& mill = MasterData::MillProcessCountPerMinOfGrade();
    ASSERT_GE(mill.size(), 2u);
    for (size_t g = 0; g < mill.size(); ++g) {
        const float window = 60.0f / mill[g] * MasterData::MillMaxStocksOfGrade()[g].processing;
        EXPECT_GE(window - 0.85f, 0.0f) << "mill grade " << g;
        EXPECT_GT(MasterData::MillMaxStocksOfGrade()[g].distributions, 0);
        EXPECT_EQ(MasterData::MillRequiredContributionsToGrade()[g].empty(), g == 0) << "mill grade " << g;
    }
    const auto& factory = MasterData::PizzasFactoryProcessCountPerMinOfGrade();
    ASSERT_GE(factory.size(), 2u);
    for (size_t g = 0; g < factory.size(); ++g) {
        const float window = 60.0f / factory[g] * MasterData::PizzasFactoryMaxStocksOfGrade()[g].processing;
        const float oven = window - 2.2f;
        EXPECT_GE(oven, 0.0f) << "factory grade " << g;
        EXPECT_LE(2.2f + 0.4f * 3 + 0.45f * oven, window + 1e-4f) << "factory grade " << g;
        EXPECT_EQ(MasterData::PizzasFactoryRequiredContributionsToGrade()[g].empty(), g == 0) << "grade " << g;
    }
}

TEST_F(ShippedMasterDataTest, FactoryShopStepsPointAtExistingGrades) {
    const auto& targets = MasterData::FactoryShopGradeUpTargets();
    ASSERT_FALSE(targets.empty());
    // The first stage must offer the mill ahead of anything else, or it cannot be won.
    EXPECT_EQ(targets[0].target, GradeUpTarget::BuildMill);
    EXPECT_EQ(targets[0].minStageIndex, 0);
    EXPECT_TRUE(targets[0].isPrior);
    std::set<GradeUpTarget> offered;
    for (const MasterData::FactoryShopTarget& t : targets) {
        SCOPED_TRACE(std::string(ToString(t.target)));
        offered.insert(t.target);
        EXPECT_LT(t.minStageIndex, MasterData::TotalStageCount());
        EXPECT_FALSE(t.requiredItems.empty()) << "a free step would be passed over unbought";
        if (t.target == GradeUpTarget::MillMaxGrade) {
            EXPECT_LT(t.targetGrade, static_cast<int>(MasterData::MillProcessCountPerMinOfGrade().size()));
        }
        if (t.target == GradeUpTarget::PizzasFactoryMaxGrade) {
            EXPECT_LT(t.targetGrade, static_cast<int>(MasterData::PizzasFactoryProcessCountPerMinOfGrade().size()));
        }
    }
    for (GradeUpTarget t : {GradeUpTarget::MillMaxGrade, GradeUpTarget::PizzasFactoryMaxGrade,
                            GradeUpTarget::PlayerGrade2, GradeUpTarget::PlayerGrade3, GradeUpTarget::AddTractor,
                            GradeUpTarget::AddMinecart, GradeUpTarget::AddWorker}) {
        EXPECT_TRUE(offered.count(t)) << ToString(t);
    }
    // Three player grades: the kickboard and the bike steps need grades 1 and 2.
    EXPECT_EQ(MasterData::PlayerSpeedOfGrade().size(), 3u);
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade().size(), 3u);
    EXPECT_TRUE(std::is_sorted(MasterData::PlayerSpeedOfGrade().begin(), MasterData::PlayerSpeedOfGrade().end()));
}

}  // namespace
