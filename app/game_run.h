#pragma once
// One run of the game as the command line asks for it, in three phases: Start sets up the data
// folder and content, the host and the factory scene; Frame plays one frame; Finish saves and
// reports. The desktop loop (Run) calls them in turn; the browser build calls Frame from its main
// loop, so no phase blocks or loops on its own.
//
//   auto started = GameRun::Start(options, std::cout, std::cerr);
//   if (auto* status = std::get_if<int>(&started)) return *status;
//   GameRun& run = *std::get<std::unique_ptr<GameRun>>(started);
//   while (run.Frame()) {}
//   return run.Finish();
//
// Under --control frames run only on `step`: each command line goes to Control, whose answer is
// the session's one line for it.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_line.h"
#include "app/control_session.h"
#include "app/start_phases.h"
#include "engine/input/input_script.h"
#include "engine/platform/host.h"
#include "engine/scene/scene.h"
#include "game_objects/settings/player_settings.h"

namespace app {

class GameRun {
public:
    // The run, built and loaded, or the exit status it ended with (see Run).
    static std::variant<std::unique_ptr<GameRun>, int> Start(const Options& options, std::ostream& out,
                                                             std::ostream& err);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame, then the once-a-second flush to disk; false once the run must stop (a limit, quit,
    // a stop request or a failed frame), and from then on.
    bool Frame();
    // The browser's frame clock asks at each tick (`seconds` on its clock) whether a frame is due
    // under the player's cap; see engine::Host::FrameDue.
    bool FrameDue(double seconds) { return _host->FrameDue(seconds); }
    // The state document now, on one line (what --control's `state` answers), with or without the control.
    std::string StateDocument();
    // --control: answers one command line (no newline); `step N` runs N frames through Frame.
    std::string Control(std::string_view line);
    // The session ended: quit, a stop request, or the game stopped under a step.
    bool ControlEnded() const;
    // Started with --control: frames run only on `step`.
    bool ControlMode() const { return _control.has_value(); }
    // Reads and answers commands until the session ends or the input does.
    void Serve(std::istream& in, std::ostream& out);
    // Saves, prints the summary, writes the screenshot and the state dump; the exit status.
    int Finish();

private:
    GameRun(const Options& options, std::ostream& out, std::ostream& err);
    int OpenContentAndSave();
    void OpenSettings();
    int StartHost(bool displayAvailable);
    int LoadScene();
    void FlushEverySecond();
    void RememberWindowSize();
    int SaveAndClose();
    int WriteOutputs();

    Options _options;
    std::ostream& _out;
    std::ostream& _err;
    std::string _dataDir;
    std::optional<engine::InputScriptPlayer> _script;
    // They outlive the scene, whose settings panel changes them.
    GameObjects::PlayerSettings _settings;
    // The scene outlives the host: the host hands it a null renderer before its context goes.
    engine::Scene _scene;
    std::unique_ptr<engine::Host> _host;
    std::optional<ControlSession> _control;
    double _lastFlush = 0.0;
    bool _stopped = false;
    bool _failed = false;  // a frame threw: the run ends with status 1 and saves nothing
    bool _quit = false;    // --control's quit
    StartPhases _phases;   // until the first frame is drawn
    bool _started = false;
};

// Exit status: 0 success, 1 runtime failure (a run whose progress could not be saved included),
// 2 bad command line or content.
int Run(const Options& options, std::ostream& out, std::ostream& err);
// The same, with `in` carrying the commands of --control.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
