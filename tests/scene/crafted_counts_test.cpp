// A save whose counts no play could reach (hand-edited, damaged, or crafted): the game starts as
// from any other save, with each count brought inside what its owner holds, says which, and keeps
// everything else the save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "facility_scene_fixture.h"
#include "game_objects/game/game.h"
#include "store/permanent_store.h"
#include "support/log_capture.h"

namespace {

using testing_support::FacilitySceneFixture;
using Pointer = nlohmann::json::json_pointer;

// Counts at grade 0 of the shipped master data, in the second stage (goals of 3 and 5 pizzas; its
// kitchen places 4 pieces of the first topping; no step asks for more than 20 of an item). The
// facilities are not built, so nothing works the counts off before they are read.
struct CraftedCase {
    const char* name;
    const char* member;  // JSON pointer into the save
    nlohmann::json saved;
    int expected;              // the count the store starts with
    const char* warning;       // the field the warning names
    const char* at = nullptr;  // where the count is read back, when not `member`
};

// The mill and every pizza factory of `save` not built.
nlohmann::json Unbuilt(nlohmann::json save) {
    save["mill"]["isActive"] = false;
    for (auto& factory : save["pizzasFactories"]) factory["isActive"] = false;
    return save;
}

class CraftedCounts : public FacilitySceneFixture, public testing::WithParamInterface<CraftedCase> {
protected:
    testing_support::LogCapture log;

    std::vector<std::string> WarningsNaming(const std::string& field) {
        std::vector<std::string> found;
        for (const std::string& line : log.Lines()) {
            if (line.find(" " + field + " ") != std::string::npos || line.find(" " + field + ".") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
};

TEST_P(CraftedCounts, StartWithTheCountInsideWhatItsOwnerHoldsAndSaySo) {
    const CraftedCase& c = GetParam();
    nlohmann::json save = Unbuilt(SaveAt(1));
    save["workers"] = {{{"isActive", true}}};
    save[Pointer(c.member)] = c.saved;
    LoadSave(save);
    const nlohmann::json store = Store::PermanentStore::Instance().ToJson();
    const nlohmann::json& value = store.at(Pointer(c.at ? c.at : c.member));
    EXPECT_EQ(value.is_array() ? static_cast<int>(value.size()) : value.get<int>(), c.expected) << store.dump();
    EXPECT_EQ(WarningsNaming(c.warning).size(), 1u) << "one warning naming " << c.warning;
}

std::vector<nlohmann::json> Pieces(size_t count) {
    return std::vector<nlohmann::json>(count, {{"posX", 0.1}, {"posY", 0.0}, {"posZ", -0.2}});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfCount, CraftedCounts,
    testing::Values(
        CraftedCase{"MillSources", "/mill/stock/sources", 100000, 12, "mill.stock.sources"},
        CraftedCase{"MillSourcesNegative", "/mill/stock/sources", -7, 0, "mill.stock.sources"},
        // Processing is folded into the distributions at start: their sum would overflow.
        CraftedCase{"MillProcessingAtTheTop", "/mill/stock/processing", INT_MAX, 0, "mill.stock.processing"},
        CraftedCase{"MillDistributions", "/mill/stock/distributions", 30000, 8, "mill.stock.distributions"},
        CraftedCase{"FactoryDoughs", "/pizzasFactories/0/stock/doughs", 100000, 6, "pizzasFactories[0].stock.doughs"},
        CraftedCase{"FactoryToppingAtTheBottom", "/pizzasFactories/1/stock/topping1", INT_MIN, 0,
                    "pizzasFactories[1].stock.topping1"},
        CraftedCase{"FactoryDistributions", "/pizzasFactories/0/stock/distributions", 5000, 6,
                    "pizzasFactories[0].stock.distributions"},
        CraftedCase{"UnusedFactory", "/pizzasFactories/3/stock/sources", INT_MAX, 6,
                    "pizzasFactories[3].stock.sources"},
        CraftedCase{"WorkerLoad", "/workers/0/stock/doughs", INT_MAX, 3, "workers[0].stock.doughs"},
        CraftedCase{"TractorLoad", "/tractor/stock/distributions", INT_MAX, 150, "tractor.stock.distributions"},
        CraftedCase{"MinecartLoad", "/minecart/stock/sources", -1, 0, "minecart.stock.sources"},
        CraftedCase{"BackpackCapacity", "/player/maxTotalStock", INT_MAX, 10, "player.maxTotalStock"},
        CraftedCase{"SalesBelowZero", "/player/soldPizzas/0", INT_MIN, 0, "player.soldPizzas[0]"},
        CraftedCase{
            "SalesPastTheGoal", "/player/soldPizzas", {0, INT_MAX}, 5, "player.soldPizzas[1]", "/player/soldPizzas/1"},
        CraftedCase{"Contribution", "/mill/contributions/0", INT_MIN, 0, "mill.contributions"},
        CraftedCase{"ShopContribution", "/factoryShop/contributions/0", INT_MAX, 20, "factoryShop.contributions"},
        // Grades index their tables and are stepped by one.
        CraftedCase{"PlayerGradeBelowZero", "/player/grade", -5, 0, "player.grade"},
        CraftedCase{"MillGradeAtTheTop", "/mill/grade", INT_MAX, 3, "mill.grade"},
        CraftedCase{"FactoryMaxGradeAtTheTop", "/pizzasFactories/2/maxGrade", INT_MAX, 3,
                    "pizzasFactories[2].maxGrade"},
        CraftedCase{"ShopGradeAtTheTop", "/factoryShop/grade", INT_MAX, 6, "factoryShop.grade"},  // its last step
        CraftedCase{"DecoratedPizzaPieces",
                    "/createdPizzaList",
                    {nlohmann::json::object(), {{"topping1", Pieces(1024)}}},
                    4,
                    "createdPizzaList[1].topping1",
                    "/createdPizzaList/1/topping1"}),
    [](const auto& info) { return std::string(info.param.name); });

class CraftedSave : public FacilitySceneFixture {};

// The models are what costs time and memory at start: one for each unit counted.
TEST_F(CraftedSave, BuildsModelsOnlyForWhatTheFacilitiesHold) {
    nlohmann::json save = Unbuilt(SaveAt(1));
    save["mill"]["stock"] = {{"sources", 100000}, {"processing", INT_MAX}, {"distributions", INT_MAX}};
    save["pizzasFactories"][1]["stock"] = {{"doughs", 100000}, {"topping1", 100000}, {"distributions", 5000}};
    LoadSave(save);
    EXPECT_EQ(Mill().SourceModelCount(), 12u);
    const Store::Stock& mill = StockOf(Mill());
    EXPECT_EQ(mill.distributions, 8) << "two in processing and six laid out, all on the eight places";
    EXPECT_EQ(MillPlaces().transform().ChildCount(), 8u);
    EXPECT_EQ(Factory(1).DoughModelCount(), 6u);
    EXPECT_EQ(Factory(1).ToppingModelCount(0), 6u);
    EXPECT_EQ(FactoryPlaces(1).transform().ChildCount(), 6u);
}

// Everything the counts do not touch reads back as saved: grades, built facilities, helpers bought,
// contributions within reach, the decorated pizzas.
TEST_F(CraftedSave, KeepsEverythingElseOfTheSave) {
    nlohmann::json save = SaveAt(1);
    save["player"] = {{"grade", 1}, {"maxTotalStock", INT_MAX}, {"soldPizzas", {2, INT_MIN}}};
    save["mill"].update({{"maxGrade", 2}, {"grade", 1}, {"contributions", {5, INT_MAX}}, {"stock", {{"sources", -3}}}});
    // Not built, so that its doughs stay as saved.
    save["pizzasFactories"][0].update({{"isActive", false}, {"maxGrade", 1}, {"grade", 1}, {"contributions", {4}}});
    save["pizzasFactories"][0]["stock"] = {{"doughs", 3}, {"distributions", INT_MAX}};
    save["tractor"] = {{"isActive", true}, {"stock", {{"distributions", INT_MIN}}}};
    save["factoryShop"] = {{"maxGrade", 3}, {"grade", 2}, {"contributions", {6, 1}}};
    const nlohmann::json piece = {{"posX", 0.25}, {"posY", 0.0},   {"posZ", -0.5},
                                  {"rotaX", 0.0}, {"rotaY", 90.0}, {"rotaZ", 0.0}};
    save["createdPizzaList"] = {nlohmann::json::object(), {{"topping1", {piece, piece, piece}}}};
    LoadSave(save);

    const nlohmann::json store = Store::PermanentStore::Instance().ToJson();
    for (const char* kept :
         {"/stageIndex", "/stageIsInitialized", "/player/grade", "/player/soldPizzas/0", "/mill/maxGrade",
          "/mill/grade", "/mill/contributions/0", "/mill/isActive", "/pizzasFactories/0/maxGrade",
          "/pizzasFactories/0/grade", "/pizzasFactories/0/contributions", "/pizzasFactories/0/isActive",
          "/pizzasFactories/0/stock/doughs", "/tractor/isActive", "/factoryShop/grade", "/factoryShop/contributions",
          "/createdPizzaList/1/topping1"}) {
        EXPECT_EQ(store.at(Pointer(kept)), save.at(Pointer(kept))) << kept;
    }
    EXPECT_EQ(store.at("/player/maxTotalStock"_json_pointer), MasterData::PlayerMaxStocksOfGrade()[1]);
    EXPECT_EQ(store.at("/player/soldPizzas/1"_json_pointer), 0);
    EXPECT_EQ(store.at("/mill/stock/sources"_json_pointer), 0);
    EXPECT_EQ(store.at("/pizzasFactories/0/stock/distributions"_json_pointer),
              MasterData::PizzasFactoryMaxStocksOfGrade()[1].distributions);
    EXPECT_GE(store.at("/mill/contributions/1"_json_pointer).get<int>(), 0);
}

}  // namespace
