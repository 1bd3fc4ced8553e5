// The state document tells a program outside whether the progress is reaching the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/control_client.h"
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

// The write-back's state through a data folder that stops taking the save and then takes it again:
// a failure waits for its retry and the count of finished write-backs stands still until the folder
// is back, when the retry finishes and the failure clears.
TEST(SaveWriteBack, TellsAFailureWaitingForItsRetryAndTheWriteBackThatFinishesAfter) {
    testing_support::TempDir temp;
    const fs::path data = temp.Path() / "data";
    const fs::path away = temp.Path() / "away";
    testing_support::ControlClient game("headless", data, temp.Path() / "log.txt");
    game.SendOrThrow("step 130");  // two saves a second apart
    const nlohmann::json saved = game.SendOrThrow("state")["saveWriteBack"];
    ASSERT_TRUE(saved.is_object()) << saved;
    EXPECT_EQ(saved["failure"], "");
    EXPECT_EQ(saved["retryPending"], false);
    ASSERT_GE(saved["finished"].get<int>(), 1) << saved;
    EXPECT_GE(saved["lastFinishedSecondsAgo"].get<double>(), 0.0) << saved;

    // A file where the folder was: the next save cannot be written.
    fs::rename(data, away);
    std::ofstream(data) << "not a folder";
    game.SendOrThrow("step 70");
    game.SendOrThrow("step 1");  // the failed write taken in
    const nlohmann::json failing = game.SendOrThrow("state")["saveWriteBack"];
    EXPECT_NE(failing["failure"].get<std::string>(), "") << failing;
    EXPECT_EQ(failing["retryPending"], true) << failing;
    EXPECT_EQ(failing["finished"], saved["finished"]) << "a failed write-back counted as finished";

    fs::remove(data);
    fs::rename(away, data);
    game.SendOrThrow("step 70");
    game.SendOrThrow("step 1");
    const nlohmann::json recovered = game.SendOrThrow("state")["saveWriteBack"];
    EXPECT_EQ(recovered["failure"], "") << recovered;
    EXPECT_EQ(recovered["retryPending"], false) << recovered;
    EXPECT_GT(recovered["finished"].get<int>(), saved["finished"].get<int>()) << recovered;
    EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveState,
                         ::testing::Values(SaveCase{"usable", false}, SaveCase{"a_file_in_its_place", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
