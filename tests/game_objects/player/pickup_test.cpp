// Walking into items on the real scene: mowed stalks make wheat packages four at a time, a topping
// plant gives its topping, and a full backpack leaves everything where it is until it has room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/player/player.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Vector3;
using GameObjects::Player;

class Pickup : public testing_support::FactorySceneFixture {
protected:
    template <class T>
    int Mowed() {
        int n = 0;
        for (T* plant : Active<T>()) n += plant->IsRipe() ? 0 : 1;
        return n;
    }
    Player& player() { return *GetPlayer().GetComponent<Player>(); }
    // Starts the stage and walks over the first few stalks of the wheat garden, one after another.
    void WalkOverStalks(size_t count) {
        const auto stalks = Active<GameObjects::Wheat>();
        ASSERT_GE(stalks.size(), count);
        for (size_t i = 0; i < count; ++i) WalkTo(stalks[i]->transform().Position(), 15.0, 0.1f);
    }
};

TEST_F(Pickup, EveryFourthMowedStalkBecomesOneWheatPackageOnTheBack) {
    StartStage(0);
    WalkOverStalks(6);
    AdvanceSeconds(1.0);  // the last package lands
    const int mowed = Mowed<GameObjects::Wheat>();
    ASSERT_GE(mowed, 6);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), mowed / Player::WHEAT_STALKS_PER_PACKAGE);
    EXPECT_EQ(player().MowedStalks(), mowed % Player::WHEAT_STALKS_PER_PACKAGE)
        << "the stalks toward the next package are kept while walking on";
}

TEST_F(Pickup, AFullBackpackLeavesStalksRipe) {
    StartStage(0);
    const int limit = player().CountOf(ItemType::Wheat) + 100;
    while (player().CanAddItem(ItemType::Wheat, 1) && player().CarriedTotal() < limit) (void)player().AddWheat(1);
    AdvanceSeconds(1.0);
    WalkOverStalks(4);
    EXPECT_EQ(Mowed<GameObjects::Wheat>(), 0);
    EXPECT_EQ(player().MowedStalks(), 0);
}

// A baker standing on an item refused for want of room (often only while the last pick-ups still
// fly onto the back) meets it no more: it is taken once room frees up, without a step off and on,
// and the refusal is not counted again meanwhile.
TEST_F(Pickup, AnItemRefusedForWantOfRoomIsTakenOnceThereIsRoom) {
    engine::PlayerPrefs::SetString("PermanentStore",
                                   nlohmann::json{{"stageIndex", 0},
                                                  {"stageIsInitialized", true},
                                                  {"mill", {{"isActive", true}, {"stock", {{"distributions", 1}}}}}}
                                       .dump());
    Load();
    PassOpening();
    while (player().CanAddItem(ItemType::Wheat, 1)) (void)player().AddWheat(1);
    AdvanceSeconds(1.0);
    GameObjects::FactoryDistribution* flour = GetGame().MillFactory()->FindLastDistributionIfExists();
    ASSERT_NE(flour, nullptr);
    ASSERT_TRUE(WalkTo(flour->transform().Position(), 15.0, 0.3f));
    AdvanceSeconds(0.5);
    ASSERT_EQ(player().CountOf(ItemType::Flour), 0);
    const int refused = player().RefusedPickUps();
    ASSERT_GE(refused, 1);
    AdvanceSeconds(1.0);
    EXPECT_EQ(player().RefusedPickUps(), refused) << "standing on it is one refusal, not one a step";
    (void)player().AddWheat(-1);  // as a hand-over takes one
    AdvanceSeconds(0.5);
    EXPECT_EQ(player().CountOf(ItemType::Flour), 1) << "taken where the baker stands";
    EXPECT_EQ(GetGame().MillFactory()->FindLastDistributionIfExists(), nullptr);
}

TEST_F(Pickup, AToppingPlantGivesTheStagesToppingAndRegrows) {
    StartStage(1);
    const auto plants = Active<GameObjects::ToppingMaker>();
    ASSERT_FALSE(plants.empty());
    const int index = plants.front()->TypeIndex();
    WalkTo(plants.front()->transform().Position(), 20.0, 0.1f);
    AdvanceSeconds(0.5);
    const int mowed = Mowed<GameObjects::ToppingMaker>();
    EXPECT_GE(mowed, 1);
    EXPECT_EQ(player().CountOf(Game::ItemTypeOfTopingIndex(index)), mowed);
    EXPECT_FALSE(plants.front()->IsRipe());
}

}  // namespace
