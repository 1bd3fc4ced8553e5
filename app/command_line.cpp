/*
 * Turns the argument list into an Options value or a one-line reason for refusing it. One table
 * drives both the parsing and the help text. ParseCommandLine looks each argument up in the table,
 * settles its value and calls the row's apply function, which checks the value and writes the
 * field. Rules that involve several options wait until the loop is over, so options may come in
 * any order. The first failure ends the parse, and the partly filled options are dropped with it.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/platform/float_text.h"
#include "engine/platform/quote_for_message.h"

#include "engine/platform/quote_for_message.h"

namespace app {

namespace {

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12x"
// leaves ptr short of the end and gives none. An empty text and a value too large for T give none
// as well. For integers, from_chars also takes no leading space or plus sign.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    if constexpr (std::is_floating_point_v<T>) {
        const auto value = engine::ParseFloatText(text);
        if (!value) return std::nullopt;
        return static_cast<T>(*value);
    } else {
        T value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end) return std::nullopt;
        return value;
    }
}

// Larger than any display; a size past it is a typing mistake.
constexpr int MAX_WINDOW_SIDE = 16384;

using Apply = std::function<std::optional<std::string>(Options&, const std::string&)>;  // error text or none

// An option that names a file or a folder. An empty name is refused: taken as "not given", an empty
// --data-dir would quietly play on the player's real save.
Apply PathInto(const char* option, std::string Options::*field, const char* what) {
    // The lambda keeps the two char pointers, not copies of their text, so the texts must outlive
    // the table. The string literals passed in by Specs do.
    return [option, field, what](Options& o, const std::string& v) -> std::optional<std::string> {
        if (v.empty()) return fmt::format("{} needs {}, not an empty name", option, what);
        o.*field = v;
        return std::nullopt;
    };
}

// WxH with each side from 1 to MAX_WINDOW_SIDE, into the options' size.
Apply SizeInto(const char* option, bool Options::*given) {
    return [option, given](Options& o, const std::string& v) -> std::optional<std::string> {
        // Splits at the first x, so "800x600x2" leaves "600x2" for the height, which ParseNumber
        // refuses. The npos tests are needed: without an x, npos + 1 wraps to 0, and "800" would
        // be read as both width and height.
        const size_t x = v.find('x');
        const auto w = x == std::string::npos ? std::nullopt : ParseNumber<int>(v.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseNumber<int>(v.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > MAX_WINDOW_SIDE || *h > MAX_WINDOW_SIDE)
            return fmt::format("{} needs WxH with each from 1 to {}, not {}", option, MAX_WINDOW_SIDE,
                               engine::QuoteForMessage(v));
        // Both size options write the same width and height, and the flag records which one was
        // given. ParseCommandLine later refuses the one that does not fit the mode, so the two can
        // never both get through.
        o.width = *w;
        o.height = *h;
        o.*given = true;
        return std::nullopt;
    };
}

// One row of the table. The argument text is the placeholder printed in the help and also what
// makes ParseCommandLine fetch a value; a flag's apply gets an empty string.
struct OptionSpec {
    const char* name;
    const char* argument;  // null: a flag
    const char* help;
    Apply apply;
};

const std::vector<OptionSpec>& Specs() {
    // Built on the first call and kept, so ParseCommandLine can hold a pointer to a row. The order
    // of the rows is the order of the help.
    static const std::vector<OptionSpec> specs = {
        {"--headless", nullptr, "run the game without rendering",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             // Both mode flags write this field, so of "--headless --offscreen" the later one
             // wins.
             o.mode = RunMode::Headless;
             o.modeGiven = true;
             return std::nullopt;
         }},
        {"--offscreen", nullptr, "render without a display (EGL), for screenshots",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.mode = RunMode::Offscreen;
             o.modeGiven = true;
             return std::nullopt;
         }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // Where long has 64 bits, 3000000000 parses but lies above the int maximum of
             // 2147483647, so the upper bound below refuses it.
             auto n = ParseNumber<long>(v);
             // Zero would mean "no limit" to the host: a run asked to stop must stop.
             if (!n || *n < 1 || *n > std::numeric_limits<int>::max()) {
                 return fmt::format("--frames needs a whole number of frames from 1, not {}", engine::QuoteForMessage(v));
             }
             o.frames = *n;
             return std::nullopt;
         }},
        {"--seconds", "S", "stop after S seconds of game time",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto s = ParseNumber<double>(v);
             // Infinity and NaN need their own test: neither is <= 0, so the last comparison alone
             // would let them through.
             if (!s || !std::isfinite(*s) || *s <= 0)
                 return fmt::format("--seconds needs a number of seconds above 0, not {}", engine::QuoteForMessage(v));
             o.seconds = *s;
             return std::nullopt;
         }},
        {"--data-dir", "DIR", "keep the save (prefs.json) in DIR",
         PathInto("--data-dir", &Options::dataDir, "a folder")},
        {"--resources", "DIR",
         "read the game's content from DIR instead of share/crustline or resources/ by the binary",
         PathInto("--resources", &Options::resourcesDir, "a folder")},
        {"--dump-state", "FILE", "write a JSON description of the game to FILE when the run ends",
         PathInto("--dump-state", &Options::dumpState, "a file")},
        {"--screenshot", "FILE", "write a PNG of the last frame to FILE (window or offscreen)",
         PathInto("--screenshot", &Options::screenshot, "a file")},
        {"--input-script", "FILE",
         "play timed pointer and key events from FILE ('SECONDS down X Y', 'SECONDS move X Y', 'SECONDS up', "
         "'SECONDS key down|up NAME')",
         PathInto("--input-script", &Options::inputScript, "a file")},
        {"--control", nullptr,
         "play in lockstep with another program: commands on standard input, JSON answers (with --headless or "
         "--offscreen)",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.control = true;
             return std::nullopt;
         }},
        {"--mute", nullptr, "start with sound effects and music muted",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.mute = true;
             return std::nullopt;
         }},
        {"--language", "CODE", "show the game's texts in CODE: en (English) or ja (Japanese); default: the system's",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // The match is exact: "EN" and "en_US" are refused.
             if (v != "en" && v != "ja") return fmt::format("--language takes en or ja, not {}", engine::QuoteForMessage(v));
             o.language = v;
             return std::nullopt;
         }},
        {"--test-scene", nullptr, "show the engine's test scene instead of the game",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.testScene = true;
             return std::nullopt;
         }},
        {"--window-size", "WxH", "open the window W x H points large (the game keeps its portrait shape inside)",
         SizeInto("--window-size", &Options::windowSizeGiven)},
        {"--offscreen-size", "WxH",
         "render --offscreen W x H pixels large instead of 540 x 960 (to hold a figure against a page of that size)",
         SizeInto("--offscreen-size", &Options::offscreenSizeGiven)},
        {"--help", nullptr, "show this help",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             // Only sets the flag. Parsing goes on, so a fault in a later argument is returned
             // instead of the options.
             o.help = true;
             return std::nullopt;
         }},
    };
    return specs;
}

}  // namespace

// Expects the arguments without the program's name, since args[0] is already looked up as an
// option. An empty list gives the defaults, and a repeated option keeps its last value.
std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits "--frames=60" into name and value. Only the first = counts, so "--data-dir=a=b"
        // names the folder "a=b".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            // An empty value cannot stand for "no value given": "--data-dir=" must reach PathInto
            // and be refused there, not swallow the next argument.
            hasInlineValue = true;
        }
        if (name == "-h") name = "--help";
        const OptionSpec* option = nullptr;
        for (const auto& s : Specs()) {
            if (name == s.name) option = &s;
        }
        // Quotes the argument as typed, because name has already lost any "=value" part.
        if (!option) return ParseError{fmt::format("unknown option {} (see --help)", engine::QuoteForMessage(args[i]))};
        if (option->argument && !hasInlineValue) {
            if (i + 1 >= args.size()) return ParseError{fmt::format("{} needs {}", option->name, option->argument)};
            // Moves i past the value so the loop does not read it as an option. The value is taken
            // whatever it looks like, so "--frames -5" gets the message about whole numbers.
            value = args[++i];
        } else if (!option->argument && hasInlineValue) {
            return ParseError{fmt::format("{} takes no value", option->name)};
        }
        if (auto error = option->apply(options, value)) return ParseError{*error};
    }
    if (options.control) {
        // The controlling program steps the game and ends it; a window would run on its own clock.
        if (options.mode == RunMode::Window) return ParseError{"--control needs --headless or --offscreen"};
        // Tests whether the options were given, not their values; the table has already refused
        // zero for both.
        if (options.frames || options.seconds) {
            return ParseError{"--control runs until the 'quit' command; --frames and --seconds do not apply"};
        }
        if (!options.inputScript.empty())
            return ParseError{"--control takes its pointer events as commands, not from --input-script"};
    }
    // These are written when the run ends: a folder in their place would cost the whole run.
    for (const auto& [option, path] :
         {std::pair{"--dump-state", &options.dumpState}, {"--screenshot", &options.screenshot}}) {
        // With an error_code, is_directory reports failure without throwing. A path that does not
        // exist yet gives false and passes.
        std::error_code error;
        if (!path->empty() && std::filesystem::is_directory(*path, error)) {
            return ParseError{fmt::format("{} names a folder, not a file: {}", option,
                                          engine::QuoteForMessage(*path, engine::QUOTE_MAX_PATH_CHARACTERS))};
        }
    }
    // Offscreen and headless runs keep the phone's 540 x 960 so that their pictures and runs repeat.
    if (options.windowSizeGiven && options.mode != RunMode::Window)
        return ParseError{"--window-size is for a window, not --headless or --offscreen"};
    // Headless runs are refused here too, not only windows.
    if (options.offscreenSizeGiven && options.mode != RunMode::Offscreen)
        return ParseError{"--offscreen-size is for --offscreen"};
    return options;
}

std::string HelpText() {
    std::string text =
        "Usage: crustline [options]\n"
        "Crustline: run a small pizza factory. Without options the game opens a 540 x 960 window;\n"
        "without a display it says so and plays headless.\n\nOptions:\n";
    for (const auto& s : Specs()) {
        const std::string left = s.argument ? fmt::format("{} {}", s.name, s.argument) : std::string(s.name);
        // Pads the left column to 22 characters and never cuts it. The longest entry,
        // "--offscreen-size WxH", has 20; one past 22 would push its own help text out of line.
        text += fmt::format("  {:<22} {}\n", left, s.help);
    }
    text += "\nExit status: 0 success, 1 runtime failure, 2 bad command line or content.\n";
    return text;
}

}  // namespace app
