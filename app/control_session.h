#pragma once
// Plays the game in lockstep with another program (`--control`): one command a line comes in, and
// every command is answered with exactly one line of JSON, so a tool can read the state document,
// decide, and drag, by pointer input alone. Commands:
//   down X Y | move X Y | up   a pointer event, X and Y in viewport units (0..1, origin bottom left),
//                              applied at the start of the next frame
//   key down|up NAME           a key (left right up down w a s d escape enter space), applied
//                              like the pointer
//   pad connect|disconnect     plugs a gamepad in or out
//   pad down|up NAME           a gamepad button (start south)
//   stick X Y                  the gamepad's left stick, -1..1 each (x right, y up), dead zone applied
//   step N                     N frames of the fixed frame time; answers the game time reached
//   state                      the state document on one line
//   screenshot FILE            offscreen only: a PNG of the last frame
//   quit                       ends the session (end of input does too)
// Anything else is answered with {"error": ...} and changes nothing; so is a line longer than
// MAX_LINE_BYTES, and an event past MAX_PENDING_EVENTS waiting for the next frame.
#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_script.h"

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace app {

class ControlSession {
public:
    static constexpr long MAX_STEP_FRAMES = 1'000'000;  // one command's frames: a few minutes headless
    // No command comes near it; a longer line is refused (and read past) rather than held in memory.
    static constexpr size_t MAX_LINE_BYTES = 64 * 1024;
    // Events waiting for the next frame: far more than a frame can use, few enough that a program
    // that never steps cannot fill the memory.
    static constexpr size_t MAX_PENDING_EVENTS = 1024;

    struct Frame {
        // Runs one frame; false once the run must stop (the host quit).
        std::function<bool()> step;
        // Writes a PNG of the last frame; empty when the run has no picture (headless).
        std::function<bool(const std::string& path)> screenshot;
        // True once the run is asked to stop (a signal); checked between the frames of a step, so
        // the step is answered for what it ran. Empty: never.
        std::function<bool()> stopRequested;
    };

    ControlSession(engine::Scene& scene, Frame frame) : _scene(scene), _frame(std::move(frame)) {}

    // The pointer, key and pad events received since the last frame, in the order they came, for
    // the host to apply after the input's frame has begun and before the scene's frame.
    void ApplyPending(engine::Input& input);

    // Answers `line` with one line of JSON (no newline). False when the session ends with it.
    // @warning throws what a frame throws.
    bool Handle(std::string_view line, std::string& answer);

    // Reads and answers commands until quit, end of input, or `stopRequested` turns true (looked at
    // between commands and while a line comes in).
    // @warning throws what a frame throws.
    void Serve(std::istream& in, std::ostream& out, const std::function<bool()>& stopRequested);

private:
    std::string Step(std::string_view argument);
    std::string Key(std::string_view edge, std::string_view name);
    std::string Pad(std::string_view what, const std::vector<std::string_view>& words);
    std::string Stick(std::string_view x, std::string_view y);
    // Queues `event` for the next frame; the answer says whether there was room.
    std::string Queue(std::function<void(engine::Input&)> event);

    engine::Scene& _scene;
    Frame _frame;
    std::vector<std::function<void(engine::Input&)>> _pending;
    bool _ended = false;  // the host stopped: frames no longer run
};

}  // namespace app
