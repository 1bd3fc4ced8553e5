// The baker hands carried items to a facility by standing nearly still in its receive area: one
// item per receive cool time, only the kinds the facility takes, flour before toppings; walking
// through at speed hands nothing over.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "facility_scene_fixture.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/factory_count_balloon.h"
#include "game_objects/hud/item_count_balloon.h"
#include "game_objects/hud/item_count_row.h"

namespace {

using engine::Vector3;
using GameObjects::FactoryController;

class FacilityHandOver : public testing_support::FacilitySceneFixture {
protected:
    // What the facility has taken in so far, wherever it is now: in flight, on a pile, in the
    // machine or laid out.
    int Received(GameObjects::BaseFactory& facility, int slots) {
        const Store::Stock& s = StockOf(facility);
        const int toppings = (slots > 0 ? s.topping1 : 0) + (slots > 1 ? s.topping2 : 0);
        return ControllerOf(facility).ReceivingCount() + s.sources + s.doughs + toppings +
               (s.processing + s.distributions) * (1 + slots);
    }
};

TEST_F(FacilityHandOver, StandingInTheMillsAreaHandsWheatOneAtATime) {
    StartSave(SaveAt(0));
    ASSERT_TRUE(Baker().AddWheat(5));
    AdvanceSeconds(1.0);
    ASSERT_TRUE(WalkTo(AreaPosition("Mill Receive Area"), 20.0, 0.2f));
    int received = Received(Mill(), 0);
    int framesSinceLast = 100;
    for (int frame = 0; frame < 60 && Baker().CountOf(ItemType::Wheat) > 0; ++frame) {
        AdvanceFrames(1);
        const int now = Received(Mill(), 0);
        ASSERT_LE(now - received, 1) << "frame " << frame;
        if (now > received) {
            EXPECT_GE(framesSinceLast * FRAME, FactoryController::RECEIVE_COOL_TIME - 1e-4f) << "frame " << frame;
            framesSinceLast = 0;
        }
        ++framesSinceLast;
        received = now;
    }
    EXPECT_EQ(Baker().CountOf(ItemType::Wheat), 0);
    AdvanceSeconds(0.3);
    EXPECT_EQ(Received(Mill(), 0), 5);
    EXPECT_EQ(ControllerOf(Mill()).ReceivingCount(), 0);
}

TEST_F(FacilityHandOver, RunningThroughTheMillsAreaHandsNothing) {
    StartSave(SaveAt(0));
    ASSERT_TRUE(Baker().AddWheat(5));
    AdvanceSeconds(1.0);
    const Vector3 area = AreaPosition("Mill Receive Area");
    ASSERT_TRUE(WalkTo(area + Vector3{-3.0f, 0, 0}, 20.0, 0.3f));
    ASSERT_TRUE(WalkTo(area + Vector3{4.5f, 0, 0}, 10.0, 0.5f));
    EXPECT_EQ(Baker().CountOf(ItemType::Wheat), 5);
    EXPECT_EQ(Received(Mill(), 0), 0);
}

// The second stage's second factory bakes pizzas of one topping slot.
TEST_F(FacilityHandOver, AOneToppingFactoryTakesItsToppingAfterTheFlourAndOneOfEachPerPizza) {
    StartSave(SaveAt(1));
    GameObjects::PizzasFactory& factory = Factory(1);
    ASSERT_EQ(factory.ToppingsCount, 1);
    ASSERT_EQ(factory.ToppingTypeList[1], ItemType::Topping0);
    const int own = ItemTypeExtension::GetToppingIndex(factory.ToppingTypeList[0]);
    const int other = own == 0 ? 1 : 0;
    ASSERT_TRUE(Baker().AddFlour(2));
    ASSERT_TRUE(Baker().AddToppings(1, nullptr, own));
    ASSERT_TRUE(Baker().AddToppings(1, nullptr, other));
    AdvanceSeconds(1.0);

    ASSERT_TRUE(WalkTo(AreaPosition("Receive Area", &factory.gameObject()), 20.0, 0.2f));
    const ItemType ownKind = Game::ItemTypeOfTopingIndex(own);
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrames(1);
        if (Baker().CountOf(ownKind) == 0) {
            EXPECT_EQ(Baker().CountOf(ItemType::Flour), 0) << "flour goes first";
        }
    }
    EXPECT_EQ(Baker().CountOf(ItemType::Flour), 0);
    EXPECT_EQ(Baker().CountOf(ownKind), 0);
    EXPECT_EQ(Baker().CountOf(Game::ItemTypeOfTopingIndex(other)), 1) << "a kind the factory has no slot for";

    AdvanceSeconds(11.0);  // two cool times: the second dough waits for a topping
    const Store::Stock& stock = StockOf(factory);
    EXPECT_EQ(stock.distributions, 1);
    EXPECT_EQ(stock.doughs, 1);
    EXPECT_EQ(stock.topping1, 0);
    EXPECT_EQ(stock.processing, 0);
    EXPECT_EQ(factory.DoughModelCount(), 1u);
    EXPECT_EQ(factory.ToppingModelCount(0), 0u);
    EXPECT_EQ(ItemsToPickUp(factory, FactoryPlaces(1)).size(), 1u);
}

// The balloons over the facilities show their stocks against the capacities: in full (every row)
// while the facility is the nearest to the baker, compact (the scarcest stock alone) otherwise.
TEST_F(FacilityHandOver, BalloonsShowTheStocksInFullWhileTheBakerIsNearest) {
    nlohmann::json save = SaveAt(1);
    save["mill"]["stock"] = {{"sources", 2}, {"distributions", 8}};
    save["pizzasFactories"][1] = Built({{"doughs", 2}});
    StartSave(save);
    GameObjects::FactoryController& mill = ControllerOf(Mill());
    GameObjects::FactoryController& factory = ControllerOf(Factory(1));
    const auto text = [](const engine::Ref<GameObjects::ItemCountRow>& row) {
        return row && row->gameObject().ActiveInHierarchy() ? row->countText->text : std::string("(hidden)");
    };
    EXPECT_EQ(text(mill.sourceCountBalloon->itemCountRow), "2/12");
    const auto& rows = factory.sourceCountBalloons->itemCountRows;
    engine::Transform& balloon = factory.sourceCountBalloons->transform();
    EXPECT_EQ(text(rows[0]), "0/6") << "compact: the scarcest stock, the one topping";
    EXPECT_EQ(text(rows[1]), "(hidden)");

    const float small = balloon.LocalScale().x;
    ASSERT_TRUE(Baker().AddFlour(1));
    ASSERT_TRUE(WalkTo(AreaPosition("Receive Area", &Factory(1).gameObject()), 20.0, 0.2f));
    AdvanceSeconds(0.5);
    EXPECT_GT(balloon.LocalScale().x, small * 1.5f) << "full size while it is the nearest";
    EXPECT_EQ(text(rows[0]), "3/6") << "flour";
    EXPECT_EQ(text(rows[1]), "0/6") << "the one topping";
    EXPECT_EQ(text(rows[2]), "(hidden)");
    ASSERT_TRUE(WalkTo(AreaPosition("Mill Receive Area", nullptr), 20.0, 0.3f));
    AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(balloon.LocalScale().x, small);
    EXPECT_EQ(text(rows[0]), "0/6") << "compact again";
    EXPECT_EQ(text(rows[1]), "(hidden)");
}

}  // namespace
