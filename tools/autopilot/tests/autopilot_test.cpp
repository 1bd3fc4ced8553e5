// The autopilot's own parts: its command line, the link to a game that dies, the exit statuses, and
// the per-game results that parallel games hand to the balance report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/balance_report.h"
#include "autopilot/control_client.h"
#include "autopilot/game_run.h"
#include "autopilot/options.h"

namespace {

namespace fs = std::filesystem;
using autopilot::GameResult;
using autopilot::Options;
using autopilot::Outcome;

// Owns a fresh folder for one test and deletes it with its contents when the scope ends. The link
// tests declare it before the ControlClient: locals are destroyed in reverse order, so the link
// goes first and the folder holding its log outlives it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "autopilot-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer. On failure
        // _path stays empty, and the destructor then removes nothing.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        // The overload taking an error_code reports a failed removal there instead of throwing out
        // of the destructor.
        if (!_path.empty()) fs::remove_all(_path, error);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Fixes the program path, because the default game path is derived from the program's folder. On a
// refusal the result is empty and `error` holds the reason.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    return autopilot::ParseOptions(args, "/opt/build/tools/autopilot/crustline_autopilot", error);
}

TEST(AutopilotOptions, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    // Path comparison is lexical, so the ".." parts must appear exactly as ParseOptions joins
    // them; a normalised path would not compare equal.
    EXPECT_EQ(defaults->game, fs::path("/opt/build/tools/autopilot/../../app/crustline"));
    EXPECT_TRUE(defaults->dataDir.empty());
    EXPECT_EQ(defaults->runs, 1);
    EXPECT_EQ(defaults->stageLimit, 1800.0);
    EXPECT_EQ(defaults->playSeconds, 0.0);
    EXPECT_EQ(defaults->report, fs::path("autopilot-report"));

    // The seed is above 2147483647, so it fails if parsed as a signed 32-bit number. Each
    // --game-arg takes the next word even when it starts with dashes, so --mute and --seconds go
    // to the game in order instead of being refused as unknown options.
    const auto all = Parse({"--game", "/g", "--data-dir", "/d", "--seed", "4294967000", "--runs", "9", "--stage-limit",
                            "90.5", "--report", "/r", "--trace", "/t", "--play-seconds", "86400", "--game-arg",
                            "--mute", "--game-arg", "--seconds", "--jobs", "3"},
                           error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->game, fs::path("/g"));
    EXPECT_EQ(all->dataDir, fs::path("/d"));
    EXPECT_EQ(all->seed, 4294967000u);
    EXPECT_EQ(all->runs, 9);
    EXPECT_EQ(all->jobs, 3);
    EXPECT_EQ(all->stageLimit, 90.5);
    EXPECT_EQ(all->report, fs::path("/r"));
    EXPECT_EQ(all->trace, fs::path("/t"));
    EXPECT_EQ(all->playSeconds, 86400.0);
    EXPECT_EQ(all->gameArgs, (std::vector<std::string>{"--mute", "--seconds"}));
}

TEST(AutopilotOptions, BadCommandLinesAreRefusedWithTheirReason) {
    // Each reason is a fragment that the message must contain, not the whole message. 4294967296
    // is 2^32, one more than 32 bits hold, while 4294967295 still fits; that line is refused only
    // in combination with --runs 2, and has to mention the largest seed.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--runs", "0"}, "--runs"},
        {{"--runs", "two"}, "--runs"},
        {{"--stage-limit", "0"}, "--stage-limit"},
        {{"--stage-limit", "nan"}, "--stage-limit"},
        {{"--play-seconds", "-5"}, "--play-seconds"},
        {{"--seed", "4294967295", "--runs", "2"}, "largest seed"},
        {{"--frobnicate", "1"}, "unknown argument --frobnicate"},
        {{"stray"}, "unknown argument stray"},
    };
    for (const auto& [args, reason] : cases) {
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args.front();
        EXPECT_NE(error.find(reason), std::string::npos) << args.front() << ": " << error;
    }
}

TEST(AutopilotLink, AGameThatDiesIsALostLinkNotAnAnswer) {
    TempDir dir;
    // /bin/true exits at once without answering, which stands for a game that dies. Send reports
    // this as an object with an "error" key, SendOrThrow as an exception.
    autopilot::ControlClient link("/bin/true", "headless", dir.Path(), dir.Path() / "log.txt");
    const auto answer = link.Send("state");
    EXPECT_TRUE(link.Lost());
    EXPECT_TRUE(answer.contains("error")) << answer.dump();
    EXPECT_THROW((void)link.SendOrThrow("step 1"), autopilot::LinkLost);
    // A command is recorded even when the link is already lost.
    EXPECT_EQ(link.RecentCommands().back(), "step 1");
}

TEST(AutopilotLink, KeepsOnlyTheLastCommands) {
    TempDir dir;
    autopilot::ControlClient link("/bin/cat", "headless", dir.Path(), dir.Path() / "log.txt");
    // cat echoes each line: never JSON, so the first answer already breaks the link; the record of
    // commands goes on regardless, for the stuck-run file.
    for (int i = 0; i < 250; ++i) (void)link.Send("step " + std::to_string(i));
    // Commands 0 to 249 are sent, and keeping steps 50 to 249 means 200 of them, so KEPT_COMMANDS
    // and the number in "step 50" must change together. The size is asserted first because front()
    // and back() need a non-empty record.
    ASSERT_EQ(link.RecentCommands().size(), autopilot::ControlClient::KEPT_COMMANDS);
    EXPECT_EQ(link.RecentCommands().front(), "step 50");
    EXPECT_EQ(link.RecentCommands().back(), "step 249");
}

TEST(AutopilotResults, ExitStatusPutsALostGameBeforeAStuckOne) {
    // In the third case the stuck game comes before the lost one and the status is still 4, so
    // severity decides and not order. No games at all counts as success.
    const std::vector<std::pair<std::vector<Outcome>, int>> cases = {
        {{Outcome::CLEARED, Outcome::PLAYED_TIME}, 0},
        {{Outcome::CLEARED, Outcome::STUCK}, 3},
        {{Outcome::STUCK, Outcome::LINK_LOST, Outcome::CLEARED}, 4},
        {{}, 0},
    };
    for (const auto& [outcomes, status] : cases) {
        std::vector<GameResult> results;
        for (Outcome o : outcomes) {
            results.emplace_back();
            results.back().outcome = o;
        }
        EXPECT_EQ(autopilot::ExitStatusOf(results), status) << outcomes.size();
    }
}

TEST(AutopilotResults, AResultCrossesBetweenProcessesWhole) {
    GameResult r;
    r.seed = 17;
    r.outcome = Outcome::STUCK;
    r.message = "stage 3 not cleared";
    r.gameSeconds = 1234.5;
    r.record = "/tmp/x.json";
    r.carried = {{0.0, 0}, {5.0, 3}};
    // Every field gets a value other than its default, so one that FromJson fails to restore shows
    // up as a difference.
    autopilot::StageStats s;
    s.stageIndex = 2;
    s.startTime = 100.0;
    s.clearTime = 400.0;
    s.waitingSeconds = 12.5;
    s.harvested = 40;
    s.made = 20;
    s.sold = 10;
    s.upgrades = 3;
    s.helperArrivals = {{"tractor", 90.0}};
    r.stages = {s};
    GameResult back;
    ASSERT_TRUE(autopilot::FromJson(autopilot::ToJson(r), back));
    EXPECT_EQ(autopilot::ToJson(back), autopilot::ToJson(r));
    GameResult garbled;
    // Valid JSON that lacks the other fields is refused just like text that is not JSON.
    EXPECT_FALSE(autopilot::FromJson("{\"seed\": 1}", garbled));
    EXPECT_FALSE(autopilot::FromJson("not json", garbled));
}

TEST(AutopilotReport, MedianOfOddEvenAndNone) {
    EXPECT_EQ(autopilot::Median({3.0, 1.0, 2.0}), 2.0);
    // The input is unsorted on purpose: in order it is 1, 2, 3, 4, and the two middle values
    // average to 2.5.
    EXPECT_EQ(autopilot::Median({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_EQ(autopilot::Median({}), 0.0);
}

TEST(AutopilotReport, ATablePerStageWithTheFiguresOverEveryGame) {
    TempDir dir;
    std::vector<GameResult> results(3);
    const double times[] = {100.0, 300.0, 200.0};
    for (int i = 0; i < 3; ++i) {
        results[i].seed = static_cast<unsigned>(i + 1);
        results[i].outcome = Outcome::CLEARED;
        autopilot::StageStats s;
        s.stageIndex = 0;
        s.startTime = 10.0;
        // Clear times are 110, 310 and 210 from a start at 10, so the row must show durations:
        // median 200, least 100, greatest 300.
        s.clearTime = 10.0 + times[i];
        s.sold = 3;
        // Only the first game sees a tractor, so its row rests on one value, 50, and reads "1 of
        // 3".
        if (i == 0) s.helperArrivals = {{"tractor", 50.0}};
        results[i].stages = {s};
    }
    results[2].stages.push_back(results[2].stages.front());  // a replay of the same stage is not counted twice
    // Counted, the replay would last 9999 - 10 = 9989 seconds and displace the 300 in the table.
    results[2].stages.back().clearTime = 9999.0;
    const auto path = autopilot::WriteBalanceReport(dir.Path(), results);
    ASSERT_FALSE(path.empty());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string md = text.str();
    EXPECT_NE(md.find("| cleared every stage | 3 |"), std::string::npos) << md;
    EXPECT_NE(md.find("## Stage 1"), std::string::npos) << md;
    EXPECT_NE(md.find("| time to clear (s) | 200.0 | 100.0 | 300.0 | 3 of 3 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| tractor arrived (s into the stage) | 50.0 | 50.0 | 50.0 | 1 of 3 |"), std::string::npos) << md;
    // Headings count from 1 while stageIndex counts from 0, so these games fill Stage 1 alone.
    EXPECT_EQ(md.find("## Stage 2"), std::string::npos) << md;
}

#ifdef AUTOPILOT_BINARY
// std::system returns a wait status that must be decoded before it equals an exit code; -1 stands
// for anything but a normal exit. The line goes through the shell, which splits `args` at spaces.
int RunAutopilot(const std::string& args) {
    const int raw = std::system((std::string(AUTOPILOT_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(AutopilotProgram, ExitStatusesForABadLineAndADeadGame) {
    TempDir dir;
    // A failed game keeps its save folder for a look: keep it inside this test's folder.
    const std::string report =
        " --report " + (dir.Path() / "report").string() + " --data-dir " + (dir.Path() / "save").string();
    // Status 2 covers what is refused before play: a bad option, a game that does not exist, a
    // trace path that cannot be written as a file. Status 4 is a game that started and was lost.
    EXPECT_EQ(RunAutopilot("--runs 0" + report), 2);
    EXPECT_EQ(RunAutopilot("--game " + (dir.Path() / "missing").string() + report), 2);
    fs::create_directories(dir.Path() / "a-folder");
    EXPECT_EQ(RunAutopilot("--game /bin/true --trace " + (dir.Path() / "a-folder").string() + report), 2)
        << "a trace path that is a folder";
    EXPECT_EQ(RunAutopilot("--game /bin/true" + report), 4);
    EXPECT_EQ(RunAutopilot("--game /bin/true --runs 2 --jobs 2" + report), 4);
    // The report must exist although none of these games was cleared.
    EXPECT_TRUE(fs::exists(dir.Path() / "report" / "report.md"));
}
#endif

}  // namespace
