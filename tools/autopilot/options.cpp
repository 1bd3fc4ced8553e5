/*
 * Turns the argument list into an Options value, or into an error message and no value.
 * ParseOptions starts from the defaults and walks the arguments once, taking them in pairs of name
 * and value except for the help flag. Two strict number readers make sure that the whole text is a
 * number before a range check looks at it. The check that involves two options at once waits until
 * the walk is over, because they may come in either order. When an option is repeated its last
 * value wins, while --game-arg collects them all.
 */
#include "options.h"

#include <charconv>
#include <cmath>

namespace autopilot {

// The defaults quoted here are set in Options and the exit statuses in ExitStatusOf and main, so a
// change there needs one here.
const char* const USAGE =
    "crustline_autopilot [options]\n"
    "  --game PATH         the crustline binary (default: ../../app/crustline beside this program)\n"
    "  --data-dir DIR      keep the save in DIR and resume from it (default: a fresh temporary folder,\n"
    "                      removed afterwards unless the run failed); with --runs K > 1, DIR/seed-N\n"
    "  --seed N            varies the player's choices; the same seed plays the same game (default 1)\n"
    "  --runs K            play K games with seeds N, N+1, ... in parallel processes (default 1)\n"
    "  --jobs J            at most J games at once (default: the core count)\n"
    "  --stage-limit S     game seconds allowed per stage before the run counts as stuck (default 1800)\n"
    "  --report DIR        where the balance report and stuck-run records go (default autopilot-report)\n"
    "  --trace FILE        append one JSON line per observed change of the store\n"
    "  --play-seconds S    stop after S seconds of game time, replaying the last stage once cleared\n"
    "  --game-arg ARG      pass ARG on to the game (repeatable)\n"
    "  --help              show this help\n"
    "Exit status: 0 every run cleared (or played its time), 2 bad command line, 3 a stage was not cleared\n"
    "in time, 4 the game died or stopped answering.\n";

namespace {

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that does not fit, so "12x" reads as 12 with ptr
    // before the x, and the ptr test refuses it. It also accepts "inf" and "nan", which isfinite
    // turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInteger(const std::string& text, long long& out) {
    // Reading into a long long lets the caller see a value that is too large for its option and
    // refuse it, instead of storing a wrapped one.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& selfPath,
                                    std::string& error) {
    Options options;
    // Two folders up from the program's own: /x/tools/autopilot leads to /x/app/crustline. Set
    // before the loop so that --game can replace it.
    options.game = selfPath.parent_path() / ".." / ".." / "app" / "crustline";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes no value, so it has to be handled before the check for a missing one. The walk
        // goes on, and a bad argument after it is still an error.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        // The next argument is taken as it stands, even if it begins with dashes; this is how
        // --game-arg can pass an option on to the game.
        const std::string& value = args[++i];
        long long integer = 0;
        double number = 0.0;
        if (arg == "--game") {
            options.game = value;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--report") {
            options.report = value;
        } else if (arg == "--trace") {
            options.trace = value;
        } else if (arg == "--game-arg") {
            options.gameArgs.push_back(value);
        } else if (arg == "--seed") {
            if (!ParseInteger(value, integer) || integer < 0 || integer > 0xffffffffLL) {
                error = "--seed needs a whole number from 0 to 4294967295, not " + value;
                return std::nullopt;
            }
            options.seed = static_cast<unsigned>(integer);
        } else if (arg == "--runs" || arg == "--jobs") {
            // A job count of 0 cannot be typed: it is the default in Options and stands for the
            // core count.
            if (!ParseInteger(value, integer) || integer < 1 || integer > 100000) {
                error = arg + " needs a whole number from 1 to 100000, not " + value;
                return std::nullopt;
            }
            (arg == "--runs" ? options.runs : options.jobs) = static_cast<int>(integer);
        } else if (arg == "--stage-limit" || arg == "--play-seconds") {
            // 0 is refused because a play time of 0 already means no time limit in Options.
            if (!ParseNumber(value, number) || number <= 0.0 || number > 1e9) {
                error = arg + " needs a number of seconds above 0, not " + value;
                return std::nullopt;
            }
            (arg == "--stage-limit" ? options.stageLimit : options.playSeconds) = number;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    // The last seed is seed + runs - 1, worked out in 64 bits so the sum itself cannot wrap. Seed
    // 4294967290 with 6 runs ends exactly at 4294967295 and passes; 7 runs are refused.
    if (options.seed + static_cast<unsigned long long>(options.runs) - 1 > 0xffffffffULL) {
        error = "--seed plus --runs passes the largest seed";
        return std::nullopt;
    }
    return options;
}

}  // namespace autopilot
