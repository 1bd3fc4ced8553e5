// The state document tells a program outside whether the progress is reaching the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct SaveCase {
    const char* name;
    bool folderIsAFile;
};

class SaveState : public ::testing::TestWithParam<SaveCase> {
protected:
    testing_support::TempDir temp;
};

// Two seconds of play hold two saves; the state after them says whether they failed, and the game
// goes on answering either way.
TEST_P(SaveState, SaysWhyTheLastSaveFailedAndPlaysOn) {
    // In the usable case this folder does not exist yet, so the game has to create it before it
    // can save.
    const fs::path data = temp.Path() / "data";
    if (GetParam().folderIsAFile) std::ofstream(data) << "not a folder";
    const fs::path in = temp.Path() / "commands.txt";
    // At 1/60 s a frame the first state comes after about 2.17 s (130 frames) and the second after
    // about 3.17 s (190).
    std::ofstream(in) << "step 130\nstate\nstep 60\nstate\nquit\n";
    // The shell redirections feed the commands in and send the log to a file, so the answers are
    // not mixed with log lines.
    const auto r = testing_support::RunGame("--headless --control --data-dir " + data.string() + " < " +
                                            in.string() + " 2> " + (temp.Path() / "log.txt").string());
    std::vector<nlohmann::json> states;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Parsing without exceptions turns a line that is not JSON into a discarded value, which
        // is_object() rejects. Answers without saveFailure are passed over as well.
        const auto answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains("saveFailure")) states.push_back(answer);
    }
    ASSERT_EQ(states.size(), 2u) << r.out;
    EXPECT_GT(states[1]["time"].get<double>(), states[0]["time"].get<double>());
    for (const auto& state : states) {
        if (GetParam().folderIsAFile) {
            EXPECT_NE(state["saveFailure"].get<std::string>().find(data.string()), std::string::npos) << state["saveFailure"];
        } else {
            EXPECT_EQ(state["saveFailure"], "");
        }
    }
    // A failed save does not stop play but still shows in the exit status.
    EXPECT_EQ(r.status, GetParam().folderIsAFile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveState,
                         ::testing::Values(SaveCase{"usable", false}, SaveCase{"a_file_in_its_place", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
