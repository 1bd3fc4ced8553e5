// The worker carries the mill's flour to the stage's pizza factories on its own, walking the
// field's navigation mesh: it hands flour over as flour (the factory bakes it), considers only the
// factories the stage shows, keeps to a factory with room while a player hands things over there,
// waits at home when nothing is needed, and keeps the flour it carries across a restart.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <stdexcept>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "facility_scene_fixture.h"
#include "game_objects/helpers/worker_controller.h"
#include "store/permanent_store.h"

namespace {

using engine::Vector3;
using GameObjects::WorkerController;

class WorkerScene : public testing_support::FacilitySceneFixture {
protected:
    // Stage 2 (two factories, pizzas 1 and 2, goals 3 and 5) with the worker bought; `carried`
    // flour on the worker's back and `flourLaidOut` doughs on the mill's places.
    static nlohmann::json WorkerSave(int carried, int flourLaidOut) {
        nlohmann::json save = SaveAt(1);
        save["mill"]["stock"] = {{"distributions", flourLaidOut}};
        save["workers"] = nlohmann::json::array({{{"isActive", true}, {"stock", {{"doughs", carried}}}}});
        return save;
    }
    WorkerController& Worker() { return *GetGame().WorkerController()->GetComponent<WorkerController>(); }
    engine::NavMeshAgent& Agent() { return *Worker().workerAgent; }
    Vector3 WorkerPosition() { return Agent().transform().Position(); }
    float FlatDistance(Vector3 a, Vector3 b) {
        a.y = b.y = 0.0f;
        return (a - b).Magnitude();
    }
    // Flour a factory has taken in so far: flying in, on its dough pile, in the oven or baked.
    int FlourIn(int factory) {
        const Store::Stock& s = StockOf(Factory(factory));
        return s.doughs + s.processing + s.distributions;
    }
    // The worker's flour models, the truth of what it carries.
    size_t CarriedModels() { return Worker().workerFlourContainer->transform().Children().size(); }
};

TEST_F(WorkerScene, TheFieldHasANavigationMeshAndTheWorkerStandsOnIt) {
    LoadSave(WorkerSave(0, 0));
    AdvanceFrames(2);
    auto* nav = GetScene().GetSystem<engine::NavMeshSystem>();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->State(), engine::NavMeshSystem::MeshState::Ready) << nav->Error();
    EXPECT_GT(nav->PolygonCount(), 0);
    EXPECT_TRUE(Agent().isOnNavMesh());
    // Buildings are cut out of the mesh: nothing inside the mill's walls is walkable.
    const Vector3 mill = GetGame().Mill()->transform().Position();
    const std::optional<Vector3> nearest = nav->SamplePosition(mill);
    if (nearest) {
        EXPECT_GT(FlatDistance(*nearest, mill), 1.0f);
    }
}

TEST_F(WorkerScene, NotBoughtTheWorkerIsHiddenAndAddWorkerShowsItOnce) {
    StartSave(SaveAt(1));
    EXPECT_FALSE(Worker().IsShown());
    EXPECT_EQ(Worker().CurrentActivity(), WorkerController::Activity::Hidden);
    Worker().AddWorker();
    EXPECT_TRUE(Worker().IsShown());
    EXPECT_TRUE(Store::PermanentStore::Instance().workers[0].isActive);
    EXPECT_THROW(Worker().AddWorker(), std::logic_error);
}

TEST_F(WorkerScene, CarriesTheMillsFlourToTheFactoriesAsFlour) {
    LoadSave(WorkerSave(0, 6));
    AdvanceSeconds(1.0);
    EXPECT_EQ(Worker().CurrentActivity(), WorkerController::Activity::Fetching);
    // At the mill it takes three, one per pick-up interval, and leaves the rest.
    bool sawThree = false;
    for (int frame = 0; frame < 60 * 15 && !sawThree; ++frame) {
        AdvanceFrames(1);
        ASSERT_LE(Worker().CarryingCount(), WorkerController::MAX_CARRYING_COUNT);
        ASSERT_EQ(static_cast<size_t>(Worker().CarryingCount()), CarriedModels());
        sawThree = Worker().CarryingCount() == WorkerController::MAX_CARRYING_COUNT;
    }
    ASSERT_TRUE(sawThree);
    EXPECT_EQ(StockOf(Mill()).distributions, 3);
    AdvanceSeconds(40.0);
    // All six reach the two factories as dough, none lands in the pile nothing ever lowers.
    EXPECT_EQ(FlourIn(0) + FlourIn(1), 6);
    EXPECT_GT(FlourIn(0), 0);
    EXPECT_GT(FlourIn(1), 0);
    EXPECT_EQ(StockOf(Factory(0)).sources, 0);
    EXPECT_EQ(StockOf(Factory(1)).sources, 0);
    EXPECT_EQ(StockOf(Mill()).distributions, 0);
    EXPECT_EQ(Worker().CarryingCount(), 0);
}

TEST_F(WorkerScene, WithNothingNeededItWaitsAtHomeFacingDownTheField) {
    // Both factories hold more dough than their goals still need.
    nlohmann::json save = WorkerSave(0, 6);
    save["pizzasFactories"][0] = Built({{"doughs", 3}});
    save["pizzasFactories"][1] = Built({{"doughs", 5}});
    LoadSave(save);
    AdvanceSeconds(8.0);
    EXPECT_EQ(Worker().CurrentActivity(), WorkerController::Activity::Idle);
    EXPECT_EQ(Worker().CarryingCount(), 0);
    EXPECT_LT(FlatDistance(WorkerPosition(), Worker().destinationWhenIdle->transform().Position()), 0.3f);
    EXPECT_LT(Vector3::Angle(Agent().transform().Forward(), {0, 0, -1}), 5.0f);
    EXPECT_EQ(StockOf(Mill()).distributions, 6);
}

TEST_F(WorkerScene, FlourIsNeverBroughtToAFactoryTheStageHides) {
    // Only factories 0 and 1 belong to stage 2; 2 and 3 are saved as built and empty, but hidden.
    // The stage's own are full of dough and of baked pizzas nobody takes away, so they bake no
    // more and the flour on the worker's back has nowhere to go.
    nlohmann::json save = WorkerSave(3, 0);
    save["pizzasFactories"][0] = Built({{"doughs", 6}, {"distributions", 6}});
    save["pizzasFactories"][1] = Built({{"doughs", 6}, {"distributions", 6}});
    LoadSave(save);
    ASSERT_EQ(CarriedModels(), 3u);
    AdvanceSeconds(20.0);
    EXPECT_FALSE(Factory(2).gameObject().ActiveInHierarchy());
    EXPECT_EQ(FlourIn(2) + StockOf(Factory(2)).sources, 0);
    EXPECT_EQ(FlourIn(3) + StockOf(Factory(3)).sources, 0);
    EXPECT_EQ(Worker().CarryingCount(), 3);
    EXPECT_EQ(Worker().CurrentActivity(), WorkerController::Activity::Idle);
}

TEST_F(WorkerScene, AHandOverByOthersAtTheFactoryDoesNotSendTheWorkerAway) {
    // The worker heads for factory 1, the nearer empty one, with three flour. Items handed to that
    // factory one per receive cool time all the way (as a player standing there does) close its
    // receive window most of the time, but it has room, so the worker stays on its way.
    LoadSave(WorkerSave(3, 0));
    AdvanceSeconds(0.3);
    ASSERT_EQ(Worker().DestinationFactoryIndex(), 1);
    GameObjects::FactoryController& other = ControllerOf(Factory(1));
    std::vector<ItemType> kinds(6, ItemType::Wheat);
    for (ItemType topping : Factory(1).ToppingTypeList) {
        if (topping != ItemType::Topping0) kinds.insert(kinds.end(), 6, topping);
    }
    size_t given = 0;
    for (int frame = 0; frame < 60 * 4 && Worker().CarryingCount() == 3; ++frame) {
        if (given < kinds.size() && other.CanAddSource(kinds[given])) other.AddSource(nullptr, false, kinds[given++]);
        AdvanceFrames(1);
        ASSERT_EQ(Worker().DestinationFactoryIndex(), 1) << "frame " << frame;
    }
    AdvanceSeconds(10.0);
    EXPECT_EQ(FlourIn(1), 3);
    EXPECT_EQ(FlourIn(0), 0);
}

// With flour on its back the worker prefers a needy factory that is empty (no dough held, none
// flying in, none in the oven) to a nearer busy one; among equals the nearer, factory 1.
struct PreferenceCase {
    const char* name;
    nlohmann::json factory0;  // the stock each is saved with
    nlohmann::json factory1;
    bool bakingInFactory1;  // wait until factory 1's unit is in the oven (its dough taken)
    int destination;
};

void PrintTo(const PreferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkerPreference : public WorkerScene, public testing::WithParamInterface<PreferenceCase> {};

TEST_P(WorkerPreference, AnEmptyNeedyFactoryBeforeABusyOneNearestFirst) {
    const PreferenceCase& c = GetParam();
    nlohmann::json save = WorkerSave(3, 0);
    save["pizzasFactories"][0] = Built(c.factory0);
    save["pizzasFactories"][1] = Built(c.factory1);
    LoadSave(save);
    if (c.bakingInFactory1) {
        for (int frame = 0; frame < 120 && StockOf(Factory(1)).processing == 0; ++frame) AdvanceFrames(1);
        ASSERT_EQ(StockOf(Factory(1)).processing, 1);
        ASSERT_EQ(StockOf(Factory(1)).doughs, 0) << "nothing but the unit in the oven";
    }
    // A few decisions (one every 0.2 s), while the unit is still in the oven.
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrames(1);
        if (c.bakingInFactory1) {
            ASSERT_EQ(StockOf(Factory(1)).processing, 1) << "frame " << frame;
        }
        ASSERT_EQ(Worker().DestinationFactoryIndex(), c.destination) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Preferred, WorkerPreference,
    testing::Values(PreferenceCase{"TheNearerOfTwoEmpty", nlohmann::json::object(), nlohmann::json::object(), false, 1},
                    PreferenceCase{"AnEmptyOneBeforeANearerOneBaking", nlohmann::json::object(),
                                   {{"doughs", 1}, {"topping1", 4}, {"topping2", 4}}, true, 0},
                    PreferenceCase{"AnEmptyOneBeforeANearerOneHoldingDough", nlohmann::json::object(), {{"doughs", 1}},
                                   false, 0},
                    PreferenceCase{"TheNearerWhenNeitherIsEmpty", {{"doughs", 1}}, {{"doughs", 1}}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerScene, CarriedFlourSurvivesARestart) {
    LoadSave(WorkerSave(0, 6));
    int carried = 0;
    for (int frame = 0; frame < 60 * 15 && carried == 0; ++frame) {
        AdvanceFrames(1);
        carried = Worker().CarryingCount();
    }
    ASSERT_GT(carried, 0);
    AdvanceFrames(1);
    carried = Worker().CarryingCount();
    const int laidOut = StockOf(Mill()).distributions;
    GetGame().SavePermanentStore();
    GetScene().RequestReload();
    AdvanceFrames(2);
    EXPECT_EQ(Worker().CarryingCount(), carried);
    EXPECT_EQ(CarriedModels(), static_cast<size_t>(carried));
    EXPECT_EQ(StockOf(Mill()).distributions, laidOut);
    EXPECT_EQ(carried + laidOut, 6);
}

// No input for three minutes of game time in stage 4 (three factories): the mill grinds its pile
// and the worker alone brings the flour to the factories, until every factory's goal is covered.
// A save and restart in the middle keeps every count and every model, the worker's load included.
class WorkerAlone : public WorkerScene {
protected:
    struct Snapshot {
        int mill = 0;     // wheat and flour in the mill, counted
        int carried = 0;  // on the worker's back
        std::vector<int> factories;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        Snapshot s;
        const Store::Stock& m = StockOf(Mill());
        s.mill = m.sources + m.processing + m.distributions;
        s.carried = Worker().CarryingCount();
        for (int i = 0; i < 3; ++i) s.factories.push_back(FlourIn(i));
        return s;
    }
    int Total(const Snapshot& s) {
        int total = s.mill + s.carried + ControllerOf(Mill()).ReceivingCount();
        for (int i = 0; i < 3; ++i)
            total += s.factories[static_cast<size_t>(i)] + ControllerOf(Factory(i)).ReceivingCount();
        return total;
    }
    // Models stand for counts everywhere: the mill's pile and places, the doughs on each factory's
    // pile, the worker's back.
    void ExpectModelsMatchCounts() {
        const Store::Stock& m = StockOf(Mill());
        EXPECT_EQ(static_cast<int>(Mill().SourceModelCount()) + m.processing, m.sources + m.processing);
        EXPECT_EQ(ItemsToPickUp(Mill(), MillPlaces()).size(), static_cast<size_t>(m.distributions));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Factory(i).DoughModelCount(), static_cast<size_t>(StockOf(Factory(i)).doughs)) << "factory " << i;
        }
        EXPECT_EQ(CarriedModels(), static_cast<size_t>(Worker().CarryingCount()));
    }
};

TEST_F(WorkerAlone, BringsTheMillsFlourToEveryFactoryAcrossARestart) {
    nlohmann::json save = SaveAt(3);
    save["mill"]["stock"] = {{"sources", 12}, {"distributions", 8}};
    save["workers"] = nlohmann::json::array({{{"isActive", true}}});
    StartSave(save);
    const int total = Total(Take());
    ASSERT_EQ(total, 20);

    AdvanceSeconds(90.0);
    const Snapshot middle = Take();
    EXPECT_EQ(Total(middle), total);
    EXPECT_GT(middle.factories[0] + middle.factories[1] + middle.factories[2], 0);
    // Restart at a quiet moment: nothing in flight, so the counts are the whole story.
    for (int frame = 0;
         frame < 600 && (ControllerOf(Mill()).ReceivingCount() > 0 || ControllerOf(Factory(0)).ReceivingCount() > 0 ||
                         ControllerOf(Factory(1)).ReceivingCount() > 0 ||
                         ControllerOf(Factory(2)).ReceivingCount() > 0 || StockOf(Mill()).processing > 0);
         ++frame) {
        AdvanceFrames(1);
    }
    const Snapshot before = Take();
    GetGame().SavePermanentStore();
    GetScene().RequestReload();
    AdvanceFrames(2);
    EXPECT_EQ(Take(), before);
    ExpectModelsMatchCounts();

    AdvanceSeconds(90.0);
    const Snapshot end = Take();
    EXPECT_EQ(Total(end), total);
    // Stage 4's goals: 4, 8 and 4 pizzas; a factory holds at most 6 doughs.
    EXPECT_GE(end.factories[0], 4);
    EXPECT_GE(end.factories[1], 6);
    EXPECT_GE(end.factories[2], 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StockOf(Factory(i)).sources, 0) << "factory " << i;
    ExpectModelsMatchCounts();
}

// All three helpers bought in stage 4 and no input for three minutes of game time: the tractor
// mows, the minecart brings the packages to the mill, and the worker brings the mill's flour to the
// factories. A save and restart in the middle keeps every count and every model.
TEST_F(WorkerAlone, WithAllThreeHelpersWheatReachesTheMillAndFlourTheFactories) {
    nlohmann::json save = SaveAt(3);
    const nlohmann::json bought{{"isActive", true}};
    save["tractor"] = bought;
    save["minecart"] = bought;
    save["workers"] = nlohmann::json::array({bought});
    StartSave(save);
    const Snapshot start = Take();
    const int atStart = Total(start);
    const auto inFactories = [](const Snapshot& s) { return s.factories[0] + s.factories[1] + s.factories[2]; };

    AdvanceSeconds(90.0);
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    for (int frame = 0;
         frame < 600 && (ControllerOf(Mill()).ReceivingCount() > 0 || ControllerOf(Factory(0)).ReceivingCount() > 0 ||
                         ControllerOf(Factory(1)).ReceivingCount() > 0 ||
                         ControllerOf(Factory(2)).ReceivingCount() > 0 || StockOf(Mill()).processing > 0);
         ++frame) {
        AdvanceFrames(1);
    }
    const Snapshot before = Take();
    const Store::Stock tractor = store.tractor.stock;
    const Store::Stock minecart = store.minecart.stock;
    EXPECT_GT(Total(before), atStart) << "wheat reached the mill";
    EXPECT_GT(inFactories(before), inFactories(start)) << "flour reached the factories";
    GetGame().SavePermanentStore();
    GetScene().RequestReload();
    AdvanceFrames(2);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(store.tractor.stock, tractor);
    EXPECT_EQ(store.minecart.stock, minecart);
    ExpectModelsMatchCounts();

    AdvanceSeconds(90.0);
    const Snapshot end = Take();
    // Nothing bakes without toppings: the factories fill with dough and keep it.
    EXPECT_GE(Total(end), Total(before));
    EXPECT_GE(inFactories(end), inFactories(before));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StockOf(Factory(i)).sources, 0) << "factory " << i;
    ExpectModelsMatchCounts();
}

}  // namespace
