// What a facility's controller lets in and starts: nothing while the facility is not built, items
// in flight count against the capacity, one item per receive cool time, and no unit starts without
// a free place for it; the full indicator shows at or past capacity. Items go in as the worker and
// the minecart hand them over, straight to the controller.
#include <gtest/gtest.h>

#include <string>

#include "facility_scene_fixture.h"
#include "game_objects/view/vibrator.h"

namespace {

using GameObjects::FactoryController;

class FacilityCapacity : public testing_support::FacilitySceneFixture {
protected:
    void LoadMill(nlohmann::json mill) {
        nlohmann::json save = SaveAt(0);
        save["mill"] = std::move(mill);
        LoadSave(save);
    }
    FactoryController& MillController() { return ControllerOf(Mill()); }
    bool FullShown() { return MillController().distributionIsFullUI->ActiveSelf(); }
};

TEST_F(FacilityCapacity, AMillNotBuiltAcceptsNothingAndStartsNothing) {
    LoadMill({{"isActive", false}, {"stock", {{"sources", 4}}}});
    EXPECT_FALSE(MillController().CanAddSource(ItemType::Wheat));
    MillController().AddSource(nullptr, false, ItemType::Wheat);
    AdvanceSeconds(10.0);
    const Store::Stock& stock = StockOf(Mill());
    EXPECT_EQ(stock.sources, 4);
    EXPECT_EQ(stock.processing + stock.distributions, 0);
    EXPECT_EQ(Mill().SourceModelCount(), 4u) << "the saved pile is there, waiting";
}

TEST_F(FacilityCapacity, AnItemInFlightHoldsItsPlaceUntilItLands) {
    // Every place taken, so nothing leaves the pile; one place left on it.
    LoadMill({{"isActive", true}, {"stock", {{"sources", 11}, {"distributions", 8}}}});
    ASSERT_EQ(Mill().MaxStock().sources, 12);
    ASSERT_TRUE(MillController().CanAddSource(ItemType::Wheat));
    MillController().AddSource(nullptr, false, ItemType::Wheat);
    AdvanceSeconds(0.1);  // past the receive cool time, still flying
    EXPECT_EQ(StockOf(Mill()).sources, 11) << "it counts once it has landed";
    EXPECT_FALSE(MillController().CanAddSource(ItemType::Wheat));
    AdvanceSeconds(0.1);
    EXPECT_EQ(StockOf(Mill()).sources, 12);
    EXPECT_EQ(Mill().SourceModelCount(), 12u);
    EXPECT_FALSE(MillController().CanAddSource(ItemType::Wheat));
}

TEST_F(FacilityCapacity, OneItemPerReceiveCoolTimeUnlessForced) {
    LoadMill({{"isActive", true}, {"stock", {{"distributions", 8}}}});
    MillController().AddSource(nullptr, false, ItemType::Wheat);
    MillController().AddSource(nullptr, false, ItemType::Wheat);
    EXPECT_EQ(MillController().ReceivingCount(), 1);
    MillController().AddSource(nullptr, true, ItemType::Wheat);
    EXPECT_EQ(MillController().ReceivingCount(), 2);
    AdvanceSeconds(0.3);
    EXPECT_EQ(StockOf(Mill()).sources, 2);
}

TEST_F(FacilityCapacity, AUnitWaitsForAFreePlaceAndStartsOnceAnItemIsTaken) {
    nlohmann::json save = SaveAt(0);
    save["mill"]["stock"] = {{"sources", 2}, {"distributions", 7}};
    StartSave(save);  // about 3 s: the unit that found a free place is in the machine
    const Store::Stock& stock = StockOf(Mill());
    AdvanceSeconds(4.0);
    ASSERT_EQ(stock.distributions, 8);
    EXPECT_EQ(stock.sources, 1) << "no place for a second unit";
    EXPECT_EQ(stock.processing, 0);
    EXPECT_TRUE(FullShown());

    GameObjects::FactoryDistribution* last = Mill().FindLastDistributionIfExists();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(WalkTo(last->transform().Position(), 20.0, 0.1f));
    AdvanceSeconds(0.5);  // the flour lands on the back
    EXPECT_GE(Baker().CountOf(ItemType::Flour), 1);
    EXPECT_EQ(stock.distributions, 8 - Baker().CountOf(ItemType::Flour)) << "a flour taken away frees its place";
    EXPECT_FALSE(FullShown());
    EXPECT_EQ(stock.processing, 1);
    EXPECT_EQ(stock.sources, 0);
}

struct FullCase {
    int distributions;
    bool shown;
};

class FullIndicator : public FacilityCapacity, public testing::WithParamInterface<FullCase> {};

// A save from a higher grade may hold more than the grade allows now.
TEST_P(FullIndicator, ShowsAtOrPastCapacity) {
    LoadMill({{"isActive", true}, {"stock", {{"distributions", GetParam().distributions}}}});
    ASSERT_EQ(Mill().MaxStock().distributions, 8);
    AdvanceFrames(1);
    EXPECT_EQ(FullShown(), GetParam().shown);
}

// The shake follows the indicator and the player's shake setting.
TEST_F(FacilityCapacity, TheFullIndicatorShakesWhileItShowsUnlessShakeIsOff) {
    LoadMill({{"isActive", true}, {"stock", {{"distributions", 8}}}});
    AdvanceFrames(1);
    ASSERT_TRUE(FullShown());
    auto* shake = MillController().distributionIsFullUI->GetComponent<GameObjects::Vibrator>();
    ASSERT_NE(shake, nullptr);
    AdvanceSeconds(0.05);
    EXPECT_TRUE(shake->IsSwinging());
    GameObjects::Vibrator::SetShakeEnabled(false);
    AdvanceFrames(2);
    EXPECT_FALSE(shake->IsSwinging());
    GameObjects::Vibrator::SetShakeEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Mill, FullIndicator,
                         testing::Values(FullCase{7, false}, FullCase{8, true}, FullCase{10, true}),
                         [](const auto& info) { return std::to_string(info.param.distributions); });

}  // namespace
