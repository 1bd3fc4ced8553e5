#pragma once
// A loaded scene with input and UI and one screen canvas (540 x 960 screen: half the reference
// resolution, so one canvas unit is half a pixel).
#include <gtest/gtest.h>

#include "engine/input/host_frame.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

struct UiScene : ::testing::Test {
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    UiSystem& ui = scene.AddSystem<UiSystem>();
    Canvas* canvas = nullptr;

    void SetUp() override {
        scene.Load();
        canvas = &MakeCanvas("Canvas");
    }

    Canvas& MakeCanvas(const char* name, int sortOrder = 0) {
        GameObject& go = scene.CreateGameObject(name);
        Canvas& c = go.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    Transform& Root() { return canvas->transform(); }

    // An image element placed at an anchor point of its parent, in canvas units.
    GameObject& Element(const char* name, Transform& parent, Vector2 at, Vector2 size, Vector2 offset = {}) {
        GameObject& go = scene.CreateGameObject(name, &parent);
        go.AddComponent<RectTransform>().Place(at, size, offset);
        go.AddComponent<Image>();
        return go;
    }
    Button& MakeButton(const char* name, Transform& parent, Vector2 at, Vector2 size, int* clicks) {
        Button& b = Element(name, parent, at, size).AddComponent<Button>();
        b.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame(const std::function<void(Input&)>& events = {}) { HostFrame(scene, input, events); }
    void Tap(Vector2 pixels) {
        Frame([&](Input& in) { in.PointerDown(pixels); });
        Frame([](Input& in) { in.PointerUp(); });
    }
};

// The middle of the screen in pixels, and a point well beside anything placed there.
constexpr Vector2 SCREEN_CENTRE{270, 480};
constexpr Vector2 BESIDE_CENTRE{60, 480};
constexpr Vector2 CENTRE_ANCHOR{0.5f, 0.5f};

}  // namespace engine::testing
