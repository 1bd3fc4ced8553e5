#include "app/control_session.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/run_state.h"
#include "engine/input/input.h"
#include "engine/platform/quote_for_message.h"
#include "engine/scene/scene.h"

namespace app {

namespace {

// Building the answer through the JSON library escapes quotes and line breaks in the message, so
// it stays one line.
std::string Error(const std::string& message) {
    return nlohmann::json{{"error", message}}.dump();
}

const std::string OK = R"({"ok":true})";

// Splits on spaces and tabs; a command line is short, so a small vector is fine.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so they are valid only as long as the caller's text. The
    // carriage return counts as a blank too: "step 1\r" from a program that ends lines with CR LF
    // still gives "step" and "1".
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave i equal to start, so no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Takes 0 and 1 themselves, and writes out only on success. NaN would pass both range comparisons,
// so isfinite has to catch it.
bool ParseViewport(std::string_view text, float& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    if (value < 0.0 || value > 1.0) return false;
    out = static_cast<float>(value);
    return true;
}

// Works as ParseViewport does, with the range -1 to 1. "+1" is refused, since from_chars takes no
// plus sign.
bool ParseAxis(std::string_view text, float& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    if (value < -1.0 || value > 1.0) return false;
    out = static_cast<float>(value);
    return true;
}

// Every key a command may name, from the input's own table, so the message cannot fall behind it.
std::string KeyNames() {
    std::string names;
    for (int k = 0; k < static_cast<int>(engine::Key::COUNT); ++k) {
        if (!names.empty()) names += ' ';
        names += engine::NameOf(static_cast<engine::Key>(k));
    }
    return names;
}

// A pointer event goes through the script player, so that it lands in pixels as a script's does.
std::function<void(engine::Input&)> PointerEvent(const engine::InputScriptEvent& event) {
    // Captures the event by value: the function runs in a later frame, when the caller's local
    // event is gone.
    return [event](engine::Input& input) {
        engine::InputScriptPlayer player({event});
        // Infinity as the current time makes the single event due at once, whatever time it
        // carries.
        player.Apply(input, std::numeric_limits<double>::infinity());
    };
}

// The next line of `in` without its newline; false at the end of the input with nothing left, or
// once `stopRequested` turns true. Only the first MAX_LINE_BYTES + 1 bytes of a line are kept (enough
// for Handle to refuse it) and the rest is read and dropped, so a line that never ends costs no
// memory; the stop is looked at as it comes in, so such a line cannot hold off a signal either.
bool ReadLine(std::istream& in, std::string& line, const std::function<bool()>& stopRequested) {
    constexpr size_t STOP_CHECK_BYTES = 4096;
    line.clear();
    std::streambuf* text = in.rdbuf();
    if (!text) return false;
    size_t read = 0;
    for (int c = text->sbumpc(); c != std::char_traits<char>::eof(); c = text->sbumpc()) {
        if (c == '\n') return true;
        if (++read % STOP_CHECK_BYTES == 0 && stopRequested()) return false;
        if (line.size() <= ControlSession::MAX_LINE_BYTES) line.push_back(static_cast<char>(c));
    }
    in.setstate(std::ios::eofbit);
    return read > 0;
}

}  // namespace

void ControlSession::ApplyPending(engine::Input& input) {
    // Taken first: an event applied here cannot queue more, but the list must be empty afterwards
    // whatever an event does.
    std::vector<std::function<void(engine::Input&)>> pending = std::move(_pending);
    // A moved-from vector is valid but its content is unspecified; clear makes it surely empty.
    _pending.clear();
    for (const auto& apply : pending) apply(input);
}

std::string ControlSession::Key(std::string_view edge, std::string_view name) {
    const std::optional<engine::Key> key = engine::KeyNamed(name);
    if ((edge != "down" && edge != "up") || !key) {
        return Error("key needs down or up and a key (" + KeyNames() + "), not " +
                     engine::QuoteForMessage(edge) + " " + engine::QuoteForMessage(name));
    }
    const bool down = edge == "down";
    return Queue([down, k = *key](engine::Input& input) {
        if (down) input.KeyDown(k);
        else input.KeyUp(k);
    });
}

std::string ControlSession::Pad(std::string_view what, const std::vector<std::string_view>& words) {
    if ((what == "connect" || what == "disconnect") && words.size() == 2) {
        const bool connected = what == "connect";
        return Queue([connected](engine::Input& input) { input.SetGamepadConnected(connected); });
    }
    if ((what == "down" || what == "up") && words.size() == 3) {
        const std::optional<engine::GamepadButton> button = engine::GamepadButtonNamed(words[2]);
        if (!button) return Error("pad " + std::string(what) + " needs a button (start south), not " +
                                  engine::QuoteForMessage(words[2]));
        const bool down = what == "down";
        return Queue([down, b = *button](engine::Input& input) {
            if (down) input.GamepadButtonDown(b);
            else input.GamepadButtonUp(b);
        });
    }
    return Error("pad needs connect, disconnect, down NAME or up NAME");
}

std::string ControlSession::Stick(std::string_view x, std::string_view y) {
    engine::Vector2 raw{};
    if (!ParseAxis(x, raw.x) || !ParseAxis(y, raw.y)) {
        return Error("stick needs X and Y from -1 to 1, not " + engine::QuoteForMessage(x) + " " +
                     engine::QuoteForMessage(y));
    }
    return Queue([raw](engine::Input& input) { input.SetGamepadStick(raw); });
}

std::string ControlSession::Step(std::string_view argument) {
    long frames = 0;
    const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), frames);
    if (ec != std::errc() || end != argument.data() + argument.size() || frames < 0 || frames > MAX_STEP_FRAMES) {
        return Error("step needs a whole number of frames from 0 to " + std::to_string(MAX_STEP_FRAMES) + ", not " +
                     engine::QuoteForMessage(argument));
    }
    for (long i = 0; i < frames && !_ended; ++i) {
        // Checked between frames: a long step must not hold off a signal to stop for its whole length.
        if (_frame.stopRequested && _frame.stopRequested()) {
            return Error("stopped by a signal after " + std::to_string(i) + " of " + std::to_string(frames) +
                         " frames");
        }
        if (!_frame.step()) _ended = true;
    }
    if (_ended) return Error("the game has stopped");
    return nlohmann::json{{"ok", true}, {"time", _scene.GetTime().time}}.dump();
}

std::string ControlSession::Queue(std::function<void(engine::Input&)> event) {
    if (_pending.size() >= MAX_PENDING_EVENTS) {
        return Error("too many events before the next frame (at most " + std::to_string(MAX_PENDING_EVENTS) +
                     "): step first");
    }
    _pending.push_back(std::move(event));
    return OK;
}

bool ControlSession::Handle(std::string_view line, std::string& answer) {
    if (line.size() > MAX_LINE_BYTES) {
        answer = Error("a command line is at most " + std::to_string(MAX_LINE_BYTES) + " bytes");
        return true;
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
        answer = Error("empty command");
        return true;
    }
    const std::string_view command = words[0];
    const size_t arguments = words.size() - 1;
    if ((command == "down" || command == "move") && arguments == 2) {
        engine::InputScriptEvent event;
        event.action = command == "down" ? engine::ScriptAction::Down : engine::ScriptAction::Move;
        if (!ParseViewport(words[1], event.viewport.x) || !ParseViewport(words[2], event.viewport.y)) {
            answer = Error(std::string(command) + " needs X and Y from 0 to 1, not " +
                           engine::QuoteForMessage(words[1]) + " " + engine::QuoteForMessage(words[2]));
            return true;
        }
        answer = Queue(PointerEvent(event));
    } else if (command == "up" && arguments == 0) {
        engine::InputScriptEvent event;
        event.action = engine::ScriptAction::Up;
        answer = Queue(PointerEvent(event));
    } else if (command == "key" && arguments == 2) {
        answer = Key(words[1], words[2]);
    } else if (command == "pad" && arguments >= 1) {
        answer = Pad(words[1], words);
    } else if (command == "stick" && arguments == 2) {
        answer = Stick(words[1], words[2]);
    } else if (command == "step" && arguments == 1) {
        answer = Step(words[1]);
    } else if (command == "state" && arguments == 0) {
        answer = DumpRunState(_scene).dump();
    } else if (command == "screenshot" && arguments == 1) {
        if (!_frame.screenshot) {
            answer = Error("screenshot needs --offscreen");
        } else if (!_frame.screenshot(std::string(words[1]))) {
            answer = Error("could not write the screenshot " + engine::QuoteForMessage(words[1]));
        } else {
            answer = OK;
        }
    } else if (command == "quit" && arguments == 0) {
        answer = OK;
        return false;
    } else {
        answer = Error("unknown command " + engine::QuoteForMessage(line) +
                       " (down X Y, move X Y, up, key down|up NAME, pad connect|disconnect|down NAME|up NAME, "
                       "stick X Y, step N, state, screenshot FILE, quit)");
    }
    return true;
}

void ControlSession::Serve(std::istream& in, std::ostream& out, const std::function<bool()>& stopRequested) {
    std::string line;
    std::string answer;
    while (!stopRequested() && ReadLine(in, line, stopRequested)) {
        const bool goOn = Handle(line, answer);
        // One line per command, at once: the other program waits for it before it sends the next.
        out << answer << '\n' << std::flush;
        if (!goOn) return;
    }
}

}  // namespace app
