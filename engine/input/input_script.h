#pragma once
// A recorded session for unattended runs (`--input-script`). One event a line:
//   SECONDS down X Y     SECONDS move X Y     SECONDS up
//   SECONDS key down NAME     SECONDS key up NAME
// SECONDS is unscaled time since start and never goes backwards; X and Y are viewport units
// (0..1, origin bottom left); NAME is a key as KeyNamed reads it (left, right, up, down, w, a, s,
// d, escape, enter, space). `#` starts a comment; blank lines are allowed.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

enum class ScriptAction { Down, Move, Up, KeyDown, KeyUp };

struct InputScriptEvent {
    double seconds = 0.0;
    ScriptAction action = ScriptAction::Down;
    Vector2 viewport{};  // for Down and Move
    int line = 0;
    Key key = Key::Escape;  // for KeyDown and KeyUp
    bool operator==(const InputScriptEvent&) const = default;
};

// A malformed script; the message names the line ("input script line 3: ..."), or is about the
// whole file with line 0 ("input script: cannot read ...").
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(int line, const std::string& what);
    int Line() const { return _line; }

private:
    int _line = 0;
};

// @warning throws InputScriptError on the first malformed line.
std::vector<InputScriptEvent> ParseInputScript(std::string_view text);
// Far more than hours of recorded play; a file past it is not a script (a device such as /dev/zero
// would be read for ever).
inline constexpr size_t MAX_INPUT_SCRIPT_BYTES = size_t{16} << 20;

// @warning throws InputScriptError (line 0) when the file cannot be read, is a folder or holds more
// than MAX_INPUT_SCRIPT_BYTES, or on a malformed line.
std::vector<InputScriptEvent> LoadInputScript(const std::string& path);

// Replays a script. The host calls Apply after Input::BeginFrame and before the scene frame, with
// the unscaled time that frame will reach; every event due by then is applied, in order, so a
// down and an up due in the same frame still register as a press and a release.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<InputScriptEvent> events) : _events(std::move(events)) {}

    void Apply(Input& input, double unscaledTime);
    bool Finished() const { return _next >= _events.size(); }
    size_t AppliedCount() const { return _next; }

private:
    std::vector<InputScriptEvent> _events;
    size_t _next = 0;
};

}  // namespace engine
