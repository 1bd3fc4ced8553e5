#pragma once
// The real factory scene, built headless as a headless run has it (the game's systems, the camera
// rig, a null renderer), with its content from the source tree and its save in a fresh folder.
// Time advances by a fixed frame time; input goes in through engine::Input, in viewport units as
// input scripts give them (0..1, origin bottom left). Free of gtest, so benchmarks use it too.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/scene_names.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game_objects/game/game.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "game_objects/player/player_move.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"
#include "support/temp_dir.h"

namespace testing_support {

class FactorySceneHarness {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    static std::filesystem::path ShippedResources() {
        return std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources";
    }

    // Opens the preference store in a fresh folder; the scene is built by Load.
    explicit FactorySceneHarness(float frameTime = FRAME, const std::filesystem::path& resources = ShippedResources())
        : _frameTime(frameTime) {
        engine::Resources::SetRoot(resources);
        LoadStrings();
        engine::PlayerPrefs::Open(_data.Str());
        scene::AddHeadlessSystems(*_scene);
        _input = _scene->GetSystem<engine::Input>();
    }
    struct Offscreen {};
    // The same scene drawn every frame into an offscreen GL context at the window's size, as an
    // offscreen run draws it. Check Drawing(): a machine without EGL gets no context.
    explicit FactorySceneHarness(Offscreen, int width = 540, int height = 960)
        : FactorySceneHarness(engine::HostMode::Offscreen, width, height) {}
    struct Window {};
    // Drawn into a 540 x 960 window as a window run draws it (no frame read back), each frame shown
    // with the window's swap; time still advances by the fixed frame time. Check Drawing(): a
    // machine without a display gets no window.
    explicit FactorySceneHarness(Window) : FactorySceneHarness(engine::HostMode::Window, 540, 960) {}
    bool Drawing() const { return _drawing; }
    // The last drawn frame as a PNG (offscreen only); false without one.
    bool Screenshot(const std::string& path) { return _host && _host->WriteScreenshot(*_scene, path); }
    // The content's texts, as the game reads them at start; content without a table keeps the one in
    // use. The language stays as it is.
    static void LoadStrings() {
        if (engine::Resources::Find(engine::Strings::RESOURCE)) engine::Strings::Load();
    }
    ~FactorySceneHarness() {
        // The host first, as a run ends: it hands the scene a null renderer while the GL context is
        // still current, and it reads the scene to do so.
        _host.reset();
        _scene.reset();
        engine::PlayerPrefs::Close();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }
    FactorySceneHarness(const FactorySceneHarness&) = delete;
    FactorySceneHarness& operator=(const FactorySceneHarness&) = delete;

    // Builds the factory and runs its first frame, as a host does: the start panel (or the
    // kitchen) is open afterwards. @warning throws what the build throws, e.g. on bad content.
    // The screen a headless run sees, as a host of that size gives it (call before Load): the
    // camera's aspect and the canvases' layout follow it.
    void SetScreenSize(int width, int height) {
        _input->SetScreenSize(width, height);
        if (auto* rig = _scene->GetSystem<engine::CameraRig>()) rig->SetScreenSize(width, height);
    }

    void Load() {
        _scene->SetBuilder(scene::BuildFactoryScene);
        _scene->Load();
        AdvanceFrames(1);
    }

    // Load, at `stageIndex` (0-based) as a stage the save has reached and not yet set up, as a
    // clear leaves it.
    void LoadAtStage(int stageIndex) {
        engine::PlayerPrefs::SetString(
            "PermanentStore", nlohmann::json{{"stageIndex", stageIndex}, {"stageIsInitialized", false}}.dump());
        Load();
    }

    // LoadAtStage, then through the opening as a player does it: the kitchen's way to the factory
    // (stages after the first) and a tap on the start panel. The player can walk afterwards.
    void StartStage(int stageIndex) {
        LoadAtStage(stageIndex);
        PassOpening();
    }
    // Through the opening of the loaded stage as StartStage does.
    void PassOpening() {
        AdvanceSeconds(2.0);
        if (GetGame().StageIndex() > 0) {
            PlayKitchen();
            Tap({0.5f, 0.22f});
            AdvanceSeconds(2.0);
        }
        Tap({0.5f, 0.5f});
        AdvanceSeconds(1.0);
    }

    // Plays the open kitchen as a player does with a finger: drags the pin across the dough until
    // the toppings come, drags each selector's pieces onto the dough, then waits for the bake.
    // True when the way to the factory shows. Reads only where things are on the screen.
    bool PlayKitchen(double maxSeconds = 60.0) {
        MakePizza* kitchen = _scene->FindObjectOfType<MakePizza>();
        if (!kitchen) return false;
        static constexpr engine::Vector2 SPREAD[] = {{-0.16f, 0.05f}, {0.15f, 0.09f}, {0.0f, -0.12f}, {-0.1f, -0.14f},
                                                     {0.14f, -0.06f}, {0.05f, 0.15f}, {-0.05f, 0.0f}, {0.1f, 0.02f}};
        int piece = 0;
        const int frames = static_cast<int>(std::lround(maxSeconds / _frameTime));
        const int until = _frameCount + frames;
        while (!kitchen->NextButtonShown() && _frameCount < until) {
            const engine::Vector2 dough = ViewportOfWorld(kitchen->DoughPosition());
            if (kitchen->Step() == 0) {
                const engine::Vector2 pin = ViewportOfWorld(kitchen->PinPosition());
                KitchenDrag(pin, dough + (dough - pin), 0.3);
                continue;
            }
            bool dragged = false;
            for (const MakePizza::SelectorState& selector : kitchen->Selectors()) {
                if (selector.remaining <= 0) continue;
                const engine::Vector2 spread = SPREAD[piece % std::size(SPREAD)] * (1.0f - 0.1f * (piece / 8 % 4));
                KitchenDrag(ViewportOfWorld(selector.position), dough + spread, 0.3);
                ++piece;
                dragged = true;
                break;
            }
            if (!dragged) AdvanceSeconds(0.25);
        }
        return kitchen->NextButtonShown();
    }
    // A press held a frame where it went down (the kitchen takes what is under a held finger),
    // moves that reach `to` over `seconds`, a release.
    void KitchenDrag(engine::Vector2 from, engine::Vector2 to, double seconds) {
        Press(from);
        AdvanceFrames(1);
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / _frameTime)));
        for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
        Release();
    }
    // Where a world point shows, in viewport units.
    engine::Vector2 ViewportOfWorld(engine::Vector3 world) {
        auto* rig = _scene->GetSystem<engine::CameraRig>();
        if (!rig) return {};
        const engine::Vector3 screen = rig->WorldToScreen(world);
        return rig->ScreenToViewport({screen.x, screen.y});
    }

    // One frame, after the last one's save has reached the disk, as a host runs them.
    void Frame() {
        engine::PlayerPrefs::AwaitBackgroundSave();
        _scene->Frame(_frameTime);
        if (_host) _host->Present();
    }
    void AdvanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            _input->BeginFrame();
            Frame();
            ++_frameCount;
        }
    }
    // Whole frames, the nearest count to `seconds`.
    void AdvanceSeconds(double seconds) { AdvanceFrames(static_cast<int>(std::lround(seconds / _frameTime))); }

    // One frame each.
    void Press(engine::Vector2 viewport) {
        _input->BeginFrame();
        _input->PointerDown(Pixels(viewport));
        Frame();
        ++_frameCount;
    }
    void MoveTo(engine::Vector2 viewport) {
        _input->BeginFrame();
        _input->PointerMove(Pixels(viewport));
        Frame();
        ++_frameCount;
    }
    void Release() {
        _input->BeginFrame();
        _input->PointerUp();
        Frame();
        ++_frameCount;
    }
    // One frame with `events` applied to the input first, as the host applies a frame's events:
    // keys, the gamepad, anything the input takes.
    void FrameWith(const std::function<void(engine::Input&)>& events) {
        _input->BeginFrame();
        events(*_input);
        Frame();
        ++_frameCount;
    }
    // A press and a release on the next frame.
    void Tap(engine::Vector2 viewport) {
        Press(viewport);
        Release();
    }
    // A press at `from` that moves to `to` on the next frame and is then held.
    void Hold(engine::Vector2 from, engine::Vector2 to) {
        Press(from);
        MoveTo(to);
    }
    // A press at `from`, moves that reach `to` evenly over `seconds` (at least one frame), a release.
    void Drag(engine::Vector2 from, engine::Vector2 to, double seconds) {
        Press(from);
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / _frameTime)));
        for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
        Release();
    }

    // Walks the player to `target` on the ground with a held drag from the lower middle of the
    // screen, steering every frame as a finger would, and lets go on arrival (within `tolerance`)
    // or after `maxSeconds`. True when it arrived. The drag slows the walk near the target so the
    // character does not overshoot a small area.
    bool WalkTo(engine::Vector3 target, double maxSeconds = 30.0, float tolerance = 0.25f) {
        const engine::Vector2 origin{0.5f, 0.35f};
        auto* move = GetPlayer().GetComponent<GameObjects::PlayerMove>();
        const float reach = move ? move->maxSwipeDistance : 0.12f;
        Press(origin);
        const int frames = static_cast<int>(std::lround(maxSeconds / _frameTime));
        for (int i = 0; i < frames; ++i) {
            engine::Vector3 d = target - GetPlayer().transform().Position();
            d.y = 0.0f;
            const float distance = d.Magnitude();
            if (distance <= tolerance) {
                Release();
                return true;
            }
            engine::Vector3 forward = GetMainCamera().transform().Forward();
            forward.y = 0.0f;
            forward = forward.Normalized();
            const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), forward);
            const float fraction = std::clamp(distance / 1.5f, 0.2f, 1.0f);
            const engine::Vector2 drag =
                engine::Vector2{engine::Vector3::Dot(d, right), engine::Vector3::Dot(d, forward)}.Normalized() *
                (reach * fraction);
            const float aspect = static_cast<float>(_input->ScreenHeight()) / static_cast<float>(_input->ScreenWidth());
            MoveTo(origin + engine::Vector2{drag.x * aspect, drag.y});
        }
        Release();
        return false;
    }
    engine::Vector3 PlayerPosition() { return GetPlayer().transform().Position(); }

    // The middle of a screen UI element, in viewport units.
    engine::Vector2 ViewportOf(engine::GameObject& element) {
        auto* ui = _scene->GetSystem<engine::UiSystem>();
        auto* rect = element.GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = element.GetComponentInParent<engine::Canvas>();
        assert(ui && rect && canvas && "a screen UI element");
        if (!ui || !rect || !canvas) return {};
        const engine::Vector2 centre = ui->RectOf(*rect).Center();
        const engine::Vector2 size = canvas->Size();
        return {centre.x / size.x, centre.y / size.y};
    }

    engine::Scene& GetScene() { return *_scene; }
    // Every component of the kind on an object that is active in the scene, in tree order.
    template <class T>
    std::vector<T*> Active() {
        std::vector<T*> found;
        for (engine::GameObject* root : _scene->Roots()) {
            std::vector<T*> more;
            root->GetComponentsInChildren<T>(more);
            for (T* c : more) {
                if (c->gameObject().ActiveInHierarchy()) found.push_back(c);
            }
        }
        return found;
    }
    engine::Input& GetInput() { return *_input; }
    // @warning the accessors below need a loaded scene.
    Game& GetGame() { return *Game::Find(*_scene); }
    engine::GameObject& GetPlayer() { return *_scene->FindWithTag(Tags::PLAYER); }
    GameObjects::PlayerMove& GetPlayerMove() { return *GetPlayer().GetComponent<GameObjects::PlayerMove>(); }
    engine::VirtualCamera& GetMainCamera() {
        return *_scene->Find(SceneObjectNames::MAIN_CAMERA)->GetComponent<engine::VirtualCamera>();
    }
    const std::filesystem::path& DataDir() const { return _data.Path(); }

private:
    FactorySceneHarness(engine::HostMode mode, int width, int height) : _frameTime(FRAME) {
        engine::Resources::SetRoot(ShippedResources());
        LoadStrings();
        engine::PlayerPrefs::Open(_data.Str());
        scene::AddGameSystems(*_scene);
        engine::HostOptions options;
        options.mode = mode;
        options.width = width;
        options.height = height;
        options.fixedFrameTimeInWindow = true;
        _host = std::make_unique<engine::Host>(options);
        _drawing = _host->Init(*_scene);
        _input = _scene->GetSystem<engine::Input>();
    }

    engine::Vector2 Pixels(engine::Vector2 viewport) const {
        return {viewport.x * static_cast<float>(_input->ScreenWidth()),
                viewport.y * static_cast<float>(_input->ScreenHeight())};
    }

    TempDir _data;
    float _frameTime = FRAME;
    int _frameCount = 0;
    std::unique_ptr<engine::Scene> _scene = std::make_unique<engine::Scene>();
    std::unique_ptr<engine::Host> _host;  // offscreen only; destroyed before the scene
    bool _drawing = false;
    engine::Input* _input = nullptr;
};

}  // namespace testing_support
