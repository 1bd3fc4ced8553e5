// The files of the data folder as the game meets them: the save made every second (what the frame
// that saves pays on the main thread, and the whole durable write), and opening prefs.json and
// settings.json, each with the members the game writes alone and with many the game does not know
// (the player's, or a later version's), which it keeps.
//
// The same file builds against a tree whose preference store writes in the calling thread (it has
// no prefs_writer.h): the saving frame then pays the whole write, which is what it did there.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "game_objects/settings/player_settings.h"
#include "store/permanent_store.h"
#include "support/temp_dir.h"

#if __has_include("engine/prefs/prefs_writer.h")
#define CRUSTLINE_BENCH_WRITER_THREAD 1
#endif

namespace {

using Store::PermanentStore;

void UseScene() {
    PermanentStore::SetStageCount(6);
    PermanentStore::SetPizzasFactoriesCount(3);
    PermanentStore::SetPizzasTypesCount(10);
    PermanentStore::SetToppingTypesCount(9);
}

// prefs.json holding a mid-game save and `extra` members the game does not read.
void WritePrefs(const std::filesystem::path& dir, int extra) {
    PermanentStore store;
    store.Clear();
    store.stageIndex = 3;
    store.mill.isActive = true;
    for (auto& pizza : store.createdPizzaList) {
        for (int i = 0; i < 12; ++i) pizza.topping1.push_back({0.1f * i, 0.0f, -0.05f * i, 0.0f, 30.0f * i, 0.0f});
    }
    nlohmann::json document = {{PermanentStore::PlayerPrefsKey, store.ToJson().dump()}, {"PlayedSeconds", 12.5}};
    for (int i = 0; i < extra; ++i) document["member" + std::to_string(i)] = {{"kept", i}};
    std::ofstream(dir / engine::PlayerPrefs::FILE_NAME) << document.dump();
}

// The game's store, read from a folder holding the save of WritePrefs.
PermanentStore& OpenSave(const std::filesystem::path& dir, int extra) {
    UseScene();
    WritePrefs(dir, extra);
    engine::PlayerPrefs::Open(dir);
    PermanentStore& store = PermanentStore::Instance();
    store.LoadFromPlayerPrefs();
    return store;
}

// The save of one second of play, as the game makes it: the played time and the store's document
// into the preference store, then on its way to disk.
void SaveOneSecond(PermanentStore& store, float played) {
    engine::PlayerPrefs::SetFloat("PlayedSeconds", played);
    store.player.stock.wheat = static_cast<int32_t>(played) % 7;  // progress changes now and then
    store.Save();
#ifdef CRUSTLINE_BENCH_WRITER_THREAD
    engine::PlayerPrefs::SaveInBackground();
#else
    engine::PlayerPrefs::Save();
#endif
}

// The main thread's part of the frame that saves. The write itself, where a thread does it, is
// waited for outside the timing, as the next frame would.
void BM_SavingFrameMainThread(benchmark::State& state) {
    testing_support::TempDir dir;
    PermanentStore& store = OpenSave(dir.Path(), static_cast<int>(state.range(0)));
    float played = 100.0f;
    for (auto _ : state) {
        SaveOneSecond(store, played += 1.0f);
#ifdef CRUSTLINE_BENCH_WRITER_THREAD
        state.PauseTiming();
        engine::PlayerPrefs::AwaitBackgroundSave();
        state.ResumeTiming();
#endif
    }
    state.counters["fileBytes"] =
        static_cast<double>(std::filesystem::file_size(dir.Path() / engine::PlayerPrefs::FILE_NAME));
    engine::PlayerPrefs::Close();
    store.Clear();
}
BENCHMARK(BM_SavingFrameMainThread)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The whole save, until it is on disk (file and folder synced), wherever it is written.
void BM_SaveUntilOnDisk(benchmark::State& state) {
    testing_support::TempDir dir;
    PermanentStore& store = OpenSave(dir.Path(), static_cast<int>(state.range(0)));
    float played = 100.0f;
    for (auto _ : state) {
        engine::PlayerPrefs::SetFloat("PlayedSeconds", played += 1.0f);
        store.Save();
        benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
    }
    engine::PlayerPrefs::Close();
    store.Clear();
}
BENCHMARK(BM_SaveUntilOnDisk)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen(benchmark::State& state) {
    testing_support::TempDir dir;
    UseScene();
    WritePrefs(dir.Path(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::PlayerPrefs::Open(dir.Path());
        state.PauseTiming();
        engine::PlayerPrefs::Close();
        WritePrefs(dir.Path(), static_cast<int>(state.range(0)));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrefsOpen)->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond);

// settings.json with `range(0)` members the game does not know, read at start.
void BM_SettingsOpen(benchmark::State& state) {
    testing_support::TempDir dir;
    std::string text = "{\n  \"soundOn\": true,\n  \"musicVolume\": 0.5,\n  \"language\": \"ja\"";
    for (int64_t i = 0; i < state.range(0); ++i) text += ",\n  \"later" + std::to_string(i) + "\": " + std::to_string(i);
    text += "\n}\n";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(dir.Path() / GameObjects::PlayerSettings::FILE_NAME) << text;
        state.ResumeTiming();
        GameObjects::PlayerSettings settings;
        settings.Open(dir.Path());
        benchmark::DoNotOptimize(settings.Values().musicVolume);
    }
}
BENCHMARK(BM_SettingsOpen)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
