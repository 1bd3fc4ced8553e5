// The game played in lockstep by another program (--control): commands in, one JSON line out for
// each, through the real binary.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::RunResult;

// Each test has its own data folder, but two calls to Play within one test share it: the later
// game runs on the folder the earlier one saved into, and commands.txt and log.txt are
// overwritten.
class Control : public ::testing::Test {
protected:
    testing_support::TempDir data;

    // Standard output only: under --control it must hold nothing but the answers.
    struct Session {
        // Stays at -1 until a game has run, so an unfilled session cannot pass for exit status 0.
        int status = -1;
        // In the order of the commands, so answers[i] belongs to the command line with index i,
        // counted from 0. The tests count lines this way, and adding a command in the middle of a
        // script shifts the indices after it.
        std::vector<nlohmann::json> answers;
        std::string log;
    };

    // The whole script is written before the game starts and becomes its standard input, so a
    // command cannot depend on an earlier answer. A test that needs one plays a second session.
    Session Play(const std::string& mode, const std::string& commands) {
        const fs::path in = data.Path() / "commands.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(in) << commands;
        const fs::path log = data.Path() / "log.txt";
        const RunResult r =
            RunGame("--" + mode + " --control --data-dir " + data.Str() + " < " + in.string() + " 2> " + log.string());
        Session session;
        session.status = r.status;
        session.log = ReadFile(log);
        std::istringstream lines(r.out);
        std::string line;
        while (std::getline(lines, line)) {
            // With exceptions turned off, a bad line parses to a discarded value. It is reported
            // and still stored, so the answers after it keep their indices.
            const auto answer = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(answer.is_discarded()) << "not one line of JSON: " << line;
            session.answers.push_back(answer);
        }
        return session;
    }
};

TEST_F(Control, EveryCommandGetsOneAnswerAndBadOnesChangeNothing) {
    // Press and release are separated by a step, so they fall in different frames. The rejected
    // commands have indices 6 to 10, the last of them the empty line, which is answered with an
    // error as well. The second state is 15 and quit is 16, making 17 answers.
    const Session s = Play("headless",
                           "state\n"
                           "step 30\n"
                           "down 0.5 0.5\nstep 1\nup\nstep 1\n"  // the tap that closes the start panel
                           "jump 3\n"
                           "step -1\n"
                           "move 0.5 1.5\n"
                           "screenshot shot.png\n"
                           "\n"
                           "down 0.5 0.4\nstep 1\nmove 0.5 0.6\nstep 60\n"
                           "state\n"
                           "quit\n"
                           "state\n");  // after quit: never read
    ASSERT_EQ(s.status, 0) << s.log;
    // Fatal, because the indexing below is unchecked and would read past the end of a shorter
    // list.
    ASSERT_EQ(s.answers.size(), 17u) << s.log;

    EXPECT_EQ(s.answers[0]["stageIndex"], 0);
    EXPECT_EQ(s.answers[0]["time"], 0.0) << "no frame has run before the first step";
    // 30 frames of 1/60 s each.
    EXPECT_NEAR(s.answers[1]["time"].get<double>(), 0.5, 1e-3);
    EXPECT_EQ(s.answers[2], nlohmann::json::parse(R"({"ok":true})"));
    for (size_t i : {6u, 7u, 8u, 9u, 10u}) EXPECT_TRUE(s.answers[i].contains("error")) << s.answers[i];
    EXPECT_NE(s.answers[6]["error"].get<std::string>().find("jump"), std::string::npos);
    EXPECT_NE(s.answers[9]["error"].get<std::string>().find("--offscreen"), std::string::npos);

    const nlohmann::json& state = s.answers[15];
    EXPECT_EQ(state["panels"]["gameStart"], false) << "the tap reached the game";
    // The steps accepted before this state add up to 93 frames, or 1.55 s. A frame run by "step
    // -1" or another refused line would move the time by at least 0.017 s, far outside the
    // tolerance.
    EXPECT_NEAR(state["time"].get<double>(), (30 + 1 + 1 + 1 + 60) / 60.0, 1e-3) << "bad commands ran no frame";
    const auto& velocity = state["player"]["velocity"];
    // Components 0 and 2 are the ground plane; the vertical one is left out so that falling would
    // not count as walking.
    EXPECT_GT(std::abs(velocity[0].get<double>()) + std::abs(velocity[2].get<double>()), 1.0) << "the drag walks";
    EXPECT_EQ(s.answers[16], nlohmann::json::parse(R"({"ok":true})"));
    EXPECT_NE(s.log.find("stage index 0"), std::string::npos) << "the summary goes to standard error";
    EXPECT_TRUE(fs::exists(data.Path() / "prefs.json")) << "quitting saves";
}

// There is no quit here: the input file simply runs out after one command, and the game must still
// exit with 0 and write its save.
TEST_F(Control, EndOfInputEndsTheSessionAndSaves) {
    const Session s = Play("headless", "step 5\n");
    EXPECT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), 1u);
    const auto prefs = nlohmann::json::parse(ReadFile(data.Path() / "prefs.json"));
    EXPECT_TRUE(prefs.contains("PermanentStore"));
}

TEST_F(Control, KeysAndThePadSteerAndPauseAndTheStateShowsWhich) {
    // The numbers beside the script are the indices of its state answers: 7, 13, 20 and 23. The
    // six lines before quit are 24 to 29 and must all be refused: a bad key action, an unknown
    // key, an unknown pad button, an unknown pad action, a stick value of 2, and a stick with one
    // number missing.
    const Session s = Play("headless",
                           "step 120\ndown 0.5 0.5\nstep 1\nup\nstep 60\n"  // past the start panel
                           "key down up\nstep 30\nstate\n"                      // 7: keys steer
                           "key up up\nkey down escape\nstep 1\nkey up escape\nstep 1\nstate\n"  // 13: paused
                           "key down escape\nstep 1\nkey up escape\n"
                           "pad connect\nstick 0 -1\nstep 30\nstate\n"          // 20: the pad steers
                           "pad disconnect\nstep 1\nstate\n"                    // 23: unplugged
                           "key sideways up\nkey down F1\npad down select\npad wiggle\nstick 2 0\nstick 0\nquit\n");
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), 31u) << s.log;

    const nlohmann::json& walking = s.answers[7];
    EXPECT_EQ(walking["input"]["device"], "keyboard");
    EXPECT_EQ(walking["input"]["joystickVisible"], false);
    const auto& velocity = walking["player"]["velocity"];
    EXPECT_GT(std::abs(velocity[0].get<double>()) + std::abs(velocity[2].get<double>()), 1.0) << "the key walks";

    const nlohmann::json& paused = s.answers[13];
    EXPECT_EQ(paused["panels"]["pause"], true);
    ASSERT_TRUE(paused["pause"]["resume"].is_array()) << paused["pause"];
    // The positions are fractions of the screen, the same units "down" takes, so a driving program
    // can tap the button at the reported point.
    for (const auto& v : paused["pause"]["resume"]) EXPECT_TRUE(v.get<double>() > 0.0 && v.get<double>() < 1.0);
    ASSERT_TRUE(paused["pause"]["settings"].is_array()) << "the game wires the settings panel to the pause panel";

    const nlohmann::json& stick = s.answers[20];
    // The second escape closed the pause panel before the pad was connected.
    EXPECT_EQ(stick["panels"]["pause"], false);
    EXPECT_EQ(stick["input"]["device"], "gamepad");
    EXPECT_EQ(stick["input"]["gamepadConnected"], true);
    // With the pad gone the device falls back to the pointer, not to the keyboard used earlier in
    // the session.
    EXPECT_EQ(s.answers[23]["input"]["device"], "pointer");
    EXPECT_EQ(s.answers[23]["input"]["gamepadConnected"], false);

    for (size_t i = 24; i < 30; ++i) EXPECT_TRUE(s.answers[i].contains("error")) << i << " " << s.answers[i];
    // The key error names every key a command takes, the panels' enter and space too.
    const std::string keyError = s.answers[25].value("error", "");
    // If '(' is missing, open is npos, the largest size_t, so the ASSERT_LT stops the test before
    // substr is given a bad start.
    const size_t open = keyError.find('('), close = keyError.find(')');
    ASSERT_LT(open, close) << keyError;
    std::istringstream listed(keyError.substr(open + 1, close - open - 1));
    // Splits on whitespace, so the message has to list the names without commas. As a set, the
    // comparison ignores their order.
    std::set<std::string> names{std::istream_iterator<std::string>(listed), std::istream_iterator<std::string>()};
    EXPECT_EQ(names, (std::set<std::string>{"left", "right", "up", "down", "w", "a", "s", "d", "escape", "enter", "space"}))
        << keyError;
}

TEST_F(Control, ThePausePanelsSettingsButtonOpensTheSettingsPanel) {
    // Both sessions begin with this same text, because the tap in the second relies on the button
    // being where the first one reported it.
    const std::string pause = "step 120\ndown 0.5 0.5\nstep 1\nup\nstep 60\nkey down escape\nstep 1\nkey up escape\nstep 1\n";
    const Session first = Play("headless", pause + "state\nquit\n");
    ASSERT_EQ(first.status, 0) << first.log;
    // The last answer belongs to quit, so the state is the one before it.
    const nlohmann::json& at = first.answers.at(first.answers.size() - 2)["pause"]["settings"];
    ASSERT_TRUE(at.is_array()) << first.answers.at(first.answers.size() - 2);
    // fmt writes the shortest decimal that reads back as the same double, so the tap lands exactly
    // on the reported point.
    const std::string tap = fmt::format("down {} {}\nstep 1\nup\nstep 2\n", at[0].get<double>(), at[1].get<double>());
    const Session second = Play("headless", pause + tap + "state\nquit\n");
    ASSERT_EQ(second.status, 0) << second.log;
    const nlohmann::json& after = second.answers.at(second.answers.size() - 2);
    EXPECT_EQ(after["panels"]["settings"], true) << after["panels"];
    EXPECT_EQ(after["panels"]["pause"], true) << "closing the settings comes back to the pause panel";
}

// A player on the keyboard or a pad alone gets past the start panel, and a paused game takes no
// confirm: the panel under the pause panel stays.
TEST_F(Control, EnterSpaceOrThePadsSouthButtonStartTheStageButNotThroughThePausePanel) {
    // The pad entry is two commands and the key entries are one, so the number of answers differs
    // and the state below is found by counting from the end.
    for (const std::string press : {"key down enter", "key down space", "pad connect\npad down south"}) {
        const Session s = Play("headless", "step 120\n" + press + "\nstep 1\nstep 60\nstate\nquit\n");
        ASSERT_EQ(s.status, 0) << s.log;
        const nlohmann::json& after = s.answers.at(s.answers.size() - 2);
        EXPECT_EQ(after["panels"]["gameStart"], false) << press;
    }
    // Here enter is pressed while the pause panel is open, and two frames after its release the
    // game must still be paused.
    const Session paused = Play("headless",
                                "step 120\ndown 0.5 0.5\nstep 1\nup\nstep 60\nkey down escape\nstep 1\nkey up escape\n"
                                "key down enter\nstep 1\nkey up enter\nstep 2\nstate\nquit\n");
    ASSERT_EQ(paused.status, 0) << paused.log;
    EXPECT_EQ(paused.answers.at(paused.answers.size() - 2)["panels"]["pause"], true);
}

TEST_F(Control, ALineTooLongIsRefusedWithoutHoldingItAndTheSessionGoesOn) {
    // 65536 bytes, the longest line still accepted. The 'a' line has exactly this length and fails
    // just for being an unknown command.
    const size_t longest = 64 * 1024;
    const Session s =
        Play("headless", std::string(longest, 'a') + "\n" + std::string(3 << 20, 'b') + "\nstep 1\nquit\n");
    ASSERT_EQ(s.status, 0) << s.log;
    // One answer per line: the 3 MiB line gets a single error, and its tail is not taken for
    // further commands.
    ASSERT_EQ(s.answers.size(), 4u) << s.log;
    EXPECT_NE(s.answers[0]["error"].get<std::string>().find("unknown command"), std::string::npos)
        << "a line at the bound is read as a command";
    EXPECT_NE(s.answers[1]["error"].get<std::string>().find("at most 65536 bytes"), std::string::npos) << s.answers[1];
    // One frame in total, so the two refused lines before the step ran none.
    EXPECT_NEAR(s.answers[2]["time"].get<double>(), 1.0 / 60.0, 1e-6);
    EXPECT_EQ(s.answers[3], nlohmann::json::parse(R"({"ok":true})"));

    const Session unended = Play("headless", "step 1\n" + std::string(1 << 20, 'c'));
    ASSERT_EQ(unended.status, 0) << unended.log;
    ASSERT_EQ(unended.answers.size(), 2u) << unended.log;
    EXPECT_TRUE(unended.answers[1].contains("error")) << "the input's last line, though it has no newline";
}

TEST_F(Control, EventsWaitingForTheNextFrameAreBounded) {
    std::string commands;
    // No step comes between the moves, so they all pile up for the same frame: the first 1024 are
    // accepted and the remaining 76 refused. With step, key and quit that makes 1103 answers.
    for (int i = 0; i < 1100; ++i) commands += "move 0.5 0.5\n";
    const Session s = Play("headless", commands + "step 1\nkey down left\nquit\n");
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), 1103u) << s.log;
    for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(s.answers[i], nlohmann::json::parse(R"({"ok":true})")) << i;
    for (size_t i = 1024; i < 1100; ++i) {
        // value() gives an empty string for an answer without an error, so a move accepted by
        // mistake fails here with its index instead of throwing.
        ASSERT_NE(s.answers[i].value("error", "").find("at most 1024"), std::string::npos) << i << s.answers[i];
    }
    EXPECT_TRUE(s.answers[1100]["ok"].get<bool>()) << "the frame takes the queued events";
    EXPECT_EQ(s.answers[1101], nlohmann::json::parse(R"({"ok":true})")) << "and makes room again";
}

// A signal to stop reaches the game in the middle of a step of a million frames (minutes of play):
// the step ends between two frames, is answered, and the game saves and exits as on quit.
class ControlStop : public Control, public ::testing::WithParamInterface<int> {};

// The game runs in the background of a shell. The shell waits for prefs.json, for at most 1200
// sleeps of 0.05 s, or about a minute, then sends the signal under test. The watchdog follows with
// SIGKILL 30 s later if the game is still running.
TEST_P(ControlStop, EndsALongStepBetweenFramesAndSaves) {
    const fs::path in = data.Path() / "commands.txt";
    const fs::path out = data.Path() / "answers.txt";
    const fs::path prefs = data.Path() / "prefs.json";
    // The state line is bait: if commands were still read after the signal, it would produce a
    // second answer.
    std::ofstream(in) << "step 1000000\nstate\n";
    // The first save, a second into the step, says it is under way. A watchdog ends a game that
    // ignores the signal, so the test fails rather than waiting for the whole step.
    const RunResult r = RunGame(fmt::format(
        "--headless --control --data-dir {} < {} > {} 2> {} & game=$!; "
        "for i in $(seq 1200); do [ -e {} ] && break; sleep 0.05; done; kill -{} $game; "
        "(sleep 30; kill -KILL $game) >/dev/null 2>&1 & dog=$!; wait $game; status=$?; kill $dog; exit $status",
        data.Str(), in.string(), out.string(), (data.Path() / "log.txt").string(), prefs.string(), GetParam()));
    // This is the game's own exit status, passed on by the shell after wait. A game ended by the
    // watchdog would give 128 + 9 = 137 instead.
    EXPECT_EQ(r.status, 0) << ReadFile(data.Path() / "log.txt");
    std::istringstream answers(ReadFile(out));
    std::string first;
    std::getline(answers, first);
    EXPECT_NE(first.find("stopped by a signal"), std::string::npos) << first;
    std::string more;
    EXPECT_FALSE(std::getline(answers, more)) << "no command is read after the signal: " << more;
    // A half-written file parses to a discarded value, which is not an object, so it fails the
    // next line rather than throwing.
    const auto saved = nlohmann::json::parse(ReadFile(prefs), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // The signal is sent after the first save, about a second into the step, so the final save
    // cannot hold much less than that. A missing key reads as 0 and fails.
    EXPECT_GT(saved.value("PlayedSeconds", 0.0), 0.9);
}

// Nor does a line that never ends: the game reads it past its bound without a word to answer, and a
// signal must still reach it.
TEST_F(Control, ALineWithoutAnEndDoesNotHoldOffASignal) {
    const fs::path out = data.Path() / "answers.txt";
    // /dev/zero supplies NUL bytes without end and never a newline. As no step is ever read there
    // is no early save to wait for, so a fixed half second passes before the signal.
    const RunResult r = RunGame(fmt::format(
        "--headless --control --data-dir {} < /dev/zero > {} 2> {} & game=$!; sleep 0.5; kill -TERM $game; "
        "(sleep 30; kill -KILL $game) >/dev/null 2>&1 & dog=$!; wait $game; status=$?; kill $dog; exit $status",
        data.Str(), out.string(), (data.Path() / "log.txt").string()));
    EXPECT_EQ(r.status, 0) << ReadFile(data.Path() / "log.txt");
    EXPECT_EQ(ReadFile(out), "") << "a line not ended is not answered";
    EXPECT_TRUE(fs::exists(data.Path() / "prefs.json")) << "the game saved on its way out";
}

// The last argument names the cases after their signals, where the default would be bare indices.
INSTANTIATE_TEST_SUITE_P(Signals, ControlStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

// Draws with the GL driver, so it carries the rendering label (see tests/CMakeLists.txt).
using ControlOffscreen = Control;

TEST_F(ControlOffscreen, ScreenshotWritesAPicture) {
    const fs::path shot = data.Path() / "shot.png";
    const Session s = Play("offscreen", "step 3\nscreenshot " + shot.string() + "\nquit\n");
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), 3u);
    EXPECT_EQ(s.answers[1], nlohmann::json::parse(R"({"ok":true})")) << s.answers[1];
    ASSERT_TRUE(fs::exists(shot));
    const std::string png = ReadFile(shot);
    // A PNG file starts with the byte 0x89, followed by these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(ControlOffscreen, AScreenshotThatCannotBeWrittenIsAnError) {
    // /dev/full can be opened, but each write to it fails for lack of space, so the error shows up
    // only if the result of writing is checked. The second target is a folder, which cannot be
    // opened as a file at all.
    const Session s = Play("offscreen", "step 3\nscreenshot /dev/full\nscreenshot " + data.Str() + "\nquit\n");
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), 4u);
    for (size_t i : {1u, 2u}) EXPECT_TRUE(s.answers[i].contains("error")) << s.answers[i];
    EXPECT_NE(s.log.find("No space left on device"), std::string::npos) << s.log;
}

}  // namespace
