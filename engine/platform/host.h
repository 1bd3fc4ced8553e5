#pragma once
// Runs a scene: in a window (SDL2, GL 3.3 core), offscreen (EGL surfaceless, no display server) or
// headless (no rendering). The host owns the clock: a window measures real frame time, offscreen
// and headless runs advance by a fixed frame time so that they repeat exactly.
//
//   Host host({.mode = HostMode::Offscreen, .frames = 120, .screenshotPath = "shot.png"});
//   scene.SetBuilder(BuildFactory);
//   return host.Run(scene);  // adds Input, CameraRig and RenderSystem if missing, loads, runs
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/frame_pacer.h"
#include "engine/render/letterbox.h"
#include "engine/scene/scene.h"

union SDL_Event;

namespace engine {

class ImGuiLayer;
class Renderer;

enum class HostMode { Window, Offscreen, Headless };

struct HostOptions {
    HostMode mode = HostMode::Window;
    // The window's first size in points (a remembered size goes here; one that does not fit the
    // display is shrunk to it); the offscreen and headless size in pixels.
    int width = 540;
    int height = 960;
    int frames = 0;       // stop after this many frames; 0: no limit
    double seconds = 0;   // stop after this much unscaled time; 0: no limit
    float fixedFrameTime = 1.0f / 60.0f;  // offscreen and headless
    bool fixedFrameTimeInWindow = false;  // a window measures real time unless asked not to
    bool vsync = false;                   // adaptive vsync when the driver has it
    // Frames a second a window runs at most; 0: no cap. Offscreen and headless runs, whose time
    // is a fixed step and not the clock, ignore it.
    int frameRateCap = 0;
    std::string screenshotPath;           // a PNG of the last frame, when set
    // Something reads frames back (a screenshot, a control session): a window's frames are then
    // drawn into the renderer's own framebuffer and copied to the window, not drawn straight in.
    bool readsFrames = false;
    std::string title = "Crustline";
    // Opens the audio device (an AudioSystem in the scene) in window and offscreen runs, after the
    // first frame is shown; a headless run never opens one. A device that will not open leaves the
    // game silent, not stopped.
    bool audio = false;
    // Seeds the scene's random source at Init. Unset: offscreen and headless runs use
    // Random::DEFAULT_SEED, so they repeat; a window seeds from the clock and logs the seed.
    std::optional<uint64_t> seed;
    // Called before each frame with the unscaled time reached so far: scripted input goes here.
    std::function<void(double unscaledTime)> beforeFrame;
};

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Whether a window can be opened here: a display is named and SDL's video starts. When it
    // does, the video stays started for the window that follows, which adopts it rather than
    // connecting to the display a second time; a host started in another mode, or
    // ReleaseDisplayProbe, shuts it down (and so does the end of the program).
    static bool DisplayAvailable();
    static void ReleaseDisplayProbe();

    // Opens the window or context and adds the engine's systems to the scene (before it loads).
    // False, with the reason logged, when the mode cannot start.
    bool Init(Scene& scene);
    // Init if needed, load the scene if it is not loaded, and run until a limit or quit.
    // Returns 0, or 1 when the mode could not start or the screenshot could not be written.
    int Run(Scene& scene);
    // Runs one frame (events, script, scene frame, present). False once the run should stop.
    bool Step(Scene& scene);
    // Shows the frame just drawn (a window's buffer swap); nothing offscreen or headless. Step
    // does it; a caller that runs the scene's frames itself calls it after each.
    void Present();
    void Quit() { _quit = true; }
    // One platform event, as the window's loop hands each on: focus and minimise pause and resume
    // the application, controllers come and go, the rest goes to the input. Tests inject here.
    void HandleEvent(Scene& scene, const SDL_Event& event);
    // Lost focus or minimised: the scene was told (ApplicationPause) and its frames stand still
    // (they still draw, with no time passing) until the window comes back.
    bool ApplicationPaused() const { return _paused; }

    const HostOptions& Options() const { return _options; }
    // The player's cap, applied from the next frame; see HostOptions::frameRateCap.
    void SetFrameRateCap(int framesPerSecond);
    // The cap the frames are held to now: 0 outside a window and in a window stepped by a fixed
    // time (fixedFrameTimeInWindow: its frames come when told), whatever was asked for. A desktop
    // window waits out each frame's slot in Step; the browser's page, which cannot wait, skips the
    // animation frames that come before their slot (FrameDue).
    int AppliedFrameRateCap() const { return _pacer.Cap(); }
    // For a frame clock the host cannot hold back (the browser's animation frames): whether its
    // tick at `seconds` (its own clock) is to run a frame under the cap. Always true where Step
    // waits for the cap itself.
    bool FrameDue(double seconds);
    // True while a window is open (never offscreen or headless).
    bool HasWindow() const;
    int FramesRun() const { return _frames; }
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    // The window's size in points now, as the player left it (for remembering it); the fixed size
    // offscreen and headless.
    Letterbox::Size WindowSize() const { return _layout.window; }
    // Asks the window for a new size in points (the window manager may refuse or adjust it); the
    // layout follows with the next frame's events. Offscreen and headless sizes are fixed: ignored.
    void SetWindowSize(int width, int height);
    // Where the game area sits in the window's drawable, as of the last frame.
    const Letterbox& Layout() const { return _layout; }
    // Only in a window.
    ImGuiLayer* Imgui() { return _imgui.get(); }
    // Writes the last rendered frame as a PNG; false when there is none or the file cannot be written.
    bool WriteScreenshot(Scene& scene, const std::string& path);

private:
    struct Platform;
    bool InitWindow();
    void SeedRandom(Scene& scene) const;
    bool InitOffscreen();
    void PollEvents(Scene& scene);
    void SetApplicationPaused(Scene& scene, bool paused);
    void ApplySize(Scene& scene);
    bool LimitReached(const Scene& scene) const;

    HostOptions _options;
    std::unique_ptr<Platform> _platform;
    std::unique_ptr<ImGuiLayer> _imgui;
    std::unique_ptr<Renderer> _pendingRenderer;
    bool _initialised = false;
    bool _quit = false;
    bool _paused = false;
    int _frames = 0;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    Letterbox _layout;
    uint64_t _lastCounter = 0;
    FramePacer _pacer;
};

}  // namespace engine
