// What the facilities share: the contract's reads of a missing record, the numbered places of the
// distribution area, the grade models and the built switch, and the hop onto a source pile. A small
// facility of the test's own stands in for the mill and the pizza factories.
#include "game_objects/contract/base_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/tween_manager.h"
#include "game_objects/facilities/distribution_places.h"
#include "game_objects/facilities/facility_look.h"
#include "game_objects/facilities/source_motion.h"
#include "game_objects/items/factory_distribution.h"
#include "support/scene_fixture.h"

namespace {

using GameObjects::BaseFactory;
using GameObjects::FactoryDistribution;

// Has just enough behaviour for these tests. The record is borrowed through `state`, which may be
// null: State() then hands out null, and Activate and ReleaseDistribution do nothing.
class ShedFactory : public BaseFactory {
public:
    Store::BaseFactoryState* state = nullptr;
    // Size of the distribution area. Places run from 0 to places - 1, so with 6 a move to place 5
    // is taken and one to place 6 is refused.
    int places = 6;
    GameObjects::DistributionPlaces distribution;

    const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const override { return _required; }
    GameObjects::GradeUpTargetList GradeUpTargets() const override { return {}; }
    void OnGradeUp(int) override {}
    ItemType SourceItemType() const override { return ItemType::Wheat; }
    Store::BaseFactoryState* State() const override { return state; }
    // Only the distribution limit follows `places`; the other limits keep the defaults of
    // StockLimits.
    MasterData::StockLimits MaxStock() const override {
        MasterData::StockLimits limits;
        limits.distributions = places;
        return limits;
    }
    // The three adding operations throw, so that a call no test meant to make fails loudly instead
    // of passing as a no-op.
    void AddToSources(engine::GameObject*, Callback, bool) override { throw std::logic_error("not a source pile"); }
    void AddToDough(engine::GameObject*, Callback, bool) override { throw std::logic_error("no dough"); }
    void AddToTopping(engine::GameObject*, Callback, bool, ItemType) override { throw std::logic_error("no toppings"); }
    // There is no motion to wait for: the callback, if there is one, gets false before this
    // returns.
    void PlayMotionSourcesToDistribution(MotionCallback onComplete) override {
        if (onComplete) onComplete(false);
    }
    FactoryDistribution* FindLastDistributionIfExists() override { return distribution.FindLast(); }
    // The places and the stock count are handed over together so that they change in step. Without
    // a record nothing is released and the item keeps its place.
    void ReleaseDistribution(FactoryDistribution& item) override {
        if (state) distribution.Release(item, *this, state->stock);
    }
    void Activate() override {
        if (state) state->isActive = true;
    }

private:
    std::vector<std::vector<MasterData::ItemCount>> _required;
};

class FacilityTest : public testing_support::SceneFixture {
protected:
    // The shed borrows the fixture's own record, so a test can set or read `state` directly and
    // see the same data as the shed. A test that needs the missing record sets shed->state to
    // null.
    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.Load();
        shed = &scene.CreateGameObject("shed").AddComponent<ShedFactory>();
        shed->state = &state;
    }
    FactoryDistribution& Item(const char* name = "item") {
        return scene.CreateGameObject(name, &shed->transform()).AddComponent<FactoryDistribution>();
    }
    // Lays a new item of the shed on place `index`.
    FactoryDistribution& LayOn(int index) {
        FactoryDistribution& item = Item();
        // The owner is set by hand, because releasing an item that belongs to nobody changes
        // nothing.
        item.BelongsToFactory = *shed;
        EXPECT_TRUE(shed->distribution.MoveTo(index, item, {static_cast<float>(index), 0, 0}, false, shed->places));
        // MoveTo is not given the record, so the count is raised here to match the places; a later
        // release lowers it again.
        ++state.stock.distributions;
        return item;
    }

    Store::BaseFactoryState state;
    ShedFactory* shed = nullptr;
};

// Without a record the grade and the maximum both read as 0, and 0 of 0 counts as the maximum, so
// nothing is left to upgrade.
TEST_F(FacilityTest, AContributableWithoutARecordReadsAsFullyUpgraded) {
    shed->state = nullptr;
    EXPECT_EQ(shed->Grade(), 0);
    EXPECT_EQ(shed->MaxGrade(), 0);
    EXPECT_TRUE(shed->IsMaxGrade());
    EXPECT_TRUE(shed->Contributions().empty());
    shed->SetGrade(3);  // nowhere to keep it
    EXPECT_EQ(shed->Grade(), 0);
    EXPECT_EQ(shed->ContributableState(), nullptr);
}

// The values go in through the shed's setters and are checked in the fixture's record itself,
// which shows that the shed keeps no copy of its own.
TEST_F(FacilityTest, GradesAndContributionsLiveInTheRecord) {
    shed->SetMaxGrade(2);
    shed->SetGrade(1);
    shed->SetContributions({4, 1});
    EXPECT_EQ(state.maxGrade, 2);
    EXPECT_EQ(state.grade, 1);
    EXPECT_EQ(state.contributions, (std::vector<int32_t>{4, 1}));
    EXPECT_FALSE(shed->IsMaxGrade());
    EXPECT_EQ(shed->ContributableState(), &state);
}

// With places 0, 1 and 3 taken, the gap at 2 is the next free place while the item on 3 is the
// last one.
TEST_F(FacilityTest, TheNextItemTakesTheLowestFreePlaceAndTheLastIsTheHighest) {
    LayOn(0);
    LayOn(1);
    FactoryDistribution& third = LayOn(3);
    EXPECT_EQ(shed->distribution.FindMinimumFreeIndex(shed->places), 2);
    EXPECT_EQ(shed->FindLastDistributionIfExists(), &third);
    FactoryDistribution& other = Item();
    EXPECT_FALSE(shed->distribution.MoveTo(3, other, {}, false, shed->places)) << "taken";
    EXPECT_FALSE(shed->distribution.MoveTo(6, other, {}, false, shed->places)) << "past the capacity";
    // The refused moves must leave no trace: places 2, 4 and 5 can still be filled, and with all
    // six taken there is no free index.
    for (int index : {2, 4, 5}) LayOn(index);
    EXPECT_EQ(shed->distribution.FindMinimumFreeIndex(shed->places), std::nullopt);
}

TEST_F(FacilityTest, ReleasingFreesOnlyTheFacilitysOwnItems) {
    FactoryDistribution& own = LayOn(0);
    // The stranger hangs under the shed like the other items but has no owner set, so being a
    // child is not enough to count as the shed's own.
    FactoryDistribution& stranger = Item("stranger");
    shed->ReleaseDistribution(stranger);
    EXPECT_EQ(state.stock.distributions, 1) << "an item of nobody changes nothing";
    shed->ReleaseDistribution(own);
    EXPECT_EQ(state.stock.distributions, 0);
    EXPECT_FALSE(own.BelongsToFactory);
    EXPECT_EQ(shed->FindLastDistributionIfExists(), nullptr);
    // The first release cleared the owner, so this one finds an item of nobody and the count stays
    // at 0 instead of falling to -1.
    shed->ReleaseDistribution(own);
    EXPECT_EQ(state.stock.distributions, 0) << "released once";
    EXPECT_EQ(shed->distribution.FindMinimumFreeIndex(shed->places), 0);
}

TEST_F(FacilityTest, AnItemSlidesToItsPlace) {
    FactoryDistribution& item = Item();
    ASSERT_TRUE(shed->distribution.MoveTo(2, item, {2, 0, 1}, true, shed->places));
    // The wide bounds only ask that the item is under way, neither at the start nor at x = 2,
    // whatever the easing; at 0.25 s in all it must have arrived.
    AdvanceSeconds(0.1);
    EXPECT_GT(item.transform().LocalPosition().x, 0.3f);
    EXPECT_LT(item.transform().LocalPosition().x, 1.7f);
    AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(item.transform().LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(item.transform().LocalPosition().z, 1.0f);
}

TEST_F(FacilityTest, GradesPastTheLastModelKeepShowingItAndTheShadowShowsUntilBuilt) {
    GameObjects::FacilityLook look;
    look.containerToHideModelsWhenInactive = scene.CreateGameObject("models");
    look.inactiveShadowContainer = scene.CreateGameObject("shadow");
    for (int g = 0; g < 4; ++g) look.modelsByGrade.emplace_back(scene.CreateGameObject("grade model"));
    look.ShowBuilt(false, 0);
    EXPECT_FALSE(look.containerToHideModelsWhenInactive->ActiveSelf());
    EXPECT_TRUE(look.inactiveShadowContainer->ActiveSelf());
    // Four models cover grades 0 to 3, so grade 7 is held at index 3.
    look.ShowBuilt(true, 7);
    EXPECT_TRUE(look.containerToHideModelsWhenInactive->ActiveSelf());
    EXPECT_FALSE(look.inactiveShadowContainer->ActiveSelf());
    for (int g = 0; g < 3; ++g) EXPECT_FALSE(look.modelsByGrade[g]->ActiveSelf());
    EXPECT_TRUE(look.modelsByGrade[3]->ActiveSelf());
    look.UpdateModel(1);
    EXPECT_TRUE(look.modelsByGrade[1]->ActiveSelf());
    EXPECT_FALSE(look.modelsByGrade[3]->ActiveSelf());
}

TEST_F(FacilityTest, AModelHopsOntoThePileUprightAtItsOwnSizeAndArrivesOnce) {
    engine::Transform& model = Item().transform();
    // The model starts small and turned, so the checks for scale 1 and a rotation w of 1 can pass
    // only if the motion resets both; a turn of 90 degrees has a w of about 0.71.
    model.SetLocalScale({0.3f, 0.3f, 0.3f});
    model.SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    // A count rather than a flag, so that a callback run twice would show.
    int arrivals = 0;
    GameObjects::PlayMotionToSources(model, {0, 1, 2}, GameObjects::SOURCE_MOTION_SECONDS, [&] { ++arrivals; });
    AdvanceSeconds(0.075);
    EXPECT_EQ(arrivals, 0);
    // Halfway along, the straight line would be at 0.5: the hop lifts it well above that.
    EXPECT_GT(model.LocalPosition().y, 0.8f) << "a hop, not a slide";
    AdvanceSeconds(0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(model.LocalPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(model.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(model.LocalRotation().w, 1.0f, 1e-4f);

    // Skipping the motion places it at once, before returning.
    engine::Transform& restored = Item().transform();
    GameObjects::PlayMotionToSources(restored, {0, 0, 3}, 0.0f, [&] { ++arrivals; });
    EXPECT_EQ(arrivals, 2);
    EXPECT_FLOAT_EQ(restored.LocalPosition().z, 3.0f);
}

TEST_F(FacilityTest, UnsupportedOperationsSaySo) {
    // The null arguments do not matter, since the shed throws before it looks at them.
    EXPECT_THROW(shed->AddToDough(nullptr, nullptr, true), std::logic_error);
}

}  // namespace
