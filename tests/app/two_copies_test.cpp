// Two copies of the game on one data folder would each save over the other's progress every second.
// The second is refused at start, whatever way it runs, and leaves the folder as it found it; a copy
// killed outright leaves no lock behind.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/control_client.h"
#include "support/file_bytes.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RunGame;
using testing_support::RunResult;

// Every file of the folder and its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = ReadAll(entry.path());
    }
    return files;
}

// The game process whose command line names `dataDir`: the copy a test started there.
pid_t GamePlayingIn(const fs::path& dataDir) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string cmdline{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (cmdline.rfind(CRUSTLINE_BINARY, 0) == 0 && cmdline.find(dataDir.string()) != std::string::npos) {
            return static_cast<pid_t>(std::stol(name));
        }
    }
    return -1;
}

class TwoCopies : public ::testing::TestWithParam<const char*> {
protected:
    testing_support::TempDir temp;
    fs::path Data() const { return temp.Path() / "data"; }
};

TEST_P(TwoCopies, TheSecondIsRefusedAndChangesNothing) {
    testing_support::ControlClient first("headless", Data(), temp.Path() / "first.log");
    ASSERT_FALSE(first.Send("step 130").contains("error"));  // two saves on disk
    const auto before = Contents(Data());
    ASSERT_TRUE(before.count("prefs.json"));

    const fs::path commands = temp.Path() / "commands.txt";
    std::ofstream(commands) << "step 130\nquit\n";
    const RunResult second = RunGame(std::string(GetParam()) + " --data-dir " + Data().string() + " < " +
                                     commands.string());
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_NE(second.out.find("another Crustline is already playing with \"" + Data().string() + "\""),
              std::string::npos)
        << second.out;
    EXPECT_EQ(Contents(Data()), before);

    // The first plays on and saves as ever.
    EXPECT_FALSE(first.Send("step 60").contains("error"));
    EXPECT_EQ(first.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoCopies,
                         ::testing::Values("--headless --seconds 2", "--headless --control", "--offscreen --frames 2",
                                           // A window where there is a display; headless where there is none.
                                           "--frames 2"),
                         [](const auto& info) {
                             const std::string mode = info.param;
                             if (mode.find("--control") != std::string::npos) return std::string("control");
                             if (mode.find("--offscreen") != std::string::npos) return std::string("offscreen");
                             if (mode.find("--headless") != std::string::npos) return std::string("headless");
                             return std::string("window");
                         });

TEST(TwoCopiesInTurn, AKilledCopyLeavesNoLockBehind) {
    testing_support::TempDir temp;
    const fs::path data = temp.Path() / "data";
    {
        testing_support::ControlClient first("headless", data, temp.Path() / "first.log");
        ASSERT_FALSE(first.Send("step 70").contains("error"));
        const pid_t game = GamePlayingIn(data);
        ASSERT_GT(game, 0);
        ASSERT_EQ(::kill(game, SIGKILL), 0);
    }
    const RunResult next = RunGame("--headless --seconds 1 --data-dir " + data.string());
    EXPECT_EQ(next.status, 0) << next.out;
    // One after the other, as ever.
    EXPECT_EQ(RunGame("--headless --seconds 1 --data-dir " + data.string()).status, 0);
}

}  // namespace
