// `--control` commands fed to a real headless game: the input is the command lines, each answered
// by the session as the game answers it. Every command gets exactly one line of JSON, an answer or
// an error, and none may crash the game, whatever state the earlier commands left it in.
//
// Each input plays a fresh scene on fresh progress, so a finding replays from its input alone.
// Frames are what costs: a step is cut to a few frames and an input to a few seconds of game time,
// which keeps an input to a fraction of a second even with the sanitizers.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_session.h"
#include "app/debug_menu_setup.h"
#include "app/publishing_setup.h"
#include "engine/input/input.h"
#include "engine/platform/build_flags.h"
#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "engine/scene/scene.h"
#include "fuzz_support.h"
#include "game_objects/game/game.h"
#include "publishing/publishing_settings.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"

namespace {

using fuzz_support::Require;

constexpr long MAX_FRAMES_PER_STEP = 30;
constexpr long MAX_FRAMES_PER_INPUT = 180;
constexpr size_t MAX_COMMANDS_PER_INPUT = 64;

std::filesystem::path DataDir() {
    return fuzz_support::ScratchDir() / "data";
}

const Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings& Publishing() {
    static const auto settings = Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings::Load();
    return settings;
}

// `step N` with N a whole number past what is left is cut to it; any other line goes as it came, so
// the session's own checks of the number still see every malformed one.
std::string Clamped(std::string_view line, long& framesLeft) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos || line.substr(start, 4) != "step") return std::string(line);
    std::string_view rest = line.substr(start + 4);
    const size_t numberStart = rest.find_first_not_of(" \t\r");
    if (numberStart == 0 || numberStart == std::string_view::npos) return std::string(line);
    rest = rest.substr(numberStart);
    const size_t numberEnd = std::min(rest.find_first_of(" \t\r"), rest.size());
    if (rest.substr(numberEnd).find_first_not_of(" \t\r") != std::string_view::npos) return std::string(line);
    long frames = 0;
    const std::string_view number = rest.substr(0, numberEnd);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frames);
    if (ec != std::errc() || end != number.data() + number.size() || frames < 0) return std::string(line);
    frames = std::min({frames, MAX_FRAMES_PER_STEP, framesLeft});
    framesLeft -= frames;
    return "step " + std::to_string(frames);
}

void CheckAnswer(std::string_view line, const std::string& answer, double& lastTime) {
    Require(answer.find('\n') == std::string::npos, "an answer is one line");
    const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    Require(!json.is_discarded() && json.is_object(), "an answer is a JSON object");
    Require(json.contains("ok") || json.contains("error") || json.contains("time"), "an answer says how it went");
    if (json.contains("time")) {
        Require(json["time"].is_number(), "the time is a number");
        const double time = json["time"].get<double>();
        Require(time >= lastTime, "game time never goes back");
        lastTime = time;
    }
    if (line.find("state") != std::string_view::npos && !json.contains("error")) {
        Require(json.contains("stageIndex") && json.contains("world") && json.contains("player"),
                "the state document is whole");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    // As the game starts: its texts before anything shows them.
    engine::Strings::Load();
    engine::Strings::SetLanguage(engine::Strings::ENGLISH);
    std::filesystem::create_directories(DataDir());
    engine::PlayerPrefs::Open(DataDir());
    Publishing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlayerPrefs::DeleteAll();
    engine::Scene scene;
    engine::HostOptions options;
    options.mode = engine::HostMode::Headless;
    std::optional<app::ControlSession> control;
    options.beforeFrame = [&](double) {
        if (control) control->ApplyPending(*scene.GetSystem<engine::Input>());
    };
    engine::Host host(options);
    scene::AddGameSystems(scene);
    if constexpr (engine::IS_DEVELOPMENT_BUILD) app::AddDebugOverlay(scene);
    Require(host.Init(scene), "a headless host starts");
    scene.SetBuilder([](engine::Scene& s) {
        scene::BuildFactoryScene(s);
        app::BuildPublishing(s, Publishing(), DataDir());
        if constexpr (engine::IS_DEVELOPMENT_BUILD) app::BuildDebugMenu(s);
    });
    scene.Load();

    app::ControlSession::Frame frame;
    frame.step = [&] { return host.Step(scene); };
    control.emplace(scene, std::move(frame));

    const std::string_view text = fuzz_support::Bytes(data, size);
    long framesLeft = MAX_FRAMES_PER_INPUT;
    double lastTime = 0.0;
    std::string answer;
    size_t start = 0;
    for (size_t commands = 0; start <= text.size() && commands < MAX_COMMANDS_PER_INPUT; ++commands) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // As a reader of lines sees it: text after the last newline is a line, none at all is not.
            if (start == text.size()) break;
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const bool goOn = control->Handle(Clamped(line, framesLeft), answer);
        CheckAnswer(line, answer, lastTime);
        if (!goOn) break;
    }
    if (Game* game = Game::Find(scene)) game->SavePermanentStore();
    return 0;
}
