// The baker as a player steers it: facing, gait, the knob under the finger, and what its grade
// gives. The real factory scene, headless, driven only by pointer input.
#include "game_objects/player/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/master_data.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/joystick.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class PlayerTest : public testing_support::FactorySceneFixture {
protected:
    // Starts at the saved grade and closes the start panel.
    void StartPlaying(int grade = 0) {
        if (grade != 0) {
            engine::PlayerPrefs::SetString(
                "PermanentStore",
                nlohmann::json{{"stageIndex", 0}, {"stageIsInitialized", true}, {"player", {{"grade", grade}}}}.dump());
        }
        Load();
        ASSERT_TRUE(GetGame().gameStartPanel->IsOpen());
        Tap({0.5f, 0.5f});
        ASSERT_FALSE(GetGame().gameStartPanel->IsOpen());
    }

    GameObjects::Player& player() { return *GetPlayer().GetComponent<GameObjects::Player>(); }
    Vector3 velocity() { return GetPlayer().GetComponent<engine::Rigidbody>()->velocity(); }
    Vector3 forward() { return GetPlayer().transform().Forward(); }
    Vector3 cameraGroundForward() {
        Vector3 f = GetMainCamera().transform().Forward();
        f.y = 0;
        return f.Normalized();
    }
    // Where a drag by `pixels` on the screen should walk: turned from the camera's ground forward by
    // the drag's angle on the screen, measured from straight up, clockwise.
    Vector3 WorldDirectionOf(Vector2 pixels) {
        const float angle = engine::Vector2::SignedAngle({0, 1}, pixels);
        return engine::Quaternion::AngleAxis(angle, Vector3::Down()) * cameraGroundForward();
    }
    Vector2 ViewportDelta(Vector2 pixels) {
        return {pixels.x / static_cast<float>(GetInput().ScreenWidth()),
                pixels.y / static_cast<float>(GetInput().ScreenHeight())};
    }
    static float DegreesBetween(Vector3 a, Vector3 b) {
        return std::acos(std::clamp(Vector3::Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f)) * 57.29578f;
    }
    bool Flag(const char* name) {
        auto* model = player().ActiveModel();
        return model && model->controller && model->controller->GetBool(name);
    }
};

struct FacingCase {
    const char* name;
    Vector2 pixels;  // the drag on the screen
};

void PrintTo(const FacingCase& c, std::ostream* out) {
    *out << c.name;
}

class Facing : public PlayerTest, public ::testing::WithParamInterface<FacingCase> {};

// The baker turns to where the finger points, about the vertical only: the arc between two ground
// directions stays on the ground, the half turn straight down first included.
TEST_P(Facing, TurnsOnTheGroundToFaceTheDrag) {
    StartPlaying();
    const FacingCase& c = GetParam();
    const Vector2 from{0.5f, 0.4f};
    Hold(from, from + ViewportDelta(c.pixels));
    float lowestUp = 1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrames(1);
        lowestUp = std::min(lowestUp, GetPlayer().transform().Up().y);
    }
    EXPECT_GT(lowestUp, 0.999f) << "the baker tipped over while turning";
    const Vector3 expected = WorldDirectionOf(c.pixels);
    EXPECT_LT(DegreesBetween(velocity(), expected), 1.0f) << "walks off the finger's direction";
    EXPECT_LT(DegreesBetween(forward(), expected), 1.0f) << "faces away from the walk";
}

INSTANTIATE_TEST_SUITE_P(Drags, Facing,
                         ::testing::Values(FacingCase{"straight_down_first", {0, -150}}, FacingCase{"up", {0, 150}},
                                           FacingCase{"left", {-150, 0}}, FacingCase{"right", {150, 0}},
                                           FacingCase{"diagonal_up_right", {120, 120}},
                                           FacingCase{"diagonal_down_left", {-120, -120}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheKnobPointsAtTheFingerOnEveryFrame) {
    StartPlaying();
    const Vector2 from{0.5f, 0.4f};
    Press(from);
    auto& knob = *GetPlayerMove().joystick->innerImage->gameObject().GetComponent<engine::RectTransform>();
    // The finger sweeps round the press point, a few degrees a frame; 45 degrees on the screen is
    // not 45 degrees in viewport units on a tall screen.
    for (int degrees = 20; degrees <= 70; degrees += 5) {
        const float radians = static_cast<float>(degrees) / 57.29578f;
        MoveTo(from + ViewportDelta(Vector2{std::cos(radians), std::sin(radians)} * 90.0f));
        const Vector2 offset = knob.anchoredPosition;
        ASSERT_GT(offset.Magnitude(), 1.0f);
        EXPECT_NEAR(std::atan2(offset.y, offset.x) * 57.29578f, static_cast<float>(degrees), 1.0f);
    }
}

TEST_F(PlayerTest, GaitFollowsTheSpeed) {
    StartPlaying();
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_WALK));
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_RUN));
    const float full = GetPlayerMove().maxSwipeDistance;
    const Vector2 from{0.5f, 0.4f};
    // A short drag walks below the run speed; a full one runs.
    Hold(from, from + Vector2{0, full * 0.5f});
    AdvanceSeconds(0.5);
    EXPECT_TRUE(Flag(GameObjects::HumanAnimation::IS_WALK));
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_RUN));
    MoveTo(from + Vector2{0, full});
    AdvanceSeconds(0.5);
    EXPECT_TRUE(Flag(GameObjects::HumanAnimation::IS_RUN));
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_WALK));
    Release();
    AdvanceSeconds(0.5);
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_WALK));
    EXPECT_FALSE(Flag(GameObjects::HumanAnimation::IS_RUN));
}

class Grade : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(Grade, GivesItsSpeedAndItsStockLimit) {
    const int grade = GetParam();
    StartPlaying(grade);
    ASSERT_EQ(player().Grade(), grade);
    EXPECT_EQ(Store::PermanentStore::Instance().player.maxTotalStock, MasterData::PlayerMaxStocksOfGrade()[grade]);
    const Vector2 from{0.5f, 0.4f};
    Hold(from, from + Vector2{0, GetPlayerMove().maxSwipeDistance * 2.0f});
    AdvanceSeconds(1.0);
    EXPECT_NEAR(velocity().Magnitude(), MasterData::PlayerSpeedOfGrade()[grade], 0.05f);
}

INSTANTIATE_TEST_SUITE_P(AllGrades, Grade, ::testing::Values(0, 1, 2));

}  // namespace
