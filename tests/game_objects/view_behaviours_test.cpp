/*
 * Checks the behaviours that scale, turn and shake objects by stepping a test scene through time
 * and reading the transforms, or the quads the UI draws from them. The tween manager moves the
 * values during frames, and a tween made between frames only begins in the next one. Tests
 * therefore run one frame through StartTweens before they measure time, and the times that follow
 * count from the tween's start value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "engine/render/recording_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game_objects/view/look_at_main_camera.h"
#include "game_objects/view/panel_scaler.h"
#include "game_objects/view/scaling_button.h"
#include "game_objects/view/smooth_scaler.h"
#include "game_objects/view/vibrator.h"
#include "support/scene_fixture.h"

namespace {

using engine::Vector3;
using GameObjects::ScalingButton;

class ViewBehaviours : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.AddSystem<engine::UiSystem>();
        scene.Load();
    }
    float ScaleX(const engine::Component& c) { return c.transform().LocalScale().x; }
    // A tween made outside a frame starts playing, at its start value, in the next frame.
    void StartTweens() { AdvanceFrames(1); }
};

// The loop rises for its first quarter, is at its smallest after three quarters and then returns
// to one. The advances add up: a quarter, then a half more, reaches the three-quarter point.
TEST_F(ViewBehaviours, ScalingButtonBreathesWhileInteractiveAndRestsAtOneWhenStopped) {
    auto& go = scene.CreateGameObject("button");
    go.AddComponent<engine::Button>();
    auto& button = go.AddComponent<ScalingButton>();
    StartTweens();
    AdvanceSeconds(ScalingButton::LOOP_DURATION / 4);
    EXPECT_NEAR(ScaleX(button), ScalingButton::MAX_SCALE, 1e-3f);
    // Only x and y breathe; z keeps its scale of one.
    EXPECT_EQ(go.transform().LocalScale().z, 1.0f);
    AdvanceSeconds(ScalingButton::LOOP_DURATION / 2);
    EXPECT_NEAR(ScaleX(button), ScalingButton::MIN_SCALE, 1e-3f);
    // Moves off the smallest scale, so that stopping is tested in the middle of a step. The later
    // wait shows that the loop has really ended and was not merely reset once.
    AdvanceSeconds(0.1);
    button.SetInteractive(false);
    EXPECT_EQ(go.transform().LocalScale(), Vector3::One());
    EXPECT_FALSE(go.GetComponent<engine::Button>()->interactable);
    AdvanceSeconds(0.5);
    EXPECT_EQ(go.transform().LocalScale(), Vector3::One());
}

TEST_F(ViewBehaviours, ScalingButtonRestartsFromTheFirstStepWhenEnabledAgain) {
    auto& go = scene.CreateGameObject("button");
    go.AddComponent<engine::Button>();
    auto& button = go.AddComponent<ScalingButton>();
    AdvanceSeconds(0.5);  // deep in the shrinking step
    go.SetActive(false);
    EXPECT_EQ(go.transform().LocalScale(), Vector3::One());
    go.SetActive(true);
    StartTweens();
    // The first step takes a quarter of the loop, so an eighth is half of it. Had the loop carried
    // on from the 0.5 s reached before, the button would not be on its way up here.
    AdvanceSeconds(ScalingButton::LOOP_DURATION / 8);
    // Half way up the first step, growing from 1.
    EXPECT_NEAR(ScaleX(button), 1.0125f, 2e-3f);
}

// A breathing button on a screen canvas, seen through what the UI draws for it.
struct BreathingCase {
    const char* name;
    engine::Vector2 anchor;
    engine::Vector2 offset;
};

void PrintTo(const BreathingCase& c, std::ostream* os) { *os << c.name; }

class BreathingButton : public ViewBehaviours, public ::testing::WithParamInterface<BreathingCase> {
protected:
    engine::testing::RecordingRenderer renderer;

    // The button's quad on screen, in pixels.
    engine::UiQuad Drawn() {
        // The renderer is kept between calls, so without this the quads of earlier calls would add
        // up and the count below would fail.
        renderer.Clear();
        scene.GetSystem<engine::UiSystem>()->Contribute(renderer, engine::CameraView{}, 540, 960);
        // A function that returns a value cannot use ASSERT, so a wrong count is recorded here and
        // the next line avoids indexing an empty list.
        EXPECT_EQ(renderer.screenQuads.size(), 1u);
        return renderer.screenQuads.empty() ? engine::UiQuad{} : renderer.screenQuads[0];
    }
    static engine::Vector2 Centre(const engine::UiQuad& q) { return {(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f}; }
};

TEST_P(BreathingButton, GrowsAndShrinksAboutItsCentreWithoutLeavingItsPlace) {
    auto& canvas = scene.CreateGameObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& go = scene.CreateGameObject("button", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Place(GetParam().anchor, {620, 170}, GetParam().offset);
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>();
    // The reference, drawn before the ScalingButton is added, so that adding it can be shown to
    // move nothing.
    const engine::UiQuad laidOut = Drawn();

    go.AddComponent<ScalingButton>();
    const engine::UiQuad atRest = Drawn();
    EXPECT_FLOAT_EQ(atRest.x0, laidOut.x0);
    EXPECT_FLOAT_EQ(atRest.y0, laidOut.y0);
    EXPECT_FLOAT_EQ(atRest.x1, laidOut.x1);
    EXPECT_FLOAT_EQ(atRest.y1, laidOut.y1);

    StartTweens();
    for (const float expectedScale : {ScalingButton::MAX_SCALE, ScalingButton::MIN_SCALE}) {
        // Time runs on between the two rounds: a quarter of the loop to the largest scale, then
        // half a loop more to the smallest.
        AdvanceSeconds(expectedScale > 1.0f ? ScalingButton::LOOP_DURATION / 4 : ScalingButton::LOOP_DURATION / 2);
        const engine::UiQuad q = Drawn();
        EXPECT_NEAR((q.y1 - q.y0) / (laidOut.y1 - laidOut.y0), expectedScale, 1e-3f);
        // Scaling about the anchor or a corner would shift the centre while leaving the height
        // ratio right, so both are checked.
        EXPECT_NEAR(Centre(q).x, Centre(laidOut).x, 1e-3f);
        EXPECT_NEAR(Centre(q).y, Centre(laidOut).y, 1e-3f) << "scaled at " << expectedScale;
    }
}

// With Centre the anchor and the button's middle coincide, so a wrong scaling origin could go
// unseen there; the other three put them apart.
INSTANTIATE_TEST_SUITE_P(
    Anchors, BreathingButton,
    ::testing::Values(BreathingCase{"Bottom", {0.5f, 0.0f}, {0, 330}}, BreathingCase{"TopLeft", {0.0f, 1.0f}, {80, -120}},
                      BreathingCase{"Centre", {0.5f, 0.5f}, {0, 0}}, BreathingCase{"Right", {1.0f, 0.5f}, {-40, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewBehaviours, SmoothScalerContinuesFromTheScaleReached) {
    auto& scaler = scene.CreateGameObject("balloon").AddComponent<GameObjects::SmoothScaler>();
    scaler.ScaleTo(0.7f);
    StartTweens();
    AdvanceSeconds(0.1);
    const float midway = ScaleX(scaler);
    EXPECT_GT(midway, 0.7f);
    EXPECT_LT(midway, 1.0f);
    // Changes the target half way through the 0.2 s tween; the new tween has to start from the
    // scale reached, not from 0.7 or 1.
    scaler.ScaleTo(1.0f);
    StartTweens();
    EXPECT_NEAR(ScaleX(scaler), midway, 1e-4f) << "no jump back to a start value";
    // 0.15 s is more than the 0.1 s the first tween had left but less than a full 0.2 s, so a
    // scale still below one shows that the time began anew. Another 0.06 s makes 0.21 s and
    // completes it.
    AdvanceSeconds(0.15);
    EXPECT_LT(ScaleX(scaler), 1.0f) << "a fresh 0.2 s tween";
    AdvanceSeconds(0.06);
    EXPECT_FLOAT_EQ(ScaleX(scaler), 1.0f);
}

TEST_F(ViewBehaviours, PanelScalerFitsTheRectangleHeightToTheDesignHeight) {
    auto& canvas = scene.CreateGameObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = scene.CreateGameObject("panel", &canvas.transform());
    // A rectangle 960 high gives a scale of 0.5, and unlike the breathing button the panel is
    // scaled on z too.
    panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {600, 960});
    panel.AddComponent<GameObjects::PanelScaler>();
    AdvanceFrames(1);
    EXPECT_FLOAT_EQ(panel.transform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(panel.transform().LocalScale().z, 0.5f);
}

TEST_F(ViewBehaviours, LookAtMainCameraCopiesTheMainCameraRotationWhenShown) {
    // Nothing but its name marks this object as the camera, so the name has to stay as it is.
    auto& camera = scene.CreateGameObject("Main CM vcam");
    camera.transform().SetRotation(engine::Quaternion::Euler(50, 10, 0));
    auto& label = scene.CreateGameObject("label");
    // Inactive while the component is added, so that showing the label is what makes it take the
    // rotation.
    label.SetActive(false);
    label.AddComponent<GameObjects::LookAtMainCamera>();
    label.SetActive(true);
    EXPECT_LT(engine::Quaternion::Angle(label.transform().Rotation(), camera.transform().Rotation()), 0.01f);
    // The camera turns away, and the label must keep the 50 and 10 degree turn it copied, well
    // over 10 degrees from identity.
    camera.transform().SetRotation(engine::Quaternion::Identity());
    AdvanceFrames(2);
    EXPECT_GT(engine::Quaternion::Angle(label.transform().Rotation(), engine::Quaternion::Identity()), 10.0f)
        << "the rotation is not followed afterwards";
}

class VibratorTest : public ViewBehaviours {
protected:
    // Gives a vibrator already swinging about rest. The position is set before the component is
    // added, because the vibrator returns to the position it had when its swing was built.
    GameObjects::Vibrator& Make(float distance) {
        auto& go = scene.CreateGameObject("shaker");
        go.transform().SetLocalPosition(rest);
        auto& v = go.AddComponent<GameObjects::Vibrator>();
        v.distance = distance;
        // The swing is built when enabled; enable again so the distance set above is used.
        go.SetActive(false);
        go.SetActive(true);
        StartTweens();
        return v;
    }
    const Vector3 rest{1, 2, 3};
    // The swing direction: right, turned by -20 degrees about the up axis. It has length one, so a
    // dot product with it gives the distance along the swing.
    const Vector3 u = engine::Quaternion::AngleAxis(-20.0f, Vector3::Up()) * Vector3::Right();
};

TEST_F(VibratorTest, SwingsHalfTheDistanceEitherSideTenTimesASecond) {
    auto& v = Make(0.04f);
    float lowest = 0.0f;
    float highest = 0.0f;
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 0; i < 240; ++i) {  // one second
        AdvanceFrames(1, 1.0f / 240.0f);
        const Vector3 offset = v.transform().LocalPosition() - rest;
        // Splits the offset into its part along u and the remainder, which must vanish.
        const float along = Vector3::Dot(offset, u);
        EXPECT_NEAR((offset - u * along).Magnitude(), 0.0f, 1e-5f) << "only along the swing direction";
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
        // A loop changes sign twice: on the way from the first end to the far end, and when it
        // starts over from rest. Ten loops give 20, with one of tolerance for a change falling on
        // the edge of the second. The first frame is skipped because previous is still the initial
        // 0.
        if ((previous > 0.0f) != (along > 0.0f) && i > 0) ++crossings;
        previous = along;
    }
    EXPECT_NEAR(highest, 0.02f, 5e-4f);
    // The loop restarts from the rest position as the far end is reached, so the far end is only
    // approached between frames.
    EXPECT_NEAR(lowest, -0.02f, 1e-3f);
    EXPECT_NEAR(crossings, 20, 1) << "ten swings there and back";
}

TEST_F(VibratorTest, DisablingReturnsToRestAndEnablingAgainDoesNotDrift) {
    auto& v = Make(0.04f);
    // Stops in the middle of a swing, away from rest. If enabling took the current position as the
    // new centre, the swing would creep further off each time.
    AdvanceSeconds(0.033);
    v.SetEnabled(false);
    EXPECT_EQ(v.transform().LocalPosition(), rest);
    v.SetEnabled(true);
    StartTweens();
    AdvanceSeconds(1.05);  // ten and a half swings: at the first end again
    EXPECT_NEAR(Vector3::Distance(v.transform().LocalPosition(), rest + u * 0.02f), 0.0f, 1e-3f);
}

TEST_F(VibratorTest, ZeroDistanceStaysStill) {
    auto& v = Make(0.0f);
    for (int i = 0; i < 10; ++i) {
        AdvanceFrames(1);
        EXPECT_EQ(v.transform().LocalPosition(), rest);
    }
}

TEST_F(VibratorTest, EachStartOfTheShakingRumblesAConnectedPadOnceWhileRumbleIsOn) {
    engine::Input& input = scene.AddSystem<engine::Input>();
    engine::Gamepad& pad = input.GetGamepad();
    auto& v = Make(0.04f);
    // Make has already started the shaking, so this shows that a start without a pad leaves no
    // request waiting for one that connects later.
    EXPECT_FALSE(pad.TakeRumble()) << "no pad is connected";

    input.SetGamepadConnected(true);
    // Connecting a pad does not start the shaking again, so the vibrator is switched off and on to
    // get a new start.
    v.SetEnabled(false);
    v.SetEnabled(true);
    // Taking the request also clears it, so it is kept in a variable, and a later request can only
    // come from a new start.
    const auto request = pad.TakeRumble();
    ASSERT_TRUE(request);
    EXPECT_GT(request->strength, 0.0f);
    EXPECT_LE(request->seconds, 0.5f) << "a brief rumble, not one for as long as it shakes";
    AdvanceSeconds(1.0);
    EXPECT_FALSE(pad.TakeRumble()) << "the swings that follow do not rumble again";

    pad.SetRumbleEnabled(false);
    v.SetEnabled(false);
    v.SetEnabled(true);
    EXPECT_FALSE(pad.TakeRumble()) << "switched off";
}

TEST_F(VibratorTest, RestsWhileThePlayerTurnedShakeOffAndSwingsAgainWhenOn) {
    auto& v = Make(0.04f);
    AdvanceSeconds(0.033);
    // Proves that the vibrator was away from rest; otherwise the checks below would pass without
    // it having returned.
    ASSERT_NE(v.transform().LocalPosition(), rest);
    // The switch is static and outlives this test's scene, so it has to be on again at the end, as
    // it is below.
    GameObjects::Vibrator::SetShakeEnabled(false);
    for (int i = 0; i < 12; ++i) {
        AdvanceFrames(1);
        EXPECT_EQ(v.transform().LocalPosition(), rest) << "frame " << i;
    }
    // Enabled while shake is off (a facility shown again): still at rest.
    v.SetEnabled(false);
    v.SetEnabled(true);
    AdvanceSeconds(0.05);
    EXPECT_EQ(v.transform().LocalPosition(), rest);
    EXPECT_FALSE(v.IsSwinging());

    GameObjects::Vibrator::SetShakeEnabled(true);
    // Time is measured only after two frames: one for the vibrator to take up the setting, one for
    // the new swing to start playing.
    AdvanceFrames(1);
    StartTweens();
    AdvanceSeconds(0.05);
    EXPECT_TRUE(v.IsSwinging());
    // 0.05 s is half of a 0.1 s loop, near the first end 0.02 from rest, so the limit of 0.005
    // leaves room for a frame of delay.
    EXPECT_GT(Vector3::Distance(v.transform().LocalPosition(), rest), 0.005f);
}

}  // namespace
