// The busiest stage's frame, headless against the 0.1 ms budget and against the floor of its
// component count, and drawn offscreen against the empty field: every factory working, the three
// helpers at work, full piles, a full backpack, customers queueing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/run_state.h"
#include "engine/platform/host.h"
#include "engine/render/render_system.h"

#include "support/busy_factory.h"
#include "support/factory_scene_harness.h"

namespace {

benchmark::Counter PerFrame(int64_t total) {
    return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

void BM_BusyFactoryHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    if (!busy.Worker() || !busy.Tractor() || !busy.Minecart()) {
        state.SkipWithError("a helper is missing");
        return;
    }
    int64_t processing = 0;
    int64_t customers = 0;
    int64_t walking = 0;
    int64_t cartLoad = 0;
    int64_t tractorDriving = 0;
    for (auto _ : state) {
        busy.Frame();
        processing += busy.InProcessing();
        customers += busy.Customers();
        walking += busy.WorkerWalking() ? 1 : 0;
        cartLoad += busy.Minecart()->CarryingCount();
        tractorDriving += std::string_view(busy.Tractor()->Activity()) == "driving" ? 1 : 0;
    }
    state.counters["facilities"] = busy.Facilities();
    state.counters["inProcessing"] = PerFrame(processing);
    state.counters["customers"] = PerFrame(customers);
    state.counters["carried"] = busy.Carried();
    state.counters["workerWalking"] = PerFrame(walking);
    state.counters["cartLoad"] = PerFrame(cartLoad);
    state.counters["tractorDriving"] = PerFrame(tractorDriving);
    state.counters["objects"] = static_cast<double>(factory.GetScene().ObjectCount());
    const engine::Scene::HookCounts hooks = factory.GetScene().LiveHooks();
    state.counters["updates"] = static_cast<double>(hooks.update);
}
// A minute of game time, the same frames however fast they run: the helpers' rounds (the tractor
// mows its garden, then waits for it to grow back) make a longer run a different mix of frames.
BENCHMARK(BM_BusyFactoryHeadlessFrame)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

// What the engine's loop alone costs for the busy stage's hooks: a copy of the busy stage's tree of
// objects (every object, at its place under its parent, with its local transform and its active
// state) with a component doing nothing in each per-frame hook wherever the busy stage has one
// called, on the same objects. The busy frame's goal is a small multiple of this.
struct IdleHooks : engine::Component {
    static constexpr unsigned FIXED = 1, UPDATE = 2, LATE = 4;
    unsigned hooks = 0;
    // The hooks it does not keep fall back to the default, which leaves that hook's list after
    // the first call: the warm-up frame below.
    void FixedUpdate() override {
        if ((hooks & FIXED) == 0) Component::FixedUpdate();
    }
    void Update() override {
        if ((hooks & UPDATE) == 0) Component::Update();
    }
    void LateUpdate() override {
        if ((hooks & LATE) == 0) Component::LateUpdate();
    }
};

void BM_BusyFactoryFloorFrame(benchmark::State& state) {
    engine::Scene scene;
    scene.Load();
    size_t objects = 0;
    {
        testing_support::FactorySceneHarness factory;
        testing_support::BusyFactory busy(factory);
        const engine::Scene& original = factory.GetScene();
        objects = original.ObjectCount();
        std::unordered_map<const engine::GameObject*, engine::GameObject*> copies;
        std::vector<std::pair<const engine::Transform*, engine::Transform*>> stack;
        const std::vector<engine::GameObject*>& roots = original.Roots();
        for (size_t i = roots.size(); i-- > 0;) stack.push_back({&roots[i]->transform(), nullptr});
        std::vector<engine::GameObject*> inactive;
        while (!stack.empty()) {
            const auto [from, parent] = stack.back();
            stack.pop_back();
            engine::GameObject& copy = scene.CreateGameObject("still", parent);
            copy.transform().SetLocalPosition(from->LocalPosition());
            copy.transform().SetLocalRotation(from->LocalRotation());
            copy.transform().SetLocalScale(from->LocalScale());
            if (!from->gameObject().ActiveSelf()) inactive.push_back(&copy);
            copies[&from->gameObject()] = &copy;
            for (size_t i = from->ChildCount(); i-- > 0;) stack.push_back({&from->GetChild(i), &copy.transform()});
        }
        std::unordered_map<const engine::Component*, unsigned> hooks;
        const engine::Scene::HookedComponents hooked = original.Hooked();
        for (const engine::Component* c : hooked.fixedUpdate) hooks[c] |= IdleHooks::FIXED;
        for (const engine::Component* c : hooked.update) hooks[c] |= IdleHooks::UPDATE;
        for (const engine::Component* c : hooked.lateUpdate) hooks[c] |= IdleHooks::LATE;
        // In the busy stage's calling order (of its updates first).
        std::vector<const engine::Component*> order(hooked.update.begin(), hooked.update.end());
        order.insert(order.end(), hooked.fixedUpdate.begin(), hooked.fixedUpdate.end());
        order.insert(order.end(), hooked.lateUpdate.begin(), hooked.lateUpdate.end());
        for (const engine::Component* c : order) {
            const auto found = hooks.find(c);
            if (found == hooks.end()) continue;
            copies.at(&c->gameObject())->AddComponent<IdleHooks>().hooks = found->second;
            hooks.erase(found);
        }
        for (engine::GameObject* object : inactive) object->SetActive(false);
    }
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    const engine::Scene::HookCounts hooks = scene.LiveHooks();
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
    state.counters["busyObjects"] = static_cast<double>(objects);
    state.counters["updates"] = static_cast<double>(hooks.update);
    state.counters["fixedUpdates"] = static_cast<double>(hooks.fixedUpdate);
    state.counters["lateUpdates"] = static_cast<double>(hooks.lateUpdate);
}
BENCHMARK(BM_BusyFactoryFloorFrame)->Unit(benchmark::kMicrosecond);

// The state document of the busy stage as `--control` answers "state": a remote player asks for it
// after nearly every step, so it costs as much as several frames if it searches the whole scene.
void BM_BusyFactoryStateDocument(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    busy.Frame();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = app::DumpRunState(factory.GetScene()).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["components"] = static_cast<double>(factory.GetScene().ComponentCount());
}
BENCHMARK(BM_BusyFactoryStateDocument)->Unit(benchmark::kMicrosecond);

// The same, asked after every frame as a remote player does ("step 1", "state"): frames make and
// destroy items, so what the document searches for changes between two asks. Reports the 90th
// percentile of the asks too, the figure a player of the remote control feels.
void BM_BusyFactoryStateAfterEachFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    std::vector<double> asks;
    for (auto _ : state) {
        state.PauseTiming();
        busy.Frame();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const std::string text = app::DumpRunState(factory.GetScene()).dump();
        asks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(text.data());
    }
    std::sort(asks.begin(), asks.end());
    if (!asks.empty()) state.counters["p90_us"] = asks[asks.size() * 9 / 10];
}
BENCHMARK(BM_BusyFactoryStateAfterEachFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The busy stage (arg 1) against its empty field (arg 0: the same stage built and idle, nothing
// stocked, carried or queueing), the baker walking the same circle, drawn at 540 x 960 by the
// harness's `Drawing` (FactorySceneHarness::Offscreen or ::Window).
template <class Drawing>
void DrawBusyFrames(benchmark::State& state, const char* unavailable) {
    testing_support::FactorySceneHarness factory{Drawing{}};
    if (!factory.Drawing()) {
        state.SkipWithError(unavailable);
        return;
    }
    testing_support::BusyFactory busy(factory, state.range(0) != 0);
    auto* render = factory.GetScene().GetSystem<engine::RenderSystem>();
    for (auto _ : state) busy.Frame();
    state.counters["customers"] = busy.Customers();
    state.counters["meshes"] = static_cast<double>(render->LastFrame().meshes);
    state.counters["shadows"] = static_cast<double>(render->LastFrame().shadows);
}

// Offscreen, as an offscreen run draws it.
void BM_BusyFactoryOffscreenFrame(benchmark::State& state) {
    DrawBusyFrames<testing_support::FactorySceneHarness::Offscreen>(state, "no EGL offscreen context");
}
BENCHMARK(BM_BusyFactoryOffscreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Into a window, each frame shown, as a window run draws it: the wall time a frame (so frames a
// second) is what the player's machine keeps up with. Needs a display with room for the window
// (scripts/bench runs it under Xvfb), else it is skipped.
void BM_BusyFactoryWindowFrame(benchmark::State& state) {
    DrawBusyFrames<testing_support::FactorySceneHarness::Window>(state, "no window: no display");
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyFactoryWindowFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
