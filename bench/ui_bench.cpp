// Cost of the UI system with many elements: balloons over heads, each a world canvas of four
// elements (panel, icon, count, a hidden tick), under a screen HUD with a few buttons.
//   BM_UiFrame/N:          one frame (a renderer that keeps the quads, no GL: layout and quads; a null
//                          renderer would make none) with N balloons.
//   BM_UiFrameButtonHeld:  the same while a finger holds a HUD button (hit tests every frame).
//   BM_UiShowHideBalloon/N and BM_UiShowHideElement/N: hiding and showing again one balloon or
//   one image among N balloons; flat in N when registration costs the same whatever is registered.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// Simulated seconds handed to each scene.Frame call, so every run advances the scene by the same
// step however long the frame really takes.
constexpr float FRAME = 1.0f / 60.0f;
// Used only for the "elements" counter and not by the building code, so it has to be kept equal to
// what BuildBalloon makes: panel, icon, count and the inactive tick.
constexpr int ELEMENTS_PER_BALLOON = 4;
constexpr int HUD_BUTTONS = 6;

// Gives the new object its RectTransform before returning it, so callers can chain the visible
// component (Image, Text, Button) onto an element that is already placed.
GameObject& Element(Scene& scene, const char* name, Transform& parent, Vector2 at, Vector2 size, Vector2 offset = {}) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<RectTransform>().Place(at, size, offset);
    return go;
}

struct UiBench {
    // Must stay the first member: the references below are initialised in declaration order by
    // calling AddSystem on it.
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    UiSystem& ui = scene.AddSystem<UiSystem>();
    RenderSystem& render = scene.AddSystem<RenderSystem>(scene, std::make_unique<engine::testing::RecordingRenderer>());
    // Borrowed pointers to objects created in the scene. BuildBalloon adds one entry to each
    // vector, so the same index in both means the same balloon.
    std::vector<GameObject*> balloons;
    std::vector<GameObject*> icons;
    GameObject* heldButton = nullptr;

    // The closing frame runs before any timing starts, which keeps the work of the first frame
    // after building out of the measured loops.
    explicit UiBench(int balloonCount) {
        scene.Load();
        BuildHud();
        for (int i = 0; i < balloonCount; ++i) BuildBalloon(i);
        scene.Frame(FRAME);
    }

    void BuildHud() {
        GameObject& root = scene.CreateGameObject("HUD");
        root.AddComponent<Canvas>().sortOrder = 1;
        GameObject& bar = Element(scene, "Top Bar", root.transform(), {0.5f, 1.0f}, {1000, 160}, {0, -40});
        bar.AddComponent<Image>().cornerRadius = 40;
        Text& money = Element(scene, "Money", bar.transform(), {0.5f, 0.5f}, {600, 120}).AddComponent<Text>();
        money.text = "12,345";
        // Buttons are 160 wide and their offsets grow by 170 (100, 270, ... 950), which leaves a
        // gap of 10 between neighbours.
        for (int i = 0; i < HUD_BUTTONS; ++i) {
            GameObject& b = Element(scene, "Button", root.transform(), {0.0f, 0.0f}, {160, 160},
                                    {100.0f + 170.0f * static_cast<float>(i), 100.0f});
            b.AddComponent<Image>().cornerRadius = 30;
            b.AddComponent<Button>();
            Element(scene, "Label", b.transform(), {0.5f, 0.5f}, {150, 60}).AddComponent<Text>().text = "Go";
            // Keeps the first button only; BM_UiFrameButtonHeld presses this one.
            if (!heldButton) heldButton = &b;
        }
    }

    void BuildBalloon(int i) {
        GameObject& head = scene.CreateGameObject("Customer");
        // Lays the heads out in rows of 40, 1.5 apart. Balloon 85 gets column 85 % 40 = 5 and row
        // 85 / 40 = 2, so x = 7.5 and z = 3.0.
        head.transform().SetPosition({static_cast<float>(i % 40) * 1.5f, 2.0f, static_cast<float>(i / 40) * 1.5f});
        GameObject& balloon = scene.CreateGameObject("Balloon", &head.transform());
        Canvas& canvas = balloon.AddComponent<Canvas>();
        canvas.mode = CanvasMode::World;
        canvas.worldSize = {300, 120};
        canvas.faceCamera = true;
        GameObject& panel = scene.CreateGameObject("Panel", &balloon.transform());
        panel.AddComponent<RectTransform>().Stretch();
        Image& back = panel.AddComponent<Image>();
        back.cornerRadius = 40;
        back.shadow = true;
        GameObject& icon = Element(scene, "Icon", panel.transform(), {0.0f, 0.5f}, {90, 90}, {20, 0});
        icon.AddComponent<Image>();
        Text& count = Element(scene, "Count", panel.transform(), {1.0f, 0.5f}, {170, 100}, {-20, 0}).AddComponent<Text>();
        // Cycles through ten strings, "0/9" to "9/9"; balloon 57 shows "7/9".
        count.text = std::to_string(i % 10) + "/9";
        count.fontSize = 56;
        GameObject& tick = Element(scene, "Tick", panel.transform(), {1.0f, 1.0f}, {50, 50});
        tick.AddComponent<Image>();
        tick.SetActive(false);
        balloons.push_back(&balloon);
        icons.push_back(&icon);
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.scene.Frame(FRAME);
    // Counts balloon elements only, hidden ticks included and the HUD left out: 500 balloons give
    // 2000.
    state.counters["elements"] = static_cast<double>(state.range(0) * ELEMENTS_PER_BALLOON);
}
BENCHMARK(BM_UiFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_UiFrameButtonHeld(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    // The rectangle is in canvas units while the pointer takes screen positions, hence the
    // multiplication by the canvas scale: at a scale of 0.5, a centre of (200, 100) is pressed at
    // (100, 50).
    const UiRect r = b.heldButton->GetComponent<RectTransform>()->CanvasRect();
    const float scale = b.scene.FindObjectOfType<Canvas>()->ScaleFactor();
    b.input.BeginFrame();
    b.input.PointerDown(r.Center() * scale);
    b.scene.Frame(FRAME);
    // No pointer release is ever sent, so the press made before the loop lasts through all the
    // timed frames.
    for (auto _ : state) {
        b.input.BeginFrame();
        b.scene.Frame(FRAME);
    }
    // Checked once after the loop, outside the timing. Had the press missed, the figures would
    // merely repeat those of BM_UiFrame, so the run is reported as an error instead.
    if (!b.heldButton->GetComponent<Button>()->IsPressed()) state.SkipWithError("the held button was not pressed");
}
BENCHMARK(BM_UiFrameButtonHeld)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_UiShowHideBalloon(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    // front() needs at least one balloon, so the registered arguments must stay above zero.
    GameObject& first = *b.balloons.front();
    // No frame runs in the loop, so only the two SetActive calls are timed, without layout or
    // drawing. Each pass ends with the balloon active again, so every iteration starts from the
    // same state.
    for (auto _ : state) {
        first.SetActive(false);
        first.SetActive(true);
    }
}
BENCHMARK(BM_UiShowHideBalloon)->Arg(100)->Arg(1000)->Arg(4000);

// Toggles an icon, a single object with one Image, where BM_UiShowHideBalloon toggles a canvas
// with its whole subtree.
void BM_UiShowHideElement(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    GameObject& first = *b.icons.front();
    for (auto _ : state) {
        first.SetActive(false);
        first.SetActive(true);
    }
}
BENCHMARK(BM_UiShowHideElement)->Arg(100)->Arg(1000)->Arg(4000);

}  // namespace
