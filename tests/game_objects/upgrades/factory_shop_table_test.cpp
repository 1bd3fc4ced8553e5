// The factory shop's step table of a stage, from the shipped stages and a hand-written table of
// shop rows: the starting step, the prior rows the stage has reached, a step per pizza definition
// with its cost, then the other rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/resources/resources.h"
#include "game_objects/upgrades/factory_shop.h"

namespace GameObjects {
void PrintTo(const FactoryShopStep& step, std::ostream* os) {
    *os << ToString(step.target) << " " << step.targetGrade << " [";
    for (const auto& [kind, count] : step.requiredItems) *os << ToString(kind) << " " << count << ";";
    *os << "]";
}
}  // namespace GameObjects

namespace {

using GameObjects::FactoryShop;
using GameObjects::FactoryShopStep;
using Json = nlohmann::json;

class FactoryShopTable : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        MasterData::Load();
        // A (prior, from the first stage), B (not prior, from the first), C (prior, from the third).
        Json rows = Json::array();
        rows.push_back(Row(1, "製粉機立ち上げ", 1, true, 5, 0));
        rows.push_back(Row(1, "トラクター追加", 1, false, 10, 4));
        rows.push_back(Row(3, "プレイヤー Lv (キックボード)", 2, true, 0, 3));
        MasterData::LoadFactoryShopGradeUpTargets(Json{{"payload", rows}}.dump());
    }
    void TearDown() override {
        MasterData::Load();  // the shipped tables for the tests that follow
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }
    static Json Row(int minStageNumber, const std::string& label, int targetGrade, bool prior, int wheat, int flour) {
        return {{"minStageNumber", minStageNumber}, {"requiredWheat", wheat},
                {"requiredFlour", flour},           {"target", label},
                {"targetGrade", targetGrade},       {"isPrior", prior}};
    }
};

const FactoryShopStep START{GradeUpTarget::None, 0, {}};
const FactoryShopStep A{GradeUpTarget::BuildMill, 0, {{ItemType::Wheat, 5}}};
const FactoryShopStep B{GradeUpTarget::AddTractor, 0, {{ItemType::Wheat, 10}, {ItemType::Flour, 4}}};
const FactoryShopStep C{GradeUpTarget::PlayerGrade2, 1, {{ItemType::Flour, 3}}};

TEST_F(FactoryShopTable, PriorRowsComeBeforeTheStagesFactoriesAndTheOthersAfter) {
    // The shipped first stage sells flour and makes no pizza.
    EXPECT_EQ(FactoryShop::ConstructGradeUpTargetsTableOfStage(0), (std::vector<FactoryShopStep>{START, A, B}));
    // The second: a free factory and one of 6 wheat; C is not reached yet.
    EXPECT_EQ(FactoryShop::ConstructGradeUpTargetsTableOfStage(1),
              (std::vector<FactoryShopStep>{START,
                                            A,
                                            {GradeUpTarget::BuildPizzasFactory, 0, {}},
                                            {GradeUpTarget::BuildPizzasFactory, 1, {{ItemType::Wheat, 6}}},
                                            B}));
    // The third reaches C, a prior row, which goes before its factories.
    EXPECT_EQ(FactoryShop::ConstructGradeUpTargetsTableOfStage(2),
              (std::vector<FactoryShopStep>{
                  START,
                  A,
                  C,
                  {GradeUpTarget::BuildPizzasFactory, 0, {}},
                  {GradeUpTarget::BuildPizzasFactory, 1, {{ItemType::Wheat, 8}, {ItemType::Flour, 2}}},
                  B}));
}

}  // namespace
