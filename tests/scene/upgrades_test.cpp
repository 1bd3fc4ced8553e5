// Upgrading on the real scene: the baker stands still in a contribution area and hands over what
// the next grade needs, in batches that grow with the stay; the factory shop walks through its
// steps for the stage, passing over what is already true and carrying out what it sold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "game_objects/contract/base_contributable.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/contribution_area.h"
#include "game_objects/upgrades/contribution_batch.h"
#include "game_objects/upgrades/factory_shop.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using GameObjects::ContributionArea;
using GameObjects::ContributionTarget;
using GameObjects::FactoryShop;
using GameObjects::Player;
using Json = nlohmann::json;

// Plays purchases through the running scene and reads the result from the shop, the player and the
// permanent store. A typical test writes a save, opens the stage, puts items on the baker with
// Carry, walks to the shop's area and advances frames until the shop's grade moves. That order
// matters: the save decides which step is next, and the items must have landed before the walk.
// The grade counts the steps already behind the shop, so the step on sale is Steps()[Grade() + 1].
// The later fixtures add parameters to this one, and StayBatch swaps the shop for a fake target so
// that single stay calls can be timed by the frame.
class Upgrades : public testing_support::FactorySceneFixture {
protected:
    // The store starts from `save` (its fields as the save document names them), then the stage
    // opens as StartStage opens it.
    void StartWithSave(const Json& save) {
        // The save has to be in the prefs before Load runs, since the stage opens from it. Fields
        // left out of the document keep their defaults, which the tests use for grades of 0.
        engine::PlayerPrefs::SetString("PermanentStore", save.dump());
        Load();
        PassOpening();  // plays the kitchen of a stage after the first
    }
    Store::PermanentStore& TheStore() { return Store::PermanentStore::Instance(); }
    Player& player() { return *GetPlayer().GetComponent<Player>(); }
    FactoryShop& shop() { return *GetGame().FactoryShop()->GetComponent<FactoryShop>(); }
    // The match is made on the InteractionArea's role, target and index, and the ContributionArea
    // is then taken from the same object. The index matters where several areas share a target.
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
        ADD_FAILURE() << "no contribution area for " << GameObjects::NameOf(target) << " " << index;
        return *static_cast<ContributionArea*>(nullptr);
    }
    ContributionArea& ShopArea() { return AreaOf(ContributionTarget::FactoryShop); }
    // An area without a balloon counts as not shown. ActiveSelf reads the balloon's own switch,
    // not whether its parents are active.
    bool BalloonShown(ContributionArea& area) {
        return area.contributionUI && area.contributionUI->gameObject().ActiveSelf();
    }
    // Puts the items on the baker's back and lets them land.
    void Carry(ItemType kind, int count) {
        // Any kind other than flour is added as wheat, so a test that needs a third kind must
        // extend this choice. An empty result means the items did not fit.
        const auto added = kind == ItemType::Flour ? player().AddFlour(count) : player().AddWheat(count);
        ASSERT_TRUE(added.has_value()) << "more than the backpack holds";
        AdvanceSeconds(1.0);
    }
    // The seconds count from arrival. Items may already be handed over on the last steps into the
    // area, so a test that times a hand-over walks there itself and counts frames.
    void StandIn(ContributionArea& area, double seconds) {
        ASSERT_TRUE(WalkTo(area.transform().Position(), 20.0, 0.2f));
        AdvanceSeconds(seconds);
    }
};

TEST_F(Upgrades, TheFirstStageSellsTheMillForFiveWheatAndThenNothingMore) {
    StartStage(0);
    // Entry 0 is the start and costs nothing, so two entries mean one purchase and a maximum grade
    // of 1.
    ASSERT_EQ(shop().Steps().size(), 2u);
    EXPECT_EQ(shop().Steps()[1].target, GradeUpTarget::BuildMill);
    EXPECT_EQ(shop().MaxGrade(), 1);
    EXPECT_EQ(shop().Grade(), 0) << "the mill is not built yet";
    EXPECT_TRUE(BalloonShown(ShopArea()));

    // Two more than the mill's price of 5, so taking too much would show as fewer than 2 left.
    Carry(ItemType::Wheat, 7);
    StandIn(ShopArea(), 1.0);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 2) << "five taken, two left";
    EXPECT_EQ(shop().Grade(), 1);
    EXPECT_EQ(shop().Contributions(), (std::vector<int32_t>{0})) << "counting starts afresh";
    EXPECT_FALSE(BalloonShown(ShopArea())) << "nothing more to buy in this stage";

    // Four seconds outlast the pause that follows a grade-up, so what holds the wheat back here is
    // the maximum grade and not the pause.
    AdvanceSeconds(4.0);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 2) << "a target at its maximum grade takes nothing";
}

TEST_F(Upgrades, AStepOfWheatAndFlourTakesTheWheatAndWaitsForTheFlour) {
    // The second stage with its mill built and raised and its second factory built, so the shop's
    // next step is the player's second grade: 10 wheat and 3 flour.
    StartWithSave({{"stageIndex", 1},
                   {"stageIsInitialized", true},
                   {"mill", {{"isActive", true}, {"maxGrade", 1}}},
                   {"pizzasFactories", {{{"isActive", true}}, {{"isActive", true}}}}});
    // The save names no shop grade. The shop gets to 4 by passing over steps that are already
    // true: the mill, factory 0, factory 1 and the mill's maximum grade.
    ASSERT_EQ(shop().Grade(), 4);
    ASSERT_EQ(shop().Steps()[5].target, GradeUpTarget::PlayerGrade2);

    Carry(ItemType::Wheat, 10);
    StandIn(ShopArea(), 2.0);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 0);
    // The counts stand in the order of the step's items, wheat first. A kind paid in full stays
    // recorded while the other is still missing.
    EXPECT_EQ(shop().Contributions(), (std::vector<int32_t>{10, 0}));
    EXPECT_EQ(shop().Grade(), 4) << "no grade-up without the flour";
    ASSERT_TRUE(BalloonShown(ShopArea()));
    const engine::Transform& balloon = ShopArea().contributionUI->transform();
    EXPECT_NEAR(balloon.LocalScale().x, 1.0f, 1e-3f) << "full size while the baker stands in the area";
    ASSERT_NE(GetGame().Mill(), nullptr);
    ASSERT_TRUE(WalkTo(GetScene().Find("Mill Receive Area")->transform().Position(), 20.0, 0.3f));
    // Gives the balloon time to finish shrinking before its scale is read.
    AdvanceSeconds(1.0);
    EXPECT_NEAR(balloon.LocalScale().x, ShopArea().contributionUI->shrinkRatio, 1e-3f)
        << "compact once another is the nearest";
}

TEST_F(Upgrades, ThePlayersGradeRisesAtOnceAndTheAreaPausesBeforeTheNextStep) {
    // Here the shop's grade and its counts are saved too: the 10 wheat are paid, so 3 flour
    // complete the step.
    StartWithSave({{"stageIndex", 1},
                   {"stageIsInitialized", true},
                   {"mill", {{"isActive", true}, {"maxGrade", 1}}},
                   {"pizzasFactories", {{{"isActive", true}}, {{"isActive", true}}}},
                   {"factoryShop", {{"grade", 4}, {"contributions", {10, 0}}}}});
    ASSERT_EQ(shop().Grade(), 4);
    Carry(ItemType::Wheat, 6);  // toward the step after: the factories' maximum grade
    Carry(ItemType::Flour, 3);
    ASSERT_TRUE(WalkTo(ShopArea().transform().Position(), 20.0, 0.2f));
    // Advancing one frame at a time stops on the very frame the grade changes, so the checks and
    // the pause below are measured from there. The limit is 180 frames, three seconds at 60 frames
    // a second.
    for (int frame = 0; frame < 180 && shop().Grade() == 4; ++frame) AdvanceFrames(1);
    ASSERT_EQ(shop().Grade(), 5);
    // Grades count from 0, so the step PlayerGrade2 leads to grade 1. No frame has passed since
    // the shop's grade rose, which shows that the two change together.
    EXPECT_EQ(player().Grade(), 1) << "no camera turn for the player's grade";
    EXPECT_EQ(TheStore().player.maxTotalStock, 16);

    // Together the two waits bracket the pause: after 0.6 s nothing has been taken, and by 1.2 s
    // the pause is over and all six wheat are in.
    AdvanceSeconds(0.6);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 6) << "the area pauses after a grade-up";
    AdvanceSeconds(0.6);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 0);
    EXPECT_EQ(shop().Contributions(), (std::vector<int32_t>{6, 0}));
}

// Steps are passed in order and the walk stops at the first one that is not true. The player's
// third grade already satisfies the later PlayerGrade2 step, yet the unbuilt factory 1 holds the
// shop at grade 2.
TEST_F(Upgrades, ALaterStagePassesOverWhatEarlierStagesBuilt) {
    // A built mill and a player at the third grade carry over into a new stage.
    StartWithSave({{"stageIndex", 1},
                   {"stageIsInitialized", false},
                   {"mill", {{"isActive", true}, {"maxGrade", 1}}},
                   {"player", {{"grade", 2}}}});
    // [start, mill, free factory 0, factory 1 for 6 wheat, ...]: the mill and the free factory are
    // passed over, factory 1 is shown.
    EXPECT_EQ(shop().Grade(), 2);
    EXPECT_TRUE(BalloonShown(ShopArea()));
}

TEST_F(Upgrades, AStageWhoseStepsAreAllTrueEndsItsStartAtTheTopAndShowsNothing) {
    // The first stage sells nothing but the mill, so a mill that is already built takes the shop
    // from grade 0 to its maximum of 1 without a purchase.
    StartWithSave({{"stageIndex", 0}, {"stageIsInitialized", false}, {"mill", {{"isActive", true}}}});
    EXPECT_TRUE(shop().IsMaxGrade());
    EXPECT_FALSE(BalloonShown(ShopArea()));
}

TEST_F(Upgrades, AStepSavedBeforeItsCameraTurnEndedIsCarriedOutAtTheNextStart) {
    // The second stage, next step the mill's maximum grade (8 wheat), carried out when the camera
    // has turned to the mill.
    StartWithSave({{"stageIndex", 1},
                   {"stageIsInitialized", true},
                   {"mill", {{"isActive", true}}},
                   {"pizzasFactories", {{{"isActive", true}}, {{"isActive", true}}}}});
    // The mill and both factories are passed over, but the mill's maximum grade is absent from the
    // save and so still 0, which leaves step 4 on sale.
    ASSERT_EQ(shop().Grade(), 3);
    ASSERT_EQ(shop().Steps()[4].target, GradeUpTarget::MillMaxGrade);
    Carry(ItemType::Wheat, 8);
    ASSERT_TRUE(WalkTo(ShopArea().transform().Position(), 20.0, 0.2f));
    for (int frame = 0; frame < 180 && shop().Grade() == 3; ++frame) AdvanceFrames(1);
    ASSERT_EQ(shop().Grade(), 4);
    AdvanceSeconds(1.1);  // the save of every second has run; the camera is still turning
    // The shop's grade is already saved as 4 while the mill is not yet raised. Without this gap
    // the restart below would prove nothing.
    ASSERT_EQ(TheStore().mill.maxGrade, 0);

    // Killed there: the next start reads what was saved.
    GetScene().RequestReload();
    // Three frames are far too few for a camera turn, so the mill's new grade must come from the
    // start itself.
    AdvanceFrames(3);
    EXPECT_EQ(TheStore().mill.maxGrade, 1) << "the bought step is carried out at start";
    // Carrying out the saved step does not count it a second time.
    EXPECT_EQ(shop().Grade(), 4);
}

// ---- a factory built late ------------------------------------------------------------------------

struct LateFactoryCase {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters, digits and underscores.
    const char* name;
    int othersMaxGrade;  // what the factories built before it reached
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const LateFactoryCase& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class LateFactory : public Upgrades, public testing::WithParamInterface<LateFactoryCase> {};

TEST_P(LateFactory, ABuiltFactoryTakesTheHighestMaximumGradeOfThoseBuiltBefore) {
    const LateFactoryCase& c = GetParam();
    // The fifth stage: factories 0 to 2 built and raised, factory 3 (6 wheat, 2 flour) next.
    Json factories = Json::array();
    for (int i = 0; i < 3; ++i) factories.push_back({{"isActive", true}, {"maxGrade", c.othersMaxGrade}});
    factories.push_back({{"isActive", false}, {"maxGrade", 0}});
    StartWithSave({{"stageIndex", 4},
                   {"stageIsInitialized", true},
                   {"player", {{"grade", 2}}},
                   {"mill", {{"isActive", true}, {"maxGrade", 2}}},
                   {"pizzasFactories", factories}});
    const int grade = shop().Grade();
    const auto& next = shop().Steps()[static_cast<size_t>(grade) + 1];
    ASSERT_EQ(next.target, GradeUpTarget::BuildPizzasFactory);
    // For this target the targetGrade is the index of the factory to build.
    ASSERT_EQ(next.targetGrade, 3);
    Carry(ItemType::Wheat, 6);
    Carry(ItemType::Flour, 2);
    ASSERT_TRUE(WalkTo(ShopArea().transform().Position(), 20.0, 0.2f));
    for (int frame = 0; frame < 240 && shop().Grade() == grade; ++frame) AdvanceFrames(1);
    // The check is for greater, not for one more, because the shop may pass over further steps
    // that are already true after the sale.
    ASSERT_GT(shop().Grade(), grade);
    AdvanceSeconds(1.6);  // the camera has turned to the factory and back
    const Store::PizzasFactoryState& built = TheStore().pizzasFactories.at(3);
    ASSERT_TRUE(built.isActive);
    // The save gives factory 3 a maximum grade of 0, so this value can only have come with the
    // purchase. The two cases, 3 and 2, rule out a fixed number.
    EXPECT_EQ(built.maxGrade, c.othersMaxGrade) << "a factory built late is not held below the others";
}

INSTANTIATE_TEST_SUITE_P(Built, LateFactory,
                         testing::Values(LateFactoryCase{"AfterOthersReachedGrade3", 3},
                                         LateFactoryCase{"AfterOthersReachedGrade2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the helpers' steps --------------------------------------------------------------------------

struct HelperCase {
    const char* name;
    int stageIndex;
    // Must be the first step of that stage that is not yet true under the save the test builds, or
    // the check of the next step fails.
    GradeUpTarget step;
    // Wheat and flour are carried together and must fit the backpack at player grade 2, which
    // holds 24. The worker's 16 and 8 fill it exactly.
    int wheat;
    int flour;
    bool tractorBought;  // before the step
    bool minecartBought;
};

void PrintTo(const HelperCase& c, std::ostream* os) {
    *os << c.name;
}

class HelperSteps : public Upgrades, public testing::WithParamInterface<HelperCase> {
protected:
    // The worker is the default case. An empty worker list reads as not bought, and only the first
    // worker is looked at.
    bool Bought(GradeUpTarget step) {
        switch (step) {
            case GradeUpTarget::AddTractor:
                return TheStore().tractor.isActive;
            case GradeUpTarget::AddMinecart:
                return TheStore().minecart.isActive;
            default:
                return !TheStore().workers.empty() && TheStore().workers.front().isActive;
        }
    }
    // Whether the helper's object shows in the field; the record alone for helpers shown elsewhere.
    bool HelperShown(GradeUpTarget step) {
        if (step != GradeUpTarget::AddWorker) return Bought(step);
        return GetGame().WorkerController()->GetComponent<GameObjects::WorkerController>()->IsShown();
    }
};

TEST_P(HelperSteps, TheRecordSaysBoughtOnceTheCameraHasTurned) {
    const HelperCase& c = GetParam();
    // Everything of the stage before the helper is already true, so the shop offers the helper.
    Json factories = Json::array();
    for (int i = 0; i < 4; ++i) factories.push_back({{"isActive", true}, {"maxGrade", 2}});
    StartWithSave({{"stageIndex", c.stageIndex},
                   {"stageIsInitialized", true},
                   {"player", {{"grade", 2}}},
                   {"mill", {{"isActive", true}, {"maxGrade", 2}}},
                   {"pizzasFactories", factories},
                   {"tractor", {{"isActive", c.tractorBought}}},
                   {"minecart", {{"isActive", c.minecartBought}}}});
    const int grade = shop().Grade();
    ASSERT_EQ(shop().Steps()[static_cast<size_t>(grade) + 1].target, c.step);
    Carry(ItemType::Wheat, c.wheat);
    Carry(ItemType::Flour, c.flour);
    ASSERT_TRUE(WalkTo(ShopArea().transform().Position(), 20.0, 0.2f));
    for (int frame = 0; frame < 240 && shop().Grade() == grade; ++frame) AdvanceFrames(1);
    ASSERT_GT(shop().Grade(), grade);
    // The sale shows in the shop's grade and in the camera first. The record and the helper follow
    // once the turn is done, within the 1.6 s below.
    EXPECT_EQ(GetGame().facilityFocusCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_FALSE(Bought(c.step)) << "carried out when the camera has turned";
    EXPECT_FALSE(HelperShown(c.step));
    AdvanceSeconds(1.6);
    EXPECT_TRUE(Bought(c.step));
    EXPECT_TRUE(HelperShown(c.step)) << "a bought helper sets out at once, not at the next start";
}

INSTANTIATE_TEST_SUITE_P(Helpers, HelperSteps,
                         testing::Values(HelperCase{"tractor", 2, GradeUpTarget::AddTractor, 10, 4, false, false},
                                         HelperCase{"minecart", 3, GradeUpTarget::AddMinecart, 14, 6, true, false},
                                         HelperCase{"worker", 4, GradeUpTarget::AddWorker, 16, 8, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the batch a stay call takes ----------------------------------------------------------------

// A target of one grade whose requirement the test sets.
class FakeContributable : public GameObjects::BaseContributable {
public:
    // Indexed by the grade to be reached, in step with GradeUpTargets. Entry 0 is the start, and
    // entry 1 asks nothing until a test fills it.
    std::vector<std::vector<MasterData::ItemCount>> required{{}, {}};
    // Mutable because ContributableState is const yet hands out a pointer through which the counts
    // and the grade are written. A maximum grade of 1 allows a single grade-up.
    mutable Store::BaseContributableState record{.maxGrade = 1};
    std::vector<int> gradeUps;

    const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const override { return required; }
    GameObjects::GradeUpTargetList GradeUpTargets() const override {
        return {{GradeUpTarget::None, 0}, {GradeUpTarget::SelfGrade, 1}};
    }
    void OnGradeUp(int newGrade) override { gradeUps.push_back(newGrade); }
    Store::BaseContributableState* ContributableState() const override { return &record; }
};

struct BatchCase {
    double stayed;  // seconds since the stay began
    int carried;
    int missing;
    double gap;  // seconds since the stay call before
    int taken;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.stayed << " s into a stay, " << c.carried << " carried, " << c.missing << " missing, " << c.gap
        << " s after the call before";
}

class StayBatch : public Upgrades, public testing::WithParamInterface<BatchCase> {
protected:
    // The baker never has to walk to this area: the tests call OnPlayerStay themselves, which
    // fixes the moment of each call to the frame.
    void SetUp() override {
        StartStage(0);
        player().UpdatePlayerGrade(2);  // room for 24
        engine::GameObject& object = GetScene().CreateGameObject("Fake Target");
        target = &object.AddComponent<FakeContributable>();
        area = &object.AddComponent<ContributionArea>();
        area->contributeTarget = target;
        AdvanceFrames(1);
    }
    // Both pointers refer to components of the scene's object, which owns them. They are valid as
    // long as that object lives.
    FakeContributable* target = nullptr;
    ContributionArea* area = nullptr;
};

TEST_P(StayBatch, GrowsThreefoldASecondHalvedToWhatIsCarriedAndNeverPastWhatIsMissing) {
    const BatchCase& c = GetParam();
    Carry(ItemType::Wheat, c.carried);
    // The stay goes on with nothing taken: the baker carries no flour.
    target->required[1] = {{ItemType::Flour, 1}};
    // Rounded, not cut off, because a product such as 1.05 * 60 may land just below 63 and would
    // lose a frame.
    const int frames = static_cast<int>(std::lround(c.stayed * 60.0));
    const int gapFrames = static_cast<int>(std::lround(c.gap * 60.0));
    area->OnPlayerStay();
    // Calls come every 6 frames, with the last step shortened so that the stay ends on time. For
    // 1.05 s and a gap of 0.1 s that is nine steps of 6 and one of 3, 57 frames, and the gap of 6
    // makes 63.
    for (int frame = 0; frame + gapFrames < frames; frame += 6) {
        AdvanceFrames(std::min(6, frames - gapFrames - frame));
        area->OnPlayerStay();
    }
    if (frames > 0) AdvanceFrames(gapFrames);
    // The demand changes to wheat only now, so the next call is the first that can take anything
    // and its batch depends on the length of the stay alone.
    target->required[1] = {{ItemType::Wheat, 100}};
    // Sets what is missing: with 4 missing, 96 of the 100 count as already paid.
    target->record.contributions = {100 - c.missing};
    area->OnPlayerStay();
    EXPECT_EQ(player().CountOf(ItemType::Wheat), c.carried - c.taken);
    // Taking all that was missing raises the grade, and the counts then start afresh, so that case
    // is checked by the recorded grade-up instead.
    if (c.taken < c.missing) {
        EXPECT_EQ(target->record.contributions, (std::vector<int32_t>{100 - c.missing + c.taken}));
    } else {
        EXPECT_EQ(target->gradeUps, (std::vector<int>{1})) << "all that was missing, so the grade rises";
    }
}

// The expected batches fit 3 to the power of the seconds, rounded down: 2.05 s gives 9 and 2.5 s
// gives 15. With 10 carried, 15 is halved to 7, and at 3.05 s 28 is halved to 14 for 24 carried.
// With 4 missing, 15 fits what is carried and is then cut to 4. A gap of 0.3 s starts the stay
// over, so the batch is 1 again.
INSTANTIATE_TEST_SUITE_P(Stays, StayBatch,
                         testing::Values(BatchCase{0.0, 24, 100, 0.1, 1}, BatchCase{0.7, 24, 100, 0.1, 2},
                                         BatchCase{1.05, 24, 100, 0.1, 3}, BatchCase{2.05, 24, 100, 0.1, 9},
                                         BatchCase{2.5, 24, 100, 0.1, 15}, BatchCase{2.5, 10, 100, 0.1, 7},
                                         BatchCase{2.5, 24, 4, 0.1, 4}, BatchCase{3.05, 24, 100, 0.1, 14},
                                         BatchCase{2.5, 24, 100, 0.3, 1}));

TEST(ContributionBatch, AVeryLongStayHoldsAtTheLargestCount) {
    EXPECT_EQ(GameObjects::ContributionBatchOfStay(2.5), 15);
    // Three to the power of 100 is far beyond an int32_t, so the result has to be limited before
    // it is converted.
    EXPECT_EQ(GameObjects::ContributionBatchOfStay(100.0), std::numeric_limits<int32_t>::max());
}

// Uses the fixture without reading its parameter, which is why a plain TEST_F works here. The
// requirement for grade 1 is still the empty list, so one call is enough with nothing carried.
TEST_F(StayBatch, AGradeThatAsksNothingIsReachedOnTheFirstStay) {
    area->OnPlayerStay();
    EXPECT_EQ(target->gradeUps, (std::vector<int>{1}));
    EXPECT_EQ(target->Grade(), 1);
    area->OnPlayerStay();
    EXPECT_EQ(target->gradeUps.size(), 1u) << "at its maximum grade it takes nothing";
}

}  // namespace
