#pragma once
// The autopilot's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace autopilot {

struct Options {
    std::filesystem::path game;     // the crustline binary
    std::filesystem::path dataDir;  // empty: a fresh temporary folder per run
    unsigned seed = 1;
    int runs = 1;
    double stageLimit = 1800.0;  // game seconds per stage
    std::filesystem::path report = "autopilot-report";
    std::filesystem::path trace;  // empty: no trace
    double playSeconds = 0.0;     // 0: until every stage is cleared
    std::vector<std::string> gameArgs;
    int jobs = 0;  // parallel games; 0: the core count
    bool help = false;
};

// Parses argv[1..]; nullopt and a message in `error` for a bad command line. `selfPath` is this
// program's own path, for the default game binary beside it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& selfPath,
                                    std::string& error);

extern const char* const USAGE;

}  // namespace autopilot
