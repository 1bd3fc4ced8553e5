// The first playable, as a player meets it: the real factory scene, headless, driven only by
// injected pointer input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/master_data.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/tutorial.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/scaling_button.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Each test loads the factory scene, usually closes the start panel with a tap, injects a drag or
// writes the store, advances time, and then reads velocity, panels or camera focus.
// CloseStartPanel has to come after Load and before a drag meant for the player, because an open
// panel takes the pointer. The accessors ask the base fixture on each call instead of keeping
// pointers, so they can still be used after a test has reloaded the scene.
class FirstPlayable : public testing_support::FactorySceneFixture {
protected:
    // One fixed step per frame, so velocities can be read step by step.
    FirstPlayable() : FactorySceneFixture(0.02f) {}

    Game& game() { return GetGame(); }
    engine::GameObject& player() { return GetPlayer(); }
    GameObjects::PlayerMove& move() { return GetPlayerMove(); }
    Vector3 velocity() { return player().GetComponent<engine::Rigidbody>()->velocity(); }
    // Dropping y and normalizing again removes the camera's pitch, so the result can be compared
    // with movement along the ground. A camera looking straight down would leave no direction to
    // normalize.
    Vector3 cameraGroundForward() {
        Vector3 f = GetMainCamera().transform().Forward();
        f.y = 0;
        return f.Normalized();
    }
    float gradeSpeed() { return MasterData::PlayerSpeedOfGrade()[0]; }

    // A failed ASSERT returns from this helper only; the calling test carries on, so its later
    // failures may just follow from this one.
    void CloseStartPanel() {
        ASSERT_TRUE(game().gameStartPanel->IsOpen());
        Tap({0.5f, 0.5f});
        ASSERT_FALSE(game().gameStartPanel->IsOpen());
    }
    // Holds a drag from `from` by `delta` (viewport units) for `seconds`.
    void HoldFor(Vector2 from, Vector2 delta, double seconds) {
        // The pointer stays down when this returns, so velocity can be read in mid-drag. Call
        // Release before starting another drag.
        Hold(from, from + delta);
        AdvanceSeconds(seconds);
    }
};

TEST_F(FirstPlayable, StartPanelShowsTheFirstStageAndBlocksMovementUntilTapped) {
    Load();
    EXPECT_FALSE(game().makePizzaPanel->IsOpen());
    EXPECT_TRUE(game().gameStartPanel->IsOpen());
    const Vector3 start = player().transform().Position();
    // A drag on the open panel belongs to the panel: the player stays.
    HoldFor({0.5f, 0.3f}, {0.0f, 0.2f}, 0.5);
    EXPECT_LT((player().transform().Position() - start).Magnitude(), 1e-3f);
    Release();
    EXPECT_FALSE(game().gameStartPanel->IsOpen()) << "the release on the panel closes it";
    EXPECT_TRUE(move().IsMovementEnabled());
}

struct SwipeCase {
    const char* name;
    float swipeFraction;  // of maxSwipeDistance
    float speedFraction;  // of the grade's speed
};

class Swipe : public FirstPlayable, public ::testing::WithParamInterface<SwipeCase> {};

// The swipe length sets the speed up to maxSwipeDistance and no further: a fraction of 0.5 expects
// half the grade's speed, while 1.0 and 2.5 both expect all of it.
TEST_P(Swipe, DragUpMovesAlongTheCameraGroundForwardAtTheGradeSpeed) {
    Load();
    CloseStartPanel();
    const SwipeCase c = GetParam();
    HoldFor({0.5f, 0.3f}, {0.0f, move().maxSwipeDistance * c.swipeFraction}, 1.0);
    const Vector3 v = velocity();
    const Vector3 expected = cameraGroundForward() * (gradeSpeed() * c.speedFraction);
    EXPECT_NEAR(v.x, expected.x, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 0.05f) << c.name;
    EXPECT_TRUE(move().joystick->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, Swipe,
                         ::testing::Values(SwipeCase{"full", 1.0f, 1.0f}, SwipeCase{"beyond", 2.5f, 1.0f},
                                           SwipeCase{"half", 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPlayable, DraggingRightMovesRightAndDownComesTowardTheCamera) {
    Load();
    CloseStartPanel();
    HoldFor({0.5f, 0.5f}, {0.2f, 0.0f}, 1.0);
    // The operand order matters: up (0,1,0) crossed with forward (0,0,1) gives (1,0,0), the
    // right-hand side; swapped, it would point left.
    const Vector3 right = engine::Vector3::Cross(Vector3::Up(), cameraGroundForward());
    // For unit vectors a dot product above 0.99 means the directions agree within about 8 degrees,
    // whatever the speed.
    EXPECT_GT(Vector3::Dot(velocity().Normalized(), right), 0.99f);
    Release();
    HoldFor({0.5f, 0.5f}, {0.0f, -0.2f}, 1.0);
    EXPECT_LT(Vector3::Dot(velocity().Normalized(), cameraGroundForward()), -0.99f);
}

TEST_F(FirstPlayable, ReleaseHidesTheJoystickAndVelocityDecaysByTheFixedStepFactor) {
    Load();
    CloseStartPanel();
    HoldFor({0.5f, 0.3f}, {0.0f, 0.3f}, 1.0);
    Release();
    EXPECT_FALSE(move().joystick->IsVisible());
    // The release frame's step already decays; each later step keeps 0.9^(0.02/0.01) = 0.81.
    const Vector3 before = velocity();
    AdvanceFrames(1);
    const Vector3 after = velocity();
    EXPECT_NEAR(after.Magnitude(), before.Magnitude() * 0.81f, 1e-3f);
    // One second is 50 more steps, and 0.81^50 is about 0.00003, so the remaining speed is far
    // below the limit.
    AdvanceSeconds(1.0);
    EXPECT_LT(velocity().Magnitude(), 0.01f);
}

TEST_F(FirstPlayable, AWholeDragWalksTheWayItPointsAndStopsWithTheRelease) {
    Load();
    CloseStartPanel();
    const Vector3 start = player().transform().Position();
    Drag({0.5f, 0.3f}, {0.5f, 0.6f}, 1.0);
    EXPECT_FALSE(move().joystick->IsVisible());
    const Vector3 walked = player().transform().Position() - start;
    EXPECT_GT(walked.Magnitude(), 1.0f);
    EXPECT_GT(Vector3::Dot(walked.Normalized(), cameraGroundForward()), 0.99f);
    AdvanceSeconds(1.0);
    EXPECT_LT(velocity().Magnitude(), 0.01f);
}

TEST_F(FirstPlayable, PlayerIsStoppedByBuildings) {
    Load();
    CloseStartPanel();
    // The factory shop stands ahead and to the right of the start; walk into its wall for a while.
    player().transform().SetPosition({3.5f, 0.0f, -1.5f});
    HoldFor({0.5f, 0.3f}, {0.0f, 0.3f}, 3.0);
    // The bound works out at z = 0.90; the walk began at z = -1.5, so the wall has to stop the
    // player on the near side.
    EXPECT_LT(player().transform().Position().z, 1.3f - 0.45f + 0.05f);
}

TEST_F(FirstPlayable, ClearShowsTheClearPanelWhoseButtonReloadsIntoTheNextStage) {
    Load();
    CloseStartPanel();
    // Selling the whole required count in one call clears the stage without harvesting or
    // carrying. Taking the count from Game keeps the test valid if the requirement changes.
    game().SellFlourToPizzasShop(Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1);
    AdvanceFrames(1);
    ASSERT_TRUE(game().StageIsCleared());
    AdvanceSeconds(0.8);
    auto& clear = *game().gameClearPanel;
    ASSERT_TRUE(clear.IsOpen());
    EXPECT_FALSE(move().IsMovementEnabled());
    engine::GameObject& button = clear.nextStageButton->gameObject();
    // Kept as a plain value so both taps land on the same spot, the first while the button must
    // ignore it and the second about 0.7 s later.
    const Vector2 at = ViewportOf(button);
    EXPECT_LT(at.y, 0.5f) << "the button sits in the lower half";
    // Before the stamp lands the button does nothing.
    Tap(at);
    // The count of 1 is the test's own Load; a tap accepted too early would already have asked for
    // a second.
    EXPECT_EQ(GetScene().LoadCount(), 1);
    AdvanceSeconds(0.7);
    Tap(at);
    AdvanceFrames(1);
    EXPECT_EQ(GetScene().LoadCount(), 2);
    // Stage indices start at 0, so 1 is the second stage. The new index must agree in the store,
    // in the reloaded game and in the saved text, or a restart would return to the old stage.
    EXPECT_EQ(Store::PermanentStore::Instance().stageIndex, 1);
    EXPECT_EQ(game().StageIndex(), 1);
    EXPECT_TRUE(game().makePizzaPanel->IsOpen()) << "stages after the first open in the kitchen";
    EXPECT_FALSE(game().gameStartPanel->IsOpen());
    const auto saved = nlohmann::json::parse(engine::PlayerPrefs::GetString("PermanentStore"));
    EXPECT_EQ(saved["stageIndex"], 1);
}

// These tests write wheat and flour straight into the store's player stock instead of harvesting,
// then run a frame so that the tutorial can notice the change.
class TutorialSteps : public FirstPlayable {
protected:
    Store::PermanentStore& store() { return Store::PermanentStore::Instance(); }
    engine::VirtualCamera& focus() { return *GetScene().Find("Facility Focus vcam")->GetComponent<engine::VirtualCamera>(); }
    Tutorial& tutorial() { return *GetScene().Find("Tutorial")->GetComponent<Tutorial>(); }
    // Focus is judged by priority alone. The follow target is a separate value, so check both when
    // a test must prove that the camera is live and on the right building.
    bool Focused() { return focus().priority == Game::CAMERA_PRIORITY_LIVE; }
    engine::GameObject* FocusTarget() { return focus().follow.Get(); }
};

TEST_F(TutorialSteps, FirstWheatPointsAtTheFactoryShopThenFlourAtThePizzaShop) {
    Load();
    CloseStartPanel();
    EXPECT_EQ(tutorial().Step(), 0);
    store().player.stock.wheat = 1;
    AdvanceFrames(1);
    EXPECT_EQ(tutorial().Step(), 1);
    EXPECT_TRUE(Focused());
    EXPECT_EQ(FocusTarget(), game().FactoryShop());
    EXPECT_FALSE(move().IsMovementEnabled()) << "the camera move holds the player";
    // Together with the frame already run, this is about 2.07 s after the step changed, by which
    // time the camera must have let go and movement must be back.
    AdvanceSeconds(2.05);
    EXPECT_FALSE(Focused());
    EXPECT_TRUE(move().IsMovementEnabled());

    store().player.stock.flour = 1;
    AdvanceFrames(1);
    EXPECT_EQ(tutorial().Step(), 2);
    EXPECT_EQ(FocusTarget(), game().PizzasShop());
}

TEST_F(TutorialSteps, FlourFirstSkipsStraightToThePizzaShopWithOneCameraMove) {
    Load();
    CloseStartPanel();
    store().mill.isActive = true;  // built already: the first test can no longer pass
    store().player.stock.wheat = 1;
    store().player.stock.flour = 1;
    // A single frame has to carry the step from 0 to 2. Stopping at 1 would spend a camera move on
    // the factory shop first.
    AdvanceFrames(1);
    EXPECT_EQ(tutorial().Step(), 2);
    EXPECT_EQ(FocusTarget(), game().PizzasShop());
}

TEST_F(TutorialSteps, LaterStagesOnlyEvaluateTheStepsOnceWithoutMovingTheCamera) {
    // The save must be in place before Load, since the scene picks its stage from it while
    // starting.
    engine::PlayerPrefs::SetString("PermanentStore", nlohmann::json{{"stageIndex", 1}}.dump());
    Load();
    EXPECT_FALSE(tutorial().Enabled());
    store().player.stock.wheat = 1;
    AdvanceFrames(3);
    // The wheat arrived after the one evaluation, so the step stays at 0 even though the same
    // stock advances it in the first stage.
    EXPECT_EQ(tutorial().Step(), 0);
    EXPECT_FALSE(Focused());
}

}  // namespace
