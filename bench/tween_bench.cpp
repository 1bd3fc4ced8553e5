// Cost of one manager update with many endless tweens and sequences, as in a busy stage where
// every item, button and balloon on screen has its motion.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace {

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
        tweens.AfterUpdate(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(landed);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000);

}  // namespace
