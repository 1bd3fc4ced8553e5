#include "app/game_run.h"

#include <fmt/format.h>
#include <signal.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/control_session.h"
#include "app/debug_menu_setup.h"
#include "app/publishing_setup.h"
#include "app/run_state.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/build_flags.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/platform/quote_for_message.h"
#include "engine/prefs/data_folder_lock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/build/settings.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"
#include "scene/test_scene.h"

namespace app {

namespace {

constexpr float FIXED_FRAME_TIME = 1.0f / 60.0f;
constexpr double PREFS_FLUSH_INTERVAL = 1.0;
// A run that fell back from a window to headless, with no limit given, still ends, so a terminal
// is not left hanging on a game nobody can see.
constexpr double FALLBACK_SECONDS = 60.0;

// Ctrl-C or a polite kill ends the run between two frames, so the game saves as it does on quit.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

engine::HostMode HostModeOf(RunMode mode) {
    switch (mode) {
        case RunMode::Window:
            return engine::HostMode::Window;
        case RunMode::Offscreen:
            return engine::HostMode::Offscreen;
        case RunMode::Headless:
            return engine::HostMode::Headless;
    }
    return engine::HostMode::Headless;
}

std::string Summary(const Game& game) {
    std::string goal;
    for (const auto& [item, count] : game.AggregateRemainingRequiredItemCounts()) {
        if (!goal.empty()) goal += ", ";
        goal += fmt::format("{} {}", ToString(item), count);
    }
    return fmt::format("stage index {}, remaining goal: {}", game.StageIndex(), goal.empty() ? "none" : goal);
}

bool WriteDump(const std::string& path, engine::Scene& scene, std::ostream& err) {
    std::ofstream file(path, std::ios::trunc);
    file << DumpRunState(scene).dump(2) << "\n";
    if (!file) {
        err << "crustline: cannot write the state dump to "
            << engine::QuoteForMessage(path, engine::QUOTE_MAX_PATH_CHARACTERS) << "\n";
        return false;
    }
    return true;
}

}  // namespace

int Run(const Options& requested, std::ostream& out, std::ostream& err) {
    return Run(requested, std::cin, out, err);
}

int Run(const Options& requested, std::istream& in, std::ostream& out, std::ostream& err) {
    Options options = requested;
    engine::log::Setup(options.mode == RunMode::Headless);
    engine::NumberFormat::InitFromEnvironment();

    bool fellBack = false;
    if (options.mode == RunMode::Window && !engine::Host::DisplayAvailable()) {
        out << "crustline: no display found, playing headless instead\n";
        options.mode = RunMode::Headless;
        fellBack = true;
    }
    if (fellBack && !options.frames && !options.seconds) options.seconds = FALLBACK_SECONDS;

    std::optional<engine::InputScriptPlayer> script;
    if (!options.inputScript.empty()) {
        try {
            script.emplace(engine::LoadInputScript(options.inputScript));
        } catch (const std::exception& e) {
            err << "crustline: " << e.what() << "\n";
            return 2;
        }
    }

    if (!options.resourcesDir.empty()) engine::Resources::SetRoot(options.resourcesDir);
    // The texts are content like the master data: a fault stops the game before anything is saved.
    try {
        engine::Strings::Load();
    } catch (const std::exception& e) {
        err << "crustline: " << e.what() << "\n";
        return 2;
    }
    const std::string dataDir =
        options.dataDir.empty() ? engine::PlayerPrefs::DefaultDataDir().string() : options.dataDir;
    try {
        engine::PlayerPrefs::Open(dataDir);
    } catch (const engine::DataFolderInUse& e) {
        // Another copy saves there every second: playing too would lose one copy's progress.
        err << "crustline: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "crustline: cannot use the data folder "
            << engine::QuoteForMessage(dataDir, engine::QUOTE_MAX_PATH_CHARACTERS) << ": " << e.what() << "\n";
        return 1;
    }

    // Read before the host and the audio device start, so the first frame and the first sample
    // already follow them. They outlive the scene, whose settings panel changes them.
    GameObjects::PlayerSettings settings;
    settings.onLanguage = [](const std::string& code) { engine::Strings::SetLanguage(code); };
    settings.Open(dataDir);
    // --mute silences this run only; the stored choices stay as the player left them.
    if (options.mute) settings.MuteForRun();

    // The scene outlives the host: the host hands it a null renderer before its context goes.
    engine::Scene scene;
    engine::HostOptions hostOptions;
    hostOptions.mode = HostModeOf(options.mode);
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    if (options.mode == RunMode::Window) {
        // A window opens at the size the player left it; offscreen pictures keep their fixed size.
        hostOptions.width = settings.Values().windowWidth;
        hostOptions.height = settings.Values().windowHeight;
    }
    hostOptions.frameRateCap = settings.Values().frameRateCap;
    hostOptions.frames = options.frames ? static_cast<int>(*options.frames) : 0;
    hostOptions.seconds = options.seconds.value_or(0.0);
    hostOptions.fixedFrameTime = FIXED_FRAME_TIME;
    hostOptions.audio = true;  // window and offscreen runs; a headless run never opens a device
    std::optional<ControlSession> control;
    hostOptions.beforeFrame = [&](double unscaledTime) {
        // The last frame's save reaches the disk before this one moves game time on.
        engine::PlayerPrefs::AwaitBackgroundSave();
        // Events are due on the frame whose time reaches them.
        if (script) script->Apply(*scene.GetSystem<engine::Input>(), unscaledTime + FIXED_FRAME_TIME);
        if (control) control->ApplyPending(*scene.GetSystem<engine::Input>());
    };
    engine::Host host(hostOptions);
    settings.onFrameRateCap = [&host](int cap) {
        host.SetFrameRateCap(cap);
        return host.AppliedFrameRateCap();
    };
    settings.Apply();
    // --language shows this run in that language; the stored choice stays for the next run, and a
    // choice made in the panel takes over from there.
    if (!options.language.empty()) engine::Strings::SetLanguage(options.language);
    // The window's size as the player leaves it, remembered when it changed since the last look.
    const auto rememberWindowSize = [&host, &settings] {
        if (!host.HasWindow()) return;
        const engine::Letterbox::Size size = host.WindowSize();
        settings.SetWindowSize(size.width, size.height);
    };
    stopRequested = 0;
    // Under --control the game waits on its standard input between commands: the signal must
    // interrupt that read (no restart), so the session ends and the game saves.
    struct sigaction stop = {};
    stop.sa_handler = RequestStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = options.control ? 0 : SA_RESTART;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    scene::AddGameSystems(scene);
    if constexpr (engine::IS_DEVELOPMENT_BUILD) AddDebugOverlay(scene);
    if (!host.Init(scene)) {
        err << "crustline: the " << (options.mode == RunMode::Offscreen ? "offscreen renderer" : "window")
            << " could not start (see the log above)\n";
        return 1;
    }
    // The input (and its pad) exists from Init on: the rumble choice reaches it from here.
    settings.gamepadConnected = [&scene] {
        const auto* input = scene.GetSystem<engine::Input>();
        return input && input->GetGamepad().Connected();
    };
    settings.onRumble = [&scene](bool on) {
        if (auto* input = scene.GetSystem<engine::Input>()) input->GetGamepad().SetRumbleEnabled(on);
    };
    settings.onRumble(settings.Values().rumble);

    // Read once: the publisher layer lives across reloads and starts only once.
    const auto publishing = Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings::Load();
    scene.SetBuilder([testScene = options.testScene, publishing, dataDir, &settings](engine::Scene& s) {
        if (testScene) {
            scene::BuildTestScene(s);
        } else {
            scene::BuildFactoryScene(s);
            GameObjects::SettingsPanel& panel = scene::build::BuildSettingsPanel(s, &settings);
            // Both panels belong to this load of the scene, so the pointer dies with the button.
            if (auto* pause = s.FindObjectOfType<GameObjects::PausePanel>()) {
                pause->onSettings = [&panel] { panel.Open(); };
                pause->covered = [&panel] { return panel.IsOpen(); };
            }
        }
        BuildPublishing(s, publishing, dataDir);
        if constexpr (engine::IS_DEVELOPMENT_BUILD) BuildDebugMenu(s);
    });
    try {
        scene.Load();
    } catch (const std::exception& e) {
        // Content that cannot be read stops the game before it can save over the progress.
        err << "crustline: " << e.what() << "\n";
        engine::PlayerPrefs::Close();
        return 2;
    }

    try {
        // The stop request and the disk flush are checked here rather than inside a frame, so they
        // also happen while a minimised window skips its frames.
        double lastFlush = 0.0;
        const auto step = [&] {
            if (!host.Step(scene)) return false;
            const double now = scene.GetTime().unscaledTime;
            if (now - lastFlush >= PREFS_FLUSH_INTERVAL) {
                engine::PlayerPrefs::SaveInBackground();
                rememberWindowSize();
                lastFlush = now;
            }
            return true;
        };
        if (options.control) {
            ControlSession::Frame frame;
            frame.step = step;
            if (options.mode == RunMode::Offscreen) {
                frame.screenshot = [&](const std::string& path) { return host.WriteScreenshot(scene, path); };
            }
            control.emplace(scene, std::move(frame));
            control->Serve(in, out, [] { return stopRequested != 0; });
        } else {
            while (!stopRequested && step()) {
            }
        }
    } catch (const std::exception& e) {
        err << "crustline: " << e.what() << "\n";
        return 1;
    }

    rememberWindowSize();
    if (Game* game = Game::Find(scene)) {
        game->SavePermanentStore();
        // Standard output belongs to the answers under --control.
        (options.control ? err : out) << Summary(*game) << "\n";
    }
    int status = 0;
    if (!engine::PlayerPrefs::Save()) {
        // Playing on after a failed save is right (the disk may come back), but a run whose progress
        // is not on disk at its end has failed, and a script or the player must be told.
        const std::filesystem::path file = engine::PlayerPrefs::FilePath();
        std::error_code error;
        err << "crustline: the progress was not saved: " << engine::PlayerPrefs::LastSaveFailure();
        if (std::filesystem::is_regular_file(file, error))
            err << "; " << engine::QuoteForMessage(file.string(), engine::QUOTE_MAX_PATH_CHARACTERS)
                << " still holds the previous save";
        err << "\n";
        status = 1;
    }
    engine::PlayerPrefs::Close();
    if (!options.screenshot.empty() && !host.WriteScreenshot(scene, options.screenshot)) {
        err << "crustline: could not write the screenshot "
            << engine::QuoteForMessage(options.screenshot, engine::QUOTE_MAX_PATH_CHARACTERS) << "\n";
        status = 1;
    }
    if (!options.dumpState.empty() && !WriteDump(options.dumpState, scene, err)) status = 1;
    return status;
}

}  // namespace app
