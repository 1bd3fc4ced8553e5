#include "app/game_run.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/debug_menu_setup.h"
#include "app/host_plan.h"
#include "app/publishing_setup.h"
#include "app/run_state.h"
#include "app/stop_request.h"
#include "engine/input/input.h"
#include "engine/platform/build_flags.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/platform/whole_file.h"
#include "engine/platform/quote_for_message.h"
#include "engine/prefs/data_folder_lock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "game_objects/game/game.h"
#include "scene/game_scene.h"
#include "scene/game_systems.h"
#include "scene/test_scene.h"

namespace app {

namespace {

constexpr double PREFS_FLUSH_INTERVAL = 1.0;

std::string Summary(const Game& game) {
    std::string goal;
    for (const auto& [item, count] : game.AggregateRemainingRequiredItemCounts()) {
        if (!goal.empty()) goal += ", ";
        goal += fmt::format("{} {}", ToString(item), count);
    }
    return fmt::format("stage index {}, remaining goal: {}", game.StageIndex(), goal.empty() ? "none" : goal);
}

bool WriteDump(const std::string& path, engine::Scene& scene, std::ostream& err) {
    if (const auto failure = engine::WriteWholeFile(path, DumpRunState(scene).dump(2) + "\n")) {
        err << "crustline: no state dump: " << *failure << "\n";
        return false;
    }
    return true;
}

}  // namespace

GameRun::GameRun(const Options& options, std::ostream& out, std::ostream& err)
    : _options(options), _out(out), _err(err) {}

GameRun::~GameRun() = default;

std::variant<std::unique_ptr<GameRun>, int> GameRun::Start(const Options& options, std::ostream& out,
                                                          std::ostream& err) {
    std::unique_ptr<GameRun> run(new GameRun(options, out, err));
    engine::log::Setup(options.mode == RunMode::Headless);
    engine::NumberFormat::InitFromEnvironment();
    // Asked first, so the player reads why before anything else is said.
    const bool displayAvailable = options.mode != RunMode::Window || engine::Host::DisplayAvailable();
    if (!displayAvailable) out << "crustline: no display found, playing headless instead\n";
    run->_phases.End("display");
    if (const int status = run->OpenContentAndSave()) return status;
    run->OpenSettings();
    run->_phases.End("content and save");
    if (const int status = run->StartHost(displayAvailable)) return status;
    run->_phases.End("host");
    if (const int status = run->LoadScene()) return status;
    run->_phases.End("scene");
    return run;
}

int GameRun::OpenContentAndSave() {
    if (!_options.inputScript.empty()) {
        try {
            _script.emplace(engine::LoadInputScript(_options.inputScript));
        } catch (const std::exception& e) {
            _err << "crustline: " << e.what() << "\n";
            return 2;
        }
    }
    if (!_options.resourcesDir.empty()) engine::Resources::SetRoot(_options.resourcesDir);
    // The texts are content like the master data: a fault stops the game before anything is saved.
    try {
        engine::Strings::Load();
    } catch (const std::exception& e) {
        _err << "crustline: " << e.what() << "\n";
        return 2;
    }
    _dataDir = _options.dataDir.empty() ? engine::PlayerPrefs::DefaultDataDir().string() : _options.dataDir;
    try {
        engine::PlayerPrefs::Open(_dataDir);
    } catch (const engine::DataFolderInUse& e) {
        // Another copy saves there every second: playing too would lose one copy's progress.
        _err << "crustline: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        _err << "crustline: cannot use the data folder "
             << engine::QuoteForMessage(_dataDir, engine::QUOTE_MAX_PATH_CHARACTERS) << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Read before the host and the audio device start, so the first frame and the first sample
// already follow them.
void GameRun::OpenSettings() {
    _settings.onLanguage = [](const std::string& code) { engine::Strings::SetLanguage(code); };
    _settings.Open(_dataDir);
    // --mute silences this run only; the stored choices stay as the player left them.
    if (_options.mute) _settings.MuteForRun();
}

int GameRun::StartHost(bool displayAvailable) {
    HostPlan plan = PlanHost(_options, _settings.Values(), displayAvailable);
    if (plan.fellBack) _options.mode = RunMode::Headless;
    plan.host.beforeFrame = [this](double unscaledTime) {
        // The last frame's save reaches the disk before this one moves game time on.
        engine::PlayerPrefs::AwaitBackgroundSave();
        // Events are due on the frame whose time reaches them.
        if (_script) _script->Apply(*_scene.GetSystem<engine::Input>(), unscaledTime + FIXED_FRAME_TIME);
        if (_control) _control->ApplyPending(*_scene.GetSystem<engine::Input>());
    };
    _host = std::make_unique<engine::Host>(std::move(plan.host));
    _settings.onFrameRateCap = [this](int cap) {
        _host->SetFrameRateCap(cap);
        return _host->AppliedFrameRateCap();
    };
    _settings.Apply();
    // --language shows this run in that language; the stored choice stays for the next run, and a
    // choice made in the panel takes over from there.
    if (!_options.language.empty()) engine::Strings::SetLanguage(_options.language);
    CatchStopSignals(_options.control);
    scene::AddGameSystems(_scene);
    if constexpr (engine::IS_DEVELOPMENT_BUILD) AddDebugOverlay(_scene);
    if (!_host->Init(_scene)) {
        _err << "crustline: the " << (_options.mode == RunMode::Offscreen ? "offscreen renderer" : "window")
             << " could not start (see the log above)\n";
        return 1;
    }
    // The input (and its pad) exists from Init on: the rumble choice reaches it from here.
    _settings.gamepadConnected = [this] {
        const auto* input = _scene.GetSystem<engine::Input>();
        return input && input->GetGamepad().Connected();
    };
    _settings.onRumble = [this](bool on) {
        if (auto* input = _scene.GetSystem<engine::Input>()) input->GetGamepad().SetRumbleEnabled(on);
    };
    _settings.onRumble(_settings.Values().rumble);
    return 0;
}

int GameRun::LoadScene() {
    // Read once: the publisher layer lives across reloads and starts only once.
    const auto publishing = Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings::Load();
    _scene.SetBuilder([testScene = _options.testScene, publishing, dataDir = _dataDir, this](engine::Scene& s) {
        if (testScene) scene::BuildTestScene(s);
        else scene::BuildGameScene(s, &_settings);
        BuildPublishing(s, publishing, dataDir);
        if constexpr (engine::IS_DEVELOPMENT_BUILD) BuildDebugMenu(s);
    });
    try {
        _scene.Load();
    } catch (const std::bad_alloc&) {
        // Not a fault of the content: the machine is out of memory.
        _err << "crustline: out of memory while starting\n";
        engine::PlayerPrefs::Close();
        return 1;
    } catch (const std::exception& e) {
        // Content that cannot be read stops the game before it can save over the progress.
        _err << "crustline: " << e.what() << "\n";
        engine::PlayerPrefs::Close();
        return 2;
    }
    if (_options.control) {
        ControlSession::Frame frame;
        frame.step = [this] { return Frame(); };
        frame.stopRequested = [] { return StopRequested(); };
        // The renderer keeps its own picture of the game area in a window too (the page's control).
        if (_options.mode != RunMode::Headless) {
            frame.screenshot = [this](const std::string& path) { return _host->WriteScreenshot(_scene, path); };
        }
        _control.emplace(_scene, std::move(frame));
    }
    return 0;
}

bool GameRun::Frame() {
    if (_stopped || _failed || StopRequested()) return false;
    try {
        const bool more = _host->Step(_scene);
        if (!_started) {
            _started = true;
            _phases.End("first frame");
            engine::log::Info("start-up: {}", _phases.Summary());
        }
        if (!more) {
            _stopped = true;
            return false;
        }
        FlushEverySecond();
    } catch (const std::bad_alloc&) {
        _err << "crustline: out of memory\n";
        _failed = true;
        return false;
    } catch (const std::exception& e) {
        _err << "crustline: " << e.what() << "\n";
        _failed = true;
        return false;
    }
    return true;
}

// Checked after the host's step rather than inside a frame, so it also happens while a minimised
// window skips its frames.
void GameRun::FlushEverySecond() {
    const double now = _scene.GetTime().unscaledTime;
    if (now - _lastFlush < PREFS_FLUSH_INTERVAL) return;
    engine::PlayerPrefs::SaveInBackground();
    RememberWindowSize();
    _lastFlush = now;
}

// The window's size as the player leaves it, remembered when it changed since the last look.
void GameRun::RememberWindowSize() {
    if (!_host || !_host->HasWindow()) return;
    const engine::Letterbox::Size size = _host->WindowSize();
    _settings.SetWindowSize(size.width, size.height);
}

std::string GameRun::StateDocument() { return DumpRunState(_scene).dump(); }

std::string GameRun::Control(std::string_view line) {
    if (!_control) return R"({"error":"the run takes no commands without --control"})";
    if (_quit) return R"({"error":"the session has ended"})";
    std::string answer;
    if (!_control->Handle(line, answer)) _quit = true;
    return answer;
}

bool GameRun::ControlEnded() const {
    return _quit || _stopped || _failed || StopRequested();
}

void GameRun::Serve(std::istream& in, std::ostream& out) {
    if (_control) _control->Serve(in, out, [this] { return ControlEnded(); });
}

int GameRun::Finish() {
    if (_failed) return 1;
    const int saved = SaveAndClose();
    const int written = WriteOutputs();
    return saved ? saved : written;
}

int GameRun::SaveAndClose() {
    RememberWindowSize();
    if (Game* game = Game::Find(_scene)) {
        game->SavePermanentStore();
        // Standard output belongs to the answers under --control.
        (_options.control ? _err : _out) << Summary(*game) << "\n";
    }
    int status = 0;
    if (!engine::PlayerPrefs::Save()) {
        // Playing on after a failed save is right (the disk may come back), but a run whose progress
        // is not on disk at its end has failed, and a script or the player must be told.
        const std::filesystem::path file = engine::PlayerPrefs::FilePath();
        std::error_code error;
        _err << "crustline: the progress was not saved: " << engine::PlayerPrefs::LastSaveFailure();
        if (std::filesystem::is_regular_file(file, error)) {
            _err << "; " << engine::QuoteForMessage(file.string(), engine::QUOTE_MAX_PATH_CHARACTERS)
                 << " still holds the previous save";
        }
        _err << "\n";
        status = 1;
    }
    engine::PlayerPrefs::Close();
    return status;
}

int GameRun::WriteOutputs() {
    int status = 0;
    if (!_options.screenshot.empty() && !_host->WriteScreenshot(_scene, _options.screenshot)) {
        _err << "crustline: could not write the screenshot "
             << engine::QuoteForMessage(_options.screenshot, engine::QUOTE_MAX_PATH_CHARACTERS) << "\n";
        status = 1;
    }
    if (!_options.dumpState.empty() && !WriteDump(_options.dumpState, _scene, _err)) status = 1;
    return status;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    return Run(options, std::cin, out, err);
}

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    auto started = GameRun::Start(options, out, err);
    if (const int* status = std::get_if<int>(&started)) return *status;
    GameRun& run = *std::get<std::unique_ptr<GameRun>>(started);
    if (options.control) {
        run.Serve(in, out);
    } else {
        while (run.Frame()) {
        }
    }
    return run.Finish();
}

}  // namespace app
