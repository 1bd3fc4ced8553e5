// Input scripts (--input-script) as the game reads and replays them. Parsing either gives events
// in time order inside the viewport, or fails naming a line of the text; a parsed script written out
// again parses to the same events; replaying it frame by frame applies every event exactly once and
// keeps the pointer on the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;

// Turns parsed events back into script text, one line per event, for the round trip in
// LLVMFuzzerTestOneInput. The plain {} of fmt prints the shortest digits that read back as the
// same floating-point value, and the exact comparison there depends on it, so a fixed precision
// here would break it.
std::string Written(const std::vector<engine::InputScriptEvent>& events) {
    std::string text;
    for (const engine::InputScriptEvent& e : events) {
        switch (e.action) {
            case engine::ScriptAction::Down:
            case engine::ScriptAction::Move:
                text +=
                    fmt::format("{} {} {} {}\n", e.seconds, e.action == engine::ScriptAction::Down ? "down" : "move",
                                e.viewport.x, e.viewport.y);
                break;
            case engine::ScriptAction::Up:
                text += fmt::format("{} up\n", e.seconds);
                break;
            case engine::ScriptAction::KeyDown:
            case engine::ScriptAction::KeyUp:
                text += fmt::format("{} key {} {}\n", e.seconds,
                                    e.action == engine::ScriptAction::KeyDown ? "down" : "up", engine::NameOf(e.key));
                break;
        }
    }
    return text;
}

// Counts from one, so text without a newline is one line and "a\n" counts as two.
int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

void Replay(std::vector<engine::InputScriptEvent> events) {
    engine::Input input;
    // Read before the events are moved into the player, which leaves nothing here to read
    // afterwards.
    const double last = events.empty() ? 0.0 : events.back().seconds;
    engine::InputScriptPlayer player(std::move(events));
    // At most a few hundred frames, however far apart the events are.
    const double frame = std::max(last / 200.0, 1.0 / 60.0);
    size_t applied = 0;
    // With the last event at 1000 s a frame is 5 s and frame 200 reaches it; with it at 1 s the
    // 1/60 s floor applies and about 60 frames do. The two frames past 200 leave room for
    // rounding.
    for (int i = 0; i <= 202 && !player.Finished(); ++i) {
        input.BeginFrame();
        player.Apply(input, i * frame);
        Require(player.AppliedCount() >= applied, "applied events never come back");
        applied = player.AppliedCount();
        const engine::Vector2 at = input.MouseViewportPosition();
        Require(at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f, "the pointer stays on the screen");
    }
    Require(player.Finished(), "every event is due by the time of the last one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz_support::Bytes(data, size);
    std::vector<engine::InputScriptEvent> events;
    // Only a script error is an accepted refusal; an exception of another type escapes and ends
    // the run.
    try {
        events = engine::ParseInputScript(text);
    } catch (const engine::InputScriptError& e) {
        Require(e.Line() >= 1 && e.Line() <= LineCount(text), "an error names a line of the script");
        return 0;
    }
    int line = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const engine::InputScriptEvent& e = events[i];
        Require(std::isfinite(e.seconds) && e.seconds >= 0.0, "an event's time is a time");
        Require(i == 0 || e.seconds >= events[i - 1].seconds, "events are in time order");
        // Starting from 0 with a strict comparison, this demands line numbers from 1 up and at
        // most one event per line.
        Require(e.line > line, "events keep the order of their lines");
        line = e.line;
        Require(e.viewport.x >= 0.0f && e.viewport.x <= 1.0f && e.viewport.y >= 0.0f && e.viewport.y <= 1.0f,
                "an event is inside the viewport");
    }
    // Outside the try on purpose of the check: text written from accepted events has to parse, so
    // an error here ends the run too.
    std::vector<engine::InputScriptEvent> again = engine::ParseInputScript(Written(events));
    Require(again.size() == events.size(), "a written script has the same events");
    for (size_t i = 0; i < events.size(); ++i) {
        // Line numbers are left out, since Written emits nothing but event lines and they may
        // shift. The viewport is compared even for actions whose text carries no position.
        Require(again[i].seconds == events[i].seconds && again[i].action == events[i].action &&
                    again[i].viewport == events[i].viewport && again[i].key == events[i].key,
                "a written script has the same events");
    }
    Replay(std::move(events));
    return 0;
}
