// Selling at the pizza shop's counter on the real scene: what goes first, what is paid for, what is
// left in the backpack, and the sales-goal balloon over the shop.
#include "game_objects/shop/pizzas_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/render/particles.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/hud/sales_goal_balloon.h"
#include "game_objects/player/player.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "scene/shop_scene_fixture.h"
#include "store/permanent_store.h"

namespace {

using engine::Vector3;
using GameObjects::PizzasShop;
using GameObjects::Player;

class PizzasShopSales : public testing_support::ShopSceneFixture {};

struct Sale {
    ItemType kind = ItemType::Wheat;
    double time = 0.0;
    bool nearlyStill = false;
    int loopCount = 0;
};

// Carried together, one of each: the counter takes pizzas (lowest kind first), then wheat, then flour.
struct OrderCase {
    std::string name;
    std::vector<ItemType> carried;  // put on the back in this order
    std::vector<ItemType> sold;     // the order the counter must take them in
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class SaleOrder : public testing_support::ShopSceneFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SaleOrder, RunningThroughSellsPizzasLowestKindFirstThenWheatThenFlourOneItemPerCoolTime) {
    const OrderCase& c = GetParam();
    StartStage(0);
    for (ItemType kind : c.carried) Carry(kind, 1);
    const std::vector<ItemType>& kinds = c.carried;
    std::vector<int> carried;
    for (ItemType kind : kinds) carried.push_back(player().CountOf(kind));
    std::vector<Sale> sales;
    RunThroughCounter([&] {
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int now = player().CountOf(kinds[i]);
            if (now < carried[i]) sales.push_back({kinds[i], Now(), player().IsNearlyStill(), queue().loopCount});
            carried[i] = now;
        }
    });
    ASSERT_EQ(sales.size(), c.sold.size());
    int pizzas = 0;
    std::vector<int32_t> soldPizzas(ItemTypeExtension::PIZZA_TYPE_COUNT, 0);
    int flour = 0;
    for (size_t i = 0; i < sales.size(); ++i) {
        const int pizza = ItemTypeExtension::GetPizzaIndex(c.sold[i]);
        if (pizza >= 0) ++pizzas, ++soldPizzas[static_cast<size_t>(pizza)];
        flour += c.sold[i] == ItemType::Flour ? 1 : 0;
        EXPECT_EQ(sales[i].kind, c.sold[i]) << "sale " << i;
        EXPECT_FALSE(sales[i].nearlyStill) << "sale " << i << " was made standing";
        EXPECT_EQ(sales[i].loopCount, pizzas) << "sale " << i << ": one customer per pizza, none for wheat or flour";
        if (i > 0) {
            EXPECT_GE(sales[i].time - sales[i - 1].time, PizzasShop::RECEIVE_COOL_TIME - 1e-6) << "sale " << i;
        }
    }
    const auto& sold = Store::PermanentStore::Instance().player.soldPizzas;
    for (size_t p = 0; p < soldPizzas.size(); ++p) EXPECT_EQ(p < sold.size() ? sold[p] : 0, soldPizzas[p]) << "pizza " << p;
    EXPECT_EQ(GetGame().FlourCountSoldToPizzasShop(), flour);
}

INSTANTIATE_TEST_SUITE_P(
    Shop, SaleOrder,
    ::testing::Values(OrderCase{"PizzasLowestKindFirstThenFlour",
                                {ItemType::Pizza2, ItemType::Pizza0, ItemType::Flour},
                                {ItemType::Pizza0, ItemType::Pizza2, ItemType::Flour}},
                      OrderCase{"WheatBeforeFlour", {ItemType::Flour, ItemType::Wheat}, {ItemType::Wheat, ItemType::Flour}},
                      OrderCase{"PizzaBeforeWheat", {ItemType::Wheat, ItemType::Pizza1}, {ItemType::Pizza1, ItemType::Wheat}}),
    [](const auto& info) { return info.param.name; });

// The first stage's goal is flour. Sold, it stays sold when the game is quit and started again,
// as the pizza sales of the later stages do.
TEST_F(PizzasShopSales, FlourSoldInTheFirstStageIsStillSoldAfterARestart) {
    StartStage(0);
    Carry(ItemType::Flour, 2);
    RunThroughCounter([] {});
    ASSERT_EQ(GetGame().FlourCountSoldToPizzasShop(), 2);
    // Quit: the game saves and the folder is closed; a new start reads it from disk.
    GetGame().SavePermanentStore();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(DataDir());
    Load();
    EXPECT_EQ(GetGame().AggregateRemainingRequiredItemCounts(),
              (RequiredItemCounts{{ItemType::Flour, Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1 - 2}}));
    EXPECT_EQ(GetGame().FlourCountSoldToPizzasShop(), 2);
}

// Carried alone, one kind at a time, in a stage with toppings.
struct AloneCase {
    std::string name;
    // Which kind to carry, given the stage's topping slots.
    ItemType (*kind)(const std::vector<ItemType>& stageToppings);
    bool taken = false;
    bool paid = false;
};

ItemType Wheat(const std::vector<ItemType>&) {
    return ItemType::Wheat;
}
ItemType StageTopping(const std::vector<ItemType>& stage) {
    for (ItemType kind : stage) {
        if (ItemTypeExtension::IsTopping(kind)) return kind;
    }
    return ItemType::Topping0;
}
ItemType OtherTopping(const std::vector<ItemType>& stage) {
    for (ItemType kind : ItemTypeExtension::ToppingTypes()) {
        if (std::find(stage.begin(), stage.end(), kind) == stage.end()) return kind;
    }
    return ItemType::Topping0;
}

class CarriedAlone : public testing_support::ShopSceneFixture, public ::testing::WithParamInterface<AloneCase> {};

TEST_P(CarriedAlone, IsTakenOrLeftAndPaidForOrNot) {
    const AloneCase& c = GetParam();
    StartStage(1);
    const ItemType kind = c.kind(GetGame().ToppingTypeList());
    ASSERT_NE(kind, ItemType::Topping0) << "stage 2 has the topping kinds this case needs";
    ASSERT_TRUE(player().pickEffectMoney);
    const RequiredItemCounts goal = GetGame().AggregateRemainingRequiredItemCounts();
    const auto sold = Store::PermanentStore::Instance().player.soldPizzas;
    ASSERT_TRUE(WalkTo(Counter()));
    Give(kind, 3);
    bool paid = false;
    AdvanceUntil(
        [&] {
            paid = paid || (player().pickEffectMoney && player().pickEffectMoney->IsEmitting());
            return false;
        },
        1.5);
    EXPECT_EQ(player().CountOf(kind), c.taken ? 0 : 3);
    EXPECT_EQ(paid, c.paid) << "the money effect";
    EXPECT_EQ(GetGame().AggregateRemainingRequiredItemCounts(), goal) << "no goal counts it";
    EXPECT_EQ(Store::PermanentStore::Instance().player.soldPizzas, sold);
    EXPECT_EQ(queue().loopCount, 0) << "nobody comes for it";
}

INSTANTIATE_TEST_SUITE_P(Shop, CarriedAlone,
                         ::testing::Values(AloneCase{"Wheat", Wheat, true, true},
                                           AloneCase{"ToppingOfTheStage", StageTopping, true, false},
                                           AloneCase{"ToppingNotOfTheStage", OtherTopping, false, false}),
                         [](const auto& info) { return info.param.name; });

// The balloon nearest the baker shows in full: the goal's at the counter, not once the baker is
// at the mill.
TEST_F(PizzasShopSales, TheSalesGoalBalloonIsFullWhileTheBakerIsAtTheCounter) {
    StartStage(1);
    engine::GameObject* balloon = GetGame().SalesGoalBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(WalkTo(Counter()));
    AdvanceSeconds(0.5);
    EXPECT_NEAR(balloon->transform().LocalScale().x, 1.0f, 1e-3);
    ASSERT_NE(GetGame().MillFactory(), nullptr);
    ASSERT_TRUE(WalkTo(GetGame().MillFactory()->transform().Position() + Vector3{0.0f, 0.0f, -3.0f}));
    AdvanceSeconds(0.5);
    EXPECT_NEAR(balloon->transform().LocalScale().x, GameObjects::SalesGoalBalloon::SHRINK_RATIO, 1e-3);
}

}  // namespace
