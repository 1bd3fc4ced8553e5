#pragma once
// The balance report over a set of games: a Markdown file with one table per stage (time to clear,
// time spent waiting, items harvested, made and sold, upgrades bought, when each helper arrived; the
// median, least and most over the games) and gnuplot pictures of the time to clear per stage and of
// what the player carried over time.
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace autopilot {

// The median of `values` (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

// Writes report.md, the data files and (when gnuplot is there) the pictures into `dir`. Returns the
// path of report.md, or an empty path when it could not be written.
std::filesystem::path WriteBalanceReport(const std::filesystem::path& dir, const std::vector<GameResult>& results);

}  // namespace autopilot
