#pragma once
// The game's command line. Parsing never exits: it returns the options or the one-line reason.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

enum class RunMode { Window, Offscreen, Headless };

struct Options {
    RunMode mode = RunMode::Window;
    bool modeGiven = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;       // empty: the default data folder
    std::string resourcesDir;  // empty: found from the binary's path (app/resource_root.h)
    std::string dumpState;
    std::string screenshot;
    std::string inputScript;
    bool testScene = false;
    bool mute = false;     // effects and music muted from the start
    std::string language;  // "en" or "ja"; empty: the system locale's
    bool control = false;  // commands on standard input, one JSON answer a line on standard output
    bool help = false;
    int width = 540;  // the window's first size in points; the offscreen size in pixels
    int height = 960;
    bool windowSizeGiven = false;     // --window-size
    bool offscreenSizeGiven = false;  // --offscreen-size
};

struct ParseError {
    std::string message;
};

std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
