// Steady-state frames of the factory scene allocate nothing: the frame loop, physics, tweens, the
// UI and the game components reuse what they have.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/hud/game_start_panel.h"
#include "support/busy_factory.h"
#include "support/factory_scene_harness.h"

namespace {
// Counted on the thread that turns counting on (the test's, which runs the frames) alone: what the
// frames must not do is allocate on the main thread; the preference writer's thread is its own.
thread_local bool counting = false;
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions for this test binary. GCC cannot see
// that these deletes pair with the new above, both on malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms too: everything this binary allocates and frees must pair on malloc and free,
// or a sanitizer build sees one allocator's block freed by another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Counted {
    int frames = 0;
    int walking = 0;    // of those, frames in which the worker walked
    int handOvers = 0;  // and frames in which it took or handed over a dough
    long allocated = 0;
};

// Runs `frames` frames of the busy factory, topped up before each, and counts the allocations of
// those that create no object and save (`saving`) or do not save. The helpers' hand-overs and
// their landings count: a dough flying onto a pile keeps its landing in the tween itself.
Counted CountBusyFrames(testing_support::FactorySceneHarness& factory, testing_support::BusyFactory& busy,
                        int frames, bool saving) {
    Counted counted;
    for (int i = 0; i < frames; ++i) {
        const double t = factory.GetScene().GetTime().time;
        const bool saves = std::floor(t + testing_support::FactorySceneHarness::FRAME + 1e-6) != std::floor(t);
        busy.TopUp();
        const uint64_t created = factory.GetScene().ObjectsCreated();
        const int carried = busy.Worker() ? busy.Worker()->CarryingCount() : 0;
        allocations = 0;
        counting = true;
        factory.AdvanceFrames(1);
        counting = false;
        if (saves != saving || factory.GetScene().ObjectsCreated() != created) continue;
        ++counted.frames;
        counted.handOvers += busy.Worker() && busy.Worker()->CarryingCount() != carried ? 1 : 0;
        counted.walking += busy.WorkerWalking() ? 1 : 0;
        counted.allocated += allocations.load();
    }
    return counted;
}

TEST(SteadyState, WalkingAroundTheFactoryAllocatesNothingPerFrame) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    factory.Tap({0.5f, 0.5f});
    const engine::Vector2 centre{0.5f, 0.3125f};
    factory.Press(centre);
    int n = 0;
    const auto walk = [&] {
        const float angle = static_cast<float>(n++) * 0.02f;
        factory.MoveTo(centre + engine::Vector2{std::cos(angle) / 6.0f, std::sin(angle) * 0.09375f});
    };
    // Warm up past the camera blend, the first layouts and the first save.
    for (int i = 0; i < 180; ++i) walk();
    // The frames counted are walking ones: the start panel has gone and the player is on the move.
    ASSERT_FALSE(factory.GetGame().gameStartPanel->IsOpen());
    ASSERT_GT(factory.GetPlayerMove().GetVelocity().Magnitude(), 1.0f);
    counting = true;
    for (int i = 0; i < 50; ++i) walk();  // under a second: no save falls in between
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

// The shop looks through the backpack at every cool time while the baker stands at its counter,
// and the baker often stands there with nothing left to sell.
TEST(SteadyState, StandingAtTheShopCounterEmptyHandedAllocatesNothingPerFrame) {
    testing_support::FactorySceneHarness factory;
    factory.StartStage(0);
    const engine::Vector3 counter = factory.GetScene().FindWithTag(Tags::PIZZAS_SHOP)->transform().Position();
    ASSERT_TRUE(factory.WalkTo(counter));
    factory.AdvanceSeconds(1.0);
    // The store saves on every whole second of game time: count the frames between two saves.
    while (std::fmod(factory.GetScene().GetTime().time, 1.0) > 0.05) factory.AdvanceFrames(1);
    factory.AdvanceFrames(3);
    counting = true;
    factory.AdvanceFrames(40);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST(SteadyState, BuiltFacilitiesShowingTheirCountsAllocateNothingPerFrame) {
    testing_support::FactorySceneHarness factory;
    // The second stage: the mill and both factories built, stock on their piles, their places full
    // so nothing starts, and their balloons rewritten every frame.
    const auto full = [](int distributions) {
        return nlohmann::json{{"isActive", true},
                              {"stock", {{"sources", 3}, {"doughs", 2}, {"distributions", distributions}}}};
    };
    engine::PlayerPrefs::SetString(
        "PermanentStore",
        nlohmann::json{{"stageIndex", 1},
                       {"stageIsInitialized", true},
                       {"mill", full(8)},
                       {"pizzasFactories", nlohmann::json::array({full(6), full(6), full(0), full(0)})}}
            .dump());
    factory.Load();
    factory.PassOpening();
    // Just past a save (one a second), so that none falls among the frames counted.
    while (std::fmod(factory.GetScene().GetTime().time, 1.0) > 0.1) factory.AdvanceFrames(1);
    counting = true;
    factory.AdvanceFrames(40);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

// The busiest stage: every factory working, the tractor, the minecart and the worker at work, full
// piles, a full backpack on a walking baker, customers queueing. Items are made all the time
// there, and making one allocates; every other frame allocates nothing, the worker's hand-overs
// and their landings among them.
TEST(SteadyState, TheBusiestStageAllocatesNothingInFramesThatMakeNothing) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    ASSERT_GE(busy.Facilities(), 5);
    ASSERT_GT(busy.InProcessing(), 0);
    ASSERT_GT(busy.Customers(), 0);
    ASSERT_EQ(busy.Carried(), 24);
    ASSERT_TRUE(busy.Worker() && busy.Tractor() && busy.Minecart()) << "every helper bought";
    // The store saves on every whole second of game time, and those frames are counted apart.
    const Counted quiet = CountBusyFrames(factory, busy, 240, false);
    EXPECT_GT(quiet.frames, 120) << "most frames make nothing";
    EXPECT_GT(quiet.walking, 30) << "the worker walked in the frames counted";
    EXPECT_GT(quiet.handOvers, 0) << "the worker took or handed over a dough in the frames counted";
    EXPECT_EQ(quiet.allocated, 0) << "over " << quiet.frames << " frames";
}

// The save made every second writes the store's document and hands the file to the writer's thread;
// once its buffers have grown to the file, the frame that saves allocates nothing on this thread.
TEST(SteadyState, FramesThatSaveAllocateNothingOnTheMainThread) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    // Warm up through a few saves: the first ones grow the buffers.
    factory.AdvanceSeconds(3.5);
    const Counted saving = CountBusyFrames(factory, busy, 60 * 6, true);
    EXPECT_GE(saving.frames, 3) << "saving frames that make nothing";
    EXPECT_EQ(saving.allocated, 0) << "over " << saving.frames << " saving frames";
}

// The worker at work: walking the navigation mesh to the mill and to the factories, deciding
// where to go five times a second. A dough changing hands (taken at the mill, handed to a factory)
// moves a model between parents and lands it with a callback, as the baker's hand-overs do; those
// frames and the landing after them are not counted, nor the first frame that builds the mesh.
TEST(SteadyState, TheWorkerWalkingBetweenMillAndFactoriesAllocatesNothingPerFrame) {
    testing_support::FactorySceneHarness factory;
    const auto built = [](nlohmann::json stock) { return nlohmann::json{{"isActive", true}, {"stock", stock}}; };
    engine::PlayerPrefs::SetString(
        "PermanentStore",
        nlohmann::json{{"stageIndex", 1},
                       {"stageIsInitialized", true},
                       {"mill", built({{"distributions", 8}})},
                       {"pizzasFactories", nlohmann::json::array({built({}), built({}), built({}), built({})})},
                       {"workers", nlohmann::json::array({{{"isActive", true}}})}}
            .dump());
    // The worker sets out as the scene starts, opening or not. The nearest balloon grows to full
    // size in the first frames (its tween's end is the first the tween pool ever frees, which grows
    // its free list once): past that before counting.
    factory.Load();
    factory.AdvanceSeconds(0.5);
    auto* worker = factory.GetGame().WorkerController()->GetComponent<GameObjects::WorkerController>();
    ASSERT_TRUE(worker && worker->IsShown());
    constexpr int LANDING_FRAMES = 12;  // 0.2 s: the dough's flight and the count at its landing
    int counted = 0;
    long allocated = 0;
    int walkingFrames = 0;
    int lastChange = -LANDING_FRAMES - 1;
    for (int i = 0; i < 60 * 10; ++i) {
        const double t = factory.GetScene().GetTime().time;
        const bool saves = std::floor(t + testing_support::FactorySceneHarness::FRAME + 1e-6) != std::floor(t);
        const uint64_t created = factory.GetScene().ObjectsCreated();
        const int carried = worker->CarryingCount();
        allocations = 0;
        counting = true;
        factory.AdvanceFrames(1);
        counting = false;
        if (worker->CarryingCount() != carried) lastChange = i;
        if (saves || factory.GetScene().ObjectsCreated() != created || i - lastChange <= LANDING_FRAMES) continue;
        if (worker->workerAgent->velocity().SqrMagnitude() > 0.01f) ++walkingFrames;
        ++counted;
        allocated += allocations.load();
    }
    EXPECT_GT(walkingFrames, 120) << "the worker walked";
    EXPECT_EQ(allocated, 0) << "over " << counted << " frames";
}

// The tractor on its way to the garden (turning, driving, looking ahead for the player) and the
// minecart waiting at its garden stop for packages.
TEST(SteadyState, TheTractorDrivingAndTheMinecartWaitingAllocateNothingPerFrame) {
    testing_support::FactorySceneHarness factory;
    const auto bought = nlohmann::json{{"isActive", true}};
    engine::PlayerPrefs::SetString("PermanentStore", nlohmann::json{{"stageIndex", 1},
                                                                    {"stageIsInitialized", true},
                                                                    {"mill", bought},
                                                                    {"tractor", bought},
                                                                    {"minecart", bought}}
                                                         .dump());
    factory.Load();
    // Past the tractor's placing and its first save; it mows nothing before it reaches its garden.
    while (factory.GetScene().GetTime().time < 1.05) factory.AdvanceFrames(1);
    allocations = 0;
    counting = true;
    factory.AdvanceFrames(40);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
