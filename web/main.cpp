// The game in a browser page. The page (page/crustline.js) mounts the data folder from IndexedDB,
// then starts this program with the command line it builds (the data folder, the content, the
// language when the address names one). The run is started here and each frame is handed back to
// the browser: each animation frame of the page asks whether a frame is due under the player's
// frame-rate cap (by the animation frame's own time) and runs it, and nothing blocks or loops on its
// own. With no cap every animation frame runs one, at the display's rate.
//
// With ?control=1 the page drives the game as --control does: no frame runs on its own, and each
// command line from window.crustline.control(line) is answered with the session's one line.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"

namespace {

// The page shows why the game did not start or stopped (status as the desktop's exit status).
void TellPageEnded(int status) {
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
}

std::unique_ptr<app::GameRun> run;
bool finished = false;
std::string answer;
// Frames run so far, for the page's figures and tests (status().frames).
int framesRun = 0;

void Finish() {
    if (finished || !run) return;
    finished = true;
    const int status = run->Finish();
    std::cerr << "crustline: the run ended with status " << status << "\n";
    TellPageEnded(status);
}

void Frame() {
    ++framesRun;
    if (!run->Frame()) Finish();
}

// One animation frame; false ends the loop. `milliseconds` is the frame's time on the page's clock
// (performance.now), the same for every callback of that frame, so it carries no lateness of ours.
EM_BOOL AnimationFrame(double milliseconds, void*) {
    if (finished) return EM_FALSE;
    if (run->FrameDue(milliseconds / 1000.0)) Frame();
    return finished ? EM_FALSE : EM_TRUE;
}

// As the desktop's focus loss and return: the host pauses the game (which saves) or resumes it.
void PushFocus(bool gained) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// One command line of the control session; the answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* crustline_control(const char* line) {
    if (!run || finished) {
        answer = R"({"error":"the game is not running"})";
        return answer.c_str();
    }
    answer = run->Control(line);
    if (run->ControlEnded()) Finish();
    return answer.c_str();
}

// The page was hidden or shown. A hidden page gets no frames, so the pause (and the save that
// comes with it) is played out here and now; outside the control session one frame, with no time
// passing for the paused game, handles the event at once.
EMSCRIPTEN_KEEPALIVE void crustline_page_visible(int visible) {
    if (!run || finished) return;
    PushFocus(visible != 0);
    if (!run->ControlMode()) Frame();
}

EMSCRIPTEN_KEEPALIVE int crustline_frames_run() { return framesRun; }

// The state document, with or without the control (the page's window.crustline.state()); valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* crustline_state() {
    static std::string state;
    state = run && !finished ? run->StateDocument() : std::string("null");
    return state.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    // --control is the page's (?control=1): the command line allows it only offscreen or headless,
    // so it is taken out here and given to the window's run below.
    std::vector<std::string> args;
    bool control = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--control") {
            control = true;
        } else {
            args.emplace_back(argv[i]);
        }
    }
    auto parsed = app::ParseCommandLine(args);
    if (auto* error = std::get_if<app::ParseError>(&parsed)) {
        std::cerr << "crustline: " << error->message << "\n";
        TellPageEnded(2);
        return 2;
    }
    app::Options options = std::get<app::Options>(parsed);
    // The window's host then steps the fixed frame time, as --control does offscreen (app/host_plan).
    options.control = control;
    auto started = app::GameRun::Start(options, std::cout, std::cerr);
    if (auto* status = std::get_if<int>(&started)) {
        TellPageEnded(*status);
        return *status;
    }
    run = std::move(std::get<std::unique_ptr<app::GameRun>>(started));
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted($0); }, control ? 1 : 0);
    // main returns now, and the runtime stays for the frames (the link keeps it: EXIT_RUNTIME is off).
    if (!control) emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
    return 0;
}
