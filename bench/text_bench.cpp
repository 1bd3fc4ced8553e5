// Drawing every text of the shipped strings table for the first time, in English and in Japanese:
// layout, rasterising each glyph into a fresh atlas, and the quads (null renderer: no GL).
//   BM_TextFirstDraw/0: English (DejaVu Sans), /1: Japanese (Noto Sans CJK JP).
//   Counters: atlasBytes, the glyph atlas's memory afterwards; labels drawn.
//   BM_TextSteadyFrame/L: the same labels drawn again, every glyph already in the atlas.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/null_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// The keys of the shipped table, read once.
const std::vector<std::string>& ShippedKeys() {
    static const std::vector<std::string> keys = [] {
        Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        Strings::Load();
        std::vector<std::string> out;
        const nlohmann::json table = Resources::LoadJson(Strings::RESOURCE);
        for (const auto& [key, texts] : table["strings"].items()) out.push_back(key);
        Resources::SetRoot(Resources::DefaultRoot());
        return out;
    }();
    return keys;
}

// One label per key at a body size and one at a title size, as the panels use them.
struct TextBench {
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    UiSystem& ui = scene.AddSystem<UiSystem>();
    NullRenderer renderer;
    int labels = 0;

    explicit TextBench(const char* language) {
        Strings::SetLanguage(language);
        scene.Load();
        GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (const std::string& key : ShippedKeys()) {
            for (const float size : {44.0f, 96.0f}) {
                GameObject& go = scene.CreateGameObject("Label", &canvas.transform());
                go.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {900, 300});
                Text& text = go.AddComponent<Text>();
                text.fontSize = size;
                text.SetKey(key, {"12"});
                ++labels;
            }
        }
    }
    void Draw() { ui.Contribute(renderer, CameraView{}, input.ScreenWidth(), input.ScreenHeight()); }
};

void BM_TextFirstDraw(benchmark::State& state) {
    const char* language = state.range(0) == 0 ? "en" : "ja";
    size_t atlasBytes = 0;
    int labels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<TextBench>(language);
        state.ResumeTiming();
        bench->Draw();
        state.PauseTiming();
        atlasBytes = bench->ui.Fonts().AtlasBytes();
        labels = bench->labels;
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["atlasBytes"] = static_cast<double>(atlasBytes);
    state.counters["labels"] = labels;
    Strings::SetLanguage(Strings::ENGLISH);
}
BENCHMARK(BM_TextFirstDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextSteadyFrame(benchmark::State& state) {
    TextBench bench(state.range(0) == 0 ? "en" : "ja");
    bench.Draw();
    for (auto _ : state) bench.Draw();
    state.counters["atlasBytes"] = static_cast<double>(bench.ui.Fonts().AtlasBytes());
    Strings::SetLanguage(Strings::ENGLISH);
}
BENCHMARK(BM_TextSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
