/*
 * Runs the engine's host end to end without a physical display, and checks when it stops, which
 * systems it gives the scene, how it seeds random draws, who owns SDL's video subsystem and what
 * reaches the screen. A case fills in HostOptions, builds a Host and either calls Run, which loads
 * the scene and loops to a limit, or Init and Step to look between frames. The display cases share
 * process-wide state, namely environment variables and SDL's video, so their fixture restores both
 * after each one. Cases that need OpenGL skip themselves where no context can be made.
 */
#include "engine/platform/host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/platform/egl_context.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/render/sample_scene.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's video keeps a D-Bus connection that libdbus never frees; it is not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace engine {
namespace {

struct Ticker : Component {
    int updates = 0;
    int pauses = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
};

struct HeadlessHostCase {
    const char* name;
    int frames;
    double seconds;
    int expectedFrames;
};

class HeadlessHostTest : public ::testing::TestWithParam<HeadlessHostCase> {};

TEST_P(HeadlessHostTest, StopsByItselfAtTheLimit) {
    const HeadlessHostCase& c = GetParam();
    Scene scene;
    Ticker* ticker = nullptr;
    // The builder runs inside Run, so ticker is null until then. The scene owns the component, and
    // the pointer is good for the checks below because the scene outlives the run.
    scene.SetBuilder([&](Scene& s) { ticker = &s.CreateGameObject("t").AddComponent<Ticker>(); });
    std::vector<double> times;
    HostOptions options;
    options.mode = HostMode::Headless;
    options.frames = c.frames;
    options.seconds = c.seconds;
    options.beforeFrame = [&](double t) { times.push_back(t); };
    Host host(options);
    EXPECT_EQ(host.Run(scene), 0);
    EXPECT_EQ(host.FramesRun(), c.expectedFrames);
    EXPECT_EQ(ticker->updates, c.expectedFrames);
    ASSERT_EQ(times.size(), static_cast<size_t>(c.expectedFrames));
    // Each frame is told the time reached before it, advancing by the fixed frame time.
    EXPECT_DOUBLE_EQ(times.front(), 0.0);
    // The last frame is told the time before its own step, hence the minus one: 30 frames end on
    // 29/60, about 0.4833. The tolerance leaves room for rounding in the summed frame times.
    EXPECT_NEAR(times.back(), (c.expectedFrames - 1) / 60.0, 1e-5);
    // The host supplies the engine systems, sized to the options.
    ASSERT_NE(scene.GetSystem<Input>(), nullptr);
    // Width and height are not set above, so 540 by 960 are the defaults of HostOptions; changing
    // those defaults means changing these two checks.
    EXPECT_EQ(scene.GetSystem<Input>()->ScreenWidth(), 540);
    ASSERT_NE(scene.GetSystem<CameraRig>(), nullptr);
    EXPECT_EQ(scene.GetSystem<CameraRig>()->ScreenHeight(), 960);
    ASSERT_NE(scene.GetSystem<RenderSystem>(), nullptr);
    EXPECT_TRUE(scene.GetSystem<RenderSystem>()->GetRenderer().IsNull());
}

INSTANTIATE_TEST_SUITE_P(Limits, HeadlessHostTest,
                         ::testing::Values(HeadlessHostCase{"frames", 30, 0, 30}, HeadlessHostCase{"seconds", 0, 0.5, 30},
                                           HeadlessHostCase{"firstLimitWins", 10, 2.0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostTest, HeadlessScreenshotIsAFailureNotASilentSuccess) {
    Scene scene;
    HostOptions options;
    options.mode = HostMode::Headless;
    options.frames = 2;
    options.screenshotPath = (std::filesystem::temp_directory_path() / "crustline_headless_shot.png").string();
    // A picture left by an earlier run would make the existence check below fail for the wrong
    // reason, so it is removed first.
    std::remove(options.screenshotPath.c_str());
    Host host(options);
    EXPECT_EQ(host.Run(scene), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

TEST(HostTest, ScriptedPointerReachesInput) {
    Scene scene;
    int downs = 0;
    HostOptions options;
    options.mode = HostMode::Headless;
    options.frames = 5;
    options.beforeFrame = [&](double t) {
        // Input is looked up on each call, not before Run, because the host is what adds it to the
        // scene.
        Input& input = *scene.GetSystem<Input>();
        // Frame times are 0, 0.0167, 0.0333, 0.05 and 0.0667, so just the third frame falls in
        // this window and the press is sent once. A different fixed frame time would need a new
        // window.
        if (t > 0.03 && t < 0.04) input.PointerDown({100, 200});
        if (input.GetMouseButtonDown(0)) ++downs;
    };
    Host host(options);
    ASSERT_EQ(host.Run(scene), 0);
    EXPECT_EQ(downs, 1);
}

// --- the run's random seed ---

// What a run drew: values from the scene's source while it was built, and where its particles flew.
struct RunDraws {
    std::vector<int> values;
    std::vector<Vector3> particles;
    uint64_t seed = 0;
};

// Pass nullopt to leave the choice of seed to the host, which for a headless run is the fixed
// default. The results are copied out before the local scene, which owns the particle system, goes
// away.
RunDraws HeadlessRun(std::optional<uint64_t> seed) {
    Scene scene;
    scene.AddSystem<ParticleWorld>();
    RunDraws out;
    ParticleSystem* spray = nullptr;
    scene.SetBuilder([&](Scene& s) {
        // These draws must come before the spray is spawned and be the first from the scene's
        // source: the seeded case replays them against a fresh Random with the same seed, and an
        // earlier draw would shift the sequence.
        for (int i = 0; i < 8; ++i) out.values.push_back(s.GetRandom().Range(0, 1000000));
        ParticleSettings settings;
        settings.burst = 8;
        // Ten frames last about 0.17 s, so with a lifetime of 10 s all eight particles of the
        // burst are still there to be compared at the end.
        settings.lifetime = 10.0f;
        settings.spread = 90.0f;
        spray = &ParticleSystem::Spawn(s, settings, {0, 1, 0});
    });
    HostOptions options;
    options.mode = HostMode::Headless;
    options.frames = 10;
    options.seed = seed;
    Host host(options);
    EXPECT_EQ(host.Run(scene), 0);
    for (const auto& p : spray->Particles()) out.particles.push_back(p.position);
    out.seed = scene.GetRandom().GetSeed();
    return out;
}

TEST(HostSeedTest, AHeadlessRunRepeatsItsDrawsAndAnotherSeedChangesThem) {
    const RunDraws first = HeadlessRun(std::nullopt);
    const RunDraws again = HeadlessRun(std::nullopt);
    const RunDraws seeded = HeadlessRun(99);
    EXPECT_EQ(first.seed, Random::DEFAULT_SEED);
    EXPECT_EQ(seeded.seed, 99u);
    ASSERT_EQ(first.values.size(), 8u);
    ASSERT_EQ(first.particles.size(), 8u);
    EXPECT_EQ(first.values, again.values);
    EXPECT_EQ(first.particles, again.particles);
    EXPECT_NE(first.values, seeded.values);
    EXPECT_NE(first.particles, seeded.particles) << "particles follow the run's seed";
    Random reference(99);
    for (int v : seeded.values) EXPECT_EQ(v, reference.Range(0, 1000000));
}

// --- the display probe ---

// SDL's "offscreen" video driver opens GL windows through EGL with no display server, so the
// window path runs here; DISPLAY only has to be named for the probe to try.
class DisplayProbe : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* value = std::getenv(name);
            // An unset variable is stored as nullopt, apart from an empty string, so that TearDown
            // can unset it again instead of leaving it set to nothing.
            _saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        // With this gone, DISPLAY alone decides whether the probe has a display to try.
        unsetenv("WAYLAND_DISPLAY");
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    void TearDown() override {
        // Runs even when a case stops early at a failed assertion or a skip, so a video start
        // still held by the probe does not leak into the next case, whose SetUp demands that it be
        // off.
        Host::ReleaseDisplayProbe();
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    static void UseOffscreenVideo() {
        setenv("DISPLAY", ":probe", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    static bool VideoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(DisplayProbe, NoDisplayNamedOrOneThatCannotBeReachedLeavesTheVideoStopped) {
    unsetenv("DISPLAY");
    EXPECT_FALSE(Host::DisplayAvailable());
    EXPECT_FALSE(VideoStarted());
    setenv("DISPLAY", ":nowhere-at-all", 1);
    // Naming the driver keeps SDL from falling back to another one that would start without the X
    // server.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_FALSE(Host::DisplayAvailable());
    EXPECT_FALSE(VideoStarted());
}

TEST_F(DisplayProbe, TheWindowAdoptsTheProbedVideoAndItsHostShutsItDown) {
    UseOffscreenVideo();
    ASSERT_TRUE(Host::DisplayAvailable());
    EXPECT_TRUE(VideoStarted()) << "the probe keeps the video started for the window";
    EXPECT_TRUE(Host::DisplayAvailable()) << "asking again does not start it again";
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver behind this window leaves threads and allocations that crash LeakSanitizer's
    // tracer at exit; the dummy-driver case below checks the same hand-over without GL.
    GTEST_SKIP() << "a GL window under LeakSanitizer";
#endif
    {
        Scene scene;
        HostOptions options;
        options.mode = HostMode::Window;
        options.width = 64;
        options.height = 64;
        options.frames = 2;
        // The inner block is there for the host's destructor: it has to run before the last check,
        // which looks at the video after the host is gone.
        Host host(options);
        if (!host.Init(scene)) GTEST_SKIP() << "no GL window from SDL's offscreen driver on this machine";
        EXPECT_EQ(host.Run(scene), 0);
        EXPECT_EQ(host.FramesRun(), 2);
        EXPECT_NE(scene.GetRandom().GetSeed(), Random::DEFAULT_SEED) << "a window seeds from the clock";
    }
    // One start, one stop: a window that started the video again would leave it running here.
    EXPECT_FALSE(VideoStarted());
}

TEST_F(DisplayProbe, WithNoWindowAfterItTheProbedVideoIsShutDown) {
    UseOffscreenVideo();
    ASSERT_TRUE(Host::DisplayAvailable());
    {
        Scene scene;
        HostOptions options;
        options.mode = HostMode::Headless;
        options.frames = 1;
        Host host(options);
        EXPECT_EQ(host.Run(scene), 0);
        // Checked while the host is still alive, so it is not the destructor that stops the video
        // here. The second half then covers a probe that no host follows, where the caller has to
        // release it.
        EXPECT_FALSE(VideoStarted()) << "a headless host has no use for it";
    }
    ASSERT_TRUE(Host::DisplayAvailable());
    Host::ReleaseDisplayProbe();
    EXPECT_FALSE(VideoStarted());
}

TEST_F(DisplayProbe, AWindowThatCannotOpenStopsTheVideoItAdopted) {
    // The dummy driver starts but has no GL windows.
    setenv("DISPLAY", ":probe", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(Host::DisplayAvailable());
    Scene scene;
    HostOptions options;
    options.mode = HostMode::Window;
    Host host(options);
    EXPECT_FALSE(host.Init(scene));
    // The host still exists at this point, so the failed Init must have stopped the video itself.
    EXPECT_FALSE(VideoStarted());
}

TEST_F(DisplayProbe, AResizedWindowKeepsThePortraitAreaAndMapsThePointerThroughIt) {
    UseOffscreenVideo();
    ASSERT_TRUE(Host::DisplayAvailable());
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a GL window under LeakSanitizer";
#endif
    Scene scene;
    HostOptions options;
    options.mode = HostMode::Window;
    options.width = 360;  // the offscreen driver's display is 1024 x 768
    options.height = 640;
    options.fixedFrameTimeInWindow = true;
    Host host(options);
    if (!host.Init(scene)) GTEST_SKIP() << "no GL window from SDL's offscreen driver on this machine";
    // Stepping by hand skips Run, and with it the loading of the scene, so that is done here.
    scene.Load();
    ASSERT_TRUE(host.Step(scene));
    EXPECT_EQ(host.Layout().area, (PixelRect{0, 0, 360, 640}));
    EXPECT_FALSE(host.Layout().HasBars());

    // Puts a left press, in window pixels, on SDL's queue; nothing sees it until the next Step. No
    // release is ever sent, so a press that lands stays held.
    const auto press = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto& input = *scene.GetSystem<Input>();
    // Queued behind the resize: inside the old area, on the new left bar.
    host.SetWindowSize(1000, 600);
    press(100, 300);
    ASSERT_TRUE(host.Step(scene));
    EXPECT_FALSE(input.RawHeld()) << "the press was mapped through the layout before the resize";
    EXPECT_EQ(host.WindowSize(), (Letterbox::Size{1000, 600}));
    // The area keeps the 9:16 shape at full height: 600 * 9 / 16 = 337.5, rounded to 338, and the
    // remaining 662 columns are split into bars of 331. The press at x = 100 is therefore on the
    // left bar, though it was inside the old 360 wide area.
    const PixelRect area{331, 0, 338, 600};
    EXPECT_EQ(host.Layout().area, area);
    auto& rig = *scene.GetSystem<CameraRig>();
    auto& render = *scene.GetSystem<RenderSystem>();
    // All three must report the area, 338 by 600, and not the window's 1000 by 600; otherwise
    // pointer, camera and picture would disagree.
    for (const auto& [what, w, h] : {std::tuple{"input", input.ScreenWidth(), input.ScreenHeight()},
                                     std::tuple{"camera", rig.ScreenWidth(), rig.ScreenHeight()},
                                     std::tuple{"render", render.ScreenWidth(), render.ScreenHeight()}}) {
        EXPECT_EQ(w, area.width) << what;
        EXPECT_EQ(h, area.height) << what;
    }
    EXPECT_EQ(render.Layout().area, area);

    // The middle of the area: (500 - 331) / 338 = 0.5 across and 300 / 600 = 0.5 down. The
    // tolerance is one pixel of the area.
    press(500, 300);
    ASSERT_TRUE(host.Step(scene));
    EXPECT_TRUE(input.RawHeld());
    EXPECT_NEAR(input.MouseViewportPosition().x, 0.5f, 1.0f / area.width);
    EXPECT_NEAR(input.MouseViewportPosition().y, 0.5f, 1.0f / area.height);

    // A remembered size from a larger display, or an edited file, is shrunk to this one.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    host.SetWindowSize(50000, 50000);
    ASSERT_TRUE(host.Step(scene));
    EXPECT_EQ(host.WindowSize(), (Letterbox::Size{usable.w, usable.h}));
    // Sizes that make no sense are raised to a usable minimum, at least 100 each way, instead of
    // being passed on.
    host.SetWindowSize(-3, 0);
    ASSERT_TRUE(host.Step(scene));
    EXPECT_GE(host.WindowSize().width, 100);
    EXPECT_GE(host.WindowSize().height, 100);
}

// Draws the icon texture over the whole screen and a rounded solid panel in the lower half.
struct IconOverlay : SceneSystem, RenderContributor {
    TextureId icon = 0;
    int RenderOrder() const override { return 100; }
    void Contribute(Renderer& r, const CameraView&, int w, int h) override {
        UiQuad q;
        q.x1 = static_cast<float>(w);
        // Screen y runs upwards, so from h / 2 to h is the top half. In the 128 by 256 picture
        // that is a 128 pixel square, which keeps the square icon undistorted.
        q.y0 = h * 0.5f;
        q.y1 = static_cast<float>(h);
        q.texture = icon;
        r.DrawScreenUi(q);
        UiQuad panel;
        panel.x0 = 10;
        panel.x1 = w - 10.0f;
        panel.y0 = 10;
        panel.y1 = h * 0.5f - 10;
        panel.color = Color::Hex(0x2050E0);
        panel.cornerRadius = 30;
        r.DrawScreenUi(panel);
    }
};

TEST(OffscreenHostTest, IconMatchesItsModelAndUiQuadsHaveRoundCorners) {
    EglContext probe;
    if (!probe.Create()) GTEST_SKIP() << "no EGL offscreen context on this machine: " << probe.Error();
    // The probe only answers whether a context can be made; it is torn down before the host makes
    // its own.
    probe.Destroy();

    Scene scene;
    HostOptions options;
    options.mode = HostMode::Offscreen;
    options.width = 128;
    options.height = 256;
    options.frames = 1;
    options.screenshotPath = (std::filesystem::temp_directory_path() / "crustline_offscreen_shot.png").string();
    Host host(options);
    // Init is called ahead of Run because RenderIcon needs the render system it sets up, and the
    // icon has to be ready before the single frame that is drawn and saved.
    ASSERT_TRUE(host.Init(scene));
    auto& overlay = scene.AddSystem<IconOverlay>();
    auto& rs = *scene.GetSystem<RenderSystem>();
    rs.clearColor = Color::Black();

    const Prefab pizza{"pizza", [](Scene& s, Transform* parent) -> GameObject& {
                           GameObject& root = s.CreateGameObject("pizza", parent);
                           ModelBuilder m(s, root.transform());
                           test::BuildPizza(m);
                           return root;
                       }};
    overlay.icon = rs.RenderIcon(pizza, 64);
    ASSERT_NE(overlay.icon, 0u);
    ASSERT_EQ(host.Run(scene), 0);

    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return four bytes a pixel whatever the file holds, which the
    // offset in pixel() relies on.
    uint8_t* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, 128);
    ASSERT_EQ(h, 256);
    auto pixel = [&](int x, int yFromTop) { return png + (static_cast<size_t>(yFromTop) * w + x) * 4; };
    // Icon in the top half: the pizza's warm colours in the middle, the transparent background
    // (showing the black clear colour) in the corner.
    const uint8_t* middle = pixel(64, 64);
    EXPECT_GT(middle[0], 150);
    EXPECT_GT(middle[0], middle[2] + 40);
    const uint8_t* iconCorner = pixel(2, 2);
    EXPECT_LT(iconCorner[0] + iconCorner[1] + iconCorner[2], 30);
    // Panel in the bottom half: blue inside, the corner cut round.
    const uint8_t* inside = pixel(64, 192);
    // The panel's colour has 224 of blue and 32 of red, so both bounds leave some slack.
    EXPECT_GT(inside[2], 180);
    EXPECT_LT(inside[0], 60);
    // This pixel is inside the panel's rectangle, which starts 10 from the left and bottom edges,
    // but outside its arc: the arc's centre is at (40, 40) with radius 30, and the pixel lies
    // about 39.6 away. A square corner would show blue here.
    const uint8_t* cut = pixel(12, 256 - 12);
    EXPECT_LT(cut[2], 40);
    stbi_image_free(png);
    std::remove(options.screenshotPath.c_str());
}

}  // namespace
}  // namespace engine
