/*
 * Turns the text of an input script into a list of events in time order and replays that list into
 * Input. Each line loses its comment, is cut into words and goes to one of two action parsers; the
 * first malformed line ends the whole parse with an InputScriptError. Since times that go
 * backwards are rejected there, the player needs only one index moving forward through the list.
 * Positions stay in viewport units until replay, when the current screen size turns them into
 * pixels.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>

#include "engine/platform/quote_for_message.h"
#include "engine/platform/whole_file.h"

namespace engine {
namespace {

// Frame times are sums of float steps; an event due at exactly 1.0 s must not slip a frame.
constexpr double DUE_EPSILON = 1e-6;

struct ActionName {
    std::string_view name;
    ScriptAction action;
    bool hasPosition;
};
constexpr ActionName ACTIONS[] = {
    {"down", ScriptAction::Down, true},
    {"move", ScriptAction::Move, true},
    {"up", ScriptAction::Up, false},
};

// The words are views into `line`, so they are valid only as long as the script's text. Counting
// '\r' as a blank keeps CRLF endings out of the last word.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line; the test keeps that empty word out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be consumed, so "1.5s" fails, though `out` already holds 1.5 by then.
// from_chars also reads "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Scripts are written by hand and by tools; a word is echoed cut and escaped so a stray control
// byte cannot rewrite the terminal that shows the error.
std::string Quoted(std::string_view word) { return QuoteForMessage(word); }

// `key down NAME` and `key up NAME`.
void ParseKeyAction(const std::vector<std::string_view>& words, int lineNumber, InputScriptEvent& event) {
    // The count includes the time and the word "key": `2.5 key down left` is four words, with the
    // name at index 3.
    if (words.size() != 4 || (words[2] != "down" && words[2] != "up"))
        throw InputScriptError(lineNumber, "key takes down or up and a key name");
    const std::optional<Key> key = KeyNamed(words[3]);
    if (!key) throw InputScriptError(lineNumber, "unknown key " + Quoted(words[3]));
    event.action = words[2] == "down" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
    event.key = *key;
}

// The pointer actions: down and move at a viewport position, up with none.
void ParsePointerAction(const std::vector<std::string_view>& words, int lineNumber, InputScriptEvent& event) {
    const ActionName* action = nullptr;
    for (const ActionName& a : ACTIONS) {
        if (a.name == words[1]) action = &a;
    }
    if (!action) throw InputScriptError(lineNumber, "unknown action " + Quoted(words[1]));
    event.action = action->action;

    const size_t expected = action->hasPosition ? 4 : 2;
    if (words.size() != expected) {
        throw InputScriptError(
            lineNumber, std::string(action->name) + (action->hasPosition ? " takes X and Y" : " takes no position"));
    }
    if (action->hasPosition) {
        double x = 0.0, y = 0.0;
        if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y))
            throw InputScriptError(lineNumber, "position is not two numbers");
        // Both edges are allowed. A NaN would slip through these comparisons, but ParseNumber has
        // already refused it.
        if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)
            throw InputScriptError(lineNumber, "position is outside the viewport (0..1)");
        event.viewport = {static_cast<float>(x), static_cast<float>(y)};
    }
}

}  // namespace

InputScriptError::InputScriptError(int line, const std::string& what)
    : std::runtime_error((line > 0 ? "input script line " + std::to_string(line) : std::string("input script")) + ": " +
                         what),
      _line(line) {}

std::vector<InputScriptEvent> ParseInputScript(std::string_view text) {
    std::vector<InputScriptEvent> events;
    int lineNumber = 0;
    size_t pos = 0;
    // With `<=`, text ending in a newline yields one last empty line, and empty text yields no
    // events.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Cutting before the split lets a comment touch a word: `1.0 up#tap` reads as `1.0 up`.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }

        InputScriptEvent event;
        event.line = lineNumber;
        if (!ParseNumber(words[0], event.seconds) || event.seconds < 0.0)
            throw InputScriptError(lineNumber, "time " + Quoted(words[0]) + " is not a non-negative number");
        // Equal times pass, and such events keep their order in the script.
        if (!events.empty() && event.seconds < events.back().seconds)
            throw InputScriptError(lineNumber, "time " + Quoted(words[0]) + " goes back before the previous event");
        if (words.size() < 2) throw InputScriptError(lineNumber, "missing action (down, move, up or key)");
        if (words[1] == "key")
            ParseKeyAction(words, lineNumber, event);
        else
            ParsePointerAction(words, lineNumber, event);
        events.push_back(event);
        if (end == text.size()) break;
    }
    return events;
}

std::vector<InputScriptEvent> LoadInputScript(const std::string& path) {
    std::string text;
    // Only the read is inside the try: InputScriptError is itself a runtime_error, so a parse
    // error caught here would lose its line number to 0.
    try {
        text = ReadWholeFile(path, MAX_INPUT_SCRIPT_BYTES);
    } catch (const std::runtime_error& error) {
        throw InputScriptError(0, error.what());
    }
    return ParseInputScript(text);
}

void InputScriptPlayer::Apply(Input& input, double unscaledTime) {
    // At time 0.9999995 an event due at 1.0 is applied, as the sum with the epsilon is 1.0000005.
    while (_next < _events.size() && _events[_next].seconds <= unscaledTime + DUE_EPSILON) {
        const InputScriptEvent& e = _events[_next++];
        // On a 540 by 960 screen, viewport (0.5, 0.25) becomes pixel (270, 240).
        const Vector2 pixels{e.viewport.x * static_cast<float>(input.ScreenWidth()),
                             e.viewport.y * static_cast<float>(input.ScreenHeight())};
        switch (e.action) {
        case ScriptAction::Down: input.PointerDown(pixels); break;
        case ScriptAction::Move: input.PointerMove(pixels); break;
        case ScriptAction::Up: input.PointerUp(); break;
        case ScriptAction::KeyDown: input.KeyDown(e.key); break;
        case ScriptAction::KeyUp: input.KeyUp(e.key); break;
        }
    }
}

}  // namespace engine
