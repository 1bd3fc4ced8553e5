#include "engine/platform/host.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/egl_context.h"
#include "engine/platform/imgui_layer.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_window.h"
#include "engine/platform/quote_for_message.h"
#include "engine/platform/whole_file.h"
#include "engine/render/camera_rig.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"

namespace engine {

struct Host::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    EglContext egl;
    Scene* scene = nullptr;
    bool minimised = false;
    bool videoStarted = false;  // this host holds one start of SDL's video
    SdlGamepads gamepads;
    bool gamepadsStarted = false;  // this host holds one start of SDL's game controllers
};

namespace {

// SDL's video as started by the display probe, held for the window that follows. SDL counts its
// starts, so a second start by the window would leave one that nothing ever shuts down.
struct ProbedVideo {
    bool held = false;
    ~ProbedVideo() { Release(); }
    void Release() {
        if (!held) return;
        held = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
ProbedVideo probedVideo;

bool StartVideo() {
    // Read when the video starts: the mouse becomes the first touch under X.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The smallest window in points: the game area stays large enough to hit a button.
constexpr int MIN_WINDOW_WIDTH = 180;
constexpr int MIN_WINDOW_HEIGHT = 320;

// A remembered size may come from another display, or from a file anyone can edit: it is kept
// within the minimum and the display's usable area, so the window never opens off the screen or
// too small to play. A size too large for the display is shrunk with its shape kept.
Letterbox::Size FitToDisplay(int width, int height) {
    width = std::max(MIN_WINDOW_WIDTH, width);
    height = std::max(MIN_WINDOW_HEIGHT, height);
    int maxWidth = 16384, maxHeight = 16384;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        maxWidth = std::max(MIN_WINDOW_WIDTH, usable.w);
        maxHeight = std::max(MIN_WINDOW_HEIGHT, usable.h);
    }
    if (width > maxWidth || height > maxHeight) {
        const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
        width = static_cast<int>(std::floor(width * scale));
        height = static_cast<int>(std::floor(height * scale));
    }
    return {std::clamp(width, MIN_WINDOW_WIDTH, maxWidth), std::clamp(height, MIN_WINDOW_HEIGHT, maxHeight)};
}

uint64_t ClockSeed() {
    // splitmix64 of the clock: neighbouring start times give unrelated seeds.
    uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27u)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31u);
}

}  // namespace

Host::Host(HostOptions options) : _options(std::move(options)), _platform(std::make_unique<Platform>()) {
    SetFrameRateCap(_options.frameRateCap);
}

void Host::SetFrameRateCap(int framesPerSecond) {
    _options.frameRateCap = framesPerSecond;
    // A window stepped by a fixed time (the page under the control) runs a frame when told to.
    _pacer.SetCap(_options.mode == HostMode::Window && !_options.fixedFrameTimeInWindow ? framesPerSecond : 0);
}

bool Host::FrameDue(double seconds) {
    // Where the host waits for its frames itself, every tick runs one.
    if (platform::HostPacesFrames()) return true;
    return _pacer.Due(seconds);
}

bool Host::HasWindow() const { return _platform->window != nullptr; }

Host::~Host() {
    // The GL renderer lives in the scene's render system but needs the context that dies here:
    // hand the scene a null renderer while the context is still current.
    if (_platform->scene && _options.mode != HostMode::Headless) {
        if (auto* rs = _platform->scene->GetSystem<RenderSystem>()) rs->SetRenderer(nullptr);
    }
    _imgui.reset();
    if (_platform->gamepadsStarted) {
        _platform->gamepads.Close(nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    _platform->egl.Destroy();
    if (_platform->glContext) SDL_GL_DeleteContext(_platform->glContext);
    if (_platform->window) SDL_DestroyWindow(_platform->window);
    if (_platform->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Host::DisplayAvailable() {
    if (probedVideo.held) return true;
    if (!platform::DisplayNamed()) return false;
    if (!StartVideo()) return false;
    probedVideo.held = true;
    return true;
}

void Host::ReleaseDisplayProbe() { probedVideo.Release(); }

bool Host::InitWindow() {
    if (probedVideo.held) {
        probedVideo.held = false;  // adopted: this host shuts it down
    } else if (!StartVideo()) {
        log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    _platform->videoStarted = true;
    platform::RequestWindowContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Letterbox::Size size = FitToDisplay(_options.width, _options.height);
    const auto open = [&] {
        return SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    // Drawn straight into, the window's buffer needs what the passes use: depth, and alpha for the
    // shadows. A display without such a visual still gets a window, drawn through the copy.
    bool direct = platform::WindowDrawsDirect() && !_options.readsFrames;
    if (direct) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        _platform->window = open();
        if (!_platform->window) direct = false;
    }
    if (!_platform->window) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own framebuffer
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        _platform->window = open();
    }
    if (!_platform->window) {
        log::Error("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _platform->videoStarted = false;
        return false;
    }
    SDL_SetWindowMinimumSize(_platform->window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    _platform->glContext = SDL_GL_CreateContext(_platform->window);
    if (!_platform->glContext) {
        log::Error("cannot create an {} context: {}", platform::WindowContextName(), SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_platform->window, _platform->glContext);
    if (_options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    auto renderer = std::make_unique<GlRenderer>(GlRenderer::Output::Window);
    if (!renderer->Ok()) return false;
    if (direct) {
        int depth = 0, alpha = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
        renderer->SetWindowDirect(depth >= 16 && alpha >= 8);
    }
    log::Info("frames drawn {}", renderer->DrawsIntoWindow() ? "straight into the window"
                                                               : "into the renderer's framebuffer and copied");
    _pendingRenderer = std::move(renderer);
    // Pads are a window's: offscreen and headless runs take their input from scripts and tools.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _platform->gamepadsStarted = true;
    } else {
        log::Warning("game controllers are not available: {}", SDL_GetError());
    }
    _imgui = std::make_unique<ImGuiLayer>(_platform->window, _platform->glContext);
    if (!_imgui->Ok()) {
        log::Warning("the development overlay could not start");
        _imgui.reset();
    }
    return true;
}

bool Host::InitOffscreen() {
    if (!_platform->egl.Create()) {
        log::Error("cannot render offscreen: {}", _platform->egl.Error());
        return false;
    }
    auto renderer = std::make_unique<GlRenderer>(GlRenderer::Output::Offscreen);
    if (!renderer->Ok()) return false;
    _pendingRenderer = std::move(renderer);
    return true;
}

void Host::SeedRandom(Scene& scene) const {
    if (_options.seed) {
        scene.GetRandom().Seed(*_options.seed);
    } else if (_options.mode == HostMode::Window) {
        scene.GetRandom().Seed(ClockSeed());
    } else {
        scene.GetRandom().Seed(Random::DEFAULT_SEED);
    }
    log::Info("random seed {}", scene.GetRandom().GetSeed());
}

bool Host::Init(Scene& scene) {
    if (_initialised) return true;
    // No window follows the probe in these modes.
    if (_options.mode != HostMode::Window) ReleaseDisplayProbe();
    bool ok = true;
    switch (_options.mode) {
        case HostMode::Window: ok = InitWindow(); break;
        case HostMode::Offscreen: ok = InitOffscreen(); break;
        case HostMode::Headless: _pendingRenderer = std::make_unique<NullRenderer>(); break;
    }
    if (!ok) return false;
    SeedRandom(scene);

    if (!scene.GetSystem<Input>()) scene.AddSystem<Input>();
    if (!scene.GetSystem<CameraRig>()) scene.AddSystem<CameraRig>();
    if (_options.audio && _options.mode != HostMode::Headless && !scene.GetSystem<AudioSystem>()) {
        // Opening a device can take longer than a whole frame (a sound server, drivers tried in
        // turn): the first frame is shown without waiting for it.
        AudioOptions audio;
        audio.openAfterFrames = 1;
        scene.AddSystem<AudioSystem>(audio);
    }
    if (auto* rs = scene.GetSystem<RenderSystem>()) {
        rs->SetRenderer(std::move(_pendingRenderer));
    } else {
        scene.AddSystem<RenderSystem>(scene, std::move(_pendingRenderer));
    }
    _platform->scene = &scene;
    _initialised = true;
    ApplySize(scene);
    _lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void Host::ApplySize(Scene& scene) {
    if (_platform->window) {
        // Points for the pointer, pixels for drawing: they differ on a high-DPI display.
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(_platform->window, &w, &h);
        SDL_GL_GetDrawableSize(_platform->window, &dw, &dh);
        _layout = Letterbox::Fit({w, h}, {dw, dh});
    } else {
        _layout = Letterbox::Whole({_options.width, _options.height});
    }
    _drawableWidth = _layout.drawable.width;
    _drawableHeight = _layout.drawable.height;
    // The game sees only its area: the camera's aspect and the canvases' layout stay portrait.
    const PixelRect& area = _layout.area;
    if (auto* input = scene.GetSystem<Input>()) input->SetScreenSize(area.width, area.height);
    if (auto* rig = scene.GetSystem<CameraRig>()) rig->SetScreenSize(area.width, area.height);
    if (auto* rs = scene.GetSystem<RenderSystem>()) rs->SetLayout(_layout);
}

void Host::SetWindowSize(int width, int height) {
    if (!_platform->window) return;
    const Letterbox::Size size = FitToDisplay(width, height);
    SDL_SetWindowSize(_platform->window, size.width, size.height);
}

void Host::SetApplicationPaused(Scene& scene, bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // Key releases made while another window has the focus never reach this one. The pointer is
    // left alone: SDL captures the mouse while a button is held and delivers its release, and a
    // release made up here would click the button under it.
    if (auto* input = scene.GetSystem<Input>(); input && paused) input->ReleaseDevices();
    if (auto* audio = scene.GetSystem<AudioSystem>()) audio->SetPaused(paused);
    scene.ApplicationPause(paused);
}

void Host::HandleEvent(Scene& scene, const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        _quit = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: _platform->minimised = true; SetApplicationPaused(scene, true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetApplicationPaused(scene, true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: _platform->minimised = false; SetApplicationPaused(scene, false); break;
            // At once, not at the next frame: a press queued behind the resize maps through the new layout.
            case SDL_WINDOWEVENT_SIZE_CHANGED: ApplySize(scene); break;
            default: break;
        }
        return;
    }
    Input* input = scene.GetSystem<Input>();
    if (input && _platform->gamepadsStarted && _platform->gamepads.Apply(event, *input)) return;
    if (_imgui && _imgui->ProcessEvent(event)) return;
    if (input) ApplySdlEvent(event, *input, _layout);
}

void Host::PollEvents(Scene& scene) {
    if (!_platform->window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(scene, event);
    if (auto* input = scene.GetSystem<Input>(); input && _platform->gamepadsStarted) {
        _platform->gamepads.PlayRumble(*input);
    }
}

bool Host::LimitReached(const Scene& scene) const {
    if (_options.frames > 0 && _frames >= _options.frames) return true;
    if (_options.seconds > 0 && scene.GetTime().unscaledTime + 1e-9 >= _options.seconds) return true;
    return false;
}

bool Host::Step(Scene& scene) {
    if (!_initialised && !Init(scene)) return false;
    if (_quit || LimitReached(scene)) return false;
    if (auto* input = scene.GetSystem<Input>()) input->BeginFrame();
    PollEvents(scene);
    if (_quit) return false;
    if (_platform->minimised) {
        platform::IdleWait(0.05);  // nothing shows; don't spin
        _lastCounter = SDL_GetPerformanceCounter();
        return true;
    }
    ApplySize(scene);

    float dt = _options.fixedFrameTime;
    if (_pacer.Cap() > 0 && platform::HostPacesFrames()) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double wait = _pacer.Wait(static_cast<double>(SDL_GetPerformanceCounter()) / frequency);
        platform::IdleWait(wait);
    }
    if (_options.mode == HostMode::Window && !_options.fixedFrameTimeInWindow) {
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
        _lastCounter = now;
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (a dragged window) must not jump the game
    }
    // A paused application still draws (a window behind another is shown again when uncovered)
    // but no time passes for the game, scaled or not.
    if (_paused) {
        dt = 0.0f;
        platform::IdleWait(0.016);  // nothing moves; don't spin
    }
    if (_options.beforeFrame) _options.beforeFrame(scene.GetTime().unscaledTime);

    if (_imgui) _imgui->BeginFrame();
    scene.Frame(dt);
    if (_imgui) _imgui->EndFrame();
    Present();
    ++_frames;
    return !_quit && !LimitReached(scene);
}

void Host::Present() {
    if (_platform->window) SDL_GL_SwapWindow(_platform->window);
}

int Host::Run(Scene& scene) {
    if (!Init(scene)) return 1;
    if (scene.LoadCount() == 0) scene.Load();
    while (Step(scene)) {
    }
    if (!_options.screenshotPath.empty() && !WriteScreenshot(scene, _options.screenshotPath)) return 1;
    return 0;
}

bool Host::WriteScreenshot(Scene& scene, const std::string& path) {
    auto* rs = scene.GetSystem<RenderSystem>();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!rs || !rs->GetRenderer().ReadPixels(rgba, w, h)) {
        log::Error("no screenshot: nothing was rendered (headless runs draw nothing)");
        return false;
    }
    // Encoded in memory and written by a writer that checks every write: the library's own file
    // writer ignores a failed write, and a full disk would pass for a screenshot taken.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
        log::Error("cannot encode the screenshot");
        return false;
    }
    if (const std::optional<std::string> failure = WriteWholeFile(path, png)) {
        log::Error("no screenshot: {}", *failure);
        return false;
    }
    log::Info("screenshot written to {}", QuoteForMessage(path, QUOTE_MAX_PATH_CHARACTERS));
    return true;
}

}  // namespace engine
