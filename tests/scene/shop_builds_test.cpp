// The factory shop with the real mill and pizza factories: buying the mill in the first stage turns
// the camera to it and builds it when the camera has turned, or at the next start when the game
// was cut off in between; a stage's free factory is built at start and its step passed over once
// the shop reaches it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera_rig.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/contribution_area.h"
#include "game_objects/upgrades/factory_shop.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using GameObjects::ContributionArea;
using GameObjects::ContributionTarget;

class ShopBuilds : public testing_support::FactorySceneFixture {
protected:
    Store::PermanentStore& TheStore() { return Store::PermanentStore::Instance(); }
    GameObjects::Player& player() { return *GetPlayer().GetComponent<GameObjects::Player>(); }
    GameObjects::FactoryShop& shop() { return *GetGame().FactoryShop()->GetComponent<GameObjects::FactoryShop>(); }
    ContributionArea& AreaOf(ContributionTarget target, int index = 0) {
        for (engine::GameObject* root : GetScene().Roots()) {
            std::vector<GameObjects::InteractionArea*> areas;
            root->GetComponentsInChildren(areas, true);
            for (auto* area : areas) {
                if (area->role == GameObjects::AreaRole::Contribution && area->target == target &&
                    area->index == index) {
                    return *area->gameObject().GetComponent<ContributionArea>();
                }
            }
        }
        ADD_FAILURE() << "no contribution area";
        return *static_cast<ContributionArea*>(nullptr);
    }
    bool BalloonShown(ContributionArea& area) {
        return area.contributionUI && area.contributionUI->gameObject().ActiveSelf();
    }
    // The wheat may land while the baker already stands in the area, so the grade is read first.
    void BuyInShopArea(int wheat) {
        const int before = shop().Grade();
        ASSERT_TRUE(player().AddWheat(wheat).has_value());
        AdvanceSeconds(1.0);
        ASSERT_TRUE(WalkTo(AreaOf(ContributionTarget::FactoryShop).transform().Position(), 20.0, 0.2f));
        for (int frame = 0; frame < 180 && shop().Grade() == before; ++frame) AdvanceFrames(1);
        ASSERT_GT(shop().Grade(), before);
    }
};

TEST_F(ShopBuilds, TheMillBoughtInTheFirstStageIsBuiltWhenTheCameraHasTurnedToIt) {
    StartStage(0);
    ASSERT_NE(GetGame().MillFactory(), nullptr);
    EXPECT_FALSE(TheStore().mill.isActive);
    BuyInShopArea(5);

    engine::VirtualCamera& focus = *GetGame().facilityFocusCamera;
    EXPECT_EQ(focus.priority, Game::CAMERA_PRIORITY_LIVE) << "the camera turns to the mill";
    EXPECT_EQ(focus.follow.Get(), GetGame().Mill());
    EXPECT_FALSE(TheStore().mill.isActive) << "built once the camera has turned";

    AdvanceSeconds(1.6);
    EXPECT_TRUE(TheStore().mill.isActive);
    AdvanceSeconds(0.6);
    EXPECT_EQ(GetGame().mainCamera->priority, Game::CAMERA_PRIORITY_LIVE) << "and back to the player at 2 s";
}

TEST_F(ShopBuilds, AMillSavedAsBoughtBeforeTheCameraTurnEndedIsBuiltAtTheNextStart) {
    StartStage(0);
    BuyInShopArea(5);
    AdvanceSeconds(1.1);  // the save of every second has run; the camera is still turning
    ASSERT_TRUE(shop().IsMaxGrade());
    ASSERT_FALSE(TheStore().mill.isActive);

    // Killed there: without the mill the first stage could never be cleared.
    GetScene().RequestReload();
    AdvanceFrames(3);
    EXPECT_TRUE(TheStore().mill.isActive);
    EXPECT_TRUE(shop().IsMaxGrade());
}

TEST_F(ShopBuilds, AStagesFreeFactoryIsBuiltAtStartAndItsStepPassedOverAfterTheMill) {
    StartStage(1);  // [start, mill, free factory 0, factory 1 for 6 wheat, ...]
    ASSERT_GE(TheStore().pizzasFactories.size(), 2u);
    EXPECT_TRUE(TheStore().pizzasFactories[0].isActive) << "free: built at start, no camera turn";
    EXPECT_FALSE(TheStore().pizzasFactories[1].isActive);
    EXPECT_EQ(shop().Grade(), 0) << "the mill comes first";

    BuyInShopArea(5);
    EXPECT_EQ(shop().Grade(), 2) << "the free factory's step passed over at once";
    AdvanceSeconds(3.0);
    EXPECT_TRUE(TheStore().mill.isActive);
    EXPECT_TRUE(BalloonShown(AreaOf(ContributionTarget::FactoryShop))) << "factory 1 is offered next";

    BuyInShopArea(6);
    AdvanceSeconds(2.0);
    EXPECT_TRUE(TheStore().pizzasFactories[1].isActive);
}

TEST_F(ShopBuilds, ARaisedMaximumGradeShowsTheMillsBalloon) {
    StartStage(1);
    ContributionArea& millArea = AreaOf(ContributionTarget::Mill);
    BuyInShopArea(5);  // the mill
    AdvanceSeconds(3.0);
    EXPECT_FALSE(BalloonShown(millArea)) << "built, but at its maximum grade";
    BuyInShopArea(6);  // factory 1
    AdvanceSeconds(3.0);
    BuyInShopArea(8);  // the mill's maximum grade
    AdvanceSeconds(2.0);
    EXPECT_TRUE(BalloonShown(millArea)) << "the area notices the new maximum in its per-frame check";
}

}  // namespace
