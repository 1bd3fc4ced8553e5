// Selling at the pizza shop's counter on the real scene: what goes first, what is paid for, what is
// left in the backpack, and the sales-goal balloon over the shop.
#include "game_objects/shop/pizzas_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/particles.h"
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

TEST_F(PizzasShopSales, RunningThroughSellsPizzasLowestKindFirstThenFlourOneItemPerCoolTime) {
    StartStage(0);
    Carry(ItemType::Pizza2, 1);
    Carry(ItemType::Pizza0, 1);
    Carry(ItemType::Flour, 1);
    const std::vector<ItemType> kinds{ItemType::Pizza0, ItemType::Pizza2, ItemType::Flour};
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
    ASSERT_EQ(sales.size(), 3u);
    for (size_t i = 0; i < sales.size(); ++i) {
        EXPECT_EQ(sales[i].kind, kinds[i]) << "sale " << i;
        EXPECT_FALSE(sales[i].nearlyStill) << "sale " << i << " was made standing";
        EXPECT_EQ(sales[i].loopCount, i == 0 ? 1 : 2) << "sale " << i << ": one customer per pizza, none for flour";
        if (i > 0) {
            EXPECT_GE(sales[i].time - sales[i - 1].time, PizzasShop::RECEIVE_COOL_TIME - 1e-6) << "sale " << i;
        }
    }
    const auto& sold = Store::PermanentStore::Instance().player.soldPizzas;
    EXPECT_EQ(sold.at(0), 1);
    EXPECT_EQ(sold.at(2), 1);
    EXPECT_EQ(GetGame().FlourCountSoldToPizzasShop(), 1);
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

TEST_F(PizzasShopSales, TheSalesGoalBalloonGrowsWhileTheBakerIsAtTheCounter) {
    StartStage(1);
    engine::GameObject* balloon = GetGame().SalesGoalBalloon();
    ASSERT_NE(balloon, nullptr);
    const float small = balloon->transform().LocalScale().x;
    EXPECT_NEAR(small, GameObjects::SalesGoalBalloon::SHRINK_RATIO, 1e-3);
    ASSERT_TRUE(WalkTo(Counter()));
    AdvanceSeconds(0.5);
    EXPECT_NEAR(balloon->transform().LocalScale().x, 1.0f, 1e-3);
    ASSERT_TRUE(WalkTo(Counter() + Vector3{0.0f, 0.0f, -4.0f}));
    AdvanceSeconds(0.5);
    EXPECT_NEAR(balloon->transform().LocalScale().x, GameObjects::SalesGoalBalloon::SHRINK_RATIO, 1e-3);
}

}  // namespace
