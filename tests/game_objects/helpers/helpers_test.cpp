// The tractor and the minecart in the real factory scene: the tractor's sweep over the active
// garden, its mowing, its trailer and its package grid, the player in front of it, one tractor
// however many gardens the stage shows; the minecart's stops on its track, its loads from the
// tractor's grid into the mill, and its waiting; the shop's steps that buy them; their entries in
// the state document; and wheat reaching the mill with nobody touching the game, across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/run_state.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera_rig.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/helpers/minecart.h"
#include "game_objects/helpers/minecart_controller.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/upgrades/factory_shop.h"
#include "scene/layout.h"
#include "store/permanent_store.h"
#include "scene/facility_scene_fixture.h"

namespace {

using engine::Vector3;
using GameObjects::Minecart;
using GameObjects::Tractor;
namespace lay = scene::layout;

class HelpersAtWork : public testing_support::FacilitySceneFixture {
protected:
    // A save of stage `stageIndex` with the mill built and the helpers named bought.
    static nlohmann::json SaveWith(int stageIndex, bool tractor, bool minecart) {
        nlohmann::json save = SaveAt(stageIndex);
        if (tractor) save["tractor"] = {{"isActive", true}};
        if (minecart) save["minecart"] = {{"isActive", true}};
        return save;
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (engine::GameObject* root : GetScene().Roots()) {
            std::vector<T*> more;
            root->GetComponentsInChildren<T>(more, true);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }
    GameObjects::Garden* ActiveGarden() {
        engine::GameObject* garden = GetGame().ActiveGarden();
        return garden ? garden->GetComponent<GameObjects::Garden>() : nullptr;
    }
    Tractor* TheTractor() {
        GameObjects::Garden* garden = ActiveGarden();
        return GameObjects::TractorOf(garden);
    }
    Minecart* TheMinecart() {
        engine::GameObject* controller = GetGame().MinecartController();
        auto* c = controller ? controller->GetComponent<GameObjects::MinecartController>() : nullptr;
        return c ? c->GetMinecart() : nullptr;
    }
    int RipeStalksOfActiveGarden() {
        int ripe = 0;
        for (const auto& stalk : ActiveGarden()->ContainsWheat()) {
            if (stalk && stalk->GetComponent<GameObjects::Wheat>()->IsRipe()) ++ripe;
        }
        return ripe;
    }
    // Everything the mill has received and counted: on its pile, in the machine and laid out.
    int MillReceived() {
        const Store::Stock& s = StockOf(Mill());
        return s.sources + s.processing + s.distributions;
    }
    nlohmann::ordered_json HelpersInState() { return app::DumpRunState(GetScene())["world"]["helpers"]; }
};

// ---------------------------------------------------------------------------------------------
// the sweep

struct SweepCase {
    const char* name;
    float width;
    float radius;
    std::vector<float> laneXs;  // x of each lane driven, in order, from minX = 0
};

class TractorSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(TractorSweep, LanesRunOutAndBackAcrossTheStalks) {
    const SweepCase& c = GetParam();
    const std::vector<Vector3> stalks{{0, 0, -1}, {c.width, 0, -1}, {0, 0, 2}, {c.width, 0, 2}};
    const std::vector<Vector3> path = Tractor::SweepPath(stalks, c.radius);
    ASSERT_EQ(path.size(), c.laneXs.size() * 2);
    for (size_t lane = 0; lane < c.laneXs.size(); ++lane) {
        const Vector3 first = path[lane * 2];
        const Vector3 second = path[lane * 2 + 1];
        EXPECT_NEAR(first.x, c.laneXs[lane], 1e-4f) << "lane " << lane;
        EXPECT_NEAR(second.x, c.laneXs[lane], 1e-4f) << "lane " << lane;
        // Even lanes start at the far (max z) end, odd lanes at the near end.
        const float far = 2.0f - c.radius;
        const float near = -1.0f + c.radius;
        EXPECT_NEAR(first.z, lane % 2 == 0 ? far : near, 1e-4f) << "lane " << lane;
        EXPECT_NEAR(second.z, lane % 2 == 0 ? near : far, 1e-4f) << "lane " << lane;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tractor, TractorSweep,
    testing::Values(
        // 4 lanes: out at 0, 1, 2, 3 spacings, back at maxX - r - 1 and - 2 spacings; 12 points.
        SweepCase{"four_lanes", 4.0f, 0.5f, {0.5f, 1.5f, 2.5f, 3.5f, 2.5f, 1.5f}},
        // The scene's garden: 3 m of stalks, the tractor's radius 0.6: three lanes, one back.
        SweepCase{"scene_garden", 3.0f, 0.6f, {0.6f, 1.6f, 2.6f, 1.4f}},
        SweepCase{"two_lanes", 2.0f, 0.6f, {0.6f, 1.6f}},
        // Stalks no wider than the tractor give fewer than two lanes: no path, it stays put.
        SweepCase{"one_lane", 1.0f, 0.6f, {}}, SweepCase{"no_width", 0.0f, 0.6f, {}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// the tractor in the scene

TEST_F(HelpersAtWork, ASavedTractorComesBackOnlyInTheActiveGardenATenthOfASecondAfterStart) {
    // The last stage shows all four wheat gardens.
    LoadSave(SaveWith(6, true, false));
    ASSERT_NE(ActiveGarden(), nullptr);
    EXPECT_EQ(GetGame().ActiveGarden(), GetGame().WheatGardens.front().Get());
    EXPECT_TRUE(All<Tractor>().empty()) << "placed at once";
    AdvanceSeconds(0.2);
    ASSERT_EQ(All<Tractor>().size(), 1u);
    ASSERT_NE(TheTractor(), nullptr);
    EXPECT_EQ(TheTractor()->transform().Parent(), &ActiveGarden()->transform());
    EXPECT_EQ(TheTractor()->transform().Position(), lay::TRACTOR_HOME);
    // A second tractor for the garden is refused, and the garden keeps its first.
    Tractor* first = TheTractor();
    EXPECT_THROW(ActiveGarden()->ActivateTractor(), std::logic_error);
    EXPECT_EQ(TheTractor(), first);
    AdvanceFrames(2);
    EXPECT_EQ(All<Tractor>().size(), 1u);
}

TEST_F(HelpersAtWork, TheTractorSweepsTheActiveGardenInAtLeastTwoLanesAndLaysItsPackagesOnTheGrid) {
    LoadSave(SaveWith(3, true, false));
    AdvanceSeconds(0.3);
    Tractor* tractor = TheTractor();
    ASSERT_NE(tractor, nullptr);
    ASSERT_GE(tractor->TargetPositions().size(), 4u) << "fewer than two lanes over the garden";
    const auto& stalks = ActiveGarden()->ContainsWheat();
    ASSERT_EQ(RipeStalksOfActiveGarden(), static_cast<int>(stalks.size()));
    // One sweep, shorter than a regrowth (20 s), so nothing mowed is ripe again.
    std::vector<bool> mowed(stalks.size(), false);
    for (int i = 0; i < 18 * 4; ++i) {
        AdvanceSeconds(0.25);
        for (size_t k = 0; k < stalks.size(); ++k) {
            if (!stalks[k]->GetComponent<GameObjects::Wheat>()->IsRipe()) mowed[k] = true;
        }
    }
    EXPECT_EQ(std::count(mowed.begin(), mowed.end(), true), static_cast<long>(stalks.size()))
        << "every stalk of the garden is mowed by one sweep";
    ASSERT_GT(tractor->LaidOutCount(), 0);
    // Every package laid out lies on the grid from the layout table, can be picked up, and counts
    // as the tractor's; nothing of it landed on a garden.
    engine::GameObject* grid = GetScene().Find("Tractor Package Grid");
    ASSERT_NE(grid, nullptr);
    const auto items = ItemsToPickUp(*tractor, *grid);
    EXPECT_EQ(static_cast<int>(items.size()), tractor->LaidOutCount());
    for (const auto* item : items) {
        const Vector3 p = item->transform().Position();
        EXPECT_GE(p.x, lay::TRACTOR_GRID_ORIGIN.x - 0.01f);
        EXPECT_LE(p.x, lay::TRACTOR_GRID_ORIGIN.x + 3.2f);
        EXPECT_GE(p.z, lay::TRACTOR_GRID_ORIGIN.z - 0.01f);
        EXPECT_LE(p.z, lay::TRACTOR_GRID_ORIGIN.z + 1.0f);
    }
    // One package per stalk it mowed, on whichever garden it crossed: nobody else moved.
    int unripe = 0;
    for (auto* wheat : All<GameObjects::Wheat>()) unripe += wheat->gameObject().ActiveInHierarchy() && !wheat->IsRipe();
    EXPECT_EQ(tractor->LaidOutCount() + tractor->HarvestedCount(), unripe * Tractor::MODEL_PER_HARVEST_COUNT);
    EXPECT_EQ(tractor->State()->stock.distributions, tractor->LaidOutCount());
}

TEST_F(HelpersAtWork, APlayerInFrontStopsTheTractorAndItDrivesOnWhenThePlayerStepsAside) {
    StartSave(SaveWith(3, true, false));
    Tractor* tractor = TheTractor();
    ASSERT_NE(tractor, nullptr);
    // Into the garden, with ripe stalks ahead of it: their triggers lie on the front check's way.
    for (int i = 0; i < 20 * 60 && !(tractor->HarvestedCount() >= 2 && !tractor->IsPuttingDistribution()); ++i) {
        AdvanceFrames(1);
    }
    ASSERT_GE(tractor->HarvestedCount(), 2);
    const Vector3 ahead = tractor->transform().Position() + tractor->transform().Forward() * 1.2f;
    GetPlayer().transform().SetPosition({ahead.x, 0.0f, ahead.z});
    AdvanceSeconds(0.1);
    const Vector3 stopped = tractor->transform().Position();
    AdvanceSeconds(1.0);
    EXPECT_EQ(tractor->transform().Position(), stopped) << "drove into the player";
    GetPlayer().transform().SetPosition(lay::PLAYER_START);
    AdvanceSeconds(1.0);
    EXPECT_GT((tractor->transform().Position() - stopped).Magnitude(), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// the minecart

TEST_F(HelpersAtWork, TheMinecartRunsAlongItsTrackWithTheGardenStopAtTheSouthEnd) {
    LoadSave(SaveWith(3, false, true));
    AdvanceFrames(2);
    Minecart* cart = TheMinecart();
    ASSERT_NE(cart, nullptr);
    ASSERT_TRUE(cart->gameObject().ActiveInHierarchy());
    const float x = (lay::MINECART_TRACK_MIN.x + lay::MINECART_TRACK_MAX.x) * 0.5f;
    const float half = lay::MINECART_COLLIDER_SIZE.z * 0.5f;
    EXPECT_NEAR(cart->GardenStop().x, x, 1e-4f);
    EXPECT_NEAR(cart->MillStop().x, x, 1e-4f);
    EXPECT_NEAR(cart->GardenStop().z, lay::MINECART_TRACK_MIN.z + half, 1e-3f);
    EXPECT_NEAR(cart->MillStop().z, lay::MINECART_TRACK_MAX.z - half, 1e-3f);
    // With no tractor it waits, empty, at the garden stop.
    AdvanceSeconds(8.0);
    EXPECT_LT((cart->transform().Position() - cart->GardenStop()).Magnitude(), 0.01f);
    EXPECT_EQ(cart->CarryingCount(), 0);
    EXPECT_STREQ(cart->Activity(), "loading");
}

TEST_F(HelpersAtWork, ANotBoughtMinecartStaysHiddenAndTheStateListsNoHelper) {
    LoadSave(SaveWith(3, false, false));
    AdvanceSeconds(0.5);
    EXPECT_FALSE(GetGame().MinecartController()->ActiveSelf());
    EXPECT_TRUE(All<Tractor>().empty());
    EXPECT_TRUE(HelpersInState().empty()) << HelpersInState().dump();
}

// With both bought and nobody touching the game, wheat mowed by the tractor reaches the mill
// through the minecart; a save and restart in the middle keeps the mill's counts and models equal,
// and the helpers go back to work after it.
TEST_F(HelpersAtWork, WheatReachesTheMillThroughTheMinecartWithNoInputAcrossARestart) {
    LoadSave(SaveWith(4, true, true));
    AdvanceSeconds(90.0);
    Minecart* cart = TheMinecart();
    ASSERT_NE(cart, nullptr);
    const int received = MillReceived();
    ASSERT_GT(received, 0) << "no wheat reached the mill";
    const nlohmann::ordered_json helpers = HelpersInState();
    ASSERT_EQ(helpers.size(), 2u) << helpers.dump();
    EXPECT_EQ(helpers[0]["kind"], "tractor");
    EXPECT_EQ(helpers[1]["kind"], "minecart");
    for (const auto& h : helpers) {
        EXPECT_TRUE(h["position"].is_array());
        EXPECT_TRUE(h["load"].is_number_integer());
        EXPECT_TRUE(h["state"].is_string());
    }

    GetGame().SavePermanentStore();
    const Store::Stock saved = StockOf(Mill());
    GetScene().RequestReload();
    AdvanceFrames(2);
    const Store::Stock& restored = StockOf(Mill());
    EXPECT_EQ(restored.sources + restored.processing, saved.sources + saved.processing);
    EXPECT_EQ(restored.distributions + restored.processing, saved.distributions + saved.processing);
    EXPECT_EQ(ItemsToPickUp(Mill(), MillPlaces()).size(), static_cast<size_t>(restored.distributions));
    EXPECT_EQ(Mill().SourceModelCount(), static_cast<size_t>(restored.sources));
    AdvanceSeconds(0.3);
    EXPECT_EQ(All<Tractor>().size(), 1u);
    ASSERT_NE(TheMinecart(), nullptr);
    EXPECT_EQ(TheMinecart()->CarryingCount(), 0) << "the load is not saved";

    // Back at work: the cart loads again from the new tractor's grid, and the mill takes wheat
    // until it is full.
    const int before = MillReceived();
    int loadedMost = 0;
    for (int i = 0; i < 90 * 4; ++i) {
        AdvanceSeconds(0.25);
        loadedMost = std::max(loadedMost, TheMinecart()->CarryingCount());
    }
    EXPECT_GT(loadedMost, 0);
    EXPECT_TRUE(MillReceived() > before || !ControllerOf(Mill()).CanAddSource(ItemType::Wheat))
        << "before " << before << " now " << MillReceived();
}

// ---------------------------------------------------------------------------------------------
// the shop's steps

struct StepCase {
    const char* name;
    GradeUpTarget target;
};

class HelperPurchase : public HelpersAtWork, public testing::WithParamInterface<StepCase> {};

TEST_P(HelperPurchase, BuyingTheStepPutsTheHelperToWorkWhereTheCameraTurned) {
    const StepCase& c = GetParam();
    StartSave(SaveAt(4));
    auto& shop = *GetGame().FactoryShop()->GetComponent<GameObjects::FactoryShop>();
    const auto& steps = shop.Steps();
    const auto it = std::find_if(steps.begin(), steps.end(), [&c](const auto& s) { return s.target == c.target; });
    ASSERT_NE(it, steps.end());
    const bool tractor = c.target == GradeUpTarget::AddTractor;
    const Vector3 point = tractor ? shop.TractorActivationPoint() : shop.MinecartActivationPoint();
    if (tractor) {
        EXPECT_EQ(point, lay::TRACTOR_HOME);
    } else {
        ASSERT_NE(TheMinecart(), nullptr);
        EXPECT_EQ(point, TheMinecart()->transform().Position()) << "the camera turns to the cart";
    }
    shop.SetGrade(static_cast<int>(it - steps.begin()));
    shop.OnGradeUp(shop.Grade());
    AdvanceSeconds(3.0);
    if (tractor) {
        ASSERT_EQ(All<Tractor>().size(), 1u);
        EXPECT_NE(TheTractor(), nullptr);
        EXPECT_TRUE(Store::PermanentStore::Instance().tractor.isActive);
    } else {
        ASSERT_NE(TheMinecart(), nullptr);
        EXPECT_TRUE(TheMinecart()->gameObject().ActiveInHierarchy());
        EXPECT_TRUE(Store::PermanentStore::Instance().minecart.isActive);
    }
    EXPECT_EQ(HelpersInState().size(), 1u) << HelpersInState().dump();
}

INSTANTIATE_TEST_SUITE_P(Shop, HelperPurchase,
                         testing::Values(StepCase{"tractor", GradeUpTarget::AddTractor},
                                         StepCase{"minecart", GradeUpTarget::AddMinecart}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
