#pragma once
// One game played by the pilot from a save folder: stage after stage until every stage is cleared
// (or the play time is up), recording what each stage cost, a trace of the store, and, for a stage
// that is not cleared in time, a record from which the moment can be replayed.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "options.h"
#include "pointer_pilot.h"

namespace autopilot {

enum class Outcome { CLEARED, PLAYED_TIME, STUCK, LINK_LOST };

struct GameResult {
    unsigned seed = 0;
    Outcome outcome = Outcome::LINK_LOST;
    std::string message;
    double gameSeconds = 0.0;
    std::vector<StageStats> stages;                // every stage cleared in this run, in order
    std::vector<std::pair<double, int>> carried;  // (game time, items on the back), every few seconds
    std::filesystem::path record;                  // the stuck-run record, when there is one
};

// The exit status for a set of results: 4 when a game died, else 3 when one got stuck, else 0.
int ExitStatusOf(const std::vector<GameResult>& results);
const char* NameOf(Outcome outcome);

// Plays one game with `seed` in `dataDir` (made when missing). Writes the stuck-run record into
// `options.report` and trace lines into `options.trace`.
GameResult PlayGame(const Options& options, unsigned seed, const std::filesystem::path& dataDir);

// The result as JSON and back, so parallel games can hand theirs to the report.
std::string ToJson(const GameResult& result);
bool FromJson(const std::string& text, GameResult& result);

}  // namespace autopilot
