// A headless run is a function of its command line and its input: the same scripted play twice
// gives the same game, to the last bit of the state document.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;

// Closes the start panel, then drags straight down first (the turn that once went through the
// ground), then in a square and a diagonal, with still moments between.
constexpr const char* SCRIPT = R"(0.20 down 0.5 0.5
0.25 up
0.50 down 0.5 0.5
0.55 move 0.5 0.3
1.50 move 0.7 0.5
2.40 move 0.5 0.7
3.30 move 0.3 0.5
4.20 up
4.60 down 0.4 0.4
4.65 move 0.6 0.6
5.80 up
)";

std::string PlayOnce(const testing_support::TempDir& dir) {
    const auto script = dir.Path() / "play.txt";
    std::ofstream(script) << SCRIPT;
    const auto dump = dir.Path() / "state.json";
    const auto r = RunGame("--headless --seconds 6.5 --data-dir " + dir.Str() + " --input-script " + script.string() +
                           " --dump-state " + dump.string());
    EXPECT_EQ(r.status, 0) << r.out;
    return ReadFile(dump);
}

TEST(Determinism, TheSameScriptedPlayGivesTheSameStateDocument) {
    testing_support::TempDir first;
    testing_support::TempDir second;
    const std::string a = PlayOnce(first);
    const std::string b = PlayOnce(second);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);

    // Not a still life: the script walked the baker away from the start.
    const auto state = nlohmann::json::parse(a);
    const auto& position = state["player"]["position"];
    EXPECT_GT(std::abs(position[0].get<double>()) + std::abs(position[2].get<double>()), 1.0) << position;
    EXPECT_EQ(state["panels"]["gameStart"], false);
}

}  // namespace
