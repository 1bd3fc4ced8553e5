// The player's settings in the real program: changed by pointer input through the state
// document's positions, kept in settings.json beside the save, read at the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/control_client.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ControlClient;
using testing_support::ReadFile;
using testing_support::RunGame;

// Runs the real game against a fresh data directory for each test and checks settings through the
// state document and the files left behind. A test either drives a live session through
// ControlClient or writes settings.json itself, then uses DumpAfter for a complete run that ends
// by itself. Both kinds of run share the one directory, so whatever a session stores is what the
// following run starts from. A session therefore has to quit before its file is read or another
// run begins.
class SettingsRun : public ::testing::Test {
protected:
    testing_support::TempDir data;
    fs::path File() const { return data.Path() / "settings.json"; }
    fs::path Log() const { return data.Path() / "log.txt"; }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a game started on the next line sees the whole text.
    void Write(const std::string& text) { std::ofstream(File(), std::ios::trunc) << text; }

    // Presses at a position taken from the state document and releases it, with a step run while
    // the pointer is down and two more after it is up. The position must be an [x, y] array. A
    // failed ASSERT here returns from Tap only, and the calling test carries on.
    static void Tap(ControlClient& game, const nlohmann::json& at) {
        ASSERT_TRUE(at.is_array()) << at;
        game.Send("down " + at[0].dump() + " " + at[1].dump());
        game.Send("step 1");
        game.Send("up");
        game.Send("step 2");
    }
    // The state document after a headless run of `frames` with `flags`.
    nlohmann::json DumpAfter(const std::string& flags, int frames = 3) {
        const fs::path dump = data.Path() / "state.json";
        const auto result = RunGame("--headless --frames " + std::to_string(frames) + " --data-dir " + data.Str() +
                                    " --dump-state " + dump.string() + " " + flags);
        // EXPECT, since ASSERT needs a function returning void. The log goes with the failure.
        EXPECT_EQ(result.status, 0) << result.out;
        // With exceptions turned off, unparsable text gives a discarded value instead of throwing.
        return nlohmann::json::parse(ReadFile(dump), nullptr, false);
    }
};

TEST_F(SettingsRun, TappedThroughThePanelSavedAndReadAtTheNextStart) {
    {
        ControlClient game("headless", data.Path(), Log());
        game.Send("step 10");
        nlohmann::json state = game.Send("state");
        ASSERT_FALSE(state["panels"]["settings"].get<bool>());
        Tap(game, state["settingsPanel"]["gear"]);
        state = game.Send("state");
        ASSERT_TRUE(state["panels"]["settings"].get<bool>()) << state["settingsPanel"];
        // Copied once after the panel has opened, and used for all four taps, so this relies on
        // the controls keeping their places while settings change.
        const nlohmann::json controls = state["settingsPanel"]["controls"];
        Tap(game, controls["shakeToggle"]);
        Tap(game, controls["musicDown"]);
        Tap(game, controls["frameRate.30"]);
        Tap(game, controls["close"]);
        state = game.Send("state");
        EXPECT_FALSE(state["panels"]["settings"].get<bool>());
        EXPECT_EQ(state["settings"]["shake"], false);
        // One tap down from the volume of a start without a settings file. The comparison is
        // exact: a float 0.9 widened to double (about 0.89999998) would fail.
        EXPECT_EQ(state["settings"]["musicVolume"], 0.9);
        EXPECT_EQ(state["settings"]["frameRateCap"], 30);
        EXPECT_EQ(game.Quit(), 0);
    }
    // Read only after Quit has returned and the client's scope has closed.
    const nlohmann::json file = nlohmann::json::parse(ReadFile(File()), nullptr, false);
    EXPECT_EQ(file["shake"], false);

    // No flags are passed, so these values can come only from the data directory.
    const nlohmann::json next = DumpAfter("");
    EXPECT_EQ(next["settings"]["shake"], false);
    EXPECT_EQ(next["settings"]["musicVolume"], 0.9);
    EXPECT_EQ(next["settings"]["frameRateCap"], 30);
}

TEST_F(SettingsRun, TheChosenLanguageShowsAtOnceAndAtTheNextStartUnlessTheCommandLineSaysOtherwise) {
    {
        ControlClient game("headless", data.Path(), Log());
        game.Send("step 10");
        Tap(game, game.Send("state")["settingsPanel"]["gear"]);
        // The state is asked for again because the first tap opened the panel; the position comes
        // from the document as it stands now.
        Tap(game, game.Send("state")["settingsPanel"]["controls"]["language.ja"]);
        const nlohmann::json state = game.Send("state");
        EXPECT_EQ(state["language"], "ja");
        EXPECT_EQ(state["settings"]["language"], "ja");
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_EQ(DumpAfter("")["language"], "ja") << "the stored choice at the next start";
    // The top-level language is the one in force, while settings.language is the stored choice;
    // here the two must differ.
    const nlohmann::json overridden = DumpAfter("--language en");
    EXPECT_EQ(overridden["language"], "en") << "--language decides for its run";
    EXPECT_EQ(overridden["settings"]["language"], "ja") << "and leaves the stored choice";
}

TEST_F(SettingsRun, ABrokenFileIsSetAsideAndTheGameStartsWithTheDefaults) {
    // Cut off after a comma, so it is not valid JSON, yet it holds a readable false for shake.
    // Expecting true below shows that nothing is salvaged from the fragment.
    Write("{\"shake\": false, ");
    const nlohmann::json state = DumpAfter("");
    EXPECT_EQ(state["settings"]["shake"], true);
    EXPECT_EQ(ReadFile(data.Path() / "settings.json.corrupt-1"), "{\"shake\": false, ");
    EXPECT_FALSE(fs::exists(File())) << "nothing changed, so nothing is written over the defaults";
}

// The cap paces a window's frames; a headless run keeps its fixed step and is held to no cap.
TEST_F(SettingsRun, TheFrameRateCapIsKeptButNotAppliedToAHeadlessRun) {
    Write(R"({"frameRateCap": 30})");
    // Ninety frames tell the two cases apart: at 1/60 s each they make 1.5 s, whereas steps of
    // 1/30 s would make 3 s.
    const nlohmann::json state = DumpAfter("", 90);
    EXPECT_EQ(state["settings"]["frameRateCap"], 30);
    EXPECT_EQ(state["settings"]["appliedFrameRateCap"], 0);
    EXPECT_NEAR(state["time"].get<double>(), 90.0 / 60.0, 1e-4) << "a fixed 1/60 s a frame, cap or not";
}

TEST_F(SettingsRun, MuteSilencesTheRunWithoutRewritingTheStoredChoice) {
    Write(R"({"musicVolume": 0.5})");
    // Kept as raw text, so even a rewrite with equal values but different formatting would be
    // noticed.
    const std::string before = ReadFile(File());
    const nlohmann::json state = DumpAfter("--mute");
    EXPECT_EQ(state["settings"]["soundOn"], true);
    EXPECT_EQ(state["settings"]["soundHeard"], false);
    EXPECT_EQ(state["settings"]["musicHeard"], false);
    EXPECT_EQ(state["settings"]["mutedForRun"], true);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(DumpAfter("")["settings"]["soundHeard"], true) << "the next run without --mute is heard";
}

}  // namespace

namespace {

// A real window, through SDL's offscreen video driver (no display server needed): it opens at the
// remembered size shrunk to fit the driver's display, shape kept, remembers the size it had at quit,
// and its frames are held to the cap. The suite's name gives it the rendering label: a GL window.
TEST(SettingsWindowOffscreen, OpensWithinTheDisplayRemembersItsSizeAndAppliesTheCap) {
    testing_support::TempDir data;
    std::ofstream(data.Path() / "settings.json")
        << R"({"windowWidth": 3000, "windowHeight": 6000, "frameRateCap": 120})";
    const fs::path dump = data.Path() / "state.json";
    // The GL driver's threads trip LeakSanitizer at exit; leaks are not what this run is about.
    const std::string env = "SDL_VIDEODRIVER=offscreen DISPLAY=:0 ASAN_OPTIONS=detect_leaks=0 ";
    const std::string command = env + CRUSTLINE_BINARY + std::string(" --frames 10 --data-dir ") + data.Str() +
                                " --dump-state " + dump.string() + " > " + (data.Path() / "log.txt").string() + " 2>&1";
    // Blocks until the game has exited, so the log and the dump are complete when read.
    const int status = std::system(command.c_str());
    const std::string log = ReadFile(data.Path() / "log.txt");
    // Checked ahead of the exit status, so a machine that cannot open the window skips the test
    // instead of failing it.
    if (log.find("could not start") != std::string::npos || log.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no GL window from SDL's offscreen driver here: " << log.substr(0, 400);
    }
    ASSERT_EQ(status, 0) << log;
    const nlohmann::json settings = nlohmann::json::parse(ReadFile(dump), nullptr, false)["settings"];
    EXPECT_EQ(settings["appliedFrameRateCap"], 120) << "a window is held to the cap";
    const int width = settings["windowWidth"].get<int>();
    const int height = settings["windowHeight"].get<int>();
    EXPECT_LT(height, 6000) << "shrunk to the display";
    // The cast avoids integer division, which would give 0. The tolerance leaves room for whole
    // pixels: at a height of 1000, widths from about 490 to 510 pass.
    EXPECT_NEAR(static_cast<double>(width) / height, 0.5, 0.01) << "its shape kept";
    const nlohmann::json file = nlohmann::json::parse(ReadFile(data.Path() / "settings.json"), nullptr, false);
    EXPECT_EQ(file["windowWidth"], width) << "the size at quit is remembered";
}

// --window-size opens the window at that size, whatever size the player left it at.
TEST(SettingsWindowOffscreen, AWindowSizeOptionWinsOverTheRememberedSize) {
    testing_support::TempDir data;
    // Differs from 480x360 in both sides and in shape, so the remembered size cannot pass for the
    // requested one.
    std::ofstream(data.Path() / "settings.json") << R"({"windowWidth": 500, "windowHeight": 1000})";
    const fs::path dump = data.Path() / "state.json";
    const std::string env = "SDL_VIDEODRIVER=offscreen DISPLAY=:0 ASAN_OPTIONS=detect_leaks=0 ";
    const std::string command = env + CRUSTLINE_BINARY + std::string(" --frames 5 --window-size 480x360 --data-dir ") +
                                data.Str() + " --dump-state " + dump.string() + " > " +
                                (data.Path() / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = ReadFile(data.Path() / "log.txt");
    if (log.find("could not start") != std::string::npos || log.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no GL window from SDL's offscreen driver here: " << log.substr(0, 400);
    }
    ASSERT_EQ(status, 0) << log;
    // Reads the window's own entry, not the stored settings, because the option concerns the size
    // actually opened.
    const nlohmann::json window = nlohmann::json::parse(ReadFile(dump), nullptr, false)["window"];
    EXPECT_EQ(window["size"], nlohmann::json::parse("[480, 360]")) << window;
}

}  // namespace
