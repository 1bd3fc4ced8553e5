/*
 * Plays one game from start to quit and packs the outcome into a GameResult that can travel
 * between processes as JSON. PlayGame starts the program through a ControlClient, sets a
 * PointerPilot on top of it and repeats one cycle: begin a stage, play it, keep its figures, close
 * the clear panel. Meanwhile an observer sees the states the pilot fetches and turns them into
 * backpack samples and trace lines. Trouble on the link, or another standard exception during
 * play, ends as a LINK_LOST result with a message instead of reaching the caller. ToJson and
 * FromJson have to agree on the keys and on the outcome names from NameOf.
 */
#include "game_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace autopilot {
namespace {

// Least gap in game time between two samples of what the baker carries.
constexpr double CARRY_SAMPLE_SECONDS = 5.0;

// Appends whole lines with one write each, so runs in parallel processes can share a trace file.
class TraceFile {
public:
    explicit TraceFile(const std::filesystem::path& path) {
        // An empty path means no trace is wanted: _fd stays -1 and Write does nothing, while
        // Failed tells that case from a file that would not open. O_APPEND puts each write at the
        // current end of the file, so processes sharing it do not overwrite each other. O_CLOEXEC
        // keeps the descriptor out of a program started later.
        if (!path.empty()) _fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    ~TraceFile() {
        if (_fd >= 0) close(_fd);
    }
    // The object owns its descriptor; a copy would close the same number a second time.
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    bool Failed(const std::filesystem::path& path) const { return !path.empty() && _fd < 0; }
    void Write(const std::string& line) {
        if (_fd < 0) return;
        const std::string text = line + "\n";
        std::size_t done = 0;
        while (done < text.size()) {
            // write may take fewer bytes than it was given, so the loop goes on from `done`: if 60
            // of 100 bytes went out, the next call sends the other 40.
            const ssize_t n = write(_fd, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int _fd = -1;
};

// FromJson reads these keys back with at(), which throws when one is missing, so a key changed
// here must change there too. Two keys are shorter than their fields: "waiting" and "helpers".
nlohmann::json StatsJson(const StageStats& s) {
    return {{"stageIndex", s.stageIndex}, {"startTime", s.startTime},       {"clearTime", s.clearTime},
            {"waiting", s.waitingSeconds}, {"harvested", s.harvested}, {"made", s.made},
            {"sold", s.sold},             {"upgrades", s.upgrades},   {"helpers", s.helperArrivals}};
}

std::filesystem::path WriteStuckRecord(const Options& options, unsigned seed, const PointerPilot& pilot,
                                       const ControlClient& link, double stageSeconds) {
    std::error_code error;
    std::filesystem::create_directories(options.report, error);
    // Stage numbers count from 1 in file names and messages but from 0 in the data: seed 7 at
    // stage index 2 gives stuck-seed-7-stage-3.json, with "stageIndex": 2 inside.
    const auto path = options.report / ("stuck-seed-" + std::to_string(seed) + "-stage-" +
                                        std::to_string(pilot.StageIndex() + 1) + ".json");
    nlohmann::json commands = nlohmann::json::array();
    for (const auto& command : link.RecentCommands()) commands.push_back(command);
    const nlohmann::json record{{"seed", seed},
                                {"stageIndex", pilot.StageIndex()},
                                {"stageSeconds", stageSeconds},
                                {"commandsSent", link.CommandsSent()},
                                {"lastCommands", commands},
                                {"state", pilot.State()}};
    std::ofstream(path) << record.dump(1) << "\n";
    return path;
}

}  // namespace

const char* NameOf(Outcome outcome) {
    // There is no default case, so a compiler can warn when a new Outcome has no name here. The
    // names are also what FromJson compares against.
    switch (outcome) {
    case Outcome::CLEARED: return "cleared";
    case Outcome::PLAYED_TIME: return "playedTime";
    case Outcome::STUCK: return "stuck";
    case Outcome::LINK_LOST: return "linkLost";
    }
    return "linkLost";
}

int ExitStatusOf(const std::vector<GameResult>& results) {
    int status = 0;
    for (const auto& r : results) {
        // A lost game outranks everything and ends the search; a stuck one is only remembered,
        // since a lost one may still follow. STUCK, CLEARED, LINK_LOST gives 3, 3, then 4. An
        // empty list gives 0.
        if (r.outcome == Outcome::LINK_LOST) return 4;
        if (r.outcome == Outcome::STUCK) status = 3;
    }
    return status;
}

GameResult PlayGame(const Options& options, unsigned seed, const std::filesystem::path& dataDir) {
    GameResult result;
    result.seed = seed;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    TraceFile trace(options.trace);
    if (trace.Failed(options.trace)) {
        result.message = "cannot open the trace file " + options.trace.string();
        // The outcome is still the default LINK_LOST here, so a caller sees a failed game although
        // none was started.
        return result;
    }
    try {
        // Declared before the pilot, which keeps a reference to it and so must be destroyed first.
        ControlClient link(options.game, "headless", dataDir, dataDir / "game.log", options.gameArgs);
        std::string lastStore;
        double nextSample = 0.0;
        int lastStage = -1;
        PointerPilot pilot(link, seed);
        auto observe = [&](const nlohmann::json& state) {
            const double time = state.value("time", 0.0);
            // The samples fall on observed states, not on a fixed grid: with states at 0, 4.9 and
            // 5.3 s, the samples are taken at 0 and 5.3, and the next is due from 10.3.
            if (time >= nextSample) {
                result.carried.emplace_back(time, pilot.CarriedTotal());
                nextSample = time + CARRY_SAMPLE_SECONDS;
            }
            // The pilot's Refresh has already thrown LinkLost for a state without "store", so the
            // key exists here.
            std::string store = state["store"].dump();
            const int stage = state.value("stageIndex", -1);
            // The observer also runs for states in which nothing was bought, sold or carried;
            // comparing the dumped text keeps those repeats out of the trace.
            if (store != lastStore || stage != lastStage) {
                trace.Write(nlohmann::json{{"seed", seed}, {"time", time}, {"stageIndex", stage}, {"store", state["store"]}}
                                .dump());
                lastStore = std::move(store);
                lastStage = stage;
            }
        };
        // The pilot fetched its first state in its constructor, before an observer was set, so
        // that state is passed in by hand.
        observe(pilot.State());
        pilot.SetObserver(observe);
        pilot.Step(30);
        // Without a play time the end is infinity: the minimum below is then just the stage limit,
        // and no comparison with playEnd comes true.
        const double playEnd = options.playSeconds > 0.0 ? pilot.Time() + options.playSeconds : INFINITY;
        for (;;) {
            // Resets the figures and notes the stage index and start time. Refresh stamps the
            // clear time only while the index matches, so this must come before each PlayStage,
            // also when the last stage is played again.
            pilot.BeginStage();
            const double stageStart = pilot.Time();
            // The stage gets whichever runs out first. With a limit of 1800 s and 500 s of play
            // time left, it gets 500.
            const double limit = std::min(options.stageLimit, playEnd - stageStart);
            const bool cleared = pilot.PlayStage(limit);
            if (!cleared) {
                // Tested before calling the run stuck: a stage cut short by the end of the play
                // time is a normal finish, not a failure.
                if (pilot.Time() >= playEnd) {
                    result.outcome = Outcome::PLAYED_TIME;
                    break;
                }
                result.outcome = Outcome::STUCK;
                result.record = WriteStuckRecord(options, seed, pilot, link, pilot.Time() - stageStart);
                result.message = "stage " + std::to_string(pilot.StageIndex() + 1) + " not cleared in " +
                                 std::to_string(static_cast<int>(options.stageLimit)) + " s of game time; record: " +
                                 result.record.string();
                break;
            }
            // Copied before the panel is dealt with, so waiting for the panel does not count
            // towards the stage.
            StageStats stats = pilot.Stats();
            if (stats.clearTime < 0.0) stats.clearTime = pilot.Time();
            result.stages.push_back(stats);
            // The clear panel opens a moment after the goal is met; its button loads the next stage
            // (the last stage loads itself again).
            const int clearedStage = pilot.StageIndex();
            const double panelDeadline = pilot.Time() + 60.0;
            // Cleared() turns false once another stage has loaded. ClosePanels answers false while
            // no panel is open yet, and the half-second wait lets the game move on; the deadline
            // is in game time and stops an endless wait.
            while (pilot.Cleared() && pilot.Time() < panelDeadline) {
                if (!pilot.ClosePanels()) pilot.Wait(0.5);
            }
            if (pilot.Cleared()) {
                result.outcome = Outcome::STUCK;
                result.record = WriteStuckRecord(options, seed, pilot, link, pilot.Time() - stageStart);
                result.message = "the clear panel of stage " + std::to_string(clearedStage + 1) +
                                 " did not lead on; record: " + result.record.string();
                break;
            }
            // The same index after the panel means the last stage has loaded itself again, so
            // every stage is done. With a play time set, the loop plays it once more instead of
            // stopping.
            const bool replay = pilot.StageIndex() == clearedStage;
            if (replay && options.playSeconds <= 0.0) {
                result.outcome = Outcome::CLEARED;
                break;
            }
            if (pilot.Time() >= playEnd) {
                result.outcome = Outcome::PLAYED_TIME;
                break;
            }
        }
        // Read before Quit, after which there is no game left to ask. An exception skips this
        // line, so gameSeconds stays 0 while the stages cleared so far are kept.
        result.gameSeconds = pilot.Time();
        const int status = link.Quit();
        // A bad exit overrides whatever the play had come to, so even a cleared run then counts as
        // lost.
        if (status != 0) {
            result.outcome = Outcome::LINK_LOST;
            result.message = "the game exited with status " + std::to_string(status) + " on quit (see " +
                             (dataDir / "game.log").string() + ")";
        }
    } catch (const LinkLost& lost) {
        // LinkLost is itself a std::exception, so its handler must stand before the general one,
        // which takes the rest, such as a program that could not be started.
        result.outcome = Outcome::LINK_LOST;
        result.message = std::string(lost.what()) + " (see " + (dataDir / "game.log").string() + ")";
    } catch (const std::exception& failure) {
        result.outcome = Outcome::LINK_LOST;
        result.message = std::string("the game could not be played: ") + failure.what();
    }
    return result;
}

std::string ToJson(const GameResult& result) {
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& s : result.stages) stages.push_back(StatsJson(s));
    return nlohmann::json{{"seed", result.seed},
                          {"outcome", NameOf(result.outcome)},
                          {"message", result.message},
                          {"gameSeconds", result.gameSeconds},
                          {"stages", stages},
                          {"carried", result.carried},
                          {"record", result.record.string()}}
        .dump();
}

bool FromJson(const std::string& text, GameResult& result) {
    // With exceptions switched off, bad or empty text gives a discarded value instead of a throw.
    // A false return further down can leave `result` partly filled, so the caller has to reset it.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        result.seed = j.at("seed").get<unsigned>();
        const std::string outcome = j.at("outcome").get<std::string>();
        // A name that matches none of the outcomes stays LINK_LOST, so an unknown result never
        // passes for a success.
        result.outcome = Outcome::LINK_LOST;
        for (Outcome o : {Outcome::CLEARED, Outcome::PLAYED_TIME, Outcome::STUCK, Outcome::LINK_LOST}) {
            if (outcome == NameOf(o)) result.outcome = o;
        }
        result.message = j.at("message").get<std::string>();
        result.gameSeconds = j.at("gameSeconds").get<double>();
        result.record = j.at("record").get<std::string>();
        result.carried = j.at("carried").get<std::vector<std::pair<double, int>>>();
        result.stages.clear();
        for (const auto& s : j.at("stages")) {
            StageStats stats;
            stats.stageIndex = s.at("stageIndex").get<int>();
            stats.startTime = s.at("startTime").get<double>();
            stats.clearTime = s.at("clearTime").get<double>();
            stats.waitingSeconds = s.at("waiting").get<double>();
            stats.harvested = s.at("harvested").get<int>();
            stats.made = s.at("made").get<int>();
            stats.sold = s.at("sold").get<int>();
            stats.upgrades = s.at("upgrades").get<int>();
            stats.helperArrivals = s.at("helpers").get<std::map<std::string, double>>();
            result.stages.push_back(stats);
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

}  // namespace autopilot
