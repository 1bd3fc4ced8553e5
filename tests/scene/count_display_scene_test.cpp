// The sales-goal balloon and the stock column in the real factory scene, refreshed by the
// controller after sales and stock changes, and hidden then shown again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/number_format.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/hud/item_count_row.h"
#include "game_objects/hud/player_stock_panel.h"
#include "game_objects/hud/sales_goal_balloon.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using GameObjects::PlayerStockPanel;
using GameObjects::SalesGoalBalloon;

// Fixes the number separators but loads no scene, since the stage differs from test to test. Each
// body must load its stage before it uses the balloon or the panel, which are reached through the
// game.
class CountDisplays : public testing_support::FactorySceneFixture {
protected:
    // The expected texts contain grouped numbers such as 12,345, so the separators are set here
    // and not left to the machine's locale.
    void SetUp() override { engine::NumberFormat::Set(",", "."); }

    Store::PermanentStore& store() { return Store::PermanentStore::Instance(); }
    SalesGoalBalloon& Balloon() { return *GetGame().salesGoalBalloon->GetComponent<SalesGoalBalloon>(); }
    PlayerStockPanel& Panel() { return *GetGame().stockPanel->GetComponent<PlayerStockPanel>(); }

    // The shown rows of the balloon, e.g. "Pizza0 3, Pizza1 5".
    std::string BalloonRows() {
        std::string rows;
        const auto& items = Balloon().itemCountRows;
        for (size_t i = 0; i < items.size(); ++i) {
            GameObjects::ItemCountRow& row = *items[i];
            if (!row.gameObject().ActiveInHierarchy()) continue;
            // A row without any active icon reads as a question mark and fails the comparison. If
            // several are on, the last one checked wins: a pizza over flour, and flour over wheat.
            std::string icon = "?";
            if (row.iconWheat->ActiveSelf()) icon = "Wheat";
            if (row.iconFlour->ActiveSelf()) icon = "Flour";
            for (size_t p = 0; p < row.iconsPizza.size(); ++p) {
                if (row.iconsPizza[p]->ActiveSelf()) icon = "Pizza" + std::to_string(p);
            }
            rows += (rows.empty() ? "" : ", ") + icon + " " + row.countText->text;
        }
        return rows;
    }

    // The visible rows of the stock column in their on-screen order, e.g. "Wheat 0, Flour 12,345".
    std::string StockRows() {
        std::string rows;
        // Children are taken in sibling order, which is the order the column lays them out in, so
        // the text shows a misplaced row as well as a wrong count.
        for (engine::Transform* child : Panel().transform().Children()) {
            if (!child->gameObject().ActiveInHierarchy()) continue;
            auto* count = child->gameObject().GetComponentInChildren<engine::Text>();
            rows += (rows.empty() ? "" : ", ") + child->gameObject().Name() + " " + (count ? count->text : "?");
        }
        return rows;
    }
};

TEST_F(CountDisplays, TheGoalBalloonCountsDownTheRemainingPizzasAndStopsAtNought) {
    LoadAtStage(1);
    ASSERT_EQ(GetGame().GetSalesGoal(), (std::vector<std::pair<int, int>>{{0, 3}, {1, 5}}))
        << "the shipped second stage; the rows below follow it";
    EXPECT_TRUE(Balloon().gameObject().ActiveInHierarchy());
    // Compact (the baker is in the kitchen, far from the counter), and still every kind the goal
    // asks for: read from afar, a goal showing one kind would hide the rest of the stage's work.
    EXPECT_EQ(BalloonRows(), "Pizza0 3, Pizza1 5");

    store().player.soldPizzas[0] += 2;
    store().player.soldPizzas[1] += 2;
    GetGame().UpdateDisplayCounts();
    EXPECT_EQ(BalloonRows(), "Pizza0 1, Pizza1 3");

    store().player.soldPizzas[0] += 2;  // one more than needed
    GetGame().UpdateDisplayCounts();
    EXPECT_EQ(BalloonRows(), "Pizza0 0, Pizza1 3") << "a kind met stays listed, at nought";

    store().player.soldPizzas[1] += 4;
    GetGame().UpdateDisplayCounts();
    EXPECT_EQ(BalloonRows(), "Pizza0 0, Pizza1 0") << "all met: nought, never below";
}

TEST_F(CountDisplays, TheFirstStageShowsOneFlourRowOnlyOnceTheGoalIsUnlocked) {
    LoadAtStage(0);
    EXPECT_FALSE(Balloon().gameObject().ActiveSelf());
    // Unlocking both shows the balloon and fills its row, with no separate refresh before the rows
    // are read.
    GetGame().OnUnlockSalesGoal();
    EXPECT_EQ(BalloonRows(), "Flour 3");
    GetGame().SellFlourToPizzasShop(1);
    GetGame().UpdateDisplayCounts();
    EXPECT_EQ(BalloonRows(), "Flour 2");
}

TEST_F(CountDisplays, TheGoalBalloonHiddenAndShownAgainShowsTheSameRows) {
    LoadAtStage(1);
    store().player.soldPizzas[0] = 1;
    GetGame().UpdateDisplayCounts();
    Balloon().gameObject().SetActive(false);
    GetGame().OnUnlockSalesGoal();
    EXPECT_EQ(BalloonRows(), "Pizza0 2, Pizza1 5") << "compact: every kind";
}

TEST_F(CountDisplays, TheStockColumnShowsWheatFlourAndTheStagesKindsWithGroupedCounts) {
    LoadAtStage(1);
    std::vector<int> toppings;
    // The list may hold entries that are not toppings, so only real ones are turned into indices
    // for the comparison.
    for (ItemType t : GetGame().ToppingTypeList()) {
        if (ItemTypeExtension::IsTopping(t)) toppings.push_back(ItemTypeExtension::GetToppingIndex(t));
    }
    // The first entry is used as an index further down, so an empty list has to stop the test
    // here.
    ASSERT_FALSE(toppings.empty()) << "the shipped second stage grows a topping";
    EXPECT_EQ(Panel().PizzaIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Panel().ToppingIndices(), toppings);

    auto& stock = store().player.stock;
    stock.wheat = 7;
    stock.flour = 12345;
    stock.pizzas[1] = 2;
    stock.topping[toppings[0]] = 1000;
    stock.pizzas[5] = 9;  // not a kind of this stage: its row stays hidden
    GetGame().UpdateDisplayCounts();
    // The kitchen opens first and hides the column; the rows are written all the same. Shown again,
    // the column lays the toppings out before the pizzas, each group in the order it was given.
    GetGame().stockPanel->SetActive(true);
    std::string expected = "Wheat 7, Flour 12,345";
    for (size_t i = 0; i < toppings.size(); ++i) {
        // Only the first topping was given a stock. For toppings 2 and 0, this adds ", Topping 2
        // 1,000, Topping 0 0".
        expected += ", Topping " + std::to_string(toppings[i]) + (i == 0 ? " 1,000" : " 0");
    }
    expected += ", Pizza 0 0, Pizza 1 2";
    EXPECT_EQ(StockRows(), expected);
}

TEST_F(CountDisplays, TheStockColumnShownAgainKeepsItsKindsAndTheirOrder) {
    LoadAtStage(1);
    GameObjects::PlayerStockPanel& panel = Panel();
    panel.gameObject().SetActive(true);
    panel.SetActiveToppingIndices({2});
    panel.SetActivePizzaIndices({1, 0});
    EXPECT_EQ(StockRows(), "Wheat 0, Flour 0, Topping 2 0, Pizza 1 0, Pizza 0 0");
    // Setting a list while the column is shown moves that group to the end, so the toppings now
    // come after the pizzas. Showing the column again puts them back in front.
    panel.SetActiveToppingIndices({2, 0});
    const std::string before = StockRows();
    EXPECT_EQ(before, "Wheat 0, Flour 0, Pizza 1 0, Pizza 0 0, Topping 2 0, Topping 0 0");

    // Hiding and showing must not lose the lists set above. Nothing sets them again before the
    // rows are read.
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    EXPECT_EQ(StockRows(), "Wheat 0, Flour 0, Topping 2 0, Topping 0 0, Pizza 1 0, Pizza 0 0")
        << "the same kinds, each group in its order";

    panel.SetActivePizzaIndices({3});  // replaces the first list
    EXPECT_EQ(StockRows(), "Wheat 0, Flour 0, Topping 2 0, Topping 0 0, Pizza 3 0");
    // An empty list hides the whole group. Wheat and flour belong to no list and stay.
    panel.SetActivePizzaIndices({});
    panel.SetActiveToppingIndices({});
    EXPECT_EQ(StockRows(), "Wheat 0, Flour 0");
}

TEST_F(CountDisplays, AFactoryToBuildShowsThePizzaThatFactoryMakes) {
    LoadAtStage(1);
    engine::GameObject& go = GetScene().CreateGameObject("contribution balloon");
    auto& balloon = go.AddComponent<GameObjects::ContributionBalloon>();
    // One icon is made for each pizza kind, so that an icon's position in the list equals its
    // pizza index, which the check below relies on.
    for (int i = 0; i < ItemTypeExtension::PIZZA_TYPE_COUNT; ++i) {
        balloon.iconPizzas.emplace_back(&GetScene().CreateGameObject("pizza", &go.transform()));
    }
    AdvanceFrames(1);
    const auto& factories = GetGame().PizzasFactories();
    ASSERT_GE(factories.size(), 2u);
    for (int factory = 0; factory < 2; ++factory) {
        balloon.Show(GradeUpTarget::BuildPizzasFactory, factory, {{ItemType::Flour, 10}});
        // The expected pizza is read from the factory itself, because a factory's number need not
        // equal the pizza it makes.
        const int pizza = factories[static_cast<size_t>(factory)]->PizzaIndex;
        for (int i = 0; i < ItemTypeExtension::PIZZA_TYPE_COUNT; ++i) {
            // Each icon is checked, not just the expected one. On the second pass this also
            // catches an icon left on by the first.
            EXPECT_EQ(balloon.iconPizzas[static_cast<size_t>(i)]->ActiveSelf(), i == pizza)
                << "factory " << factory << ", pizza icon " << i;
        }
    }
}

}  // namespace
