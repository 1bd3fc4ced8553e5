// Cost of one manager update with many endless tweens and sequences, as in a busy stage where
// every item, button and balloon on screen has its motion; and of the frames where objects with
// tweens come and go among them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_TweenUpdate(benchmark::State& state) {
    engine::Scene scene;
    auto& tweens = scene.AddSystem<engine::TweenManager>();
    std::vector<engine::GameObject*> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(&scene.CreateGameObject("item"));
    scene.Load();
    int landed = 0;
    for (engine::GameObject* go : objects) {
        engine::Transform& t = go->transform();
        tweens.Sequence()
            .Append(tweens.LocalJump(t, {0, 0, 1}, 0.5f, 1, 0.15f).SetEase(engine::Ease::Linear))
            .Join(tweens.Scale(t, 1.0f, 0.15f).From(0.8f))
            .Join(tweens.LocalRotate(t, engine::Vector3(0, 90, 0), 0.15f))
            .AppendCallback([&] { ++landed; })
            .Append(tweens.LocalMove(t, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InOutSine))
            .SetLoops(engine::INFINITE_LOOPS);
    }
    tweens.AfterUpdate(0.0f);  // start them
    for (auto _ : state) {
        tweens.AfterUpdate(FRAME);
    }
    benchmark::DoNotOptimize(landed);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000);

engine::TweenHandle Bob(engine::TweenManager& tweens, engine::Transform& t) {
    return tweens.LocalMoveY(t, 1.0f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(engine::INFINITE_LOOPS);
}

// One endless tween on each of `range(0)` objects; every frame one object's tweens are killed by
// target and the object gets a new one, then the manager updates.
void BM_TweenKillOneTargetPerFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& tweens = scene.AddSystem<engine::TweenManager>();
    std::vector<engine::Transform*> targets;
    for (int64_t i = 0; i < state.range(0); ++i) targets.push_back(&scene.CreateGameObject("item").transform());
    scene.Load();
    for (engine::Transform* t : targets) Bob(tweens, *t);
    tweens.AfterUpdate(0.0f);
    size_t next = 0;
    int killed = 0;
    for (auto _ : state) {
        engine::Transform& t = *targets[next];
        next = (next + 1) % targets.size();
        killed += tweens.Kill(t);
        Bob(tweens, t);
        tweens.AfterUpdate(FRAME);
    }
    benchmark::DoNotOptimize(killed);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenKillOneTargetPerFrame)->Arg(1000);

// The same through whole scene frames: every frame one object with its tween is destroyed and a
// new object with a tween takes its place, so the kill is the one done for a destroyed object.
void BM_TweenDestroyOneTargetPerFrame(benchmark::State& state) {
    engine::Scene scene;
    auto& tweens = scene.AddSystem<engine::TweenManager>();
    std::vector<engine::GameObject*> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(&scene.CreateGameObject("item"));
    scene.Load();
    for (engine::GameObject* go : objects) Bob(tweens, go->transform());
    scene.Frame(FRAME);
    size_t next = 0;
    for (auto _ : state) {
        scene.Destroy(*objects[next]);
        objects[next] = &scene.CreateGameObject("item");
        Bob(tweens, objects[next]->transform());
        next = (next + 1) % objects.size();
        scene.Frame(FRAME);
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenDestroyOneTargetPerFrame)->Arg(1000);

}  // namespace
