// Cost on the game's thread of starting sounds: what a harvest, a sale or a pile of landing items
// pays per call. The device is SDL's disk driver writing to /dev/null, so the mixer thread runs as
// with a real device but no hardware is needed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace {

// One window of the per-sound limit: every effect may start again after a frame this long.
constexpr float WINDOW_FRAME = 0.1f;

struct DiskDevice {
    engine::Scene scene;
    engine::AudioSystem* audio = nullptr;
    DiskDevice() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        audio = &scene.AddSystem<engine::AudioSystem>();
        scene.Load();
    }
};

// The refused path: the same sound again inside its window, as when many items land at once.
void BM_AudioPlayLimited(benchmark::State& state) {
    DiskDevice device;
    const engine::SoundId pickup = engine::Audio::Find("pickup");
    engine::Audio::Play(pickup);
    engine::Audio::Play(pickup);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Audio::Play(pickup));
    if (!device.audio->IsOpen()) state.SkipWithError("no audio device");
}
BENCHMARK(BM_AudioPlayLimited);

// A frame of the empty scene, so that the next benchmark's figure can be read without it.
void BM_AudioEmptyFrame(benchmark::State& state) {
    DiskDevice device;
    for (auto _ : state) device.scene.Frame(WINDOW_FRAME);
}
BENCHMARK(BM_AudioEmptyFrame);

// One frame of 100 ms, then a sound that starts on a voice: the accepted path, resolved id or by name.
void BM_AudioFrameAndPlayStarted(benchmark::State& state) {
    DiskDevice device;
    const bool byName = state.range(0) == 1;
    const engine::SoundId sale = engine::Audio::Find("sale");
    int64_t started = 0;
    for (auto _ : state) {
        device.scene.Frame(WINDOW_FRAME);
        started += (byName ? engine::Audio::Play("sale") : engine::Audio::Play(sale)) ? 1 : 0;
    }
    if (started != state.iterations()) state.SkipWithError("a start was refused");
}
BENCHMARK(BM_AudioFrameAndPlayStarted)->Arg(0)->Arg(1)->ArgNames({"byName"});

// What game code pays in a headless run: no device.
void BM_AudioPlayNoDevice(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Audio::Play("sale"));
}
BENCHMARK(BM_AudioPlayNoDevice);

}  // namespace

namespace {

// Start-up cost: opening the device and loading the whole set into the mixer's format.
void BM_AudioOpenAndLoad(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    for (auto _ : state) {
        engine::AudioSystem audio;
        if (!audio.IsOpen()) state.SkipWithError("no audio device");
    }
}
BENCHMARK(BM_AudioOpenAndLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
