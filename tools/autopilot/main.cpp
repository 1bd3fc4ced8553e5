// crustline_autopilot: plays Crustline from a save folder by pointer input alone, through --control,
// and writes a balance report. See USAGE in options.cpp.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balance_report.h"
#include "game_run.h"
#include "options.h"

namespace {

using autopilot::GameResult;
using autopilot::Options;
using autopilot::Outcome;

std::filesystem::path SelfPath(const char* argv0) {
    std::error_code error;
    // The link names the running program however it was called; argv[0] is only the fallback, made
    // absolute against the working directory. ParseOptions derives the default game path from the
    // folder of this path.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
}

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crustline-autopilot-XXXXXX").string();
    // mkdtemp writes the chosen letters over the six X in place, which is why it gets a mutable
    // string that then holds the real path. An empty path tells RunOne that it failed.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// One game in this process, with its save folder chosen and (when it was temporary and the game
// went well) removed afterwards.
GameResult RunOne(const Options& options, unsigned seed) {
    std::filesystem::path dataDir = options.dataDir;
    // Noted before dataDir is filled in below, since afterwards a temporary folder looks like a
    // given one.
    const bool temporary = dataDir.empty();
    // Games running side by side must not share a save: --data-dir saves --seed 5 --runs 3 uses
    // saves/seed-5, saves/seed-6 and saves/seed-7. A single run uses the folder itself, so it can
    // be resumed.
    if (options.runs > 1 && !temporary) dataDir /= "seed-" + std::to_string(seed);
    if (temporary) dataDir = MakeTempDir();
    if (dataDir.empty()) {
        GameResult failed;
        failed.seed = seed;
        failed.message = "cannot make a temporary save folder";
        return failed;
    }
    GameResult result = autopilot::PlayGame(options, seed, dataDir);
    const bool failed = result.outcome == Outcome::STUCK || result.outcome == Outcome::LINK_LOST;
    if (temporary && !failed) {
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    } else if (temporary) {
        // A failed game keeps its folder for a look at the save and game.log. The path travels in
        // the message, which also reaches the parent process through the JSON file.
        result.message += "; save folder kept: " + dataDir.string();
    }
    return result;
}

void Print(const GameResult& r) {
    // The line is put together first and written in one piece.
    std::ostringstream line;
    line << "seed " << r.seed << ": ";
    switch (r.outcome) {
    case Outcome::CLEARED: line << "cleared every stage"; break;
    case Outcome::PLAYED_TIME: line << "played its time"; break;
    case Outcome::STUCK: line << "STUCK: " << r.message; break;
    case Outcome::LINK_LOST: line << "GAME LOST: " << r.message; break;
    }
    line << " (" << static_cast<long>(r.gameSeconds) << " s of game time; stages";
    // Stage number from 1, then whole seconds: index 2, started at 100.5 and cleared at 340.9,
    // prints as 3:240.
    for (const auto& s : r.stages) line << " " << s.stageIndex + 1 << ":" << static_cast<long>(s.clearTime - s.startTime);
    line << ")\n";
    std::cout << line.str() << std::flush;
}

// Runs each game in a forked child with at most `jobs` alive at once. A child shares no memory
// with the parent after the fork, so it leaves its result as JSON in the runs folder, and
// `collect` reads it back when wait reports the child's end.
std::vector<GameResult> RunMany(const Options& options) {
    const auto runsDir = options.report / "runs";
    std::error_code error;
    std::filesystem::create_directories(runsDir, error);
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell the core count; the floor of 1 still lets games
    // start.
    const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1L, cores));
    std::map<pid_t, unsigned> running;
    std::vector<GameResult> results;
    auto collect = [&](pid_t pid, int status) {
        const unsigned seed = running[pid];
        // Taking the entry out is what frees a place for the next game, as the loops below go by
        // the size of `running`.
        running.erase(pid);
        GameResult r;
        std::ifstream file(runsDir / ("seed-" + std::to_string(seed) + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        // Covers a child ended by a signal as well as a result file that is missing or unreadable.
        // FromJson may have filled part of `r` by then, so it starts again from the defaults,
        // whose outcome is LINK_LOST.
        if (!WIFEXITED(status) || !autopilot::FromJson(text.str(), r)) {
            r = GameResult{};
            r.seed = seed;
            r.message = "the autopilot's own process for this game failed";
        }
        Print(r);
        results.push_back(r);
    };
    for (int i = 0; i < options.runs; ++i) {
        // Blocks until a place is free: with 2 jobs and 5 runs, the third game starts only after
        // one of the first two has ended.
        while (static_cast<int>(running.size()) >= jobs) {
            int status = 0;
            const pid_t done = wait(&status);
            if (done > 0 && running.count(done)) collect(done, status);
        }
        // Cannot wrap around, since ParseOptions refuses a seed and run count whose last seed
        // would not fit.
        const unsigned seed = options.seed + static_cast<unsigned>(i);
        // Text still in a stdio buffer would be copied into the child by fork and could then come
        // out twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const GameResult r = RunOne(options, seed);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before _exit, which runs no destructors.
            std::ofstream(runsDir / ("seed-" + std::to_string(seed) + ".json")) << autopilot::ToJson(r) << "\n";
            std::fflush(nullptr);
            // The child must stop here: going on would have it fork games of its own. _exit also
            // skips the exit handlers inherited from the parent.
            _exit(0);
        }
        if (pid < 0) {
            GameResult r;
            r.seed = seed;
            r.message = "cannot start a process for this game";
            // There is no child to wait for, so the failure goes straight into the results and not
            // into `running`.
            results.push_back(r);
            continue;
        }
        running[pid] = seed;
    }
    while (!running.empty()) {
        int status = 0;
        const pid_t done = wait(&status);
        if (done > 0 && running.count(done)) collect(done, status);
        // wait answers -1 when no child is left; without the break the loop would never end.
        if (done < 0) break;
    }
    // Games finish in any order; sorting by seed gives the report a steady one.
    std::sort(results.begin(), results.end(), [](const GameResult& a, const GameResult& b) { return a.seed < b.seed; });
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = autopilot::ParseOptions(args, SelfPath(argv[0]), error);
    if (!options) {
        std::cerr << "crustline_autopilot: " << error << "\n" << autopilot::USAGE;
        return 2;
    }
    // Comes before the check of the game binary, so the help can be read where no game has been
    // built.
    if (options->help) {
        std::cout << autopilot::USAGE;
        return 0;
    }
    // Found out here, a missing game ends with status 2 as a bad command line; found out in
    // PlayGame it would count as a lost game, status 4.
    if (access(options->game.c_str(), X_OK) != 0) {
        std::cerr << "crustline_autopilot: the game " << options->game << " is not there or cannot run; give --game\n";
        return 2;
    }
    if (!options->trace.empty()) {
        // Checked before any game starts: a trace that cannot be written is a bad command line, not
        // a game that died.
        std::error_code error;
        if (options->trace.has_parent_path()) std::filesystem::create_directories(options->trace.parent_path(), error);
        // Append mode creates the file when it is missing and leaves earlier traces in it
        // untouched.
        std::ofstream probe(options->trace, std::ios::app);
        if (!probe) {
            std::cerr << "crustline_autopilot: cannot write the trace file " << options->trace << "\n";
            return 2;
        }
    }
    std::vector<GameResult> results;
    // A single game needs no child process: its result comes back directly, without the JSON file.
    if (options->runs == 1) {
        results.push_back(RunOne(*options, options->seed));
        Print(results.back());
    } else {
        results = RunMany(*options);
    }
    const auto report = autopilot::WriteBalanceReport(options->report, results);
    if (report.empty()) {
        std::cerr << "crustline_autopilot: cannot write the report into " << options->report << "\n";
    } else {
        std::cout << "report: " << report.string() << "\n";
    }
    const int status = autopilot::ExitStatusOf(results);
    // ExitStatusOf gives one status for the whole set, so at most one of these two messages
    // appears, even when some games died and others got stuck.
    if (status == 4) std::cerr << "crustline_autopilot: the game died or stopped answering\n";
    if (status == 3) std::cerr << "crustline_autopilot: a stage was not cleared in time\n";
    return status;
}
