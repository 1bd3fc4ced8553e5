/*
 * Runs an Animator on a small scene and checks how its clips move the parts they name. Each frame
 * advances the clips, fades their weights toward the state of a boolean parameter and applies the
 * weighted result to the parts. The fixture steps the scene at a fixed rate, so the expected times
 * and angles can be worked out by hand.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A chef whose arm swings while running and whose body bobs while standing.
struct AnimatorTest : ::testing::Test {
    Scene scene;
    GameObject* chef = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    static constexpr size_t SWING = 0;
    static constexpr size_t BOB = 1;

    void SetUp() override {
        scene.Load();
        chef = &scene.CreateGameObject("Chef");
        body = &scene.CreateGameObject("Body", &chef->transform()).transform();
        body->SetLocalPosition({0, 1, 0});
        arm = &scene.CreateGameObject("ArmL", body).transform();
        AnimatorClip swing;
        swing.part = "Body/ArmL";
        swing.kind = ClipKind::Swing;
        swing.axis = {1, 0, 0};
        swing.amplitude = 40;
        swing.frequency = 1.5f;
        swing.parameter = "Run";
        AnimatorClip bob;
        bob.part = "Body";
        bob.kind = ClipKind::Bob;
        bob.amplitude = 0.1f;
        bob.frequency = 1;
        bob.phase = 90;  // at its top at time 0
        bob.parameter = "Run";
        bob.whenTrue = false;
        // The order in this list fixes the clip indices, so it must match SWING and BOB above.
        animator = &chef->AddComponent<Animator>(std::vector<AnimatorClip>{swing, bob});
    }
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(FRAME);
    }
};

TEST_F(AnimatorTest, TheBooleanSwitchesBetweenClipsWithAShortBlend) {
    Advance(1);
    EXPECT_FLOAT_EQ(animator->ClipWeight(BOB), 1.0f);
    EXPECT_FLOAT_EQ(animator->ClipWeight(SWING), 0.0f);
    EXPECT_NE(body->LocalPosition().y, 1.0f);
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Identity());

    animator->SetBool("Run", true);
    EXPECT_TRUE(animator->GetBool("Run"));
    // Four frames are 4/60 = 0.067 s, about 0.44 of the blend, which lies well inside the bounds
    // below.
    Advance(4);  // a little under 0.15 s: mid-blend
    EXPECT_GT(animator->ClipWeight(SWING), 0.2f);
    EXPECT_LT(animator->ClipWeight(SWING), 0.8f);
    EXPECT_NEAR(animator->ClipWeight(BOB), 1.0f - animator->ClipWeight(SWING), 1e-5f);

    // That makes 14 frames or 0.23 s since the switch, so the blend is over.
    Advance(10);
    EXPECT_FLOAT_EQ(animator->ClipWeight(SWING), 1.0f);
    EXPECT_FLOAT_EQ(animator->ClipWeight(BOB), 0.0f);
    EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-6f);  // back at rest once the bob faded out
    Advance(10);
    EXPECT_GT(Quaternion::Angle(arm->LocalRotation(), Quaternion::Identity()), 5.0f);
}

TEST_F(AnimatorTest, ClipsSwingWithinTheirAmplitude) {
    animator->SetBool("Run", true);
    float largest = 0;
    // At 1.5 swings per second, 90 frames hold 2.25 full swings. The tolerance allows for frames
    // that fall beside the exact peak.
    for (int i = 0; i < 90; ++i) {
        Advance(1);
        largest = std::max(largest, Quaternion::Angle(arm->LocalRotation(), Quaternion::Identity()));
    }
    EXPECT_NEAR(largest, 40.0f, 1.5f);
}

TEST_F(AnimatorTest, GameCodeCanStillMoveAnAnimatedPart) {
    Advance(3);
    // The offset is added to a position that already contains the bob. The animator has to keep it
    // and may not write back a fixed rest position.
    body->SetLocalPosition(body->LocalPosition() + Vector3{5, 0, 0});
    Advance(3);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 5.0f);
    EXPECT_NEAR(body->LocalPosition().y, 1.0f, 0.1f + 1e-5f);
}

TEST_F(AnimatorTest, ParametersResolveToIdsAndUnknownNamesAreIgnored) {
    const int run = animator->ParameterId("Run");
    ASSERT_GE(run, 0);
    animator->SetBool(run, true);
    EXPECT_TRUE(animator->GetBool("Run"));
    // Looking up an unknown name gives -1 and does not register it, so the SetBool below has no
    // effect.
    EXPECT_EQ(animator->ParameterId("Jump"), -1);
    animator->SetBool("Jump", true);
    EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(AnimatorTest, AMissingPartLeavesTheOtherClipsWorking) {
    GameObject& other = scene.CreateGameObject("Other");
    AnimatorClip lost;
    lost.part = "Nope/Arm";
    // This clip names no part and moves the component's own object. Its phase of 90 starts it at
    // the top, near a scale of 1.2, so one frame is enough to pass 1.15.
    AnimatorClip pulse;
    pulse.kind = ClipKind::OscillateScale;
    pulse.axis = {1, 1, 1};
    pulse.amplitude = 0.2f;
    pulse.phase = 90;
    other.AddComponent<Animator>(std::vector<AnimatorClip>{lost, pulse});
    Advance(1);
    EXPECT_GT(other.transform().LocalScale().x, 1.15f);
}

}  // namespace
}  // namespace engine
