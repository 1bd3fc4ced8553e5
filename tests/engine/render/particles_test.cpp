/*
 * Runs particle effects in a live Scene at 60 frames a second and checks their emission, lifetime,
 * storage, motion, stop actions and drawing. A test takes the settings from Puff, changes what it
 * is about, spawns a system into the loaded scene and steps frames before reading the particles
 * back. The ParticleWorld registered with the scene tells how many systems remain and submits the
 * draws to a recording renderer.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/render/recording_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Particles : ::testing::Test {
    Scene scene;
    ParticleWorld& world = scene.AddSystem<ParticleWorld>();

    void SetUp() override { scene.Load(); }
    void Advance(float seconds) {
        // Rounds to the nearest whole frame: 0.3 s is 18 frames, where plain truncation could turn
        // 17.999 into 17.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i) scene.Frame(FRAME);
    }
    static ParticleSettings Puff() {
        ParticleSettings s;
        s.burst = 10;
        s.duration = 0.1f;
        s.lifetime = 0.5f;
        // With no variation all the particles of a burst live for the same 0.5 s, so the tests
        // know when the last one dies.
        s.lifetimeVariation = 0;
        return s;
    }
};

TEST_F(Particles, AOneShotEffectDestroysItsObjectAfterItsLastParticleDies) {
    ParticleSettings settings = Puff();
    settings.stopAction = ParticleStopAction::Destroy;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {1, 2, 3});
    // A Ref turns false once its object is destroyed. The plain system reference must not be used
    // after that, so the last checks go through this and the world.
    Ref<GameObject> object = system.gameObject();

    scene.Frame(FRAME);
    EXPECT_EQ(system.ParticleCount(), 10u);
    EXPECT_EQ(system.Particles()[0].position, (Vector3{1, 2, 3}));
    // About 0.32 s in: past the 0.1 s of emission, short of the 0.5 s lifetime. The next 0.3 s
    // goes past both.
    Advance(0.3f);
    EXPECT_FALSE(system.IsEmitting());  // emission lasted 0.1 s
    EXPECT_TRUE(system.IsAlive());
    ASSERT_TRUE(object);
    Advance(0.3f);
    EXPECT_FALSE(object);
    EXPECT_EQ(world.SystemCount(), 0u);
}

TEST_F(Particles, TheDisableStopActionOnlyDeactivates) {
    ParticleSettings settings = Puff();
    settings.stopAction = ParticleStopAction::Disable;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {});
    Advance(0.7f);
    // The component still exists; only its object has been switched off.
    ASSERT_TRUE(Ref<ParticleSystem>(system));
    EXPECT_FALSE(system.gameObject().ActiveSelf());

    // Switched on again and replayed, it runs the effect anew.
    system.gameObject().SetActive(true);
    system.Play();
    scene.Frame(FRAME);
    EXPECT_EQ(system.ParticleCount(), 10u);
}

TEST_F(Particles, StorageNeverGrowsPastMaxParticles) {
    ParticleSettings settings = Puff();
    settings.burst = 100;
    settings.maxParticles = 8;
    // The burst alone is over the limit, and this rate asks for some 16 more each frame.
    settings.rate = 1000;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {});
    scene.Frame(FRAME);
    EXPECT_EQ(system.ParticleCount(), 8u);
    // Checked besides the count, since a buffer can hold 8 particles and still have grown larger.
    EXPECT_EQ(system.Particles().capacity(), 8u);
}

TEST_F(Particles, ARateEmitsSteadilyAndALoopKeepsGoing) {
    ParticleSettings settings = Puff();
    settings.burst = 0;
    settings.rate = 30;
    settings.duration = 0.5f;
    settings.loop = true;
    // Longer than the whole test, so no particle dies and the count equals the number emitted: 30
    // in one second. Without the loop, emission would end at 0.5 s with about 15.
    settings.lifetime = 10;
    settings.maxParticles = 200;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {});
    Advance(1.0f);
    EXPECT_NEAR(static_cast<float>(system.ParticleCount()), 30.0f, 1.0f);
    EXPECT_TRUE(system.IsEmitting());

    system.Stop();
    const size_t flying = system.ParticleCount();
    Advance(0.5f);
    EXPECT_EQ(system.ParticleCount(), flying);  // stopping ends emission, not the particles
    // The true argument also clears the particles still in flight.
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(Particles, GravityPullsAndPauseFreezes) {
    ParticleSettings settings = Puff();
    settings.burst = 1;
    settings.speed = 0;
    settings.gravity = {0, -10, 0};
    settings.lifetime = 5;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {});
    Advance(0.5f);
    // Half of 10 times 0.5 squared is 1.25; the tolerance covers the error of moving in whole
    // frames.
    EXPECT_NEAR(system.Particles()[0].position.y, -1.25f, 0.1f);

    const Vector3 before = system.Particles()[0].position;
    // Frames keep running at a time scale of zero but no game time passes, so the position must
    // match exactly.
    scene.SetTimeScale(0);
    Advance(0.5f);
    EXPECT_EQ(system.Particles()[0].position, before);
}

TEST_F(Particles, ParticlesStartWithinTheirCone) {
    ParticleSettings settings = Puff();
    settings.burst = 50;
    settings.maxParticles = 50;
    // Without gravity a particle keeps the direction it started with, so its velocity after two
    // frames still shows the cone.
    settings.gravity = {};
    settings.direction = {0, 0, 1};
    settings.spread = 20;
    ParticleSystem& system = ParticleSystem::Spawn(scene, settings, {});
    scene.Frame(FRAME);
    scene.Frame(FRAME);
    for (const auto& p : system.Particles())
        EXPECT_LE(Vector3::Angle(p.velocity, {0, 0, 1}), 20.5f) << p.velocity.x << " " << p.velocity.y;
}

TEST_F(Particles, EachLiveParticleIsDrawnAsItsPrimitive) {
    ParticleSettings settings = Puff();
    settings.mesh = PrimitiveMesh::Box;
    settings.startColor = Color(1, 0, 0, 1);
    settings.endColor = Color(0, 0, 1, 1);
    settings.startSize = 0.4f;
    settings.endSize = 0.2f;
    settings.sizeVariation = 0;
    ParticleSystem::Spawn(scene, settings, {});
    // Half of the 0.5 s lifetime: red falls from 1 to 0.5 and the size from 0.4 to 0.3.
    Advance(0.25f);
    testing::RecordingRenderer renderer;
    // Called directly on a separate renderer, so the ten draws counted are the particles' alone.
    world.Contribute(renderer, CameraView{}, 540, 960);
    ASSERT_EQ(renderer.meshes.size(), 10u);
    for (const auto& draw : renderer.meshes) {
        EXPECT_EQ(draw.mesh, renderer.GetPrimitive(PrimitiveMesh::Box));
        EXPECT_NEAR(draw.material.color.r, 0.5f, 0.05f);  // halfway through its life
        EXPECT_NEAR(draw.model.m[0], 0.3f, 0.01f);
    }
}

}  // namespace
}  // namespace engine
