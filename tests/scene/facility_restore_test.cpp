// A facility rebuilds its piles and places from the saved counts when the scene starts, and works
// them off with no player action: the restored items are there to pick up, and production keeps
// to the grade's rate.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/animator.h"
#include "facility_scene_fixture.h"
#include "game_objects/game/game.h"
#include "game_objects/items/pizza.h"
#include "store/permanent_store.h"

namespace {

using testing_support::FacilitySceneFixture;

// A built facility restored with `sources` units waiting, at grade 1 of the shipped master data.
struct RestoreCase {
    const char* name;
    bool mill;  // else pizza factory 0 of the second stage: plain pizzas
    int sources;
    double before;  // seconds after start: one unit still to come
    double after;   // every unit laid out
};

class FacilityRestore : public FacilitySceneFixture, public testing::WithParamInterface<RestoreCase> {
protected:
    GameObjects::BaseFactory& Facility() { return MillOr(GetParam().mill); }
    engine::GameObject& Places() { return PlacesOf(GetParam().mill); }
};

TEST_P(FacilityRestore, LaysOutEveryWaitingUnitAtTheGradesRate) {
    const RestoreCase& c = GetParam();
    LoadSave(SaveWithStock(c.mill, {{c.mill ? "sources" : "doughs", c.sources}}));
    const Store::Stock& stock = StockOf(Facility());
    AdvanceSeconds(c.before);
    EXPECT_EQ(stock.distributions, c.sources - 1) << "one unit is still in the machine";
    AdvanceSeconds(c.after - c.before);
    EXPECT_EQ(stock.distributions, c.sources);
    EXPECT_EQ(stock.processing, 0);
    EXPECT_EQ(stock.sources + stock.doughs, 0);
    AdvanceSeconds(0.3);  // the last slide onto its place
    EXPECT_EQ(ItemsToPickUp(Facility(), Places()).size(), static_cast<size_t>(c.sources));
}

// Mill: 20 a minute, two in the machine at once, 6 s each: units end at 6, 9, 12 and 15 s.
// Plain pizzas: 12 a minute, one in the oven: 3.46 s each, at 0 and 5 s.
INSTANTIATE_TEST_SUITE_P(Shipped, FacilityRestore,
                         testing::Values(RestoreCase{"Mill4Wheat", true, 4, 14.6, 15.4},
                                         RestoreCase{"Factory2Doughs", false, 2, 8.2, 9.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A built facility whose save holds finished items and nothing to make more from.
struct LaidOutCase {
    const char* name;
    bool mill;  // else pizza factory 0 of the second stage
    int distributions;
};

class RestoredItems : public FacilitySceneFixture, public testing::WithParamInterface<LaidOutCase> {
protected:
    GameObjects::BaseFactory& Facility() { return MillOr(GetParam().mill); }
    engine::GameObject& Places() { return PlacesOf(GetParam().mill); }
    ItemType Kind() { return GetParam().mill ? ItemType::Flour : Game::ItemTypeOfPizzaIndex(Factory(0).PizzaIndex); }
};

TEST_P(RestoredItems, LieOnTheirPlacesReadyToBePickedUp) {
    const LaidOutCase& c = GetParam();
    StartSave(SaveWithStock(c.mill, {{"distributions", c.distributions}}));
    const auto items = ItemsToPickUp(Facility(), Places());
    ASSERT_EQ(items.size(), static_cast<size_t>(c.distributions));
    ASSERT_TRUE(WalkTo(Facility().FindLastDistributionIfExists()->transform().Position(), 20.0, 0.1f));
    AdvanceSeconds(0.5);
    const int taken = Baker().CountOf(Kind());
    EXPECT_GE(taken, 1);
    EXPECT_EQ(StockOf(Facility()).distributions, c.distributions - taken);
    EXPECT_EQ(ItemsToPickUp(Facility(), Places()).size(), static_cast<size_t>(c.distributions - taken));
}

INSTANTIATE_TEST_SUITE_P(Saved, RestoredItems,
                         testing::Values(LaidOutCase{"Flour", true, 3}, LaidOutCase{"Pizzas", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saved in the middle of production, the scene rebuilt from the save: a unit that was in the
// machine counts as finished, and every count has its models again.
struct MidProductionCase {
    const char* name;
    bool mill;  // else plain pizza factory 0 of the second stage
    int sources;
    double seconds;     // played before saving
    Store::Stock when;  // the counts then (sources, doughs, …, processing, distributions)
};

class SavedMidProduction : public FacilitySceneFixture, public testing::WithParamInterface<MidProductionCase> {
protected:
    GameObjects::BaseFactory& Facility() { return MillOr(GetParam().mill); }
    engine::GameObject& Places() { return PlacesOf(GetParam().mill); }
    size_t SourceModels() { return GetParam().mill ? Mill().SourceModelCount() : Factory(0).DoughModelCount(); }
};

TEST_P(SavedMidProduction, RebuildsTheSameCountsAndTheirModels) {
    const MidProductionCase& c = GetParam();
    LoadSave(SaveWithStock(c.mill, {{c.mill ? "sources" : "doughs", c.sources}}));
    AdvanceSeconds(c.seconds);
    ASSERT_EQ(StockOf(Facility()), c.when);

    GetGame().SavePermanentStore();
    GetScene().RequestReload();
    AdvanceFrames(1);  // the reload, at the end of the frame
    AdvanceFrames(1);  // the rebuilt scene's first frame: restored, and a waiting unit started
    const Store::Stock& stock = StockOf(Facility());
    const int waiting = c.when.sources + c.when.doughs;
    EXPECT_EQ(stock.distributions, c.when.distributions + c.when.processing);
    EXPECT_EQ(stock.sources + stock.doughs + stock.processing, waiting);
    EXPECT_EQ(static_cast<int>(SourceModels()) + stock.processing, waiting);
    EXPECT_EQ(ItemsToPickUp(Facility(), Places()).size(), static_cast<size_t>(stock.distributions));
    AdvanceSeconds(7.0);
    EXPECT_EQ(stock.distributions, c.sources);
    EXPECT_EQ(ItemsToPickUp(Facility(), Places()).size(), static_cast<size_t>(c.sources));
}

Store::Stock Counts(int sources, int doughs, int processing, int distributions) {
    Store::Stock stock;
    stock.sources = sources;
    stock.doughs = doughs;
    stock.processing = processing;
    stock.distributions = distributions;
    return stock;
}

// The mill at 7 s: one unit done (6 s), two in the machine (from 3 and 6 s), one waiting. Plain
// pizzas at 6 s: one done (3.46 s), the second in the oven (from 5 s).
INSTANTIATE_TEST_SUITE_P(Shipped, SavedMidProduction,
                         testing::Values(MidProductionCase{"Mill", true, 4, 7.0, Counts(1, 0, 2, 1)},
                                         MidProductionCase{"Factory", false, 2, 6.0, Counts(0, 0, 1, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

class FacilityRecords : public FacilitySceneFixture {};

TEST_F(FacilityRecords, EveryPizzaFactoryReadsItsOwnRecordAndOnlyTheStagesOnesWork) {
    // The second stage uses factories 0 and 1; the others hold records of their own.
    nlohmann::json save = SaveAt(1);
    save["pizzasFactories"] = {Built({{"doughs", 1}}), Built(), Built({{"doughs", 3}, {"distributions", 2}}),
                               Built({{"sources", 2}})};
    LoadSave(save);
    AdvanceSeconds(6.0);
    auto& records = Store::PermanentStore::Instance().pizzasFactories;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Factory(i).FactoryIndex, i);
        EXPECT_EQ(Factory(i).State(), &records[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(records[0].stock.distributions, 1);
    EXPECT_EQ(records[0].stock.doughs, 0);
    EXPECT_EQ(ItemsToPickUp(Factory(0), FactoryPlaces(0)).size(), 1u);
    for (int unused : {2, 3}) {
        SCOPED_TRACE(unused);
        EXPECT_FALSE(Factory(unused).gameObject().ActiveSelf()) << "hidden by the game controller";
        EXPECT_EQ(Factory(unused).DoughModelCount(), 0u);
        EXPECT_EQ(FactoryPlaces(unused).transform().ChildCount(), 0u);
        EXPECT_EQ(Factory(unused).sourcesContainer->transform().ChildCount(), 0u);
    }
    EXPECT_EQ(records[2].stock.doughs, 3) << "nothing works off a record the stage does not use";
    EXPECT_EQ(records[2].stock.distributions, 2);
    EXPECT_EQ(records[3].stock.sources, 2);
}

// A grade past the shipped table (a save from content with more grades) reads the last row.
TEST_F(FacilityRecords, AGradePastTheTableReadsItsLastRow) {
    nlohmann::json save = SaveAt(1);
    save["mill"]["grade"] = 9;
    save["mill"]["maxGrade"] = 9;
    save["pizzasFactories"][0]["grade"] = 9;
    save["pizzasFactories"][0]["maxGrade"] = 9;
    LoadSave(save);
    EXPECT_EQ(Mill().MaxStock(), MasterData::MillMaxStocksOfGrade().back());
    EXPECT_FLOAT_EQ(Mill().ProcessingCoolTime(), 60.0f / MasterData::MillProcessCountPerMinOfGrade().back());
    EXPECT_EQ(Factory(0).MaxStock(), MasterData::PizzasFactoryMaxStocksOfGrade().back());
    EXPECT_FLOAT_EQ(Factory(0).ProcessingCoolTime(),
                    60.0f / MasterData::PizzasFactoryProcessCountPerMinOfGrade().back());
}

}  // namespace

namespace {

// One pizza through the second stage's one-topping factory, restored with its dough and topping:
// the dough jumps to the work table (0.4 s), the topping after it (0.4 s) and shows on the dough,
// the pad carries it into the oven, and the pizza comes out. The cool time of 5 s less the 2.2 s
// of fixed moves leaves 2.8 s, of which the oven takes 0.45: the pizza has its place at 3.86 s.
class FacilityMotion : public FacilitySceneFixture {};

TEST_F(FacilityMotion, APizzaWithOneToppingGoesThroughTheWholeMotion) {
    nlohmann::json save = SaveAt(1);
    save["pizzasFactories"][1] = Built({{"doughs", 1}, {"topping1", 1}});
    LoadSave(save);
    GameObjects::PizzasFactory& factory = Factory(1);
    engine::Animator& animator = *factory.animator;
    EXPECT_TRUE(animator.GetBool("IsTopping"));
    EXPECT_FALSE(animator.GetBool("IsBake"));
    engine::Transform& table = factory.processingContainer->transform();
    ASSERT_EQ(table.ChildCount(), 2u) << "the dough and the topping are on the work table";
    Pizza* dough = nullptr;
    for (engine::Transform* child : table.Children()) {
        if (auto* pizza = child->gameObject().GetComponent<Pizza>()) dough = pizza;
    }
    ASSERT_NE(dough, nullptr);
    const engine::Ref<engine::GameObject> toppingShown =
        dough->ToppingTransformList.at(static_cast<size_t>(factory.FactoryIndex)).at(0);
    EXPECT_FALSE(toppingShown->ActiveSelf());

    AdvanceSeconds(0.9);  // the topping has landed
    EXPECT_TRUE(toppingShown->ActiveSelf()) << "the factory's own topping group shows on the dough";
    EXPECT_EQ(table.ChildCount(), 1u) << "the topping model is gone";
    EXPECT_FALSE(animator.GetBool("IsTopping"));
    EXPECT_TRUE(animator.GetBool("IsBake"));

    AdvanceSeconds(2.6);  // 3.5 s: out of the oven, resting at the outlet
    EXPECT_EQ(StockOf(factory).distributions, 0);
    EXPECT_FALSE(animator.GetBool("IsBake"));
    AdvanceSeconds(0.45);  // 3.95 s
    EXPECT_EQ(StockOf(factory).distributions, 1);
    EXPECT_EQ(StockOf(factory).processing, 0);
    AdvanceSeconds(0.3);  // the slide onto place 0
    const auto items = ItemsToPickUp(factory, FactoryPlaces(1));
    ASSERT_EQ(items.size(), 1u);
    const engine::Vector3 at = items.front()->transform().LocalPosition();
    EXPECT_NEAR((at - GameObjects::PizzasFactory::DistributionPosition(0)).Magnitude(), 0.0f, 1e-3f);
}

}  // namespace
